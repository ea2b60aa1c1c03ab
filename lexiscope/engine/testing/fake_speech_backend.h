// A SpeechBackend for tests: scripted voices by language code, a "speaking" switch, and a
// record of what it was asked to speak. Install it with ScopedFakeSpeech.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lexiscope/engine/speech_backend.h"

namespace Lexiscope::Testing {

class FakeSpeechBackend : public SpeechBackend {
 public:
  bool Open() override {
    ++opens;
    return canOpen;
  }
  // An exact query takes only its own code; another also a regional voice ("en" finds "en-gb").
  bool HasVoice(const VoiceQuery& query) override {
    for (const std::string& voice : voices) {
      if (voice == query.language) return true;
      if (!query.exact && voice.rfind(query.language + "-", 0) == 0) return true;
    }
    return false;
  }
  bool IsSpeaking() override { return speaking; }
  bool Speak(const VoiceQuery& query, std::u16string_view text) override {
    if (!HasVoice(query)) return false;
    spoken.emplace_back(query.language, std::u16string(text));
    return true;
  }

  bool canOpen = true;
  bool speaking = false;
  std::set<std::string> voices;
  int opens = 0;
  std::vector<std::pair<std::string, std::u16string>> spoken;
};

// Makes every new voice slot the one fake (shared), then restores the real backend.
class ScopedFakeSpeech {
 public:
  ScopedFakeSpeech() : fake_(std::make_shared<FakeSpeechBackend>()) {
    SetSpeechBackendFactory([fake = fake_] { return fake; });
  }
  ~ScopedFakeSpeech() { SetSpeechBackendFactory(nullptr); }
  ScopedFakeSpeech(const ScopedFakeSpeech&) = delete;
  ScopedFakeSpeech& operator=(const ScopedFakeSpeech&) = delete;
  FakeSpeechBackend* operator->() { return fake_.get(); }

 private:
  std::shared_ptr<FakeSpeechBackend> fake_;
};

}  // namespace Lexiscope::Testing
