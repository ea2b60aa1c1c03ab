#include "lexiscope/engine/translation_engine.h"

#include <gtest/gtest.h>
#include <atomic>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/title_list.h"
#include "platform/locale.h"
#include "platform/stop_request.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

TEST(DecodeSwitcherAlphabet, EntitiesOfExactlyThreeDigits) {
  struct Row {
    std::u16string text;
    bool ok;
    std::u16string decoded;
  };
  const Row rows[] = {
      {u"&#257;b", true, u"\u0101b"}, {u"ab&#065;", true, u"abA"}, {u"", true, u""},
      {u"a&#25", false, u""},         {u"&#25;x", false, u""},     {u"&#2a7;", false, u""},
      {u"&x257;", false, u""},        {u"&#2570", false, u""},     {u"a&", false, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(U8(row.text));
    std::u16string out = u"<old>";
    EXPECT_EQ(DecodeSwitcherAlphabet(row.text, &out), row.ok);
    EXPECT_EQ(out, row.ok ? row.decoded : u"<old>");
  }
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.FillAlphabetMap();
    theProfileList.Clear();
  }
  void TearDown() override { theProfileList.Clear(); }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  CTranslationEngine engine_;
};

constexpr char16_t kProfiles[] =
    u"<profiles>"
    u"<profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"LV-EN\">Latvian-English</title>"
    u"<lowertitle lang=\"1033\">latvian-english</lowertitle></profile>"
    u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\">"
    u"<title lang=\"1062\" short=\"EN-LV\">Angļu-latviešu</title>"
    u"<title lang=\"1033\" short=\"EN-LV\">English-Latvian</title>"
    u"<title short=\"X\">Any</title></profile>"
    u"<profile id=\"1061-1033\" from=\"1061\" to=\"1033\">"
    u"<title lang=\"1033\">Estonian-English</title></profile>"
    u"</profiles>";

TEST_F(EngineTest, ParseProfilesTitlesDefaultsAndOrder) {
  engine_.SetProfileListText(kProfiles);
  ASSERT_EQ(engine_.ParseProfiles(u"1062"), kEngineOk);
  const auto& t = engine_.Translators();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(engine_.Current(), t[0].get());
  struct Row {
    std::u16string id, source, target, title, shortTitle, lowerTitle;
  };
  const Row expected[] = {
      {u"1062-1033", u"1062", u"1033", u"Latvian-English", u"LV-EN", u"latvian-english"},
      {u"1033-1062", u"1033", u"1062", u"Angļu-latviešu", u"EN-LV", u"missing title"},
      {u"1061-1033", u"1061", u"1033", u"Estonian-English", u"?\?-?\?", u"missing title"},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i]->Id(), expected[i].id);
    EXPECT_EQ(t[i]->Source(), expected[i].source);
    EXPECT_EQ(t[i]->Target(), expected[i].target);
    EXPECT_EQ(t[i]->Title(), expected[i].title);
    EXPECT_EQ(t[i]->ShortTitle(), expected[i].shortTitle);
    EXPECT_EQ(t[i]->LowerTitle(), expected[i].lowerTitle);
  }
  EXPECT_EQ(t[0]->Alphabet(), BuiltInAlphabet(1062));
  EXPECT_EQ(t[2]->Alphabet(), BuiltInAlphabet(0));
  EXPECT_EQ(log_.Entries(),
            (std::vector<std::u16string>{u"Could not select profile lowertitle attribute",
                                         u"Could not select profile short title attribute",
                                         u"Could not select profile lowertitle attribute"}));
  // A quote in the language cannot break the query: only the title without a language matches.
  CTranslationEngine quoted;
  quoted.SetProfileListText(kProfiles);
  ASSERT_EQ(quoted.ParseProfiles(u"1062' or '1'='1"), kEngineOk);
  EXPECT_EQ(quoted.Translators()[1]->Title(), u"Any");
}

