// The browser windows as the script natives, the pipe and the hot key reach them. GUI thread;
// each call does nothing without the application object, and the window calls nothing
// without that window. kind is kDefaultView or kCompactView (engine/shell_services.h).
#pragma once

namespace Lexiscope::BrowserWindows {

// Closes the other window, then brings this one forward or creates it.
void ShowDefault();
void ShowCompact();

bool IsOpen(int kind);

// Sets or clears stays-on-top on the open window of that kind, shows it again and redraws
// it. The pinned flag in the settings is the caller's business.
void ApplyPin(int kind, bool pinned);

// Hides the open window of that kind; the hot key, the tray and a hand-over show it again.
void Hide(int kind);

// WM_TOGGLEPIN: inverts the window's pinned flag and its stays-on-top state.
void TogglePin(int kind);

// The window's close procedure (a window under a modal dialog stays open). A window whose
// page is inside a native call is hidden now and deleted once that call has returned.
void Close(int kind);

}  // namespace Lexiscope::BrowserWindows
