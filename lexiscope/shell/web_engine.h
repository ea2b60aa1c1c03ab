// The embedded browser's set-up: the "lexiscope" URL scheme and the Chromium switches (both
// before the first profile), and the one off-the-record profile that serves every page.
#pragma once

#include "platform/wintypes.h"

class QWebEngineProfile;

namespace Lexiscope {

// Registers the internal pages' scheme; call once, before QApplication is constructed.
void RegisterPageScheme();

// Starts reading this session's proxy settings, off the GUI thread; the first profile appends
// their switch to QTWEBENGINE_CHROMIUM_FLAGS, keeping what is there. Call before
// QApplication is constructed; without it the browser gets no proxy switch.
void StartReadingProxySettings();

// Appends the switch that makes the embedded browser's own texts (the file chooser's, for
// one) speak the interface language to QTWEBENGINE_CHROMIUM_FLAGS; before the first page.
void AppendLanguageSwitchToChromiumFlags(LCID uiLanguage);

// The profile of every page: off the record (pages keep no browser storage), with the page
// server installed for the scheme. Made on first use, on the GUI thread.
QWebEngineProfile* BrowserProfile();
// Deletes the profile; every page must be gone and QApplication must still exist.
void ReleaseBrowserProfile();

}  // namespace Lexiscope