TEST_F(EngineTest, SwitcherAlphabetIsStoredOnlyWhenItDecodesToAnEvenLength) {
  struct Row {
    const char* name;
    std::u16string answer;
    std::u16string alphabet;
  };
  const Row rows[] = {
      {"two characters", u"&#257;b", u"\u0101b"},
      {"broken entity", u"&#257;&#25", std::u16string(BuiltInAlphabet(0))},
      {"odd length", u"&#257;", std::u16string(BuiltInAlphabet(0))},
      {"no switcher", u"", std::u16string(BuiltInAlphabet(0))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shell_->SetGlotterConfigString(u"Keyboard", 1061, row.answer);
    CTranslationEngine engine;
    engine.FillAlphabetMap();
    engine.SetProfileListText(kProfiles);
    ASSERT_EQ(engine.ParseProfiles(u"1033"), kEngineOk);
    EXPECT_EQ(engine.Translators()[2]->Alphabet(), row.alphabet);
    EXPECT_EQ(engine.Alphabets().count(1061), row.answer == u"&#257;b" ? 1u : 0u);
  }
}

TEST_F(EngineTest, ProfileListFailuresAndTheEmptyList) {
  struct Row {
    const char* name;
    std::u16string text;
    int result;
    std::vector<std::u16string> log;
    size_t translators;
  };
  const Row rows[] = {
      {"empty list", u"<profiles/>", kEngineOk, {}, 0},
      {"not XML", u"<profiles>", kEngineFailed, {u"Could not load profile list information"}, 0},
      {"no id",
       u"<profiles><profile from=\"1\" to=\"2\"/></profiles>",
       kEngineFailed,
       {u"Could not select profile id attribute"},
       0},
      {"no from",
       u"<profiles><profile id=\"a\" to=\"2\"/></profiles>",
       kEngineFailed,
       {u"Could not select profile from attribute"},
       0},
      {"no to",
       u"<profiles><profile id=\"a\" from=\"2\"/></profiles>",
       kEngineFailed,
       {u"Could not select profile to attribute"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Testing::ScopedEventLogCapture log;
    CTranslationEngine engine;
    engine.SetProfileListText(row.text);
    EXPECT_EQ(engine.ParseProfiles(u"1033"), row.result);
    EXPECT_EQ(log.Entries(), row.log);
    EXPECT_EQ(engine.Translators().size(), row.translators);
    EXPECT_EQ(engine.Current(), nullptr);
  }
}

TEST_F(EngineTest, IdsCompareExactlyFirstOrLastWins) {
  engine_.SetProfileListText(kProfiles);
  ASSERT_EQ(engine_.ParseProfiles(u"1033"), kEngineOk);
  EXPECT_EQ(engine_.SetTranslator(u"1033-1062"), kEngineOk);
  EXPECT_EQ(engine_.GetCurrentProfileId(), u"1033-1062");
  EXPECT_EQ(engine_.GetCurrentShortTitle(), u"EN-LV");
  EXPECT_EQ(engine_.GetCurrentSourceLanguage(), u"1033");
  std::u16string reverse;
  EXPECT_EQ(engine_.GetReverseDirection(&reverse), kEngineOk);
  EXPECT_EQ(reverse, u"1062-1033");
  struct Row {
    const char* name;
    int result;
    std::u16string log;
  };
  std::u16string out;
  bool hasEntry = false;
  const std::pair<Row, std::function<int()>> rows[] = {
      {{"set", kEngineFailed, u"Failed to set the new translator"},
       [&] { return engine_.SetTranslator(u"1062-1033 "); }},
      {{"reverse of", kEngineFailed, u"Failed to perform a background lookup"},
       [&] { return engine_.GetReverseDirectionOf(u"1062-1033X", &out); }},
      {{"background", kEngineFailed, u"Failed to perform a background lookup"},
       [&] { return engine_.BackgroundLookup(u"x", u"w", &hasEntry); }},
      {{"description", kEngineFailed, u"Could not retrieve profile description"},
       [&] { return engine_.GetProfileDescription(u"x", &out); }},
      {{"create", kEngineFailed, u"Could not create a user dictionary"},
       [&] { return engine_.CreateUserDictionaryFor(u"x", u"p", &out); }},
      {{"add existing", kEngineFailed, u"Could not add existing user dictionary"},
       [&] { return engine_.AddExistingDictionary(u"x", u"p", &out); }},
      {{"delete", kEngineFailed, u"Could not delete user dictionary"},
       [&] { return engine_.DeleteDictionary(u"x", u"d"); }},
  };
  for (const auto& [row, call] : rows) {
    SCOPED_TRACE(row.name);
    Testing::ScopedEventLogCapture log;
    EXPECT_EQ(call(), row.result);
    EXPECT_EQ(log.Entries(), std::vector<std::u16string>{row.log});
  }
  EXPECT_EQ(engine_.GetCurrentProfileId(), u"1033-1062");
}

TEST_F(EngineTest, WithoutCurrentTranslatorOperationsAreFatal) {
  std::u16string out = u"<old>";
  int32_t index = 0;
  EXPECT_EQ(engine_.GetReverseDirection(&out), kEngineFailed);
  EXPECT_EQ(engine_.Lookup(u"", u"", u"w", false, 0, u"", u"", &out), kEngineFailed);
  EXPECT_EQ(engine_.GetSuggestions(u"w", 5, &out), kEngineFailed);
  EXPECT_EQ(engine_.GetAutocomplete(u"w", &index, &out), kEngineFailed);
  EXPECT_EQ(engine_.SetDictionaryState(u"d", 1), kEngineFailed);
  EXPECT_EQ(out, u"<old>");
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>(5, u"No current translator"));
  EXPECT_EQ(engine_.GetCurrentProfileId(), u"");
}

TEST_F(EngineTest, InitWithoutDictionaryManagerFailsOnce) {
  ASSERT_EQ(engine_.Init(), kEngineFailed);
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{u"Dictionary manager is unavailable"});
  EXPECT_TRUE(engine_.Translators().empty());
  EXPECT_EQ(engine_.DictionaryManager(), nullptr);
  // Without the manager an appended direction is not added.
  EXPECT_EQ(engine_.AppendTranslationDirection(u"1062-1049", u"1062", u"1049", u"T", u"S"),
            kEngineOk);
  EXPECT_TRUE(engine_.Translators().empty());
  EXPECT_EQ(theProfileList.Size(), 0u);
}

TEST_F(EngineTest, PageStylesheetsCompileFromTheBuiltInResources) {
  ASSERT_NE(engine_.Init(), kEngineOk);  // the fragments load before the manager is created
  EXPECT_EQ(engine_.LoadTranslationXsl(), kEngineOk);
  EXPECT_EQ(engine_.LoadGrammarXsl(), kEngineOk);
  EXPECT_EQ(engine_.LoadOptionsXsl(), kEngineOk);
  EXPECT_NE(engine_.OptionsTemplate(), nullptr);
}

class EngineOverRecordingServersTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    state_ = RecordingProfileManager::ResetState();
    ASSERT_NE(state_, nullptr) << "the recording profile manager did not load";
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    state_->profiles = kProfiles;
    state_->lookupReply = u"<entries><entry resource_id=\"d\"/></entries>";
    state_->description = u"<description/>";
  }

  RecordingProfileManagerState* state_ = nullptr;
};

