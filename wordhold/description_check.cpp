#include "wordhold/description_check.h"

#include "common/log_text.h"
#include "common/xml_text.h"
#include "platform/eventlog.h"
#include "platform/locale.h"

namespace Wordhold {

namespace {

constexpr char16_t kByteOrderMark = u'\uFEFF';

void ReportDroppedDescription(std::u16string_view dictionary) {
  Ondrix::ReportEventText(std::u16string(kEventSource), Ondrix::EVENTLOG_WARNING_TYPE, kEventId,
                          u"Dictionary description not shown: the description of \"" +
                              Ondrix::LogText(dictionary, kMaxReportedText) +
                              u"\" is not one well-formed element");
}

}  // namespace

void ReportDroppedEntry(std::u16string_view dictionary, std::u16string_view word,
                        Ondrix::EntryForm form, Ondrix::EntryCost cost) {
  const std::u16string why =
      form == Ondrix::EntryForm::kOverBudget
          ? Ondrix::Utf8ToUtf16(Ondrix::EntryCostText(cost)) + u", more than a lookup shows"
          : u"is not well-formed XML";
  Ondrix::ReportEventText(std::u16string(kEventSource), Ondrix::EVENTLOG_INFORMATION_TYPE, kEventId,
                          u"Dictionary entry not shown: an entry of \"" +
                              Ondrix::LogText(dictionary, kMaxReportedText) + u"\" for \"" +
                              Ondrix::LogText(word, kMaxReportedText) + u"\" " + why);
}

std::u16string StandInDescription(const Ondrix::EntryAttributes& values) {
  const auto write = [&](const auto& value) {
    return u"<resource id=\"" + value(values.resourceId) + u"\" type=\"" + value(values.type) +
           u"\" order=\"" + value(values.order) + u"\"><title>" + value(values.resourceId) +
           u"</title></resource>";
  };
  std::u16string asHeld = write([](std::u16string_view text) { return std::u16string(text); });
  if (Ondrix::IsDescriptionElement(Ondrix::Utf16ToUtf8(asHeld))) return asHeld;
  return write([](std::u16string_view text) { return Ondrix::XmlEscapeText(text); });
}

std::u16string CheckedDescription(std::u16string_view stored, const Ondrix::EntryAttributes& values,
                                  bool* reported) {
  std::u16string_view element = stored;
  // Files written by the editor start with the mark; the profile's document takes it as text.
  if (element.starts_with(kByteOrderMark)) element.remove_prefix(1);
  if (Ondrix::IsDescriptionElement(Ondrix::Utf16ToUtf8(element))) return std::u16string(stored);
  if (!*reported) ReportDroppedDescription(values.resourceId);
  *reported = true;
  return StandInDescription(values);
}

}  // namespace Wordhold
