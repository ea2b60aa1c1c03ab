// The translation engine as start-up leaves it, over a profile list text: one translator per
// profile in theProfileList, and the processor's slots filled. For the command fixtures, with
// the setting they share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Testing {

inline void InstallEngineOverProfiles(const char16_t* profiles, CCommandProcessor& processor) {
  theTranslationEngine = std::make_unique<CTranslationEngine>();
  theTranslationEngine->FillAlphabetMap();
  theTranslationEngine->SetProfileListText(profiles);
  ASSERT_EQ(theTranslationEngine->ParseProfiles(u"1033"), kEngineOk);
  for (const auto& translator : theTranslationEngine->Translators()) {
    ProfileRecord record;
    record.translator = translator.get();
    record.id = translator->Id();
    theProfileList.Append(std::move(record));
  }
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
}

inline const std::u16string kCommandTitles(u"abols\0acs\0alus\0\0", 17);

// What the command fixtures share: the application state in a scratch registry over scratch
// documents and data folders, the recording profile manager with three titles and one entry, a
// recording shell, a captured event log and a processor on a loop of its own. A fixture sets
// its own replies and state after SetUp, then installs the engine over its profiles.
class EngineOverProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("XDG_DOCUMENTS_DIR", documents_.Path().string());
    environment_.Set("XDG_DATA_HOME", data_.Path().string());
    manager_ = RecordingProfileManager::ResetState();
    ASSERT_NE(manager_, nullptr) << "the recording profile manager did not load";
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    manager_->titlesReply = kCommandTitles;
    manager_->lookupReply =
        u"<entries><entry resource_id=\"d1\"><title>acs</title></entry></entries>";

    appState_ = std::make_unique<CAppState>();
    appState_->InitFolders();
    SetTheAppState(appState_.get());
    theProfileList.Clear();
    theLookupState.SetSelection(u"");
    theLookupState.SetMinMTWordCount(3);
  }

  void TearDown() override {
    theTranslationEngine.reset();
    theProfileList.Clear();
    SetTheAppState(nullptr);
  }

  int Run(std::u16string_view command) { return processor_.ProcessCommand(command); }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir documents_{"ondrix-docs"};
  Ondrix::Testing::TempDir data_{"ondrix-data"};
  Ondrix::Testing::ScopedEnvironment environment_;
  Ondrix::Testing::ComApartment apartment_;
  ScopedRecordingShell shell_;
  ScopedEventLogCapture log_;
  RecordingProfileManagerState* manager_ = nullptr;
  std::unique_ptr<CAppState> appState_;
  EngineLoop loop_;
  CCommandProcessor processor_{loop_};
};

}  // namespace Lexiscope::Testing
