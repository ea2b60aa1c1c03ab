// The profile lookup's reading of other servers' replies: a link cut from a word-form
// document, and the beginning of a title at a position in a title list. Checks the shapes of
// the results.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vocatree/profile_lookup.h"

namespace {

// Separates the base form (or query) from the document (or title list) in one input.
constexpr char16_t kPartEnd = u'\x0001';

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Input: one byte that picks the position, then UTF-16LE units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const LONG position = static_cast<int8_t>(data[0]);
  std::u16string text((size - 1) / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);

  const size_t split = text.find(kPartEnd);
  const std::u16string_view first = split == std::u16string::npos
                                        ? std::u16string_view()
                                        : std::u16string_view(text).substr(0, split);
  const std::u16string_view rest = split == std::u16string::npos
                                       ? std::u16string_view(text)
                                       : std::u16string_view(text).substr(split + 1);

  const std::u16string link = Vocatree::LinkFromWordForms(rest, first);
  Check(link.empty() || link.starts_with(u"<link"));
  // "<word baseform=\"…\"" becomes "<link" and "</word>" becomes "</link>".
  Check(link.size() <= rest.size());
  Vocatree::TitleBeginsLike(rest, position, first);
  return 0;
}
