#include "grammar/engine/word_lists.h"

#include <string_view>
#include <vector>

#include "platform/locale.h"
#include "platform/resources.h"

namespace Ondrix::Grammar {

namespace {

constexpr unsigned kCodePage = 1257;
constexpr char kResourceType[] = "TXT";

}  // namespace

std::span<const unsigned char> LoadWordListResource(uint16_t id) {
  const auto found = FindResource(ModuleResources(), kResourceType, id);
  return found ? *found : std::span<const unsigned char>();
}

WordList ParseWordList(std::span<const unsigned char> bytes) {
  std::u16string text;
  FromCodePage(kCodePage,
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &text);
  return SplitWordListLines(text);
}

WordList SplitWordListLines(std::u16string_view text) {
  WordList entries;
  size_t lineStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    if (i > lineStart) entries.emplace(text.substr(lineStart, i - lineStart));
    lineStart = i + 1;
  }
  return entries;
}

void AddCapitalisedVariants(WordList& multiWordUnits) {
  // Only a to z change: the variants exist for sentence starts, and the other letters were
  // never given one.
  std::vector<std::u16string> variants;
  for (const std::u16string& entry : multiWordUnits) {
    if (entry.empty() || entry[0] < u'a' || entry[0] > u'z') continue;
    std::u16string variant = entry;
    variant[0] = static_cast<char16_t>(variant[0] - u'a' + u'A');
    variants.push_back(std::move(variant));
  }
  multiWordUnits.insert(variants.begin(), variants.end());
}

}  // namespace Ondrix::Grammar
