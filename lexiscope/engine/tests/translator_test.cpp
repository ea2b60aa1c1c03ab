#include "lexiscope/engine/translator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/md5.h"
#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_DWORD;
using Ondrix::REG_SZ;
using Ondrix::RegRoot;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::RegistrySeed;
using Ondrix::Testing::SeedRegistry;
using Ondrix::Testing::SzBytes;

const std::u16string kUsageKey = std::u16string(kSettingsKey) + u"\\ProfileUsage";
const std::u16string kFakeDicStateKey = std::u16string(kSettingsKey) + u"\\FakeDicState";
constexpr std::u16string_view kSuffix = u"test-suffix";

constexpr std::u16string_view kResult =
    u"<entries><entry resource_id=\"d1\"><title>abcd</title></entry></entries>";
// Without the default user dictionary "My Dictionaries/LV-EN.txt".
constexpr std::u16string_view kDescription =
    u"<description><resource id=\"d1\" type=\"main\"/><states><resource id=\"d1\" "
    u"enabled=\"1\"/></states></description>";

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = RecordingProfileManager::ResetState();
    ASSERT_NE(state_, nullptr) << "the recording profile manager did not load";
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    SeedRegistry({{true, std::u16string(Ondrix::kSecretsKey), kHandshakeSuffixName, REG_SZ,
                   SzBytes(kSuffix)}});
    state_->lookupReply = kResult;
    state_->description = kDescription;
  }

  std::unique_ptr<CTranslator> Make(std::u16string id = u"1062-1033") {
    return std::make_unique<CTranslator>(id, u"1062", u"1033", u"Latvian-English", u"LV-EN",
                                         u"latvian-english", u"ABCabc", nullptr);
  }

  static constexpr const char16_t* kHandshakeSuffixName = u"HandshakeSuffix";
  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  RecordingProfileManagerState* state_ = nullptr;
};

TEST_F(TranslatorTest, LookupWithoutTemplateDecoratesTheResultDocument) {
  struct Row {
    const char* name;
    bool autocomplete;
    int kind;
    std::string attributes;
  };
  const Row rows[] = {
      {"plain", false, kLookupPlain, R"(uilang="1062" short="LV-EN" qdrurl="" hasspeaker="false")"},
      {"autocomplete", true, kLookupPlain,
       R"(uilang="1062" short="LV-EN" autocomplete="true" qdrurl="" hasspeaker="false")"},
      {"add user word", false, kLookupAddUserWord,
       R"(uilang="1062" short="LV-EN" adduserword="true" qdrurl="" hasspeaker="false")"},
      {"report", false, kLookupReportTranslation,
       R"(uilang="1062" short="LV-EN" reporttrans="true" qdrurl="" hasspeaker="false")"},
      {"search", false, kLookupSearch,
       R"(uilang="1062" short="LV-EN" search="true" qdrurl="" hasspeaker="false")"},
  };
  shell_->SetUiLanguage(1062);
  auto translator = Make();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::u16string out = u"old";
    ASSERT_EQ(
        translator->Lookup(&out, u"phrase", u"ab\r\ncd\n", nullptr, row.autocomplete, 5, row.kind),
        kEngineOk);
    const std::string text = U8(out);
    EXPECT_EQ(text.rfind("<entries " + row.attributes + "><entry resource_id=", 0), 0u) << text;
    EXPECT_NE(text.find("</entry><description>"), std::string::npos) << text;
    EXPECT_NE(text.find("</description></entries>"), std::string::npos) << text;
  }
  ASSERT_FALSE(state_->lookups.empty());
  EXPECT_EQ(state_->lookups.back().first, u"abcd");
  EXPECT_EQ(state_->lookups.back().second, 5u);
  EXPECT_TRUE(log_.Entries().empty());
}

