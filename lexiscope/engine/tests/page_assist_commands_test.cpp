#include "lexiscope/engine/page_assist_commands.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/tests/assist_fixture.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

using Testing::AssistFixture;

TEST(FormatSuggestions, KeepsEvenPiecesWithoutDirectRepeats) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"A\t1\tA\t2\tB\t3", u"A!-!B!-!"}, {u"", u" !-!"},  {u"A\t1\tB\t2\tA\t3", u"A!-!B!-!A!-!"},
      {u"\ta\t\t1\tb\t", u"a!-!b!-!"},    {u"a", u"a!-!"}, {u"\t\t", u""},
  };
  for (const auto& [answer, expected] : cases) {
    EXPECT_EQ(FormatSuggestions(answer), expected) << Ondrix::Utf16ToUtf8(answer);
  }
}

// Runs the script in node with View.name writing its arguments, one per line.
std::string RunInNode(const std::string& script, const std::string& name) {
  Ondrix::Testing::TempDir dir("ondrix-node");
  const auto path = dir.Path() / "page.js";
  std::ofstream(path) << "const View = {" << name
                      << ": (...a) => process.stdout.write(a.join('\\n'))};\n"
                      << script << "\n";
  std::string output;
  if (FILE* pipe =
          popen(("node --check " + path.string() + " && node " + path.string()).c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    if (pclose(pipe) != 0) return "<node failed>";
  }
  return output;
}

class PageAssist : public AssistFixture {
 protected:
  void SetUp() override {
    AssistFixture::SetUp();
    shell_->SetHasBrowser(true);
    shell_->SetActiveViewKind(kDefaultView);
  }
  // Records the "translateword" commands that a handler dispatches.
  void InterceptTranslateWord() {
    processor_.Slot(Command::TranslateWord) = [this](CCommandProcessor&, const CommandArgs& args) {
      std::u16string line;
      for (const auto& segment : args.segments) line += (line.empty() ? u"" : u"/") + segment;
      translateWords_.push_back(line);
      return 0;
    };
  }
  std::vector<std::u16string> translateWords_;
};

TEST_F(PageAssist, AutocompleteTitleIsEscapedForThePage) {
  const std::u16string title = u"x\"y\\z\u2028w";
  manager_->titlesReply = title + std::u16string(u"\0\0", 2);
  ASSERT_EQ(theTranslationEngine->Current()->LoadTitleList(true), kEngineOk);
  EXPECT_EQ(Run(u"oxdic://getautocomplete/x%22/"), 0);
  const auto scripts = TakeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(RunInNode(scripts[0], "autocompleteRetrived"), Ondrix::Utf16ToUtf8(title));
  EXPECT_EQ(Run(u"oxdic://getautocomplete/x"), 0);  // one segment: nothing
  EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(PageAssist, SuggestionsOfTheSearchText) {
  shell_->SetCurrentPageText(u"akmns");
  manager_->searchReply = u"A\t1\tA\t2\tB\t3";
  EXPECT_EQ(Run(u"oxdic://getsuggestions"), 0);
  EXPECT_EQ(SuggestionsText.Get(), u"A!-!B!-!");
  manager_->searchReply = u"";
  EXPECT_EQ(Run(u"oxdic://getsuggestions/"), 0);
  EXPECT_EQ(SuggestionsText.Get(), u" !-!");
  theTranslationEngine.reset();
  EXPECT_EQ(Run(u"oxdic://getsuggestions/"), 31);
  EXPECT_EQ(SuggestionsText.Get(), u" !-!");
}

TEST_F(PageAssist, OnlineResultReachesThePageWithTheEscapedSelection) {
  theLookupState.SetSelection(u" \\a\"b\\ ");
  // The result's own "/" split it into segments; the handler joins them again.
  EXPECT_EQ(Run(u"oxdic://transformOnlDicResult/<entries from=\"1062\"><entry title=\"q\"><"
                u"/entry><"
                u"/entries>"),
            0);
  const auto scripts = TakeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  const std::string prefix = "View.OnlDicTransformedStringRetrieved(\"";
  EXPECT_EQ(scripts[0].substr(0, prefix.size()), prefix);
  EXPECT_NE(scripts[0].find(R"(<entry title=\"q\"/>)"), std::string::npos) << scripts[0];
  EXPECT_EQ(RunInNode(scripts[0], "OnlDicTransformedStringRetrieved").substr(0, 1), "<");
  const std::string suffix = "\", \" a\\\"b\");";
  EXPECT_EQ(scripts[0].substr(scripts[0].size() - suffix.size()), suffix);
  shell_->SetHasBrowser(false);
  EXPECT_EQ(Run(u"oxdic://transformOnlDicResult/%3Centries%2F%3E"), 0);
  EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(PageAssist, SelectionGoesToThePageWithItsDetectedLanguageEncoded) {
  appState_->SetDefaultLanguage(u"1049");
  struct Case {
    std::u16string selection;
    std::string script;
  };
  const auto script = [](const std::string& id, std::u16string_view text) {
    return "View.translateText(\"" + id + "\",\"" +
           Ondrix::Utf16ToUtf8(PercentEncodeSegment(text)) + "\");";
  };
  const std::u16string sentences[][2] = {
      {u"Labrīt, kā jums šodien klājas? Es eju uz veikalu nopirkt maizi.", u"1062"},
      {u"Labas rytas, kaip jums sekasi šiandien? Aš einu į parduotuvę nusipirkti duonos.", u"1063"},
      {u"Tere hommikust, kuidas teil täna läheb? Ma lähen poodi leiba ostma.", u"1061"},
      {u"Good morning, how are you today? I am going to the shop to buy bread.", u"1033"},
      {u"Guten Morgen, wie geht es Ihnen heute? Ich gehe in den Laden, um Brot zu kaufen.",
       u"1031"},
      {u"Bonjour, comment allez-vous aujourd'hui ? Je vais au magasin acheter du pain.", u"1036"},
      {u"Dzień dobry, jak się dzisiaj masz? Idę do sklepu kupić chleb.", u"1049"},  // default
      {u"1234567890 123", u"1049"},                                                 // "Unknown"
  };
  for (const auto& [sentence, id] : sentences) {
    theLookupState.SetSelection(sentence);
    EXPECT_EQ(Run(u"oxdic://processselectionexPlugin/"), 0);
    EXPECT_EQ(TakeScripts(), std::vector<std::string>{script(Ondrix::Utf16ToUtf8(id), sentence)});
  }
  appState_->SetDefaultLanguage(u"1033");
  theLookupState.SetSelection(u"Hello world!");
  EXPECT_EQ(Run(u"oxdic://processselectionexPlugin/"), 0);
  EXPECT_EQ(TakeScripts(),
            std::vector<std::string>{R"(View.translateText("1033","Hello%20world%21");)"});
  // The page decodes the text argument back to the selection.
  theLookupState.SetSelection(u"a%41");
  EXPECT_EQ(Run(u"oxdic://processselectionexPlugin/"), 0);
  const auto scripts = TakeScripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_NE(scripts[0].find("\"a%2541\""), std::string::npos) << scripts[0];
  // Without a browser the selection is searched instead.
  shell_->SetHasBrowser(false);
  EXPECT_EQ(Run(u"oxdic://processselectionexPlugin/"), 0);
  EXPECT_TRUE(TakeScripts().empty());
}

TEST_F(PageAssist, LongTextsGoToTheTextTranslatorOrASearch) {
  InterceptTranslateWord();
  const std::u16string eight = u"one two three four five six seven eight";
  const std::u16string command = u"oxdic://translatewordwithdetect/" + PercentEncodeSegment(eight);
  theProfileList.SetMachineTranslationFlags({u"1062-1033"});
  EXPECT_EQ(Run(command), 0);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value["post"].asUInt(), WM_SWITCHTAB);
  EXPECT_EQ(calls[0].value["lParam"].asInt(), 1);
  EXPECT_EQ(calls[1].value["post"].asUInt(), WM_TRANSLATEVIATEXT);
  EXPECT_EQ(calls[1].value["text"].asString(), Ondrix::Utf16ToUtf8(eight));
  EXPECT_TRUE(manager_->lookups.empty());
  EXPECT_TRUE(translateWords_.empty());

  // Not machine-translatable: the text becomes the search text.
  theProfileList.Clear();
  EXPECT_EQ(Run(command), 0);
  calls = Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].kind, "pageText");
  EXPECT_EQ(calls[0].Text(), Ondrix::Utf16ToUtf8(eight));
  EXPECT_EQ(theLookupState.GetSelection(), eight);
  EXPECT_TRUE(translateWords_.empty());

  // In the compact window the same text is looked up.
  manager_->lookups.clear();
  shell_->SetActiveViewKind(kCompactView);
  EXPECT_EQ(Run(command), 0);
  EXPECT_FALSE(manager_->lookups.empty());
  EXPECT_EQ(theLookupState.GetMinMTWordCount(), 2);
  EXPECT_EQ(translateWords_.size(), 1u);
}

