#include "lexiscope/shell/startup_steps.h"

#include <sys/utsname.h>

#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/http_get.h"
#include "lexiscope/engine/name_days.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/registry_settings.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr size_t kMaxPackBytes = size_t{4} << 20;
constexpr char16_t kPackLanguageFragmentFile[] = u"language.xsl";

// An address in the reserved domain, which no request can reach, is kept empty: the pages
// then offer no such service.
std::u16string ServiceAddress(const GlotterBinding& binding, std::string_view key, int index) {
  std::u16string url = GetGlotterConfigString(binding, key, index);
  return IsInReservedDomain(Ondrix::Utf16ToUtf8(url)) ? std::u16string() : url;
}

}  // namespace

std::u16string LanguagePackPath(const CAppState& state, LCID language) {
  std::u16string folder = state.GetProgramFolder();
  if (folder.empty() || folder.back() != u'/') folder += u'/';
  return folder + Ondrix::Utf8ToUtf16(std::to_string(language)) + u"/" +
         state.GetResourceLibraryName();
}

std::shared_ptr<const TextPack> ReadLanguagePack(const std::u16string& path) {
  std::string bytes;
  if (!Ondrix::ReadWholeFile(Ondrix::Utf16ToUtf8(path), kMaxPackBytes, &bytes, nullptr)) {
    return nullptr;
  }
  std::vector<std::string> problems;
  auto pack = std::make_shared<TextPack>(ParseTextPack(bytes, &problems));
  for (const std::string& problem : problems) {
    LogEvent(u"Language pack " + path + u": " + Ondrix::Utf8ToUtf16(problem));
  }
  // The pack's copy of the page texts lies beside it.
  ReadPackLanguageFragment(path.substr(0, path.rfind(u'/') + 1) + kPackLanguageFragmentFile,
                           pack.get());
  return pack;
}

bool LoadUiLanguagePack(const CAppState& state, LCID language, ResourceFacility& facility) {
  std::shared_ptr<const TextPack> pack = ReadLanguagePack(LanguagePackPath(state, language));
  if (!pack) return false;
  facility.SetLanguagePack(std::move(pack));
  return true;
}

LCID ChosenUiLanguage(LCID productLanguage) {
  DWORD chosen = 0;
  if (ReadRegistryDwordUserFirst(kSettingsKey, kUiLanguageValue, &chosen) == kRegistryOk &&
      IsInterfaceLanguage(chosen))
    return chosen;
  return productLanguage;
}

void StoreSwitcherValues(const GlotterBinding& binding, LCID uiLanguage, CAppState& state) {
  state.GetResourcePageUrl352();
  state.GetResourcePageUrl447();
  state.GetResourcePageUrl485();
  state.GetResourcePageUrl487();
  GetNameDays(state);

  state.SetProductName(GetProductText(binding.productName));
  state.SetProductType(GetProductText(binding.productType));
  state.SetDefaultLanguage(u"1063");
  state.SetDefaultProfile(u"1063-1033");

  state.SetQdrUrl(ServiceAddress(binding, "QDR", 1));
  state.SetProductSaasId(GetGlotterConfigString(binding, "ProductId", 1));
  state.SetContextServiceUrl(ServiceAddress(binding, "SERVICE", 1));
  state.SetLanguageApiUrl(ServiceAddress(binding, "SERVICE", 2));
  state.SetMTPageUrl(ServiceAddress(binding, "SERVICE", 3));
  state.SetOCRApiUrl(ServiceAddress(binding, "SERVICE", 4));
  state.SetSwitcherKey(GetGlotterConfigString(binding, "Key", static_cast<int>(uiLanguage)));
}

void GetOSVersionText(CAppState& state) {
  utsname names{};
  if (uname(&names) != 0) return;
  state.SetOSName(Ondrix::Utf8ToUtf16(std::string(names.sysname) + " " + names.release));
}

std::u16string LoadString(uint32_t id) {
  std::u16string text;
  ResourceFacility::Instance().LoadStringResource(id, &text);
  return text;
}

}  // namespace Lexiscope
