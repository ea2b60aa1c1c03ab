#include "lexiscope/shell/natives/native_call.h"

#include <utility>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/shell/browser_handle.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {

const std::u16string* NativeCall::Text(size_t k) const {
  return Has(k) && args_[k].IsString() ? &args_[k].text : nullptr;
}

const std::u16string* NativeCall::NonEmptyText(size_t k) const {
  const std::u16string* text = Text(k);
  return text && !text->empty() ? text : nullptr;
}

std::u16string NativeCall::TextOr(size_t k) const {
  const std::u16string* text = Text(k);
  return text ? *text : std::u16string();
}

std::optional<bool> NativeCall::Boolean(size_t k) const {
  if (!Has(k) || !args_[k].IsBoolean()) return std::nullopt;
  return args_[k].boolean;
}

std::optional<double> NativeCall::Number(size_t k) const {
  if (!Has(k) || !args_[k].IsNumber()) return std::nullopt;
  return args_[k].number;
}

void NativeCall::Queue(std::u16string_view rest) {
  std::u16string command;
  command.reserve(kCommandScheme.size() + rest.size());
  command.append(kCommandScheme).append(rest);
  processor_.QueueCommand(command);
}

void NativeCall::RunNow(std::u16string script) {
  if (frame_) frame_->RunScript(std::move(script));
}

void NativeCall::Keep(int slot, std::u16string script) {
  page_.SetPendingScript(slot, std::move(script));
}

void NativeCall::Navigate(std::u16string_view page) {
  if (!frame_) return;
  std::u16string address(kDefaultHostRoot);
  address.append(page);
  frame_->Navigate(std::move(address));
}

void NativeCall::SetCurrentProfile(std::u16string profile) {
  if (!state_) return;
  auto lock = state_->LockSettings();
  state_->SetCurrentProfile(std::move(profile));
}

std::u16string NativeCall::DefaultProfile() const {
  return state_ ? state_->GetDefaultProfile() : std::u16string();
}

std::u16string NativeCall::DefaultLanguage() const {
  return state_ ? state_->GetDefaultLanguage() : std::u16string();
}

void QueueSwitchProfile(NativeCall& call, std::u16string_view direction) {
  call.Queue(u"switchprofile/" + std::u16string(direction) + u"/reload/");
}

std::u16string RestoreSavedDirection(NativeCall& call) {
  std::u16string saved = call.Page().Update([](PageStateValues& values) {
    std::u16string taken = std::exchange(values.savedDirection, {});
    if (!taken.empty()) values.currentDirection = taken;
    return taken;
  });
  // "Detect language" has no profile: the next text's detection switches to one.
  if (!saved.empty() && saved != kDetectDirection) QueueSwitchProfile(call, saved);
  return saved;
}

std::u16string UiString(uint32_t id) {
  std::u16string text;
  ResourceFacility::Instance().LoadStringResource(id, &text);
  return text;
}

std::u16string TranslateTextScript(std::u16string_view direction, std::u16string_view text) {
  return u"View.translateText(\"" + EscapeJsString(direction) + u"\",\"" + EscapeJsString(text) +
         u"\");";
}

}  // namespace Lexiscope
