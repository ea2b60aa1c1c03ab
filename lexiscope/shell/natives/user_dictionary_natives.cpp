// The user-dictionary natives: each turns the page's request into one engine command; deleting
// a dictionary asks the user first. Every segment is encoded here, whatever the page sent, so
// that no argument can add or shift segments.
#include "lexiscope/engine/app_state.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

constexpr uint32_t kDeleteCaptionString = 116;
constexpr uint32_t kDeleteQuestionString = 122;

// A text that the page sends percent-encoded (words, locations), as one segment.
std::u16string EncodedSegment(std::u16string_view text) {
  return PercentEncodeSegment(PercentDecode(text));
}

// A location the page sent encoded, then the plain direction.
NativeResult QueueLocation(NativeCall& call, std::u16string_view prefix) {
  const std::u16string* direction = call.NonEmptyText(0);
  const std::u16string* location = call.NonEmptyText(1);
  if (direction && location) {
    call.Queue(std::u16string(prefix) + EncodedSegment(*location) + u"/" +
               PercentEncodeSegment(*direction) + u"/");
  }
  return {};
}

NativeResult QueueDirection(NativeCall& call, std::u16string_view prefix) {
  if (const std::u16string* direction = call.NonEmptyText(0))
    call.Queue(std::u16string(prefix) + PercentEncodeSegment(*direction) + u"/");
  return {};
}

}  // namespace

namespace Natives {

NativeResult addTranslation(NativeCall& call) {
  const std::u16string* param = call.NonEmptyText(0);
  const std::u16string* text = call.NonEmptyText(1);
  if (!param || !text) return {};
  call.Page().SetForceFoundOnce(true);
  if (*param == u"add" || *param == u"report")
    call.Queue(u"userword/offer/" + *param + u"/" + EncodedSegment(*text));
  return {};
}

NativeResult editUserDictionary(NativeCall& call) {
  if (call.Count() < 5) return {};
  const std::u16string path = call.TextOr(0);
  const std::u16string translation = call.TextOr(2);
  const std::u16string comment = call.TextOr(3);
  if (CAppState* state = call.State()) {
    auto lock = state->LockSettings();
    state->SetShowNextResults(call.Boolean(4).value_or(true));
  }
  // The page text and the direction are kept plain; the page sends the others encoded.
  call.Queue(u"userword/add/" + EncodedSegment(path) + u"/" +
             PercentEncodeSegment(call.Page().CurrentDirection()) + u"/" +
             PercentEncodeSegment(call.Page().CurrentPageText()) + u"/" +
             EncodedSegment(translation) + u"/" + EncodedSegment(comment) + u"/");
  return {};
}

NativeResult editExistingUserDict(NativeCall& call) {
  return QueueLocation(call, u"userdict/editexisting/");
}

NativeResult exportExistingUserDict(NativeCall& call) {
  return QueueLocation(call, u"userdict/exportexisting/");
}

NativeResult deleteExistingUserDict(NativeCall& call) {
  const std::u16string* direction = call.NonEmptyText(0);
  const std::u16string* id = call.NonEmptyText(1);
  if (!direction || !id) return {};
  std::u16string caption = UiString(kDeleteCaptionString);
  const std::u16string product = call.State() ? call.State()->GetProductName() : std::u16string();
  for (size_t at = caption.find(u'%'); at != std::u16string::npos;
       at = caption.find(u'%', at + product.size()))
    caption.replace(at, 1, product);
  const MessageBoxAnswer answer =
      call.Host().AskUser(caption, UiString(kDeleteQuestionString), MessageBoxButtons::YesNo, true);
  if (answer != MessageBoxAnswer::Yes) return false;
  call.Queue(u"userdict/deleteexisting/" + PercentEncodeSegment(*id) + u"/" +
             PercentEncodeSegment(*direction) + u"/");
  return true;
}

NativeResult importExistingUserDict(NativeCall& call) {
  return QueueDirection(call, u"userdict/addexisting/");
}

NativeResult createNewUserDict(NativeCall& call) {
  return QueueDirection(call, u"userdict/create/");
}

}  // namespace Natives
}  // namespace Lexiscope
