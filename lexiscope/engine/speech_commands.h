// The speech commands: speaking a word in a language's voice and telling the page whether
// that language has a voice.
#pragma once

#include <string_view>

#include "lexiscope/engine/command_processor.h"
#include "platform/wintypes.h"

namespace Lexiscope {

// The processor's voice slot, opened on first use; null (and the slot left empty) when the
// backend cannot be opened.
SpeechBackend* OpenVoice(CCommandProcessor& processor);

// 31 (and *hasVoice false) when the backend cannot be opened; otherwise 0 with *hasVoice.
int HasVoiceForLanguage(CCommandProcessor& processor, LCID lcid, bool* hasVoice);
// 31 without a backend or a voice; a voice still speaking ignores the request; else 0.
int SpeakText(CCommandProcessor& processor, std::u16string_view text, LCID lcid);
// Runs View.toggleSpeaker(true) or (false) in the page. Always 0.
int CheckCanSpeak(CCommandProcessor& processor, std::u16string_view lcidText);

// The page's speaker switch for a language's voice.
void RunToggleSpeaker(bool hasVoice);

// The slots of "speech" and "checkcanspeak".
void FillSpeechSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
