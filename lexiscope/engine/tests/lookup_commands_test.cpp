#include "lexiscope/engine/lookup_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/tests/command_fixture.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_DWORD;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::SeedRegistry;
using PostList = std::vector<std::string>;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

TEST(TrimSelection, KeepsLeadingBackslashesAndDropsTrailingOnes) {
  struct Row {
    std::u16string in, out;
  };
  const Row rows[] = {
      {u" \\word\\ ", u"\\word"}, {u"\t\r\nword \n", u"word"}, {u"", u""},
      {u" \t ", u" \t "},         {u"\\\\", u"\\\\"},          {u"a b", u"a b"},
      {u" \\", u" \\"},           {u"x\\\\ \t", u"x"},
  };
  for (const Row& row : rows) EXPECT_EQ(TrimSelection(row.in), row.out) << U8(row.in);
}

using LookupCommands = Testing::CommandFixture;

TEST_F(LookupCommands, SelectedTextTurnsSlashesAndKeptBackslashesIntoSpaces) {
  theLookupState.SetSelection(u" \\word\\ ");
  EXPECT_EQ(GetSelectedText(), u" word");
  theLookupState.SetSelection(u"a/b\\c ");
  EXPECT_EQ(GetSelectedText(), u"a b c");
}

TEST_F(LookupCommands, SetSearchTextTrimsStoresAndPosts) {
  SetSearchText(u"  māja\\ ");
  const auto calls = Take();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, "pageText");
  EXPECT_EQ(calls[0].text, "māja");
  EXPECT_EQ(calls[1].message, WM_SETSELECTIONTEXT);
  EXPECT_EQ(calls[1].text, "māja");
  EXPECT_EQ(calls[1].lParam, 1);
  EXPECT_EQ(calls[2].message, WM_REFRESHVIEW);
  EXPECT_EQ(shell_->CurrentPageText(), u"māja");
}

