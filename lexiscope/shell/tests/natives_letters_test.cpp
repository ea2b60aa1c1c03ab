// The natives that take text, as the pages call them, over the real engine and the sample
// set-up: a word of each language's own letters comes back unchanged from every one of them,
// under each interface language, also while the word-forms page works on a profile from
// English (whose morphology reads through the Western code page).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/interface_languages.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/fake_speech_backend.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/natives/testing/script_values.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/app_messages.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Testing::S;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

constexpr UINT kWesternCodePage = 1252;

class NativesLetters : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("XDG_DOCUMENTS_DIR", documents_.Path().string());
    environment_.Set("XDG_DATA_HOME", data_.Path().string());
    ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
    appState_ = std::make_unique<CAppState>();
    appState_->InitFolders();
    // The state that turned letters into '?': the default profile from English.
    appState_->SetDefaultProfile(u"1033-1062");
    appState_->SetDefaultLanguage(u"1033");
    SetTheAppState(appState_.get());
    SetTheTranslationHistory(&history_);
    theTranslationEngine = std::make_unique<CTranslationEngine>();
    ASSERT_EQ(theTranslationEngine->Init(), kEngineOk);
    theProfileList.Clear();
    for (const auto& translator : theTranslationEngine->Translators()) {
      ProfileRecord record;
      record.translator = translator.get();
      record.id = translator->Id();
      record.source = translator->Source();
      theProfileList.Append(std::move(record));
    }
    CommandHandlers handlers;
    FillEngineSlots(handlers);
    processor_.SetHandlers(std::move(handlers));
    speech_->voices = {"lv"};
    thePageState.TakePendingWork();
  }

  void TearDown() override {
    theTranslationEngine.reset();
    theProfileList.Clear();
    SetTheTranslationHistory(nullptr);
    SetTheAppState(nullptr);
  }

  // Calls the native as a page does, then carries out what it queued, as the engine thread.
  void Call(std::string_view native, const std::vector<ScriptValue>& args) {
    handler_.Execute(native, args);
    for (std::vector<std::u16string> queued = processor_.TakeQueuedCommands(); !queued.empty();
         queued = processor_.TakeQueuedCommands()) {
      for (const std::u16string& command : queued) processor_.ProcessCommand(command);
    }
  }

  std::string EventLogText() {
    std::string text;
    for (const auto& entry : log_.Entries()) text += U8(entry) + "\n";
    return text;
  }

  // The page text of the last results the engine posted, "" when none.
  std::string LastResults() {
    std::string last;
    for (const std::string& line : shell_->Lines()) {
      const QJsonObject value = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      if (value.value("post").toInteger() == WM_SHOWRESULTS)
        last = value.value("text").toString().toStdString();
    }
    return last;
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir documents_{"ondrix-docs"};
  Ondrix::Testing::TempDir data_{"ondrix-data"};
  Ondrix::Testing::ScopedEnvironment environment_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  Testing::ScopedFakeSpeech speech_;
  CTranslationHistory history_;
  std::unique_ptr<CAppState> appState_;
  EngineLoop loop_;
  CCommandProcessor processor_{loop_};
  ClientAppExtensionHandler handler_{std::make_shared<Testing::RecordingNativeHost>(), processor_,
                                     thePageState};
};

TEST_F(NativesLetters, EveryLanguagesWordComesBackUnchanged) {
  // Each language's own letters inside a word (a '?' at a word's start would be skipped as
  // no word at all, and the page would show the text as typed).
  const std::u16string words[] = {
      u"māēīūģķļņčšža",  // Latvian
      u"gąčęėįšųūža",    // Lithuanian
      u"sõäöüšža",       // Estonian
      u"жёлудь",         // Russian
      u"mājai",
  };
  const std::u16string direction = u"1062-1033";
  for (const uint32_t ui : kInterfaceLanguages) {
    shell_->SetUiLanguage(ui);
    for (const std::u16string& word : words) {
      SCOPED_TRACE(std::to_string(ui) + " " + U8(word));
      const std::u16string page = PercentEncodeSegment(word);
      // Added to the profile's user dictionary, with the word as its translation and comment,
      // then looked up: the entry shows the word.
      const std::filesystem::path file = documents_.Path() / "My Dictionaries" / "LV-EN.txt";
      Call("getTranslations", {S(direction), S(page)});
      Call("editUserDictionary", {S(PercentEncodeSegment(Ondrix::Utf8ToUtf16(file.string()))),
                                  S(direction), S(page), S(page), Testing::B(true)});
      const std::string line = U8(word + u";" + word + u";" + word);
      EXPECT_NE(Ondrix::Testing::ReadFileBytes(file).find(line), std::string::npos)
          << file.string() << "\n"
          << EventLogText();
      shell_->ClearLines();
      Call("getTranslations", {S(direction), S(page)});
      EXPECT_NE(LastResults().find(U8(word)), std::string::npos) << LastResults();
      // The history lists it.
      EXPECT_NE(U8(history_.GetJson()).find(U8(word)), std::string::npos) << U8(history_.GetJson());
      // Spoken as it is.
      speech_->spoken.clear();
      Call("pronounceText", {S(page)});
      ASSERT_EQ(speech_->spoken.size(), 1u);
      EXPECT_EQ(speech_->spoken[0].second, word);
      // The word-forms page on the default profile, from English.
      shell_->ClearLines();
      Call("showGrammarPage", {});
      Call("switchPreviewProfile", {S(u"gram")});
      Call("getInflection", {S(appState_->GetDefaultProfile()), S(page), S(u"")});
      const std::string forms = LastResults();
      EXPECT_NE(forms.find(U8(word)), std::string::npos) << forms;
      // Not as the English morphology's code page would give it back.
      std::string western;
      std::u16string back;
      ASSERT_TRUE(Ondrix::ToCodePage(kWesternCodePage, word, &western) &&
                  Ondrix::FromCodePage(kWesternCodePage, western, &back));
      if (back != word) EXPECT_EQ(forms.find(U8(back)), std::string::npos) << forms;
      Call("switchPreviewProfile", {S(u"default")});
    }
  }
}

}  // namespace
}  // namespace Lexiscope
