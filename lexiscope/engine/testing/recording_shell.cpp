#include "lexiscope/engine/testing/recording_shell.h"

#include <json/json.h>

#include <algorithm>

#include "platform/locale.h"

namespace Lexiscope::Testing {
namespace {

// Embedded U+0000 (title lists) are kept as \u0000.
std::string Quoted(std::u16string_view text) {
  const std::string utf8 = Ondrix::Utf16ToUtf8(text);
  std::string quoted = "\"";
  for (size_t at = 0;;) {
    const size_t nul = std::min(utf8.find('\0', at), utf8.size());
    const std::string piece = Json::valueToQuotedString(utf8.substr(at, nul - at).c_str());
    quoted.append(piece, 1, piece.size() - 2);
    if (nul == utf8.size()) break;
    quoted += "\\u0000";
    at = nul + 1;
  }
  return quoted + "\"";
}

std::string QuotedList(const std::vector<std::u16string>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + Quoted(list[i]);
  return out + "]";
}

std::string FilterList(const std::vector<FileDialogFilter>& filters) {
  std::string out = "[";
  for (size_t i = 0; i < filters.size(); ++i)
    out += (i ? "," : "") + QuotedList({filters[i].description, filters[i].patterns});
  return out + "]";
}

std::string Line(const char* key, const std::string& jsonValue) {
  return std::string("{\"") + key + "\":" + jsonValue + "}";
}

}  // namespace

void RecordingShell::Record(std::string line) {
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard guard(lock_);
    lines_.push_back(line);
    observer = observer_;
  }
  if (observer) observer(line);
}

void RecordingShell::Post(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) {
  std::string line = "{\"post\":" + std::to_string(message);
  if (payload && payload->text) line += ",\"text\":" + Quoted(*payload->text);
  if (payload && payload->list) line += ",\"list\":" + QuotedList(*payload->list);
  if (payload && payload->shared) line += ",\"shared\":true";
  line += ",\"lParam\":" + std::to_string(lParam) + "}";
  payload.reset();  // freed after dispatch, as the main frame does
  Record(std::move(line));
}

void RecordingShell::RunPageScript(std::u16string script) {
  Record(Line("script", Quoted(script)));
}
void RecordingShell::ShowCompactWindow() { Record(Line("showCompactWindow", "true")); }
void RecordingShell::FocusBrowser() { Record(Line("focusBrowser", "true")); }
void RecordingShell::SetWaitCursor(bool wait) {
  Record(Line("waitCursor", wait ? "true" : "false"));
}
void RecordingShell::InvalidateActiveWindow() { Record(Line("invalidate", "true")); }
void RecordingShell::ApplyZoomPercent(std::u16string percentText) {
  Record(Line("zoom", Quoted(percentText)));
}
void RecordingShell::SetClipboardText(std::u16string text) {
  Record(Line("clipboard", Quoted(text)));
}

std::optional<std::u16string> RecordingShell::ShowFileDialog(const FileDialogRequest& request) {
  Record(Line(
      "dialog",
      std::string("{\"kind\":") + (request.kind == FileDialogKind::Open ? "\"open\"" : "\"save\"") +
          ",\"title\":" + Quoted(request.title) + ",\"filters\":" + Quoted(request.filters) +
          ",\"filterList\":" + FilterList(request.filterList) + ",\"folder\":" +
          Quoted(request.folder) + ",\"defaultExt\":" + Quoted(request.defaultExt) +
          ",\"fileName\":" + Quoted(request.fileName) + "}"));
  std::lock_guard guard(lock_);
  if (dialogAnswers_.empty()) return std::nullopt;
  std::optional<std::u16string> answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  return answer;
}

bool RecordingShell::OpenUrl(std::u16string url) {
  Record(Line("open", Quoted(url)));
  return true;
}

bool RecordingShell::OpenDocument(std::u16string path) {
  Record(Line("document", Quoted(path)));
  return true;
}

bool RecordingShell::StartProgram(std::u16string name, std::vector<std::u16string> args) {
  args.insert(args.begin(), std::move(name));
  Record(Line("start", QuotedList(args)));
  return true;
}

void RecordingShell::SetCurrentPageText(std::u16string text) {
  Record(Line("pageText", Quoted(text)));
  std::lock_guard guard(lock_);
  pageText_ = std::move(text);
}

void RecordingShell::DeliverSettingsHtml(std::u16string kind, std::u16string html) {
  Record(Line("settingsHtml", "{\"kind\":" + Quoted(kind) + ",\"html\":" + Quoted(html) + "}"));
}

bool RecordingShell::HasBrowser() {
  std::lock_guard guard(lock_);
  return hasBrowser_;
}
int RecordingShell::ActiveViewKind() {
  std::lock_guard guard(lock_);
  return activeViewKind_;
}
bool RecordingShell::BrowserHasFocus() {
  std::lock_guard guard(lock_);
  return browserHasFocus_;
}
bool RecordingShell::HasActiveWindow() {
  std::lock_guard guard(lock_);
  return hasActiveWindow_;
}
LCID RecordingShell::UiLanguage() {
  std::lock_guard guard(lock_);
  return uiLanguage_;
}
std::u16string RecordingShell::GlotterConfigString(std::u16string_view key, int index) {
  std::lock_guard guard(lock_);
  const auto found = glotterStrings_.find({std::u16string(key), index});
  return found == glotterStrings_.end() ? std::u16string() : found->second;
}
std::u16string RecordingShell::CurrentPageText() {
  std::lock_guard guard(lock_);
  return pageText_;
}

void RecordingShell::SetActiveViewKind(int kind) {
  std::lock_guard guard(lock_);
  activeViewKind_ = kind;
}
void RecordingShell::SetHasBrowser(bool has) {
  std::lock_guard guard(lock_);
  hasBrowser_ = has;
}
void RecordingShell::SetBrowserHasFocus(bool has) {
  std::lock_guard guard(lock_);
  browserHasFocus_ = has;
}
void RecordingShell::SetHasActiveWindow(bool has) {
  std::lock_guard guard(lock_);
  hasActiveWindow_ = has;
}
void RecordingShell::SetUiLanguage(LCID lcid) {
  std::lock_guard guard(lock_);
  uiLanguage_ = lcid;
}
void RecordingShell::SetGlotterConfigString(std::u16string key, int index, std::u16string value) {
  std::lock_guard guard(lock_);
  glotterStrings_[{std::move(key), index}] = std::move(value);
}
void RecordingShell::QueueDialogAnswer(std::optional<std::u16string> answer) {
  std::lock_guard guard(lock_);
  dialogAnswers_.push_back(std::move(answer));
}
void RecordingShell::SetObserver(std::function<void(const std::string&)> observer) {
  std::lock_guard guard(lock_);
  observer_ = std::move(observer);
}

std::vector<std::string> RecordingShell::Lines() const {
  std::lock_guard guard(lock_);
  return lines_;
}
void RecordingShell::ClearLines() {
  std::lock_guard guard(lock_);
  lines_.clear();
}

ScopedRecordingShell::ScopedRecordingShell() : shell_(std::make_shared<RecordingShell>()) {
  SetShellServices(shell_);
}
ScopedRecordingShell::~ScopedRecordingShell() { SetShellServices(nullptr); }

}  // namespace Lexiscope::Testing
