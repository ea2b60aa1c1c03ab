// A title-list cache file of any content, then the title text it holds (or the raw bytes
// when it is refused) through Build and one autocomplete: never a read beyond the text, and
// the answer is a title of the list. The same bytes read from a file give the same answer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "lexiscope/engine/title_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string titles;
  const bool decoded = Lexiscope::DecodeTitleListCache(bytes, "fuzz-key", &titles);
  // One file per process, removed at exit.
  static const struct CacheFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("title-list-fuzz-" + std::to_string(getpid()));
    ~CacheFile() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } file;
  std::ofstream(file.path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
  std::u16string read;
  if (Lexiscope::ReadTitleListCache(file.path, "fuzz-key", &read) != decoded ||
      (decoded && read != titles))
    std::abort();
  if (!decoded) {
    titles.assign(size / 2, u'\0');
    for (size_t i = 0; i < titles.size(); ++i)
      titles[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  // An exact-size copy lets the sanitizer see any read past the end.
  auto* copy = new char16_t[titles.size() + 1];
  std::copy(titles.begin(), titles.end(), copy);
  const auto list = Lexiscope::CAutocompleteData::Build(u'a', 1062, copy, titles.size() * 2);
  delete[] copy;
  if (list->Count() < 0 || list->DefaultIndex() < 0 ||
      (list->Count() > 0 && list->DefaultIndex() >= list->Count()))
    std::abort();
  int32_t index = 0;
  std::u16string result;
  bool found = false;
  Lexiscope::Autocomplete(list.get(), Lexiscope::BuiltInAlphabet(1062), 1062, u"sā", 2, &index,
                          &result, &found);
  if (list->Count() > 0 && (index < 0 || index >= list->Count() || result != list->Titles()[index]))
    std::abort();
  return 0;
}