TEST_F(EngineOverRecordingServersTest, InitMakesOneTranslatorPerProfileFirstCurrent) {
  shell_->SetUiLanguage(1033);
  ASSERT_EQ(engine_.Init(), kEngineOk);
  ASSERT_EQ(engine_.Translators().size(), 3u);
  EXPECT_NE(engine_.DictionaryManager(), nullptr);
  EXPECT_EQ(engine_.GetCurrentProfileId(), u"1062-1033");
  EXPECT_EQ(engine_.Translators()[1]->Title(), u"English-Latvian");
  // Translators connect on first use only.
  EXPECT_EQ(state_->creations, 0);
}

TEST_F(EngineOverRecordingServersTest, ProfileListFailuresReleaseTheManager) {
  struct Row {
    const char* name;
    HRESULT result;
    bool givesText;
  };
  const Row rows[] = {{"failed", E_FAIL, true}, {"no text", S_OK, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Testing::ScopedEventLogCapture log;
    state_->profilesResult = row.result;
    state_->profilesGiveText = row.givesText;
    CTranslationEngine engine;
    EXPECT_EQ(engine.Init(), kEngineFailed);
    EXPECT_EQ(log.Entries(), std::vector<std::u16string>{u"Profiles information is invalid"});
    EXPECT_EQ(engine.DictionaryManager(), nullptr);
    EXPECT_TRUE(engine.Translators().empty());
  }
}

TEST_F(EngineOverRecordingServersTest, AppendedDirectionsGoLastAndTheLastIdServesBackground) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  ASSERT_EQ(engine_.AppendTranslationDirection(u"9-9", u"1062", u"1049", u"First", u"F"),
            kEngineOk);
  ASSERT_EQ(engine_.AppendTranslationDirection(u"9-9", u"1063", u"1049", u"Second", u"S"),
            kEngineOk);
  const auto& t = engine_.Translators();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[3]->LowerTitle(), u"First");
  EXPECT_EQ(t[3]->Alphabet(), BuiltInAlphabet(1062));
  EXPECT_EQ(t[4]->Alphabet(), BuiltInAlphabet(1063));

  bool hasEntry = false;
  ASSERT_EQ(engine_.BackgroundLookup(u"9-9", u"a\nb", &hasEntry), kEngineOk);
  EXPECT_TRUE(hasEntry);
  EXPECT_FALSE(t[3]->IsInitialised());
  EXPECT_TRUE(t[4]->IsInitialised());
  EXPECT_EQ(state_->lookups.back().first, u"ab");
  EXPECT_EQ(state_->lookups.back().second, 0u);
  std::u16string reverse;
  ASSERT_EQ(engine_.GetReverseDirectionOf(u"9-9", &reverse), kEngineOk);
  EXPECT_EQ(reverse, u"1049-1063");
  // Other look-ups by id take the first.
  ASSERT_EQ(engine_.SetTranslator(u"9-9"), kEngineOk);
  EXPECT_EQ(engine_.Current(), t[3].get());

  const std::vector<ProfileRecord> records = theProfileList.Snapshot();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].translator, t[4].get());
  EXPECT_EQ(records[1].title, u"Second");
  EXPECT_EQ(records[1].lowerTitle, u"Second");
  EXPECT_EQ(records[1].usageCount, 500u);
  EXPECT_EQ(records[1].source, u"1063");
  EXPECT_EQ(records[1].target, u"1049");
  EXPECT_TRUE(records[1].alphabet.empty());
}

