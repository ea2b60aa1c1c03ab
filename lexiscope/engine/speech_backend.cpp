#include "lexiscope/engine/speech_backend.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr LCID kOwnVoiceLanguage = 1062;
constexpr const char* kOwnVoiceCode = "lv";

std::mutex theEspeakLock;
bool theEspeakOpen = false;
std::atomic<size_t> theSamples{0};

std::mutex theFactoryLock;
SpeechBackendFactory theFactory;

int CountSamples(short* /*wav*/, int count, espeak_EVENT* /*events*/) {
  if (count > 0) theSamples.fetch_add(static_cast<size_t>(count));
  return 0;
}

// The languages of a voice: a priority byte, then a NUL-ended code, repeated until a 0 byte.
bool SpeaksExactly(const espeak_VOICE& voice, const std::string& language) {
  const char* p = voice.languages;
  if (!p) return false;
  while (*p) {
    const char* code = p + 1;
    if (language == code) return true;
    p = code + std::char_traits<char>::length(code) + 1;
  }
  return false;
}

// The first voice that query accepts; null when none does.
const espeak_VOICE* FindVoice(const VoiceQuery& query) {
  if (query.language.empty()) return nullptr;
  espeak_VOICE spec{};
  spec.languages = query.language.c_str();
  const espeak_VOICE** voices = espeak_ListVoices(&spec);
  for (size_t i = 0; voices && voices[i]; ++i) {
    if (!query.exact || SpeaksExactly(*voices[i], query.language)) return voices[i];
  }
  return nullptr;
}

}  // namespace

std::optional<VoiceQuery> VoiceQueryFor(LCID lcid) {
  if (lcid == kOwnVoiceLanguage) return VoiceQuery{kOwnVoiceCode, true};
  const Ondrix::LanguageInfo* info = Ondrix::FindLanguage(lcid);
  if (!info || !info->locale) return std::nullopt;
  std::string locale = info->locale;
  return VoiceQuery{locale.substr(0, locale.find('_')), false};
}

EspeakBackend::EspeakBackend(EspeakOutput output) : output_(output) {}

EspeakBackend::~EspeakBackend() {
  if (!open_) return;
  std::lock_guard guard(theEspeakLock);
  espeak_Terminate();
  theEspeakOpen = false;
}

bool EspeakBackend::Open() {
  if (open_) return true;
  std::lock_guard guard(theEspeakLock);
  if (theEspeakOpen) return false;
  const bool synchronous = output_ == EspeakOutput::Synchronous;
  const int rate = espeak_Initialize(synchronous ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_PLAYBACK,
                                     0, nullptr, 0);
  if (rate <= 0) return false;
  if (synchronous) {
    theSamples.store(0);
    espeak_SetSynthCallback(CountSamples);
  }
  theEspeakOpen = true;
  open_ = true;
  return true;
}

bool EspeakBackend::HasVoice(const VoiceQuery& query) { return open_ && FindVoice(query); }

bool EspeakBackend::IsSpeaking() { return open_ && espeak_IsPlaying() == 1; }

bool EspeakBackend::Speak(const VoiceQuery& query, std::u16string_view text) {
  if (!open_) return false;
  const espeak_VOICE* voice = FindVoice(query);
  if (!voice) return false;
  espeak_Cancel();
  if (espeak_SetVoiceByName(voice->identifier ? voice->identifier : voice->name) != EE_OK) {
    return false;
  }
  const std::string utf8 = Ondrix::Utf16ToUtf8(text);
  espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
               nullptr);
  return true;
}

size_t EspeakBackend::SamplesProduced() const { return theSamples.load(); }

void SetSpeechBackendFactory(SpeechBackendFactory factory) {
  std::lock_guard guard(theFactoryLock);
  theFactory = std::move(factory);
}

std::shared_ptr<SpeechBackend> NewSpeechBackend() {
  SpeechBackendFactory factory;
  {
    std::lock_guard guard(theFactoryLock);
    factory = theFactory;
  }
  if (factory) return factory();
  return std::make_shared<EspeakBackend>();
}

}  // namespace Lexiscope