// A reader's entry or description that does not parse (from a reader that does not check its
// own) goes alone: the others are shown, with one line in the log.
TEST_F(TranslatorTest, APartThatDoesNotParseGoesAloneWithOneLogLine) {
  struct Row {
    const char* name;
    std::u16string RecordingProfileManagerState::*text;
    std::u16string value;
    std::string shown;
    std::u16string logged;
  };
  const Row rows[] = {
      {"entry", &RecordingProfileManagerState::lookupReply,
       u"<entries><entry resource_id=\"a\"><t>first</t></entry>"
       u"<entry resource_id=\"b\"><t>broken</entry>"
       u"<entry resource_id=\"c\"><t>third</t></entry><info original=\"w\"/></entries>",
       "<t>first</t></entry><entry resource_id=\"c\"><t>third</t></entry><info",
       u"Lookup result part not shown, not well-formed: "
       u"<entry resource_id=\"b\"><t>broken</entry>"},
      {"description", &RecordingProfileManagerState::description,
       u"<description><resource id=\"a\" type=\"main\"><title>First</title></resource>"
       u"<resource id=\"b\" type=\"main\"><title>Broken</resource>"
       u"<resource id=\"c\" type=\"user\"><title>Third</title></resource>"
       u"<states><resource id=\"a\" enabled=\"1\"/></states></description>",
       "<title>First</title></resource><resource id=\"c\" type=\"user\"><title>Third</title>"
       "</resource><states>",
       u"Description part not shown, not well-formed: "
       u"<resource id=\"b\" type=\"main\"><title>Broken</resource>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state_->lookupReply = kResult;
    state_->description = kDescription;
    state_->*row.text = row.value;
    auto translator = Make();
    const size_t before = log_.Entries().size();
    std::u16string out;
    ASSERT_EQ(translator->Lookup(&out, u"", u"w", nullptr, false, 0, kLookupPlain), kEngineOk);
    EXPECT_NE(U8(out).find(row.shown), std::string::npos) << U8(out);
    ASSERT_EQ(log_.Entries().size(), before + 1);
    EXPECT_EQ(log_.Entries().back(), row.logged);
  }
}

// The description is read once and reused by lookups until the translator changes the
// profile's dictionaries; reading it on purpose refreshes it.
TEST_F(TranslatorTest, LookupsReuseTheDescriptionUntilTheDictionariesChange) {
  auto translator = Make();
  const auto lookedUpDescription = [&] {
    std::u16string out;
    translator->Lookup(&out, u"", u"w", nullptr, false, 0, kLookupPlain);
    const std::string text = U8(out);
    return text.substr(text.find("<description>"));
  };
  const auto describe = [](const char* id) {
    return u"<description><resource id=\"" + Ondrix::Utf8ToUtf16(id) +
           u"\" type=\"main\"/><states/></description>";
  };
  const struct {
    const char* name;
    std::function<void()> change;
    bool refreshed;
  } rows[] = {
      {"nothing", [] {}, false},
      {"state", [&] { translator->SetDictionaryState(u"d", 0); }, true},
      {"created",
       [&] {
         std::u16string id;
         translator->CreateUserDictionary(u"/x.csv", &id);
       },
       true},
      {"added",
       [&] {
         std::u16string refusal;
         translator->AddExistingDictionary(u"/y.oxdic", &refusal);
       },
       true},
      {"deleted", [&] { translator->DeleteDictionary(u"d"); }, true},
      {"read on purpose",
       [&] {
         std::u16string out;
         translator->GetDescription(&out);
       },
       true},
  };
  state_->description = describe("first");
  std::string shown = "first";
  ASSERT_NE(lookedUpDescription().find("id=\"first\""), std::string::npos);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    state_->description = describe(row.name);
    row.change();
    if (row.refreshed) shown = row.name;
    const std::string seen = lookedUpDescription();
    EXPECT_NE(seen.find("id=\"" + shown + "\""), std::string::npos) << seen;
  }
}

TEST_F(TranslatorTest, LastLookupHadEntriesFollowsTheResultAndFailuresKeepOrClearOutput) {
  struct Row {
    const char* name;
    HRESULT result;
    bool givesText;
    std::u16string reply;
    bool hadEntries;
    std::u16string output;  // "<old>" when unchanged
    bool logged;
  };
  const Row rows[] = {
      {"entry", S_OK, true, std::u16string(kResult), true, u"", false},
      {"no entry", S_OK, true, u"<entries/>", false, u"", false},
      {"failed", E_FAIL, false, u"", false, u"<old>", true},
      {"no text", S_OK, false, u"", false, u"<old>", true},
      {"not XML", S_OK, true, u"<entry resource_id=", true, u"", true},
      {"other root", S_OK, true, u"<other/>", false, u"", true},
  };
  auto translator = Make();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    state_->lookupResult = row.result;
    state_->lookupGivesText = row.givesText;
    state_->lookupReply = row.reply;
    theLastLookupHadEntries = !row.hadEntries;
    std::u16string out = u"<old>";
    const size_t logged = log_.Entries().size();
    translator->Lookup(&out, u"", u"w", nullptr, false, 0, kLookupPlain);
    EXPECT_EQ(theLastLookupHadEntries.load(), row.hadEntries);
    if (row.output == u"<old>") {
      EXPECT_EQ(out, u"<old>");
    } else if (row.logged) {
      EXPECT_TRUE(out.empty());
    }
    EXPECT_EQ(log_.Entries().size(), logged + (row.logged ? 1 : 0));
    if (row.logged) {
      EXPECT_EQ(log_.Entries().back(), u"COM error during lookup");
    }
  }
}

