// What every reader hands out as its dictionary's description: the profile puts them all into
// one document, so one that cannot stand there is replaced alone. And how a reader reports an
// entry it leaves out.
#pragma once

#include <string>
#include <string_view>

#include "wordhold/dictionary/entry_attributes.h"

namespace Wordhold {

// Where a dropped entry or description is reported: the browser program's event-log source.
inline constexpr std::u16string_view kEventSource = u"Ondrix Dictionary";
inline constexpr unsigned long kEventId = 0xC0020001;
// Texts from outside files are cut in reports; a hostile one must not flood the log.
inline constexpr size_t kMaxReportedText = 100;

// The stored description when it is one well-formed element (a leading byte-order mark
// allowed); otherwise a stand-in made of values, which keeps the dictionary its place, its
// kind and a row to switch it off by, and one event-log line naming values.resourceId unless
// *reported is set already (then set).
std::u16string CheckedDescription(std::u16string_view stored, const Ondrix::EntryAttributes& values,
                                  bool* reported);

// The stand-in alone: the values as attribute text as the description held them, escaped when
// they cannot stand so; the id is the only title known.
std::u16string StandInDescription(const Ondrix::EntryAttributes& values);

// One event-log line for an entry of dictionary for word that is not shown, and why: the
// entry's form as the reader found it, or the budget it goes past.
void ReportDroppedEntry(std::u16string_view dictionary, std::u16string_view word,
                        Ondrix::EntryForm form, Ondrix::EntryCost cost);

}  // namespace Wordhold
