// The profile manager's parsing of outside text: a search query split into words and items,
// and readers' title lists and search replies merged. Checks the shapes of the results.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "vocatree/profile_lists.h"
#include "vocatree/profile_text.h"

namespace {

constexpr LCID kLatvian = 1062;
// Separates the query from the reader reply in one input.
constexpr char16_t kQueryEnd = u'\x0001';

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Input: one byte that picks the count argument, then UTF-16LE units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const LONG maxCount = static_cast<int8_t>(data[0]);
  std::u16string text((size - 1) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);

  // Query items, with a morphology stand-in that answers two forms per word.
  const auto words = Vocatree::SplitAtDelimiters(text, Vocatree::kQueryDelimiters);
  size_t total = 0;
  for (const std::u16string& word : words) {
    Check(!word.empty() && word.find_first_of(Vocatree::kQueryDelimiters) == std::u16string::npos);
    total += word.size();
  }
  Check(total <= text.size());
  const std::u16string items =
      Vocatree::QueryItemsText(text, kLatvian, [](const std::u16string& word) {
        return std::set<std::u16string>{word, word.substr(0, word.size() / 2)};
      });
  Check(items.empty() == words.empty());
  if (!items.empty()) {
    const std::u16string count = items.substr(0, items.find(u'\t'));
    Check(count.size() == std::to_string(words.size()).size());
  }

  // Title list and search reply, after an optional query part.
  const size_t split = text.find(kQueryEnd);
  const std::u16string_view query = split == std::u16string::npos
                                        ? std::u16string_view()
                                        : std::u16string_view(text).substr(0, split);
  const std::u16string_view reply = split == std::u16string::npos
                                        ? std::u16string_view(text)
                                        : std::u16string_view(text).substr(split + 1);

  Vocatree::TitleMerge titles(kLatvian, query);
  titles.AddReply(reply);
  titles.AddReply(reply);
  LONG position = 0;
  const std::u16string list = titles.Build(maxCount, &position);
  Check(!list.empty() && list.back() == u'\0');
  Check(list.size() <= 2 * reply.size() + 1);
  Check(position == -1 || (position >= 0 && static_cast<size_t>(position) < list.size()));

  Vocatree::SearchMerge search(kLatvian);
  search.AddReply(reply);
  const std::u16string results = search.Text(maxCount);
  Check(maxCount != 0 || results.empty());
  Check((search.Size() == 0) == (search.FirstText() == nullptr));
  return 0;
}
