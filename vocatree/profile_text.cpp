#include "vocatree/profile_text.h"

#include <string>

#include "platform/locale.h"

namespace Vocatree {

namespace {

constexpr char16_t kItemSeparator = u'\t';
constexpr std::u16string_view kReverseMarker = u"*Rev";
constexpr std::u16string_view kTypeAttribute = u"type=\"";

}  // namespace

bool IsReverseLocation(std::u16string_view url) {
  return url.size() > kReverseMarker.size() && url.ends_with(kReverseMarker);
}

DWORD DictionaryTypeOf(std::u16string_view description) {
  const size_t at = description.find(kTypeAttribute);
  if (at == std::u16string_view::npos) return kDictionaryTypeOther;
  const size_t start = at + kTypeAttribute.size();
  const size_t end = description.find(u'"', start);
  if (end == std::u16string_view::npos) return kDictionaryTypeOther;
  const std::u16string_view type = description.substr(start, end - start);
  if (type == u"main") return kDictionaryTypeMain;
  if (type == u"user") return kDictionaryTypeUser;
  if (type == u"explan" || type == u"syn") return kDictionaryTypeExplanatory;
  return kDictionaryTypeOther;
}

std::u16string LowerCaseForLanguage(std::u16string_view text, LCID lcid) {
  return Ondrix::FindLanguage(lcid) ? Ondrix::ToLowerText(text) : std::u16string(text);
}

std::u16string UpperCaseForLanguage(std::u16string_view text, LCID lcid) {
  return Ondrix::FindLanguage(lcid) ? Ondrix::ToUpperText(text) : std::u16string(text);
}

std::vector<std::u16string> SplitAtDelimiters(std::u16string_view text,
                                              std::u16string_view delimiters) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::u16string QueryItemsText(std::u16string_view query, LCID lcid, const BaseFormsOf& baseForms) {
  const std::vector<std::u16string> words = SplitAtDelimiters(query, kQueryDelimiters);
  std::vector<std::u16string> items;
  if (words.size() > 1) items.emplace_back(query);
  for (const std::u16string& word : words) {
    items.push_back(word);
    std::u16string lower = LowerCaseForLanguage(word, lcid);
    if (lower != word) items.push_back(std::move(lower));
    const std::u16string upper = UpperCaseForLanguage(word, lcid);
    for (const std::u16string& form : baseForms(upper)) {
      std::u16string item = LowerCaseForLanguage(form, lcid);
      // Compared with the upper-case word as the lookup has always done: for words with
      // letters nothing is dropped, and a repeated item only repeats records.
      if (!item.empty() && item != upper) items.push_back(std::move(item));
    }
  }
  if (items.empty()) return {};
  std::u16string text = Ondrix::Utf8ToUtf16(std::to_string(words.size()));
  for (const std::u16string& item : items) {
    text += kItemSeparator;
    text += item;
  }
  return text;
}

}  // namespace Vocatree
