// The desktop's opener (xdg-open), started without waiting for it: on desktops it does not
// know it runs the opened application in the foreground and returns only when that exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Lexiscope {

// How the opener ended: 0 when it succeeded, its exit status on an error exit, or 128 plus
// the signal when a signal ended it.
using OpenerEnded = std::function<void(int status)>;

// The longest target the opener can be given: the system's limit on one argument of a
// program, less its terminating NUL. A longer one is not started (E2BIG).
size_t MaxOpenerArgumentBytes();

// What OpenWithDesktop answers when the opener was not started: it is missing (or could not
// run), or the target is longer than MaxOpenerArgumentBytes().
inline constexpr int kOpenerNotStarted = -1;
inline constexpr int kOpenerTargetTooLong = -2;

// Starts xdg-open with target as its one argument, in a session of its own so that it
// outlives the program. False when it could not be started (errno says why); otherwise
// onEnded, when given, is called on a thread of its own once the opener has ended.
bool StartDesktopOpener(const std::string& target, OpenerEnded onEnded = {});

// The ids of the opener's box texts in the shell's string packs: no opener at all, and a link
// it could not open (no application for it, or its error exit, whose status follows the text).
inline constexpr uint32_t kNoOpenerCaptionString = 150;
inline constexpr uint32_t kNoOpenerTextString = 151;
inline constexpr uint32_t kLinkFailureCaptionString = 152;
inline constexpr uint32_t kNoLinkApplicationString = 153;
inline constexpr uint32_t kLinkOpenerErrorString = 154;
inline constexpr uint32_t kLinkTooLongString = 155;

// The opener's own error exits are 1 to 4; any other status is that of the application it ran
// in the foreground, long after the opening.
inline constexpr int kLastOpenerError = 4;

// Starts the opener for target and logs every way it fails: 0 when it was started, otherwise
// kOpenerNotStarted or kOpenerTargetTooLong. onFailed, when given, is called on a thread of
// its own with the opener's own error exit (1 to kLastOpenerError).
int OpenLogged(const std::u16string& target, OpenerEnded onFailed);

// The event-log line of a target not opened and why: the target is cut so that the whole
// line, the reason with it, fits the log's length.
std::u16string NotOpenedLine(std::u16string_view target, std::u16string_view why);

// The box that tells of an opener status: kOpenerNotStarted, kOpenerTargetTooLong or one of
// its error exits, whose status follows the text unless it says there is no application.
struct OpenerFailureBox {
  std::u16string caption;
  std::u16string text;
};
OpenerFailureBox OpenerFailureTexts(int status);

// What the user is told when there is no opener, and a caption for it, in the interface
// language.
std::u16string NoOpenerText();
std::u16string NoOpenerCaption();

}  // namespace Lexiscope