TEST_F(TranslatorTest, HandshakeAnswersANonEmptyKeyOnly) {
  std::u16string expected;
  ASSERT_TRUE(Ondrix::MD5HexOfString(u"K" + std::u16string(kSuffix), &expected));
  ASSERT_EQ(expected.size(), 30u);
  {
    auto translator = Make();
    ASSERT_EQ(translator->Init(), kEngineOk);
    EXPECT_EQ(state_->enableAnswers, std::vector<std::u16string>{expected});
    EXPECT_EQ(state_->loadedProfiles, std::vector<std::u16string>{u"1062-1033"});
  }
  state_->Reset();
  state_->securityKey = u"";
  auto translator = Make();
  ASSERT_EQ(translator->Init(), kEngineOk);
  EXPECT_TRUE(translator->IsInitialised());
  EXPECT_TRUE(state_->enableAnswers.empty());
}

TEST_F(TranslatorTest, ConnectionFailureIsFatalForEveryOperation) {
  state_->loadSucceeds = false;
  auto translator = Make();
  std::u16string out = u"<old>";
  EXPECT_EQ(translator->Lookup(&out, u"", u"w", nullptr, false, 0, 0), kEngineFailed);
  EXPECT_EQ(out, u"<old>");
  EXPECT_EQ(log_.Entries(), (std::vector<std::u16string>{u"COM error while initializing translator",
                                                         u"Translator initialization failed"}));
  EXPECT_FALSE(translator->IsInitialised());
  EXPECT_TRUE(state_->lookups.empty());
}

