#include "lexiscope/engine/command_processor.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/url_decode.h"
#include "platform/stop_request.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 31;
constexpr uint32_t kMTErrorString = 102;
constexpr uint32_t kCompactMTErrorString = 135;

// In the order of the Command enumeration; "openComapactwindow" is spelled as the pages send it.
constexpr std::array<std::u16string_view, kCommandCount> kCommandNames = {
    u"activate",
    u"openComapactwindow",
    u"checkcanspeak",
    u"getautocomplete",
    u"getsuggestions",
    u"switchprofile",
    u"resetview",
    u"processselection",
    u"processselectionex",
    u"appendTranslationDirection",
    u"transformOnlDicResult",
    u"processselectionexPlugin",
    u"translateword",
    u"translateselection",
    u"translatetext",
    u"toggle-mt",
    u"searchselection",
    u"analyzeword",
    u"analyzeselection",
    u"getformsselection",
    u"changepreview",
    u"loadtitlelist",
    u"reloadtoa",
    u"keyboardlayout",
    u"setscrkeyboardstate",
    u"showwelcome",
    u"updateinternalvars",
    u"opensettings",
    u"speech",
    u"font",
    u"copy",
    u"autotranslateselection",
    u"printtranslation",
    u"translatewordwithdetect",
    u"processdelayed",
    u"switchtab",
    u"translateviatexttranslator",
    u"userword",
    u"userdict",
    u"openhelp",
    u"changeinterfacelanguage",
    u"changedictionarystate",
    u"editacc",
    u"disable-mt",
    u"enable-mt",
    u"settingshtml",
    u"detectbydictionaries",
};

constexpr std::array<std::pair<ViewName, std::u16string_view>, 3> kViewNames = {{
    {ViewName::Gram, u"gram"},
    {ViewName::Default, u"default"},
    {ViewName::Search, u"search"},
}};

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The commands that look a word up and show its page: one queued while another runs makes the
// running one's page stale.
constexpr std::array kLookupCommands = {
    Command::ProcessSelection,
    Command::ProcessSelectionEx,
    Command::ProcessSelectionExPlugin,
    Command::TranslateWord,
    Command::TranslateSelection,
    Command::SearchSelection,
    Command::AnalyzeWord,
    Command::AnalyzeSelection,
    Command::GetFormsSelection,
    Command::AutoTranslateSelection,
    Command::TranslateWordWithDetect,
};

bool IsLookupCommand(std::u16string_view command) {
  if (!StartsWith(command, kCommandScheme)) return false;
  std::u16string_view name = command.substr(kCommandScheme.size());
  name = name.substr(0, name.find(u'/'));
  return std::any_of(kLookupCommands.begin(), kLookupCommands.end(), [&](Command lookup) {
    return kCommandNames[static_cast<size_t>(lookup)] == name;
  });
}

void Post(UINT message, LPARAM lParam) { Shell()->Post(message, nullptr, lParam); }

}  // namespace

std::u16string_view CommandName(Command command) {
  return kCommandNames[static_cast<size_t>(command)];
}

