#include "lexiscope/engine/speech_commands.h"

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/speech_backend.h"
#include "lexiscope/engine/url_decode.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 31;

}  // namespace

SpeechBackend* OpenVoice(CCommandProcessor& processor) {
  std::shared_ptr<SpeechBackend>& slot = processor.Speech();
  if (!slot) {
    std::shared_ptr<SpeechBackend> backend = NewSpeechBackend();
    if (!backend || !backend->Open()) return nullptr;
    slot = std::move(backend);
  }
  return slot.get();
}

int HasVoiceForLanguage(CCommandProcessor& processor, LCID lcid, bool* hasVoice) {
  *hasVoice = false;
  SpeechBackend* backend = OpenVoice(processor);
  if (!backend) return kFailed;
  const std::optional<VoiceQuery> query = VoiceQueryFor(lcid);
  *hasVoice = query && backend->HasVoice(*query);
  return kOk;
}

int SpeakText(CCommandProcessor& processor, std::u16string_view text, LCID lcid) {
  SpeechBackend* backend = OpenVoice(processor);
  if (!backend) return kFailed;
  const std::optional<VoiceQuery> query = VoiceQueryFor(lcid);
  if (!query || !backend->HasVoice(*query)) return kFailed;
  // A word still being spoken is not cut off by the next click.
  if (backend->IsSpeaking()) return kOk;
  return backend->Speak(*query, text) ? kOk : kFailed;
}

void RunToggleSpeaker(bool hasVoice) {
  Shell()->RunPageScript(hasVoice ? u"View.toggleSpeaker(true);" : u"View.toggleSpeaker(false);");
}

int CheckCanSpeak(CCommandProcessor& processor, std::u16string_view lcidText) {
  bool hasVoice = false;
  const int result =
      HasVoiceForLanguage(processor, static_cast<LCID>(ReadDecimal(lcidText)), &hasVoice);
  RunToggleSpeaker(result == kOk && hasVoice);
  return kOk;
}

void FillSpeechSlots(CommandHandlers& handlers) {
  handlers[static_cast<size_t>(Command::Speech)] = [](CCommandProcessor& processor,
                                                      const CommandArgs& args) {
    return SpeakText(processor, UrlDecodeUtf8(args.segments[1]), static_cast<LCID>(args.number));
  };
  handlers[static_cast<size_t>(Command::CheckCanSpeak)] = [](CCommandProcessor& processor,
                                                             const CommandArgs& args) {
    return CheckCanSpeak(processor, args.segments[0]);
  };
}

}  // namespace Lexiscope
