// The engine's profile list over arbitrary text, with an arbitrary keyboard-switcher answer for
// every language: the first line of the input is the answer, the rest the profile list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/title_list.h"
#include "lexiscope/engine/translation_engine.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

// Gives the run's answer for every language.
class AnsweringShell : public Lexiscope::Testing::RecordingShell {
 public:
  std::u16string answer;
  std::u16string GlotterConfigString(std::u16string_view, int) override { return answer; }
};

struct Setup {
  // Usage counts are read from a scratch registry, never the user's.
  Ondrix::Testing::ScopedRegistry registry{"ondrix-fuzz"};
  Lexiscope::Testing::ScopedEventLogCapture log;
  std::shared_ptr<AnsweringShell> shell = std::make_shared<AnsweringShell>();
  Setup() { Lexiscope::SetShellServices(shell); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view first =
      newline == std::string_view::npos ? input : input.substr(0, newline);
  const std::string_view rest =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  setup.shell->answer = Ondrix::Utf8ToUtf16(first);

  std::u16string decoded;
  if (Lexiscope::DecodeSwitcherAlphabet(setup.shell->answer, &decoded) &&
      decoded.size() > setup.shell->answer.size())
    std::abort();

  Lexiscope::CTranslationEngine engine;
  engine.FillAlphabetMap();
  engine.SetProfileListText(Ondrix::Utf8ToUtf16(rest));
  engine.ParseProfiles(u"1033");
  const auto& translators = engine.Translators();
  if (!translators.empty() && engine.Current() != translators.front().get()) std::abort();
  if (translators.empty() && engine.Current()) std::abort();
  for (const auto& t : translators) {
    // Every alphabet is a built-in one or a decoded answer of even length.
    const std::u16string& alphabet = t->Alphabet();
    if (alphabet != Lexiscope::BuiltInAlphabet(0) && alphabet.size() % 2 != 0) std::abort();
  }
  return 0;
}