int32_t ReadDecimal(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min(value * 10 + (text[i] - u'0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-value);
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

CCommandProcessor::CCommandProcessor(EngineLoop& loop) : loop_(loop) {
  workBuffer_.reserve(kWorkBufferReserve);
}

CCommandProcessor::~CCommandProcessor() = default;

int CCommandProcessor::QueueCommand(std::u16string_view command) {
  {
    std::lock_guard guard(queueLock_);
    queue_.emplace_back(command);
    if (runningLookup_ && IsLookupCommand(command)) stop_.store(true);
  }
  // After the lock: the engine may take the command first and then wake once to an empty
  // queue, which is why an empty take resets the flag.
  loop_.SetWork();
  return kOk;
}

int CCommandProcessor::ProcessNextCommand() {
  std::u16string command;
  {
    std::lock_guard guard(queueLock_);
    if (queue_.empty()) {
      loop_.ResetWork();
      return kOk;
    }
    command = std::move(queue_.front());
    queue_.pop_front();
    while (!queue_.empty() && queue_.front() == command) queue_.pop_front();
    if (queue_.empty()) loop_.ResetWork();
    runningLookup_ = IsLookupCommand(command);
    stop_.store(stopAll_ || (runningLookup_ && std::any_of(queue_.begin(), queue_.end(),
                                                           [](const std::u16string& queued) {
                                                             return IsLookupCommand(queued);
                                                           })));
  }
  if (command.empty()) return kOk;
  const Ondrix::StopScope stoppable(stop_);
  return ProcessCommand(command);
}

void CCommandProcessor::StopAll() {
  std::lock_guard guard(queueLock_);
  stopAll_ = true;
  stop_.store(true);
}

size_t CCommandProcessor::QueuedCount() const {
  std::lock_guard guard(queueLock_);
  return queue_.size();
}

std::vector<std::u16string> CCommandProcessor::TakeQueuedCommands() {
  std::lock_guard guard(queueLock_);
  std::vector<std::u16string> commands(std::make_move_iterator(queue_.begin()),
                                       std::make_move_iterator(queue_.end()));
  queue_.clear();
  loop_.ResetWork();
  return commands;
}

std::u16string CCommandProcessor::GetCurrentView() const {
  const ViewName view = view_.load();
  for (const auto& [value, name] : kViewNames) {
    if (value == view) return std::u16string(name);
  }
  return u"default";
}

void CCommandProcessor::OnTranslation(std::u16string_view text) {
  Shell()->Post(WM_MTRESULT, NewTextPayload(text), 0);
}

void CCommandProcessor::OnTranslationError() {
  const uint32_t id =
      Shell()->ActiveViewKind() == kCompactView ? kCompactMTErrorString : kMTErrorString;
  std::u16string text;
  ResourceFacility::Instance().LoadStringResource(id, &text);
  Shell()->Post(WM_MTERROR, NewTextPayload(text), 0);
}

void CCommandProcessor::SetHandlers(CommandHandlers handlers) { handlers_ = std::move(handlers); }

int CCommandProcessor::ProcessCommand(std::u16string_view command) {
  if (!StartsWith(command, kCommandScheme)) {
    if (StartsWith(command, u"http://") || StartsWith(command, u"https://")) {
      Shell()->OpenUrl(std::u16string(command));
      return kOk;
    }
    ReportErrorEvent(u"Invalid dictionary command");
    return kFailed;
  }
  std::u16string_view rest = command.substr(kCommandScheme.size());
  const size_t slash = rest.find(u'/');
  const std::u16string_view name = rest.substr(0, slash);
  std::vector<std::u16string> segments;
  if (slash != std::u16string_view::npos) {
    rest.remove_prefix(slash + 1);
    for (;;) {
      const size_t next = rest.find(u'/');
      segments.emplace_back(rest.substr(0, next));
      if (next == std::u16string_view::npos) break;
      rest.remove_prefix(next + 1);
    }
  }
  for (size_t i = 0; i < kCommandCount; ++i) {
    if (kCommandNames[i] == name) return Dispatch(static_cast<Command>(i), std::move(segments));
  }
  LogEvent(u"Unsupported dictionary command: ");
  return kFailed;
}

int CCommandProcessor::CallSlot(Command command, const CommandArgs& args) {
  const CommandSlot& slot = handlers_[static_cast<size_t>(command)];
  return slot ? slot(*this, args) : kFailed;
}

int CCommandProcessor::Dispatch(Command command, std::vector<std::u16string> segments) {
  const size_t n = segments.size();
  CommandArgs args;
  args.segments = std::move(segments);
  const auto& s = args.segments;
  // Rows whose result is 0 whatever the handler gives; an empty slot still gives 31.
  const auto fixedZero = [&] {
    if (!Slot(command)) return kFailed;
    CallSlot(command, args);
    return kOk;
  };
  switch (command) {
    case Command::Activate:
      Shell()->FocusBrowser();
      return kOk;
    case Command::OpenCompactWindow:
      Shell()->ShowCompactWindow();
      return kOk;
    case Command::CheckCanSpeak:
    case Command::GetAutocomplete:
      return n < 2 ? kOk : fixedZero();
    case Command::SwitchProfile:
      if (n == 0) return kFailed;
      args.flag = n >= 2 && s[1] == u"reload";
      return CallSlot(command, args);
    case Command::ResetView:
      if (CurrentView() == ViewName::Search) SetView(ViewName::Default);
      return kOk;
    case Command::AppendTranslationDirection:
      if (n != 5) return kOk;
      // The titles are free texts and may hold "/" or "%": their producers encode them.
      UrlDecodeInPlace(args.segments[3]);
      UrlDecodeInPlace(args.segments[4]);
      return fixedZero();
    case Command::TransformOnlDicResult:
      if (n == 0) return kOk;
      for (size_t i = 0; i < n; ++i) args.text += (i ? u"/" : u"") + s[i];
      return fixedZero();
    case Command::TranslateWord:
    case Command::AnalyzeWord:
      return n < 3 ? kFailed : CallSlot(command, args);
    case Command::TranslateText:
      if (n > 0) args.text = s[0];
      return fixedZero();
    case Command::ChangePreview:
      return n == 0 ? kFailed : SwitchView(s[0], *this);
    case Command::KeyboardLayout:
    case Command::AutoTranslateSelection:
      return kOk;
    case Command::SetScrKeyboardState:
      return n == 0 ? kFailed : fixedZero();
    case Command::UpdateInternalVars:
      Post(WM_UPDATEINTERNALVARS, 0);
      return kOk;
    case Command::OpenSettings:
      args.text = n == 0 ? u"default" : s[0];
      return fixedZero();
    case Command::Speech:
      if (n < 2) return kFailed;
      args.number = ReadDecimal(s[0]);
      return CallSlot(command, args);
    case Command::Font:
      if (n == 0 || (s[0] != u"larger" && s[0] != u"smaller" && s[0] != u"update")) return kFailed;
      return fixedZero();
    case Command::Copy:
      return n != 1 ? kFailed : CallSlot(command, args);
    case Command::PrintTranslation:
      Post(WM_PRINTTRANSLATION, 0);
      return kOk;
    case Command::TranslateWordWithDetect:
    case Command::EditAcc:
    case Command::SettingsHtml:
      return n == 0 ? kFailed : CallSlot(command, args);
    case Command::DetectByDictionaries:
      return n < 2 ? kFailed : CallSlot(command, args);
    case Command::SwitchTab: {
      LPARAM tab = -1;
      if (n > 0 && s[0] == u"dictionary") tab = 0;
      if (n > 0 && s[0] == u"text") tab = 1;
      Post(WM_SWITCHTAB, tab);
      return kOk;
    }
    case Command::OpenHelp:
      args.number = n == 0 ? 0 : ReadDecimal(s[0]);
      return fixedZero();
    case Command::ChangeDictionaryState:
      if (n < 2 || (s[1] != u"enable" && s[1] != u"disable")) return kFailed;
      args.flag = s[1] == u"enable";
      return CallSlot(command, args);
    case Command::ToggleMT:
    case Command::LoadTitleList:
    case Command::ShowWelcome:
    case Command::ProcessDelayed:
    case Command::TranslateViaTextTranslator:
    case Command::ChangeInterfaceLanguage:
    case Command::DisableMT:
    case Command::EnableMT:
      return fixedZero();
    case Command::GetSuggestions:
    case Command::ProcessSelection:
    case Command::ProcessSelectionEx:
    case Command::ProcessSelectionExPlugin:
    case Command::TranslateSelection:
    case Command::SearchSelection:
    case Command::AnalyzeSelection:
    case Command::GetFormsSelection:
    case Command::ReloadToa:
    case Command::UserWord:
    case Command::UserDict:
      return CallSlot(command, args);
  }
  return kFailed;
}

int SwitchView(std::u16string_view name, CCommandProcessor& processor) {
  for (const auto& [value, viewName] : kViewNames) {
    if (viewName == name) {
      processor.SetView(value);
      return kOk;
    }
  }
  LogEvent(u"Switching to invalid view");
  return kFailed;
}

EngineLoop& TheEngineLoop() {
  static EngineLoop loop;
  return loop;
}

CCommandProcessor& TheCommandProcessor() {
  static CCommandProcessor processor(TheEngineLoop());
  return processor;
}

}  // namespace Lexiscope
