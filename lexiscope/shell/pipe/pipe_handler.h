// What the running instance does with one pipe message: show its window, or detect the
// handed-over text's language and look it up in the current page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Lexiscope {

// "oxdic://translatewordwithdetect/": followed by a text and a closing "/".
inline constexpr std::u16string_view kDetectPrefix = u"oxdic://translatewordwithdetect/";
// Nothing between the prefix and the closing "/": only show the window.
inline constexpr std::u16string_view kShowWindowMessage = u"oxdic://translatewordwithdetect//";
// The second instance's hand-over: asks only for the window.
inline constexpr std::u16string_view kNullMessage = u"oxdic://null/";

struct PipeMessageActions {
  // Shows and raises the window; called on a connection thread, so it only posts the work.
  std::function<void()> showWindow;
  // The settings' default language, for an empty LastSourceLanguage.
  std::function<std::u16string()> defaultLanguage;
};

// One message, after its reply was built. The prefix alone, or the prefix with only "/",
// shows the window; a text behind the prefix is looked up (long texts in their detected
// language); every other message runs an empty script, which still leaves the settings page.
void HandlePipeMessage(std::u16string_view text, const PipeMessageActions& actions);

}  // namespace Lexiscope
