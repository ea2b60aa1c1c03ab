// One native call as the natives see it: the page's arguments read by the shared
// conventions, and the ways a native acts on the page, the engine and the settings.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/shell/native_bridge.h"

namespace Lexiscope {

class BrowserHandle;
class CAppState;
class CCommandProcessor;
class NativeHost;
class PageState;

// The default-view host's root, the prefix of every address the natives navigate to.
inline constexpr std::u16string_view kDefaultHostRoot = u"lexiscope://default/";
inline constexpr std::u16string_view kDetectDirection = u"99999-";

class NativeCall {
 public:
  // frame is null when there is no browser or it has no main frame; state may be null (no
  // settings object: its fields are then neither read nor written).
  NativeCall(const std::vector<ScriptValue>& args, BrowserHandle* frame, NativeHost& host,
             CCommandProcessor& processor, PageState& page, CAppState* state)
      : args_(args),
        frame_(frame),
        host_(host),
        processor_(processor),
        page_(page),
        state_(state) {}

  // Argument k is present when more than k values arrived.
  size_t Count() const { return args_.size(); }
  bool Has(size_t k) const { return k < args_.size(); }
  // The argument's text when it is a string value; null otherwise.
  const std::u16string* Text(size_t k) const;
  // The same, with "" counted as absent.
  const std::u16string* NonEmptyText(size_t k) const;
  // The argument's text, or "" when it is not a string value.
  std::u16string TextOr(size_t k) const;
  // The argument's value when it is a boolean.
  std::optional<bool> Boolean(size_t k) const;
  // The argument's value when it is a number.
  std::optional<double> Number(size_t k) const;
  bool IsUndefined(size_t k) const { return !Has(k) || args_[k].IsUndefined(); }

  // Appends "oxdic://" + rest to the engine's queue.
  void Queue(std::u16string_view rest);
  // Runs a script in the main frame now; skipped without a frame.
  void RunNow(std::u16string script);
  // Keeps a script for the next load end in PendingScript1 or PendingScript5.
  void Keep(int slot, std::u16string script);
  // Loads kDefaultHostRoot + page in the main frame; skipped without a frame.
  void Navigate(std::u16string_view page);
  bool HasFrame() const { return frame_ != nullptr; }

  NativeHost& Host() { return host_; }
  PageState& Page() { return page_; }
  CCommandProcessor& Processor() { return processor_; }
  // Sets CurrentProfile through CAppState, under its lock.
  void SetCurrentProfile(std::u16string profile);
  // CAppState's default profile and language; "" without a settings object.
  std::u16string DefaultProfile() const;
  std::u16string DefaultLanguage() const;
  CAppState* State() { return state_; }

 private:
  const std::vector<ScriptValue>& args_;
  BrowserHandle* frame_;
  NativeHost& host_;
  CCommandProcessor& processor_;
  PageState& page_;
  CAppState* state_;
};

// Queues "oxdic://switchprofile/" + direction + "/reload/".
void QueueSwitchProfile(NativeCall& call, std::u16string_view direction);
// When a direction was put aside: it becomes CurrentDirection and is no longer saved (one
// step), and its profile switch is queued. Returns it; "" when none was saved.
std::u16string RestoreSavedDirection(NativeCall& call);

// A string of the shell's string packs: the user-interface language's, else the built-in
// one; "" when neither has it.
std::u16string UiString(uint32_t id);

// `View.translateText("<direction>","<text>");` with both values escaped.
std::u16string TranslateTextScript(std::u16string_view direction, std::u16string_view text);

// A native: carries out one call and returns what the page gets.
using NativeHandler = NativeResult (*)(NativeCall& call);

}  // namespace Lexiscope