TEST_F(LookupCommands, SwitchProfileReverseCurrentMissingAndRepeat) {
  SeedRegistry({{false, std::u16string(kSettingsKey) + u"\\UseAlphabetBtns", u"1062-1033",
                 REG_DWORD, DwordBytes(1)}});
  struct Row {
    const char* name;
    std::u16string command;
    int result;
    std::u16string current;
    PostList posts;
    std::u16string keyboard;  // the +21 text
  };
  const Row rows[] = {
      {"reverse",
       u"oxdic://switchprofile/reverse/",
       0,
       u"1033-1062",
       {"18(1)", "14", "17", "24", "21", "9"},
       u"disable"},
      {"repeat without reload does nothing",
       u"oxdic://switchprofile/1033-1062//",
       0,
       u"1033-1062",
       {},
       u""},
      {"repeat with reload",
       u"oxdic://switchprofile/current/reload/",
       0,
       u"1033-1062",
       {"18(1)", "14", "17", "24", "21", "9"},
       u"disable"},
      {"seeded alphabet buttons",
       u"oxdic://switchprofile/1062-1033",
       0,
       u"1062-1033",
       {"18(1)", "14", "17", "24", "21", "9"},
       u"enable"},
      {"same languages",
       u"oxdic://switchprofile/1062-1062",
       0,
       u"1062-1062",
       {"18", "14", "17", "24", "21", "9"},
       u"disable"},
      {"missing profile", u"oxdic://switchprofile/1049-1033", 31, u"1062-1062", {}, u""},
      {"case matters for keywords", u"oxdic://switchprofile/Reverse", 31, u"1062-1062", {}, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    appState_->SetCurrentProfile(u"<unchanged>");
    WriteRegistryString(kSettingsKey, u"DefaultProfile", u"<unchanged>");
    EXPECT_EQ(Run(row.command), row.result);
    EXPECT_EQ(theTranslationEngine->GetCurrentProfileId(), row.current);
    const auto calls = Take();
    EXPECT_EQ(Posts(calls), row.posts);
    const bool switched = !row.posts.empty();
    EXPECT_EQ(DefaultProfile(), switched ? row.current : u"<unchanged>");
    EXPECT_EQ(appState_->GetCurrentProfile(), switched ? row.current : u"<unchanged>");
    for (const auto& call : calls) {
      if (call.message == WM_SCREENKEYBOARDSTATE) EXPECT_EQ(call.text, U8(row.keyboard));
      if (call.message == WM_KEYBOARDLAYOUT) EXPECT_FALSE(call.text.empty());
    }
    // The wait cursor goes off on every exit.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front().value["waitCursor"].asBool(), true);
    EXPECT_EQ(calls.back().value["waitCursor"].asBool(), false);
  }
  EXPECT_TRUE(Logged(u"Unable to switch to profile: 1049-1033"));
}

TEST_F(LookupCommands, SwitchProfileWithoutReverseOrTranslator) {
  ASSERT_EQ(Run(u"oxdic://switchprofile/1061-1033"), 0);
  Take();
  EXPECT_EQ(Run(u"oxdic://switchprofile/reverse"), 31);
  EXPECT_TRUE(Logged(u"Unable to switch to profile: 1033-1061"));
  EXPECT_EQ(TakePosts(), PostList{});
  EXPECT_EQ(theTranslationEngine->GetCurrentProfileId(), u"1061-1033");

  theTranslationEngine.reset();
  EXPECT_EQ(Run(u"oxdic://switchprofile/1062-1033"), 31);
  EXPECT_TRUE(Logged(u"No current translator"));
  EXPECT_EQ(TakePosts(), PostList{});
}

TEST_F(LookupCommands, SwitchProfileMarksTheMachineTranslationProfile) {
  theProfileList.SetMachineTranslationFlags({u"1033-1062"});
  appState_->SetMTProfile(u"none");
  ASSERT_EQ(Run(u"oxdic://switchprofile/1062-1062"), 0);
  EXPECT_EQ(appState_->GetMTProfile(), u"none");
  ASSERT_EQ(Run(u"oxdic://switchprofile/1033-1062"), 0);
  EXPECT_EQ(appState_->GetMTProfile(), u"1033-1062");
}

TEST_F(LookupCommands, LookupTextTitleListMatchAndHistory) {
  struct Row {
    const char* name;
    std::u16string text;
    uint8_t mode;
    PostList posts;
    std::u16string looked;  // the word handed to LookupEx
    bool notExact;
  };
  const Row rows[] = {
      {"prefix, first time", u"ac", kLookupAutocomplete, {"13", "11(1)", "7"}, u"acs", true},
      {"case only", u"ACS", kLookupAutocomplete, {"11(1)", "7"}, u"acs", false},
      {"exact is one-shot", u"ac", kLookupExact, {"11(1)", "7"}, u"ac", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    manager_->lookups.clear();
    theLookupState.SetLookupMode(row.mode);
    EXPECT_EQ(processor_.LookupText(row.text), 0);
    EXPECT_EQ(TakePosts(), row.posts);
    EXPECT_EQ(processor_.NotExactMatch(), row.notExact);
    EXPECT_EQ(theLookupState.GetLookupMode(), kLookupAutocomplete);
    EXPECT_EQ(theLookupState.GetMinMTWordCount(), 3);
    ASSERT_EQ(manager_->lookups.size(), 1u);
    EXPECT_EQ(manager_->lookups[0].first, row.looked);
    EXPECT_EQ(manager_->lookups[0].second, 1u);
  }
  // An empty text only reports where the list stands.
  manager_->lookups.clear();
  EXPECT_EQ(processor_.LookupText(u""), 0);
  const PostList posts = TakePosts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].substr(0, 2), "11");
  EXPECT_TRUE(manager_->lookups.empty());
  const std::string history = U8(history_.GetJson());
  EXPECT_NE(history.find(R"("word":"acs","translationText":"","profileString":"1062-1033")"),
            std::string::npos)
      << history;
  EXPECT_NE(history.find(R"("shortProfileString":"LV-EN","view":"default")"), std::string::npos);
}

// The selection's look-up always ends with its end message, after its results, also when it
// fails: the window skipping the creation look-up's results learns that it is over.
TEST_F(LookupCommands, TheSelectionLookupReportsItsEnd) {
  theLookupState.SetSelection(u"acs");
  EXPECT_EQ(Run(u"oxdic://translateselection/"), 0);
  PostList posts = TakePosts();
  ASSERT_GE(posts.size(), 2u);
  EXPECT_EQ(posts[posts.size() - 2], "7");
  EXPECT_EQ(posts.back(), "27");

  theTranslationEngine.reset();
  EXPECT_EQ(Run(u"oxdic://translateselection/"), 31);
  EXPECT_EQ(TakePosts(), PostList{"27"});
}

