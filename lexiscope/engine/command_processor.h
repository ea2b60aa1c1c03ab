// The one place through which the browser program hands work to its engine thread: the
// command queue, the dispatch of command URLs ("oxdic://name/s0/s1...") and the handler slots
// that the command handlers fill.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Lexiscope {

class EngineLoop;
class SpeechBackend;
class CCommandProcessor;

// The callbacks of a machine-translation client.
class ITranslationCallback {
 public:
  virtual void OnTranslation(std::u16string_view text) = 0;
  virtual void OnTranslationError() = 0;
  virtual ~ITranslationCallback() = default;
};

inline constexpr std::u16string_view kCommandScheme = u"oxdic://";

// The commands, in the order their names are compared.
enum class Command {
  Activate,
  OpenCompactWindow,
  CheckCanSpeak,
  GetAutocomplete,
  GetSuggestions,
  SwitchProfile,
  ResetView,
  ProcessSelection,
  ProcessSelectionEx,
  AppendTranslationDirection,
  TransformOnlDicResult,
  ProcessSelectionExPlugin,
  TranslateWord,
  TranslateSelection,
  TranslateText,
  ToggleMT,
  SearchSelection,
  AnalyzeWord,
  AnalyzeSelection,
  GetFormsSelection,
  ChangePreview,
  LoadTitleList,
  ReloadToa,
  KeyboardLayout,
  SetScrKeyboardState,
  ShowWelcome,
  UpdateInternalVars,
  OpenSettings,
  Speech,
  Font,
  Copy,
  AutoTranslateSelection,
  PrintTranslation,
  TranslateWordWithDetect,
  ProcessDelayed,
  SwitchTab,
  TranslateViaTextTranslator,
  UserWord,
  UserDict,
  OpenHelp,
  ChangeInterfaceLanguage,
  ChangeDictionaryState,
  EditAcc,
  DisableMT,
  EnableMT,
  SettingsHtml,
  DetectByDictionaries,
};
inline constexpr size_t kCommandCount = static_cast<size_t>(Command::DetectByDictionaries) + 1;

// The command name of a row, as it stands in a command URL.
std::u16string_view CommandName(Command command);

// What a handler slot is called with: the segments as they stand (neither decoded nor
// trimmed, except where a row says so) and what the dispatcher read from them.
struct CommandArgs {
  std::vector<std::u16string> segments;
  // "switchprofile": s1 is "reload". "changedictionarystate": s1 is "enable".
  bool flag = false;
  // "speech": s0 as a decimal number. "openhelp": s0 as a decimal number, 0 without it.
  int32_t number = 0;
  // "transformOnlDicResult": the segments joined by "/". "opensettings": s0, or "default".
  // "translatetext": s0, or empty.
  std::u16string text;
};

// Returns 0 or 31. Called on the engine thread.
using CommandSlot = std::function<int(CCommandProcessor& processor, const CommandArgs& args)>;
// One slot per row; an empty slot makes its command give 31 without a report. The rows this
// layer completes itself ("activate", "resetview", "switchtab" ...) never call theirs, except
// "appendTranslationDirection" and "changedictionarystate", whose slots reach the engine.
using CommandHandlers = std::array<CommandSlot, kCommandCount>;

// The value of the leading decimal digits after optional blanks and an optional sign; 0
// without digits. Saturates at the limits of int32_t.
int32_t ReadDecimal(std::u16string_view text);

enum class ViewName : uint8_t { Default, Gram, Search };

class CCommandProcessor : public ITranslationCallback {
 public:
  static constexpr size_t kWorkBufferReserve = 20480;

  // loop carries the work flag; it must outlive the processor's use.
  explicit CCommandProcessor(EngineLoop& loop);
  ~CCommandProcessor() override;
  CCommandProcessor(const CCommandProcessor&) = delete;
  CCommandProcessor& operator=(const CCommandProcessor&) = delete;

  // Any thread: appends a copy, then sets the work flag. Always 0. A lookup whose page would
  // replace that of the lookup running now stops the running one (StopRequested).
  int QueueCommand(std::u16string_view command);
  // Engine thread: takes the front command, drops identical copies that follow it directly,
  // resets the work flag once the queue is empty, and dispatches outside the lock, where
  // StopRequested reads whether it is to stop: a lookup with a newer one queued stops at once.
  int ProcessNextCommand();
  // Any thread: quitting; the running command and every one after it are to stop.
  void StopAll();
  // Engine thread: dispatches one command URL; 0 or 31.
  int ProcessCommand(std::u16string_view command);

  // Any thread: always one whole name.
  std::u16string GetCurrentView() const;
  ViewName CurrentView() const { return view_.load(); }
  void SetView(ViewName view) { view_.store(view); }

  void OnTranslation(std::u16string_view text) override;
  void OnTranslationError() override;

  // Replaces the handler slots (start-up, tests).
  void SetHandlers(CommandHandlers handlers);
  CommandSlot& Slot(Command command) { return handlers_[static_cast<size_t>(command)]; }

  // Engine-thread state of the handlers.
  std::u16string& WorkBuffer() { return workBuffer_; }
  std::u16string& LastWordFormsTitle() { return lastWordFormsTitle_; }
  bool NotExactMatch() const { return notExactMatch_; }
  void SetNotExactMatch(bool value) { notExactMatch_ = value; }
  std::shared_ptr<SpeechBackend>& Speech() { return speech_; }
  // The loop whose tasks run on the engine thread between commands.
  EngineLoop& Loop() const { return loop_; }

  // Commands waiting now (tools, tests).
  size_t QueuedCount() const;
  // Empties the queue and returns what it held, in order (tests with no engine thread).
  std::vector<std::u16string> TakeQueuedCommands();

  // The lookup, search and word-form steps of the handlers (lookup_commands.cpp). Engine
  // thread; 0 or 31. name is a profile id or "reverse" or "current".
  int SwitchProfile(std::u16string_view name, bool reload);
  int LookupText(std::u16string_view text);
  int SearchText(std::u16string_view text);
  int GetWordFormsFor(std::u16string_view word, std::u16string_view partOfSpeech);
  int GetWordForms(std::u16string_view text);

 private:
  int Dispatch(Command command, std::vector<std::u16string> segments);
  int CallSlot(Command command, const CommandArgs& args);

  EngineLoop& loop_;
  std::u16string workBuffer_;
  mutable std::mutex queueLock_;
  std::deque<std::u16string> queue_;
  // Under queueLock_: whether the running command is a lookup, and whether quit was asked.
  bool runningLookup_ = false;
  bool stopAll_ = false;
  // What StopRequested reads while a command runs.
  std::atomic<bool> stop_{false};
  std::shared_ptr<SpeechBackend> speech_;
  std::u16string lastWordFormsTitle_;
  std::atomic<ViewName> view_{ViewName::Default};
  bool notExactMatch_ = false;
  CommandHandlers handlers_;
};

// Makes name the current view: exactly "gram", "default" or "search" gives 0; anything else
// writes "Switching to invalid view" and gives 31 with the view unchanged.
int SwitchView(std::u16string_view name, CCommandProcessor& processor);

// The process's processor and the loop its work flag lives in; both exist before the first
// producer and outlive the engine thread.
EngineLoop& TheEngineLoop();
CCommandProcessor& TheCommandProcessor();

}  // namespace Lexiscope
