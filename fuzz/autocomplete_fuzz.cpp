// Autocomplete over a fuzzed title list and query: the first byte picks the language, the
// text up to the first U+0000 U+0000 is the list, the rest the query. The answer is always a
// title of the list (or the query when the list is empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/engine/title_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr LCID kLanguages[] = {1033, 1062, 1063, 1049, 1031, 1036, 1061, 0};
  const LCID lcid = kLanguages[data[0] % std::size(kLanguages)];
  std::u16string text((size - 1) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
  const size_t split = text.find(std::u16string(2, u'\0'));
  const std::u16string titles = split == std::u16string::npos ? text : text.substr(0, split + 2);
  const std::u16string query = split == std::u16string::npos ? u"" : text.substr(split + 2);
  std::u16string_view alphabet = Lexiscope::BuiltInAlphabet(static_cast<int32_t>(lcid));
  if (alphabet.empty()) alphabet = Lexiscope::BuiltInAlphabet(0);
  const auto list = Lexiscope::CAutocompleteData::Build(alphabet[alphabet.size() / 2], lcid,
                                                        titles.data(), titles.size() * 2);
  int32_t index = 0;
  std::u16string result;
  bool found = false;
  Lexiscope::Autocomplete(list.get(), alphabet, lcid, query, static_cast<int32_t>(query.size()),
                          &index, &result, &found);
  if (list->Count() == 0) {
    if (index != 0 || !found) std::abort();
  } else if (index < 0 || index >= list->Count() || result != list->Titles()[index]) {
    std::abort();
  }
  return 0;
}