TEST_F(LookupCommands, LookupTextWithoutAutoTranslOnlyReportsTheMatch) {
  appState_->SetAutoTransl(false);
  EXPECT_EQ(processor_.LookupText(u"ac"), 0);
  const auto calls = Take();
  EXPECT_EQ(Posts(calls), (PostList{"13", "11(1)"}));
  EXPECT_TRUE(calls[0].shared);
  EXPECT_EQ(processor_.LookupText(u"al"), 0);
  EXPECT_EQ(TakePosts(), (PostList{"11(2)"}));
  EXPECT_EQ(history_.GetJson(), u"[]");
  EXPECT_TRUE(manager_->lookups.empty());
}

TEST_F(LookupCommands, LookupInTheGramViewKeepsTheMatchedTitle) {
  ASSERT_EQ(SwitchView(u"gram", processor_), 0);
  EXPECT_EQ(processor_.LookupText(u"ab"), 0);
  EXPECT_EQ(processor_.LastWordFormsTitle(), u"abols");
}

TEST_F(LookupCommands, SearchTextPostsTheTitlesOfTheReplyThenThePage) {
  manager_->searchReply = u"a\tx\tb\ty";
  shell_->SetActiveViewKind(kCompactView);
  theLookupState.SetTitleListLoaded(true);
  EXPECT_EQ(processor_.SearchText(u"a"), 0);
  const auto calls = Take();
  EXPECT_EQ(Posts(calls), (PostList{"32", "25", "9", "7"}));
  EXPECT_EQ(calls[1].text, std::string("a\0b\0\0\0", 6));
  EXPECT_EQ(processor_.CurrentView(), ViewName::Search);
  EXPECT_EQ(theLookupState.GetMinMTWordCount(), 2);
  EXPECT_FALSE(theLookupState.IsTitleListLoaded());
  ASSERT_EQ(manager_->lookups.size(), 1u);
  EXPECT_EQ(manager_->lookups[0], (std::pair<std::u16string, ULONG>{u"a", 3}));

  // Already searching: no new title list, only the page.
  EXPECT_EQ(processor_.SearchText(u"b"), 0);
  EXPECT_EQ(TakePosts(), (PostList{"9", "7"}));
  // An empty text does nothing at all.
  EXPECT_EQ(processor_.SearchText(u""), 0);
  EXPECT_EQ(TakePosts(), PostList{});
}

TEST_F(LookupCommands, SearchTitleListShapes) {
  struct Row {
    std::u16string reply;
    std::u16string list;
  };
  const Row rows[] = {
      {u"", std::u16string(u"\0\0", 2)},
      {u"a", std::u16string(u"\0\0", 2)},
      {u"ab", std::u16string(u"ab\0\0\0", 5)},
      {u"a\tx\tb", std::u16string(u"a\0\0\0", 4)},
      {u"ab\t1\tcd\t2\t", std::u16string(u"ab\0cd\0\0\0", 8)},
      {u"\t\t\t", std::u16string(u"\0\0\0", 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(U8(row.reply));
    SwitchView(u"default", processor_);
    manager_->searchReply = row.reply;
    EXPECT_EQ(processor_.SearchText(u"q"), 0);
    const auto calls = Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].message, WM_SEARCHRESULTS);
    EXPECT_EQ(calls[0].text, U8(row.list));
  }
}

TEST_F(LookupCommands, WordFormsUseTheLastTitleAndTheGivenBaseForm) {
  SwitchView(u"gram", processor_);
  EXPECT_EQ(processor_.GetWordForms(u""), 0);
  EXPECT_EQ(TakePosts(), (PostList{"13"}));
  EXPECT_EQ(processor_.LastWordFormsTitle(), u"");
  EXPECT_EQ(processor_.GetWordForms(u"acs"), 0);
  EXPECT_EQ(processor_.LastWordFormsTitle(), u"acs");
  EXPECT_EQ(processor_.GetWordFormsFor(u"acs", u"n"), 0);
  // The word-form page is the grammar view's; only the refreshes are certain here.
  const PostList posts = TakePosts();
  ASSERT_GE(posts.size(), 2u);
  EXPECT_EQ(posts[0], "9");

  theTranslationEngine.reset();
  EXPECT_EQ(processor_.GetWordFormsFor(u"acs", u"n"), 31);
  EXPECT_TRUE(Logged(u"Word forms retrieval failed"));
}