TEST_F(EngineOverRecordingServersTest, LookupRoutesByView) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  const size_t logged = log_.Entries().size();
  std::u16string out = u"<old>";
  // The recording dictionary manager has no morphology: the word is its own unknown form.
  ASSERT_EQ(engine_.Lookup(u"gram", u"", u"w", false, 0, u"", u"", &out), kEngineOk);
  EXPECT_NE(out.find(u"declination_tables_"), std::u16string::npos) << U8(out);
  EXPECT_NE(out.find(u"View.translateText(null, 'w')"), std::u16string::npos) << U8(out);
  EXPECT_TRUE(state_->lookups.empty());
  ASSERT_EQ(engine_.Lookup(u"search", u"phrase", u"w", false, 3, u"", u"", &out), kEngineOk);
  ASSERT_EQ(state_->lookups.size(), 1u);
  EXPECT_EQ(state_->lookups[0].second, 3u);
  EXPECT_NE(out, u"<old>");
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(log_.Entries().size(), logged);
}

TEST_F(EngineOverRecordingServersTest, AddUserTranslationCreatesThenAddsWithTheNewId) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  ASSERT_EQ(engine_.AddUserTranslation(u"/d/mine.csv", u"w", u"t", u"c"), kEngineOk);
  EXPECT_EQ(state_->editCalls,
            (std::vector<std::vector<std::u16string>>{{u"create", u"/d/mine.csv", u""},
                                                      {u"add", u"user-dic", u"w", u"t", u"c"}}));
}

// The engine over the servers and sample profiles the user's set-up registers.
class EngineOverTheSampleSetupTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
    shell_->SetUiLanguage(1033);
  }

  std::u16string Complete(std::u16string_view prefix) {
    int32_t index = -1;
    std::u16string result;
    EXPECT_EQ(engine_.GetAutocomplete(prefix, &index, &result), kEngineOk);
    return result;
  }
};

