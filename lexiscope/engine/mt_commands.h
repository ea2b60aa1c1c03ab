// The machine-translation commands: the setting, the gating of texts for the text
// translator, and the once-per-run request for the directions the service offers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lexiscope/engine/command_processor.h"

namespace Lexiscope {

inline constexpr std::u16string_view kSystemsRequestPath =
    u"/GetSystems.aspx?api_version=1.0&langidformat=lcid&appid=OndrixoDeskaras";

// Set once "processdelayed" has looked at the speech voices (never cleared during a run).
extern std::atomic<bool> theSpeakerPassDone;

// 0 for an empty text; otherwise the fields between spaces (U+0020), the first always
// counting and the others when not empty.
int32_t CountWords(std::u16string_view text);

void SetMTEnabled(bool enabled);
// Flips the setting, posts the new state (queueing the selection for translation when it
// turns on) and saves the settings. Always 0.
int ToggleMT(CCommandProcessor& processor);
// Decides by window, setting, match and word count what the text translator is told. Always 0.
int TranslateText(CCommandProcessor& processor, std::u16string_view text);
// Asks for the systems until they are known, then checks the speakers once. Always 0.
int ProcessDelayed(CCommandProcessor& processor);

// Starts the systems request; OnMTSystemsReceived runs on the engine thread (as a task of
// loop) when the service answers with status 200, and nothing runs otherwise.
void StartSystemsRequest(EngineLoop& loop);
// Replaces the systems list by the directions of a systems answer (an empty list when the
// text is not such an answer), marks the systems known and posts the list. Never throws.
void OnMTSystemsReceived(std::string_view body);

// The slots of "toggle-mt", "enable-mt", "disable-mt", "translatetext",
// "translateviatexttranslator" and "processdelayed".
void FillMachineTranslationSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