TEST_F(LookupCommands, ReloadAutocompleteAndScreenKeyboard) {
  EXPECT_EQ(Run(u"oxdic://reloadtoa/"), 0);
  const PostList reload = TakePosts();
  ASSERT_EQ(reload.size(), 1u);
  EXPECT_EQ(reload[0].substr(0, 2), "11");
  EXPECT_EQ(Run(u"oxdic://setscrkeyboardstate/odd"), 0);
  const auto calls = Take();
  ASSERT_EQ(Posts(calls), (PostList{"24", "21"}));
  EXPECT_EQ(calls[1].text, "odd");
  EXPECT_EQ(Run(u"oxdic://loadtitlelist/"), 0);
  EXPECT_EQ(Run(u"oxdic://loadtitlelist/"), 0);
  EXPECT_EQ(TakePosts(), (PostList{"13"}));

  theTranslationEngine.reset();
  EXPECT_EQ(Run(u"oxdic://reloadtoa/"), 31);
  EXPECT_EQ(SetScreenKeyboardState(u"enable"), 31);
  EXPECT_EQ(TakePosts(), PostList{});
}

TEST_F(LookupCommands, TranslateWordDecodesSwitchesAndChecksTheMode) {
  EXPECT_EQ(Run(u"oxdic://translateword/exact/1062-1033/m%C4%81ja"), 0);
  EXPECT_EQ(shell_->CurrentPageText(), u"māja");
  ASSERT_EQ(manager_->lookups.size(), 1u);
  EXPECT_EQ(manager_->lookups[0].first, u"māja");
  EXPECT_EQ(GetSelectedText(), u"māja");

  Take();
  EXPECT_EQ(Run(u"oxdic://translateword/Exact/1033-1062/x"), 31);
  EXPECT_EQ(theTranslationEngine->GetCurrentProfileId(), u"1033-1062");
  EXPECT_TRUE(Logged(u"Invalid translation command"));
  EXPECT_EQ(TakePosts(), (PostList{"18(1)", "14", "17", "24", "21", "9"}));

  EXPECT_EQ(Run(u"oxdic://translateword/exact/1049-1033/x"), 31);
  EXPECT_TRUE(Logged(u"Unable to switch to profile: 1049-1033"));
}

TEST_F(LookupCommands, AnalyzeWordByItsSegmentCount) {
  EXPECT_EQ(Run(u"oxdic://analyzeword/odd/1062-1033/acs"), 31);
  EXPECT_TRUE(Logged(u"Invalid analyze command"));
  Take();
  EXPECT_EQ(Run(u"oxdic://analyzeword/autocomplete/1062-1033/a%63"), 0);
  EXPECT_EQ(processor_.CurrentView(), ViewName::Gram);
  EXPECT_EQ(shell_->CurrentPageText(), u"ac");
  EXPECT_EQ(processor_.LastWordFormsTitle(), u"acs");
  EXPECT_EQ(Run(u"oxdic://analyzeword/exact/1062-1033/acs/n"), 0);
  EXPECT_EQ(theLookupState.GetLookupMode(), kLookupExact);
}

TEST_F(LookupCommands, SelectionCommandsFollowTheView) {
  theLookupState.SetSelection(u"ac\\ ");
  EXPECT_EQ(Run(u"oxdic://processselection/"), 0);
  ASSERT_EQ(manager_->lookups.size(), 1u);
  EXPECT_EQ(manager_->lookups[0].first, u"acs");

  manager_->lookups.clear();
  EXPECT_EQ(Run(u"oxdic://searchselection/"), 0);
  EXPECT_EQ(processor_.CurrentView(), ViewName::Search);
  EXPECT_EQ(Run(u"oxdic://processselection/"), 0);
  ASSERT_EQ(manager_->lookups.size(), 2u);
  EXPECT_EQ(manager_->lookups[1], (std::pair<std::u16string, ULONG>{u"ac", 3}));

  EXPECT_EQ(Run(u"oxdic://translateselection/"), 0);
  EXPECT_EQ(processor_.CurrentView(), ViewName::Default);
  EXPECT_EQ(Run(u"oxdic://analyzeselection/"), 0);
  EXPECT_EQ(processor_.CurrentView(), ViewName::Gram);
  EXPECT_EQ(Run(u"oxdic://getformsselection/"), 0);
  EXPECT_EQ(processor_.LastWordFormsTitle(), u"ac");
  EXPECT_EQ(Run(u"oxdic://processselectionex/b%2Fc/n"), 0);
  Take();
  SwitchView(u"default", processor_);
  EXPECT_EQ(Run(u"oxdic://processselectionex/"), 0);
  EXPECT_EQ(processor_.CurrentView(), ViewName::Search);
}

}  // namespace
}  // namespace Lexiscope