TEST_F(PageAssist, ShortTextsAreLookedUpInTheDirectionThatHasThem) {
  InterceptTranslateWord();
  // The recording manager finds an entry in either direction.
  EXPECT_EQ(Run(u"oxdic://translatewordwithdetect/%20%5Ca%2Fb%5C%20"), 0);
  EXPECT_EQ(translateWords_, std::vector<std::u16string>{u"autocomplete/1062-1033/%20a%2Fb"});
  manager_->lookupReply = u"<entries/>";
  EXPECT_EQ(Run(u"oxdic://translatewordwithdetect/zz"), 0);
  EXPECT_EQ(translateWords_.back(), u"autocomplete/1062-1033/zz");
  EXPECT_EQ(manager_->lookups.size(), 3u);
  EXPECT_EQ(Run(u"oxdic://translatewordwithdetect"), 31);
}

// Over the sample dictionary, where a Latvian word has entries only from Latvian.
TEST(TranslateWordWithDetect, AWordFoundOnlyInReverseSwitchesDirection) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  Ondrix::Testing::ComApartment apartment;
  Testing::ScopedRecordingShell shell;
  Testing::ScopedEventLogCapture log;
  theTranslationEngine = std::make_unique<CTranslationEngine>();
  ASSERT_EQ(theTranslationEngine->Init(), kEngineOk);
  ASSERT_EQ(theTranslationEngine->SetTranslator(u"1033-1062"), kEngineOk);
  EngineLoop loop;
  CCommandProcessor processor(loop);
  std::vector<std::u16string> dispatched;
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
  processor.Slot(Command::TranslateWord) = [&dispatched](CCommandProcessor&,
                                                         const CommandArgs& args) {
    dispatched.push_back(args.segments[1] + u"/" + args.segments[2]);
    return 0;
  };
  for (const char16_t* word : {u"alus", u"beer", u"zzzq"}) {
    EXPECT_EQ(processor.ProcessCommand(u"oxdic://translatewordwithdetect/" + std::u16string(word)),
              0);
  }
  EXPECT_EQ(dispatched,
            (std::vector<std::u16string>{u"1062-1033/alus", u"1033-1062/beer", u"1033-1062/zzzq"}));
  theTranslationEngine.reset();
}

