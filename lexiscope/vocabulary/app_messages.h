// The WM_APP message numbers of the browser program: the engine layer's posts to the main
// frame and the shell's own messages.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace Lexiscope {

// The message parameter that is not the payload: a number, or a BSTR for the translation
// results.
using LPARAM = intptr_t;

constexpr UINT WM_APP = 0x8000;

// The shell's own messages.
constexpr UINT WM_TRAYNOTIFY = WM_APP + 1;
constexpr UINT WM_TOGGLEPIN = WM_APP + 2;
constexpr UINT WM_SETSELECTIONTEXT = WM_APP + 10;  // no effect in the browser windows
constexpr UINT WM_DEFAULTNOOP = WM_APP + 22;       // accepted by the default window, no effect

// Posted by the engine layer to the main frame.
constexpr UINT WM_SHOWRESULTS = WM_APP + 7;
constexpr UINT WM_ZOOMCHANGED = WM_APP + 8;
constexpr UINT WM_REFRESHVIEW = WM_APP + 9;
constexpr UINT WM_LOOKUPSTATE = WM_APP + 11;
constexpr UINT WM_OPENSETTINGS = WM_APP + 12;
constexpr UINT WM_TITLELISTREADY = WM_APP + 13;
constexpr UINT WM_PROFILECHANGED = WM_APP + 14;
constexpr UINT WM_MTSYSTEMSREADY = WM_APP + 15;
constexpr UINT WM_PROFILESWITCHED = WM_APP + 17;
constexpr UINT WM_PROFILESWITCHSTATE = WM_APP + 18;
constexpr UINT WM_SCREENKEYBOARDSTATE = WM_APP + 21;
constexpr UINT WM_PRINTTRANSLATION = WM_APP + 23;
constexpr UINT WM_KEYBOARDLAYOUT = WM_APP + 24;
constexpr UINT WM_SEARCHRESULTS = WM_APP + 25;
constexpr UINT WM_SWITCHTAB = WM_APP + 26;
constexpr UINT WM_TRANSLATEVIATEXT = WM_APP + 28;
constexpr UINT WM_UPDATEINTERNALVARS = WM_APP + 29;
constexpr UINT WM_MTREQUEST = WM_APP + 30;
constexpr UINT WM_MTSTART = WM_APP + 31;
constexpr UINT WM_MTNOTAPPLICABLE = WM_APP + 32;
constexpr UINT WM_MTRESULT = WM_APP + 33;
constexpr UINT WM_MTERROR = WM_APP + 34;
constexpr UINT WM_MTENABLED = WM_APP + 35;
constexpr UINT WM_MTDISABLED = WM_APP + 36;
constexpr UINT WM_MTTOOMANYWORDS = WM_APP + 37;
// The look-up of the current selection has ended, with or without results: a window that
// skips its creation look-up's results stops skipping here.
constexpr UINT WM_SELECTIONLOOKUPENDED = WM_APP + 27;

// The messages that the main frame hands to the active browser window before handling them
// itself, and whose wParam is 0 or a PostedPayload.
constexpr UINT kFirstRoutedMessage = WM_APP + 4;  // 0x8004
constexpr UINT kLastRoutedMessage = WM_APP + 38;  // 0x8026
constexpr bool IsRoutedMessage(UINT message) {
  return message >= kFirstRoutedMessage && message <= kLastRoutedMessage;
}

struct PostedPayload;

// What the main frame hands the WM_APP messages to: the active window, then itself. Called on
// the GUI thread; the payload (may be null) stays owned by the caller.
class AppMessageHandler {
 public:
  virtual ~AppMessageHandler() = default;
  virtual void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) = 0;
};

}  // namespace Lexiscope