TEST_F(TranslatorTest, DescriptionGainsTheDefaultUserDictionaryWithItsFakeState) {
  struct Row {
    const char* name;
    std::u16string description;
    std::vector<RegistrySeed> seeds;
    std::string addedState;  // empty: nothing added
  };
  const std::u16string listed =
      u"<description><resource id=\"u\" type=\"user\" name=\"My Dictionaries/LV-EN.txt\"/>"
      u"<states/></description>";
  const Row rows[] = {
      {"absent state is enabled", std::u16string(kDescription), {}, "1"},
      {"user state 0",
       std::u16string(kDescription),
       {{false, kFakeDicStateKey, u"LV-EN", REG_DWORD, DwordBytes(0)},
        {true, kFakeDicStateKey, u"LV-EN", REG_DWORD, DwordBytes(1)}},
       "0"},
      {"machine state 0",
       std::u16string(kDescription),
       {{true, kFakeDicStateKey, u"LV-EN", REG_DWORD, DwordBytes(0)}},
       "0"},
      {"already listed", listed, {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    for (const RegistrySeed& seed : row.seeds) SeedRegistry({seed});
    state_->description = row.description;
    auto translator = Make();
    std::u16string out;
    ASSERT_EQ(translator->GetDescription(&out), kEngineOk);
    EXPECT_EQ(translator->DefaultUserDictionaryAdded(), !row.addedState.empty());
    if (row.addedState.empty()) {
      EXPECT_EQ(out, row.description);
      continue;
    }
    EXPECT_EQ(U8(out),
              "<description><resource id=\"d1\" type=\"main\"/><states><resource id=\"d1\" "
              "enabled=\"1\"/><resource id=\"LV-EN\" enabled=\"" +
                  row.addedState +
                  "\"/></states><resource id=\"LV-EN\" type=\"user\" "
                  "name=\"My Dictionaries/LV-EN.txt\" default=\"1\"><title>LV-EN</title></resource>"
                  "</description>");
  }
}

// Deleted, the default user dictionary leaves the list for good, whether it was only offered (no
// file yet) or made: it is not offered again as one to be made, in this run or the next.
TEST_F(TranslatorTest, ADeletedDefaultUserDictionaryIsNotOfferedAgain) {
  const std::u16string made =
      u"<description><resource id=\"{G}\" type=\"user\" name=\"My Dictionaries/LV-EN.txt\">"
      u"<title>LV-EN</title></resource><states><resource id=\"{G}\" enabled=\"1\"/></states>"
      u"</description>";
  struct Row {
    const char* name;
    std::u16string description;
    const char16_t* id;
  } const rows[] = {{"offered", std::u16string(kDescription), u"LV-EN"}, {"made", made, u"{G}"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    state_->description = row.description;
    auto translator = Make();
    std::u16string out;
    ASSERT_EQ(translator->GetDescription(&out), kEngineOk);
    ASSERT_NE(out.find(u"name=\"My Dictionaries/LV-EN.txt\""), std::u16string::npos);
    state_->editCalls.clear();
    ASSERT_EQ(translator->DeleteDictionary(row.id), kEngineOk);
    EXPECT_EQ(state_->editCalls,
              (std::vector<std::vector<std::u16string>>{{u"deleteDictionary", row.id}}));
    // The profile manager has dropped it.
    state_->description = kDescription;
    const auto restarted = Make();
    for (CTranslator* shown : {translator.get(), restarted.get()}) {
      ASSERT_EQ(shown->GetDescription(&out), kEngineOk);
      EXPECT_EQ(out, kDescription);
      EXPECT_FALSE(shown->DefaultUserDictionaryAdded());
    }
  }
}

// A user dictionary that the profile could not load is logged once while it stays so; again for
// another reason, or when it fails again after it loaded.
TEST_F(TranslatorTest, AnUnavailableUserDictionaryIsLoggedOnceForEachSpell) {
  const auto description = [](std::u16string_view reason) {
    std::u16string text = u"<description><resource id=\"u\" type=\"user\" name=\"/d/mine.txt\"";
    if (!reason.empty()) text += u" unavailable=\"" + std::u16string(reason) + u"\"";
    return text + u"><title>mine</title></resource><states/></description>";
  };
  auto translator = Make();
  std::u16string out;
  for (const char16_t* reason : {u"missing", u"missing", u"description-utf16", u"", u"",
                                 u"description-utf16", u"description-too-large"}) {
    state_->description = description(reason);
    ASSERT_EQ(translator->GetDescription(&out), kEngineOk);
  }
  EXPECT_EQ(log_.Entries(),
            (std::vector<std::u16string>{
                u"User dictionary not loaded, its file is missing: /d/mine.txt",
                u"User dictionary not loaded, its description file is saved as UTF-16: /d/mine.txt",
                u"User dictionary not loaded, its description file is saved as UTF-16: /d/mine.txt",
                u"User dictionary not loaded, its description file is larger than 1 MB: "
                u"/d/mine.txt"}));
}

TEST_F(TranslatorTest, StateOfTheAddedDefaultDictionaryGoesOnlyToTheRegistry) {
  auto translator = Make();
  std::u16string out;
  translator->GetDescription(&out);
  ASSERT_TRUE(translator->DefaultUserDictionaryAdded());
  ASSERT_EQ(translator->SetDictionaryState(u"LV-EN", 0), kEngineOk);
  EXPECT_TRUE(state_->stateCalls.empty());
  DWORD value = 7;
  ASSERT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kFakeDicStateKey, u"LV-EN", &value),
            kRegistryOk);
  EXPECT_EQ(value, 0u);
  translator->SetDictionaryState(u"lv-en", 1);
  EXPECT_EQ(state_->stateCalls, (std::vector<std::pair<std::u16string, LONG>>{{u"lv-en", 1}}));
}

TEST_F(TranslatorTest, DictionaryChangesMarkTheTitleListStale) {
  auto translator = Make();
  EXPECT_TRUE(translator->IsTitleListStale());
  state_->titlesReply = std::u16string(u"abc\0abd\0\0", 9);
  // Cleared by building the list; only the changing operations set it again.
  ASSERT_EQ(translator->LoadTitleList(true), kEngineOk);
  ASSERT_FALSE(translator->IsTitleListStale());
  std::u16string id;
  translator->CreateUserDictionary(u"/tmp/x.csv", &id);
  EXPECT_EQ(id, u"user-dic");
  EXPECT_FALSE(translator->IsTitleListStale());
  translator->AddTranslation(id, u"w", u"t", u"c");
  EXPECT_TRUE(translator->IsTitleListStale());
  EXPECT_EQ(state_->editCalls.back(),
            (std::vector<std::u16string>{u"add", u"user-dic", u"w", u"t", u"c"}));
}

TEST_F(TranslatorTest, ForcedTitleListReloadServesANewWord) {
  auto translator = Make();
  state_->titlesReply = std::u16string(u"abc\0abd\0\0", 9);
  ASSERT_EQ(translator->LoadTitleList(false), kEngineOk);
  const auto complete = [&](std::u16string_view word) {
    int32_t index = 0;
    std::u16string result;
    bool found = false;
    translator->Autocomplete(word, static_cast<int32_t>(word.size()), &index, &result, &found);
    return result;
  };
  EXPECT_EQ(complete(u"abd"), u"abd");
  translator->AddTranslation(u"user-dic", u"abz", u"t", u"");
  state_->titlesReply = std::u16string(u"abc\0abd\0abz\0\0", 13);
  // Not forced, the list in hand stays.
  ASSERT_EQ(translator->LoadTitleList(false), kEngineOk);
  EXPECT_NE(complete(u"abz"), u"abz");
  ASSERT_EQ(translator->LoadTitleList(true), kEngineOk);
  EXPECT_EQ(complete(u"abz"), u"abz");
}

// Each start builds a new translator, whose first profile switch loads its list forced.
TEST_F(TranslatorTest, ASecondStartReadsTheTitleCacheAndLeavesItAlone) {
  Ondrix::Testing::TempDir home;
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", home.Path().string().c_str(), 1);
  CAppState appState;
  ASSERT_EQ(appState.InitFolders(), 0);
  SetTheAppState(&appState);
  const std::filesystem::path set = home.Path() / "lv-en";
  const auto writeSet = [&](const std::string& bytes) {
    std::ofstream(set.string() + ".oxidx", std::ios::binary | std::ios::trunc) << bytes;
  };
  writeSet("index");
  SeedRegistry({{true, u"Software\\Ondrix\\Dictionaries\\1062-1033\\d1", u"URL", REG_SZ,
                 SzBytes(Ondrix::Utf8ToUtf16(set.string()))}});
  state_->titlesReply = std::u16string(u"abc\0abd\0\0", 9);
  const std::filesystem::path cache =
      Ondrix::Utf16ToUtf8(appState.GetLocalDataFolder()) + "1062-1033.oxc";
  const auto start = [&] {
    auto translator = Make();
    EXPECT_TRUE(translator->IsTitleListStale());
    EXPECT_EQ(translator->LoadTitleList(true), kEngineOk);
    int32_t index = 0;
    std::u16string result;
    bool found = false;
    translator->Autocomplete(u"abd", 3, &index, &result, &found);
    EXPECT_EQ(result, u"abd");
  };
  const auto stamp = [&] {
    struct stat st {};
    EXPECT_EQ(stat(cache.c_str(), &st), 0);
    return std::pair(st.st_ino, st.st_mtim.tv_nsec + st.st_mtim.tv_sec * 1000000000LL);
  };

  start();
  EXPECT_EQ(state_->titleCalls, 1);
  const auto written = stamp();
  start();
  EXPECT_EQ(state_->titleCalls, 1) << "the second start reads the cache";
  EXPECT_EQ(stamp(), written) << "and does not rewrite it";

  // A file set replaced on disk changes the key: the next start exports again.
  writeSet("a longer index");
  start();
  EXPECT_EQ(state_->titleCalls, 2);
  EXPECT_NE(stamp(), written);
  EXPECT_TRUE(log_.Entries().empty());

  SetTheAppState(nullptr);
  if (saved)
    setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(TranslatorTest, AnEmptyTitleListAnswersWithTheTypedWord) {
  auto translator = Make();
  state_->titlesReply = std::u16string(1, u'\0');
  ASSERT_EQ(translator->LoadTitleList(true), kEngineOk);
  for (std::u16string_view word : {u"Haus", u"x"}) {
    int32_t index = 5;
    std::u16string result;
    bool found = false;
    translator->Autocomplete(word, static_cast<int32_t>(word.size()), &index, &result, &found);
    EXPECT_EQ(result, word);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(found);
  }
  EXPECT_TRUE(log_.Entries().empty()) << "an empty list is no error";
}

TEST_F(TranslatorTest, UsageCountIsWrittenBackOnlyWhenUsedAndNotZero) {
  SeedRegistry({{true, kUsageKey, u"1062-1033", REG_DWORD, DwordBytes(7)},
                {true, kUsageKey, u"1033-1062", REG_DWORD, DwordBytes(12)}});
  DWORD value = 0;
  {
    auto unused = Make(u"1062-1033");
    EXPECT_EQ(unused->UsageCount(), 7u);
  }
  EXPECT_NE(ReadRegistryDword(RegRoot::CurrentUser, kUsageKey, u"1062-1033", &value), kRegistryOk);
  {
    auto used = Make(u"1033-1062");
    ASSERT_EQ(used->Init(), kEngineOk);
  }
  ASSERT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kUsageKey, u"1033-1062", &value), kRegistryOk);
  EXPECT_EQ(value, 12u);
  {
    auto zero = Make(u"1063-1033");
    ASSERT_EQ(zero->Init(), kEngineOk);
  }
  EXPECT_NE(ReadRegistryDword(RegRoot::CurrentUser, kUsageKey, u"1063-1033", &value), kRegistryOk);
}

}  // namespace
}  // namespace Lexiscope
