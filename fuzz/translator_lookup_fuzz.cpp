// A translator's lookup over arbitrary LookupEx answers and descriptions from the recording
// profile manager: the first line of the input is the description, the rest the answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translator.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

struct Setup {
  Ondrix::Testing::ScopedRegistry registry{"ondrix-fuzz"};
  Lexiscope::Testing::ScopedEventLogCapture log;
  Lexiscope::Testing::ScopedRecordingShell shell;
  RecordingProfileManagerState* state = nullptr;
  std::unique_ptr<Lexiscope::CTranslator> translator;

  Setup() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    state = RecordingProfileManager::ResetState();
    if (!state || RecordingProfileManager::Register() != S_OK) std::abort();
    translator = std::make_unique<Lexiscope::CTranslator>(u"1062-1033", u"1062", u"1033", u"T",
                                                          u"S", u"t", u"ABab", nullptr);
    if (translator->Init() != Lexiscope::kEngineOk) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view first =
      newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view rest =
      newline == std::string_view::npos ? input : input.substr(newline + 1);
  setup.state->description = Ondrix::Utf8ToUtf16(first);
  setup.state->lookupReply = Ondrix::Utf8ToUtf16(rest);

  std::u16string out;
  setup.translator->Lookup(&out, u"", u"w", nullptr, true, 0, Lexiscope::kLookupSearch);
  const bool hasEntry =
      setup.state->lookupReply.find(u"<entry resource_id=") != std::u16string::npos;
  if (Lexiscope::theLastLookupHadEntries.load() != hasEntry) std::abort();
  // A decorated result always starts with the entries element.
  if (!out.empty() && out.rfind(u"<entries", 0) != 0) std::abort();
  std::u16string description;
  setup.translator->GetDescription(&description);
  return 0;
}
