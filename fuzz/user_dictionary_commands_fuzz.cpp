// The "userword" and "userdict" commands over arbitrary segments, against the recording
// profile manager (the editor), a recording shell (dialogs, opening documents) and a scratch
// documents folder: every command gives 0 or 31 and nothing crashes. The input is one command
// per line, without its "oxdic://" prefix; a line "answer PATH" queues a dialog answer.
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/user_dictionary_commands.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

constexpr char16_t kProfiles[] =
    u"<profiles><profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"LV-EN\">Latvian-English</title></profile>"
    u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\">"
    u"<title lang=\"1033\" short=\"EN-LV\">English-Latvian</title></profile></profiles>";

struct Setup {
  Ondrix::Testing::ScopedRegistry registry{"ondrix-fuzz"};
  Ondrix::Testing::TempDir documents{"ondrix-fuzz-docs"};
  Lexiscope::Testing::ScopedEventLogCapture log;
  Lexiscope::Testing::ScopedRecordingShell shell;
  RecordingProfileManagerState* state = nullptr;
  std::unique_ptr<Lexiscope::CAppState> appState;
  Lexiscope::EngineLoop loop;
  Lexiscope::CCommandProcessor processor{loop};

  Setup() {
    setenv("XDG_DOCUMENTS_DIR", documents.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", documents.Path().c_str(), 1);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    state = RecordingProfileManager::ResetState();
    if (!state || RecordingProfileManager::Register() != S_OK) std::abort();
    state->titlesReply = std::u16string(u"a\0b\0\0", 5);
    appState = std::make_unique<Lexiscope::CAppState>();
    appState->InitFolders();
    Lexiscope::SetTheAppState(appState.get());
    Lexiscope::theTranslationEngine = std::make_unique<Lexiscope::CTranslationEngine>();
    Lexiscope::theTranslationEngine->FillAlphabetMap();
    Lexiscope::theTranslationEngine->SetProfileListText(kProfiles);
    if (Lexiscope::theTranslationEngine->ParseProfiles(u"1033") != Lexiscope::kEngineOk)
      std::abort();
    Lexiscope::SetDicSettingsPause(std::chrono::milliseconds(0));
    Lexiscope::CommandHandlers handlers;
    Lexiscope::FillEngineSlots(handlers);
    processor.SetHandlers(std::move(handlers));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  const std::u16string input =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != u'\n') continue;
    const std::u16string_view line = std::u16string_view(input).substr(start, i - start);
    start = i + 1;
    if (line.rfind(u"answer ", 0) == 0) {
      setup.shell->QueueDialogAnswer(std::u16string(line.substr(7)));
      continue;
    }
    const int result = setup.processor.ProcessCommand(u"oxdic://" + std::u16string(line));
    if (result != 0 && result != 31) std::abort();
  }
  // Unused answers would leak into the next input.
  while (setup.shell->ShowFileDialog({})) {
  }
  setup.shell->ClearLines();
  setup.state->editCalls.clear();
  setup.state->lookups.clear();
  return 0;
}