TEST_F(EngineOverTheSampleSetupTest, InitMakesOneTranslatorPerSampleProfile) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  const auto& t = engine_.Translators();
  ASSERT_EQ(t.size(), 2u);
  // The registry lists profile names in code-unit order.
  EXPECT_EQ(engine_.GetCurrentProfileId(), u"1033-1062");
  EXPECT_EQ(t[0]->Title(), u"English - Latvian");
  EXPECT_EQ(t[1]->Title(), u"Latvian - English");
  EXPECT_EQ(t[1]->ShortTitle(), u"LV-EN");
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{});
}

TEST_F(EngineOverTheSampleSetupTest, WithoutTheDictionaryManagerInitFailsOnce) {
  std::string out;
  ASSERT_EQ(Ondrix::Testing::RunProgram(
                "regsvr",
                {"/u", "/i:user", (Ondrix::Testing::BinDir() / "libvocatree.so").string()}, &out),
            0)
      << out;
  EXPECT_EQ(engine_.Init(), kEngineFailed);
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{u"Dictionary manager is unavailable"});
  EXPECT_TRUE(engine_.Translators().empty());
}

TEST_F(EngineOverTheSampleSetupTest, TitleListCompletesSampleTitlesAndANewUserWord) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  ASSERT_EQ(engine_.SetTranslator(u"1062-1033"), kEngineOk);
  ASSERT_EQ(engine_.Current()->LoadTitleList(false), kEngineOk);
  EXPECT_EQ(Complete(u"aizs"), u"aizsargāt");
  EXPECT_NE(Complete(u"zzzv"), u"zzzvārds");

  const std::filesystem::path csv = registry_.Dir() / "mine.csv";
  ASSERT_EQ(
      engine_.AddUserTranslation(Ondrix::Utf8ToUtf16(csv.string()), u"zzzvārds", u"test", u""),
      kEngineOk);
  EXPECT_TRUE(engine_.Current()->IsTitleListStale());
  ASSERT_EQ(engine_.Current()->LoadTitleList(true), kEngineOk);
  EXPECT_EQ(Complete(u"zzzv"), u"zzzvārds");
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{});
}

// The profile's own title source, through the real servers, fails its whole list when its
// thread is asked to stop (as quitting during an export asks), and gives it otherwise.
TEST_F(EngineOverTheSampleSetupTest, ProfileTitlesFailWholeWhenStopped) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  const std::unique_ptr<TitleSource> source = NewProfileTitleSource(u"1062-1033");
  std::atomic<bool> stop{true};
  std::u16string text;
  {
    const Ondrix::StopScope scope(stop);
    EXPECT_FALSE(source->GetTitles(&text));
    EXPECT_TRUE(text.empty());
  }
  ASSERT_TRUE(source->GetTitles(&text));
  EXPECT_GT(std::count(text.begin(), text.end(), u'\0'), 100);
}