// Over the sample dictionary: a word the detector cannot place takes the language of the first
// profile that has an entry for it or its base form (the current one first), and the page is told
// the language and the direction; a word no dictionary has keeps the detector's name, escaped for
// the page. A detection of a text that is no longer the one looked up is dropped.
TEST(DetectByDictionaries, AWordTakesTheLanguageOfTheProfileThatHasIt) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  Ondrix::Testing::ComApartment apartment;
  Testing::ScopedRecordingShell shell;
  Testing::ScopedEventLogCapture log;
  theTranslationEngine = std::make_unique<CTranslationEngine>();
  ASSERT_EQ(theTranslationEngine->Init(), kEngineOk);
  ASSERT_EQ(theTranslationEngine->SetTranslator(u"1062-1033"), kEngineOk);
  EngineLoop loop;
  CCommandProcessor processor(loop);
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
  const struct {
    const char16_t* lookedUp;  // the text of the latest lookup
    const char16_t* segments;
    const char* page;  // the arguments the page function receives, one per line; "" for none
    const char16_t* profile;
  } cases[] = {
      {u"apple", u"Unknown/apple/", "1033\n1033-1062", u"1033-1062"},
      // An inflected form: the Latvian morphology leads it to the title "māja".
      {u"m\u0101jai", u"Unknown/m%C4%81jai/", "1062\n1062-1033", u"1062-1033"},
      {u"apple", u"Unknown/apple/", "1033\n1033-1062", u"1033-1062"},
      // The current profile first: a Latvian word found from English goes back to Latvian.
      {u" m\u0101ja ", u"Unknown/m%C4%81ja/", "1062\n1062-1033", u"1062-1033"},
      {u"zzzq", u"Unknown/zzzq/", "Unknown", u"1062-1033"},
      {u"zzzq", u"%22%29%3B%3C%2Fscript%3E%5C/zzzq/", "\");</script>\\", u"1062-1033"},
      // A detection queued for a text looked up before the latest one changes nothing.
      {u"gra\u017Eus namas", u"Unknown/apple/", "", u"1062-1033"},
      {u"", u"Unknown/apple/", "", u"1062-1033"},
  };
  for (const auto& c : cases) {
    const std::string segments = Ondrix::Utf16ToUtf8(c.segments);
    theLookupState.SetSelection(c.lookedUp);
    shell->ClearLines();
    EXPECT_EQ(
        processor.ProcessCommand(u"oxdic://detectbydictionaries/" + std::u16string(c.segments)), 0)
        << segments;
    std::vector<std::string> scripts;
    for (const std::string& line : shell->Lines()) {
      Json::Value value;
      std::istringstream(line) >> value;
      if (value.isMember("script")) scripts.push_back(value["script"].asString());
    }
    if (*c.page == '\0') {
      EXPECT_EQ(scripts, std::vector<std::string>{}) << segments;
    } else {
      ASSERT_EQ(scripts.size(), 1u) << segments;
      EXPECT_EQ(RunInNode(scripts[0], "printDetectedLanguage"), c.page) << scripts[0];
    }
    EXPECT_EQ(theTranslationEngine->GetCurrentProfileId(), c.profile) << segments;
  }
  // Without the text there is nothing to detect.
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://detectbydictionaries/Unknown"), 31);
  theLookupState.SetSelection(u"");
  theTranslationEngine.reset();
}

}  // namespace
}  // namespace Lexiscope
