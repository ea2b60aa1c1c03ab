#include "lexiscope/shell/glotter_binding.h"

#include <array>
#include <vector>

#include "platform/dynlib.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr size_t kProductTextBytes = 512;
constexpr size_t kConfigStringUnits = 1024;

template <class Fn>
void Bind(const Ondrix::SharedLibrary& library, const char* name, Fn* field) {
  *field = reinterpret_cast<Fn>(library.Symbol(name, nullptr));
}

}  // namespace

GlotterBinding LoadGlotter(const std::string& folder) {
  GlotterBinding binding;
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += kGlotterLibraryName;
  Ondrix::SharedLibrary library = Ondrix::SharedLibrary::Load(path, nullptr);
  if (!library.IsLoaded()) return binding;
  Bind(library, Glotter::kInitLanguageSwitcher, &binding.init);
  Bind(library, Glotter::kShowLanguageSwitcher, &binding.show);
  Bind(library, Glotter::kGetProductLanguage, &binding.productLanguage);
  Bind(library, Glotter::kGetResoursePath, &binding.resourcePath);
  Bind(library, Glotter::kGetProductTitle, &binding.productTitle);
  Bind(library, Glotter::kGetProductWebsite, &binding.productWebsite);
  Bind(library, Glotter::kGetProductEmail, &binding.productEmail);
  Bind(library, Glotter::kGetProductCopyright, &binding.productCopyright);
  Bind(library, Glotter::kGetProductName, &binding.productName);
  Bind(library, Glotter::kGetProductType, &binding.productType);
  Bind(library, Glotter::kGetConfigStringW, &binding.configString);
  // The library stays loaded for the life of the process.
  binding.module = library.Release();
  return binding;
}

LCID GetProductLanguage(const GlotterBinding& binding) {
  if (!binding.productLanguage) return kDefaultUiLanguage;
  const int32_t language = binding.productLanguage();
  return language == 0 ? kDefaultUiLanguage : static_cast<LCID>(language);
}

std::u16string GetProductText(Glotter::GetTextFn entry) {
  if (!entry) return {};
  std::array<char, kProductTextBytes> buffer{};
  entry(buffer.data(), static_cast<int32_t>(buffer.size()));
  buffer.back() = '\0';  // a library that fills the whole buffer still ends here
  return Ondrix::Utf8ToUtf16(buffer.data());
}

std::u16string GetGlotterConfigString(const GlotterBinding& binding, std::string_view key,
                                      int index) {
  if (!binding.configString) return {};
  const std::string zeroTerminated(key);
  std::vector<char16_t> buffer(kConfigStringUnits, u'\0');
  if (binding.configString(zeroTerminated.c_str(), buffer.data(),
                           static_cast<int32_t>(buffer.size()), index) == 0) {
    return {};
  }
  buffer.back() = u'\0';
  return std::u16string(buffer.data());
}

}  // namespace Lexiscope