// While a profile's list is first exported, proposals come from the profile's own title windows
// (its readers' title indexes): for every sample title, its prefixes, case and a word past it,
// the same as the exported list gives.
TEST_F(EngineOverTheSampleSetupTest, TitleWindowsProposeAsTheExportedList) {
  ASSERT_EQ(engine_.Init(), kEngineOk);
  for (const std::u16string id : {u"1062-1033", u"1033-1062"}) {
    SCOPED_TRACE(Ondrix::Utf16ToUtf8(id));
    const LCID lcid = id == u"1062-1033" ? 1062 : 1033;
    const std::u16string alphabet(BuiltInAlphabet(static_cast<int32_t>(lcid)));
    const std::unique_ptr<TitleSource> source = NewProfileTitleSource(id);
    std::u16string text;
    ASSERT_TRUE(source->GetTitles(&text));
    const auto whole = CAutocompleteData::Build(alphabet[alphabet.size() / 2], lcid, text);
    ASSERT_GT(whole->Count(), 100);

    Ondrix::Testing::TempDir cache{"windows"};
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    TitleListInputs inputs;
    inputs.source = source.get();
    inputs.lcid = lcid;
    inputs.alphabet = alphabet;
    inputs.profileId = id;
    inputs.localDataFolder = cache.Path();
    inputs.validityKey = "sample";
    inputs.exportSource = [opened, id] {
      opened.wait();
      return NewProfileTitleSource(id);
    };
    TitleList pending;
    pending.Start(true, inputs);
    ASSERT_TRUE(pending.IsExporting());
    int compared = 0;
    // Every other title: the test runs under the sanitizers.
    for (int32_t i = 0; i < whole->Count(); i += 2) {
      const std::u16string title = whole->Titles()[i];
      std::vector<std::u16string> words = {title, Ondrix::ToUpperText(title), title + u"q"};
      for (size_t n = 1; n < std::min<size_t>(title.size(), 4); ++n)
        words.push_back(title.substr(0, n));
      for (const std::u16string& word : words) {
        const auto length = static_cast<int32_t>(word.size());
        int32_t wholeIndex = 0, index = 0;
        std::u16string expected, got;
        bool wholeFound = false, found = false;
        Autocomplete(whole.get(), alphabet, lcid, word, length, &wholeIndex, &expected,
                     &wholeFound);
        pending.Autocomplete(inputs, word, length, &index, &got, &found);
        EXPECT_EQ(got, expected) << Ondrix::Utf16ToUtf8(word);
        EXPECT_EQ(found, wholeFound) << Ondrix::Utf16ToUtf8(word);
        ++compared;
      }
    }
    EXPECT_GT(compared, 500);
    gate.set_value();
    pending.FinishExport();
    ASSERT_TRUE(pending.Current());
    EXPECT_EQ(pending.Current()->Count(), whole->Count());
  }
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{});
}

// A first start, without a cache: proposals come at once (a profile this small is exported at
// once, a large one on a thread of its own); the list's cache is written, and the next
// translator maps it.
TEST_F(EngineOverTheSampleSetupTest, AFirstStartProposesAtOnceAndTheNextMapsItsCache) {
  Ondrix::Testing::TempDir home;
  Ondrix::Testing::ScopedEnvironment data("XDG_DATA_HOME", home.Path().string());
  CAppState appState;
  ASSERT_EQ(appState.InitFolders(), 0);
  SetTheAppState(&appState);
  const struct Restore {
    ~Restore() { SetTheAppState(nullptr); }
  } restore;
  const std::filesystem::path cache =
      TitleListCachePath(Ondrix::Utf16ToUtf8(appState.GetLocalDataFolder()), u"1062-1033");
  ASSERT_EQ(engine_.Init(), kEngineOk);
  ASSERT_EQ(engine_.SetTranslator(u"1062-1033"), kEngineOk);
  CTranslator* translator = engine_.Current();
  ASSERT_EQ(translator->StartTitleList(true), kEngineOk);
  EXPECT_EQ(Complete(u"aizs"), u"aizsargāt");
  EXPECT_EQ(Complete(u"mājai"), u"māja");
  // Waits for what the engine shows: the list in hand, within a generous bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!translator->Titles().Current() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(translator->Titles().Current());
  EXPECT_FALSE(translator->IsTitleListStale());
  EXPECT_EQ(Complete(u"aizs"), u"aizsargāt");
  const int32_t count = translator->Titles().Current()->Count();
  EXPECT_TRUE(std::filesystem::exists(cache));

  // The next start's translator maps the cache: no export, no thread.
  CTranslationEngine next;
  ASSERT_EQ(next.Init(), kEngineOk);
  ASSERT_EQ(next.SetTranslator(u"1062-1033"), kEngineOk);
  ASSERT_EQ(next.Current()->StartTitleList(true), kEngineOk);
  EXPECT_FALSE(next.Current()->Titles().IsExporting());
  ASSERT_TRUE(next.Current()->Titles().Current());
  EXPECT_EQ(next.Current()->Titles().Current()->Count(), count);
  std::ifstream maps("/proc/self/maps");
  const std::string mappings((std::istreambuf_iterator<char>(maps)), {});
  EXPECT_NE(mappings.find(cache.string()), std::string::npos);
  EXPECT_EQ(log_.Entries(), std::vector<std::u16string>{});
}

}  // namespace
}  // namespace Lexiscope
