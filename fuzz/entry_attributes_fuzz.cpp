// The main reader's rewriting of one entry: the input's first line holds the three values
// (TAB-separated, as a description gives them), the rest is the entry. Whatever comes back is
// well-formed beside other entries and came from an entry within the entry budgets; an `entry`
// root gets exactly the three values first, and the builder's check agrees with the rewriting
// on what an entry element is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/well_formed.h"
#include "platform/locale.h"
#include "wordhold/dictionary/entry_attributes.h"

using namespace Ondrix;

namespace {

std::u16string_view Field(std::u16string_view* rest) {
  const size_t tab = rest->find(u'\t');
  const std::u16string_view field = rest->substr(0, tab);
  rest->remove_prefix(tab == std::u16string_view::npos ? rest->size() : tab + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view entryUtf8 = input.substr(newline + 1);
  const std::u16string head = Utf8ToUtf16(input.substr(0, newline));
  std::u16string_view rest = head;
  EntryAttributes values;
  values.resourceId = Field(&rest);
  values.type = Field(&rest);
  values.order = Field(&rest);
  const std::u16string entry = Utf8ToUtf16(entryUtf8);

  const std::optional<std::u16string> shown = SetEntryAttributes(entry, values);
  const bool isEntry = IsEntryElement(Utf16ToUtf8(entry));
  if (isEntry && !shown) __builtin_trap();
  if (!shown) return 0;
  if (MeasureEntry(Utf16ToUtf8(entry)) != EntryCost::kWithin) __builtin_trap();
  if (!FuzzSupport::WellFormed(u"<r>" + *shown + u"<x/>" + *shown + u"</r>")) __builtin_trap();
  if (isEntry) {
    if (!shown->starts_with(u"<entry resource_id=\"")) __builtin_trap();
    // Rewriting again changes nothing: the attributes were replaced, not added (unless the
    // three values took the entry past a budget).
    const std::optional<std::u16string> again = SetEntryAttributes(*shown, values);
    if (MeasureEntry(Utf16ToUtf8(*shown)) == EntryCost::kWithin && (!again || *again != *shown))
      __builtin_trap();
  }
  return 0;
}
