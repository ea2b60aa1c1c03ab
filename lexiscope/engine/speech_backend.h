// Speaking words aloud: the backend the speech commands use, its espeak-ng implementation,
// and the choice of voice by language id.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace Lexiscope {

// A voice by its language code ("en", "lv"). An exact query takes only a voice of exactly that
// language; otherwise the backend's own language match decides (so "en" finds "en-gb").
struct VoiceQuery {
  std::string language;
  bool exact = false;
};

// 1062 asks for the program's own voice (espeak-ng's Latvian voice, which nothing replaces);
// another language of the platform's table for the voice of its language code; any other id
// for nothing.
std::optional<VoiceQuery> VoiceQueryFor(LCID lcid);

// Used on the engine thread only.
class SpeechBackend {
 public:
  virtual ~SpeechBackend() = default;
  // False when the speech engine cannot be used.
  virtual bool Open() = 0;
  virtual bool HasVoice(const VoiceQuery& query) = 0;
  virtual bool IsSpeaking() = 0;
  // Purges what is queued, then speaks text with the first voice of query without waiting;
  // false when there is no such voice.
  virtual bool Speak(const VoiceQuery& query, std::u16string_view text) = 0;
};

enum class EspeakOutput {
  Playback,
  // Speaks into a sample count instead of the audio device, returning when done (checks).
  Synchronous,
};

// espeak-ng keeps process-wide state, so only one backend is open at a time; Open fails while
// another is.
class EspeakBackend : public SpeechBackend {
 public:
  explicit EspeakBackend(EspeakOutput output = EspeakOutput::Playback);
  ~EspeakBackend() override;
  EspeakBackend(const EspeakBackend&) = delete;
  EspeakBackend& operator=(const EspeakBackend&) = delete;

  bool Open() override;
  bool HasVoice(const VoiceQuery& query) override;
  bool IsSpeaking() override;
  bool Speak(const VoiceQuery& query, std::u16string_view text) override;

  // Synchronous output: the samples spoken so far.
  size_t SamplesProduced() const;

 private:
  EspeakOutput output_;
  bool open_ = false;
};

// Makes the backends that fill the processor's voice slot; the espeak-ng one (playback)
// unless a test installs another. Null restores it.
using SpeechBackendFactory = std::function<std::shared_ptr<SpeechBackend>()>;
void SetSpeechBackendFactory(SpeechBackendFactory factory);
std::shared_ptr<SpeechBackend> NewSpeechBackend();

}  // namespace Lexiscope
