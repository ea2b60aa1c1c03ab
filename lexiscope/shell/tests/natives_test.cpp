// The natives as the page calls them: each row is a sequence of calls and what it leaves
// behind (page state, settings, queued commands, scripts run now, navigations and window
// calls). Whatever a row does not name must stay as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QString>
#include <optional>
#include <set>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_handlers.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/natives/testing/script_values.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

// The rows name only what they expect to change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Lexiscope {
namespace {

using Strings = std::vector<std::u16string>;
using Testing::B;
using Testing::N;
using Testing::S;
using Testing::U;
using Testing::Z;
using Opt = std::optional<std::u16string>;

struct Step {
  std::string native;
  std::vector<ScriptValue> args;
};

struct Before {
  std::u16string direction = u"1062-1033";
  std::u16string saved;
  std::u16string pageText = u"earlier";
  std::u16string profile = u"1062-1033";
  std::u16string defaultProfile = u"1063-1033";
  bool defaultWindow = false;
  bool browser = true;
};

// Unset fields must keep their values from Before (or stay empty); lists are exact.
struct After {
  Opt direction, saved, pageText, profile, selection, lastSource, script1, script5, pageUrl, view;
  std::optional<bool> closeDefault, closeCompact, documentTranslation, compactPinned;
  Strings commands, scripts, navigations, host;
};

struct Case {
  const char* what;
  Before before;
  std::vector<Step> steps;
  After after;
};

const std::u16string kEnglish =
    u"Good%20morning%2C%20how%20are%20you%20today%3F%20I%20am%20going%20to%20the%20shop%20to"
    u"%20buy%20bread.";
const std::u16string kRoot = u"lexiscope://default/";

std::u16string Cmd(std::u16string_view rest) { return u"oxdic://" + std::u16string(rest); }

std::vector<Case> Cases() {
  Before withWindow;
  withWindow.defaultWindow = true;
  Before detect;
  detect.direction = u"99999-";
  detect.defaultWindow = true;
  Before noBrowser;
  noBrowser.browser = false;
  Before maja;
  maja.pageText = u"māja";
  Before saved;
  saved.saved = u"1033-1062";

  return {
      // getTranslations
      {"detects an English sentence",
       detect,
       {{"getTranslations", {S(u"99999-"), S(kEnglish)}}},
       {.direction = u"1033-1063",
        .pageText = u"Good morning, how are you today? I am going to the shop to buy bread.",
        .profile = u"1033-1063",
        .selection = u"Good morning, how are you today? I am going to the shop to buy bread.",
        .commands = {Cmd(u"switchprofile/1033-1063/reload/"), Cmd(u"getsuggestions/"),
                     Cmd(u"processselectionex/")},
        .scripts = {u"View.printDetectedLanguage(\"1033\");"}}},
      {"leaves a text the detector cannot place to the dictionaries, before the lookup",
       [] {
         Before b;
         b.direction = u"99999-";
         return b;
       }(),
       {{"getTranslations", {S(u"99999-"), S(u"1234567890%20123")}}},
       {.pageText = u"1234567890 123",
        .selection = u"1234567890 123",
        .commands = {Cmd(u"detectbydictionaries/Unknown/1234567890%20123/"),
                     Cmd(u"processselectionex/")}}},
      {"hands a hostile undetected text on as one encoded segment",
       [] {
         Before b;
         b.direction = u"99999-";
         return b;
       }(),
       {{"getTranslations", {S(u"99999-"), S(u"%22)%3B%2F..%2F12%2F%5C%3C%3E")}}},
       {.pageText = u"\");/../12/\\<>",
        .selection = u"\"); .. 12 \\<>",
        .commands = {Cmd(u"detectbydictionaries/Unknown/%22%29%3B%2F..%2F12%2F%5C%3C%3E/"),
                     Cmd(u"processselectionex/")}}},
      {"turns a monolingual form into its direction",
       {},
       {{"getTranslations", {S(u"106363-"), S(u"namas")}}},
       {.direction = u"1063-1063",
        .pageText = u"namas",
        .profile = u"1063-1063",
        .selection = u"namas",
        .commands = {Cmd(u"switchprofile/1063-1063/"), Cmd(u"processselectionex/")}}},
      // Made in the current profile, it would answer for another direction.
      {"looks nothing up in a direction no profile serves",
       withWindow,
       {{"getTranslations", {S(u"1049-1063"), S(u"dom")}}},
       {}},
      {"keeps the direction with an empty text and still looks up",
       withWindow,
       {{"getTranslations", {S(u"1033-1062"), S(u"")}}},
       {.pageText = u"",
        .selection = u"",
        .commands = {Cmd(u"getsuggestions/"), Cmd(u"processselectionex/")}}},
      {"takes a new direction and the decoded text",
       {},
       {{"getTranslations", {S(u"1033-1062"), S(u"a%2Fb%20c")}}},
       {.direction = u"1033-1062",
        .pageText = u"a/b c",
        .profile = u"1033-1062",
        .selection = u"a b c",
        .commands = {Cmd(u"switchprofile/1033-1062/"), Cmd(u"processselectionex/")}}},
      {"counts a number as no text",
       {},
       {{"getTranslations", {N(1062), N(5)}}},
       {.commands = {Cmd(u"processselectionex/")}}},
      {"does nothing with one argument", {}, {{"getTranslations", {S(u"1033-1062")}}}, {}},
      {"getTranslationsDefault changes nothing",
       withWindow,
       {{"getTranslationsDefault", {S(u"1033-1062"), S(u"x")}}},
       {}},

      // Commands of the page's texts, as sent.
      {"getAutocomplete with an empty text queues nothing",
       {},
       {{"getAutocomplete", {S(u"")}}},
       {}},
      {"two natives queue in call order",
       {},
       {{"getAutocomplete", {S(u"m%C4%81")}}, {"pronounceText", {S(u"labdien")}}},
       {.commands = {Cmd(u"getautocomplete/m%C4%81/"), Cmd(u"speech/1062-1033/labdien")}}},
      {"a raw slash stays in the command",
       {},
       {{"getAutocomplete", {S(u"a/b")}}, {"transformOnlDicResult", {S(u"x/y")}}},
       {.commands = {Cmd(u"getautocomplete/a/b/"), Cmd(u"transformOnlDicResult/x/y")}}},
      {"pronounce natives need a text",
       {},
       {{"pronounceText", {S(u"")}},
        {"pronounceTextDefault", {B(true)}},
        {"pronounceTextDefault", {S(u"x")}}},
       {.commands = {Cmd(u"speech/1062-1033/x")}}},
      {"appendTranslationDirection sent four arguments queues nothing",
       {},
       {{"appendTranslationDirection", {S(u"1"), S(u"2"), S(u"3"), S(u"4")}}},
       {}},
      {"appendTranslationDirection reads a non-text as empty",
       {},
       {{"appendTranslationDirection", {S(u"1"), N(2), S(u"3"), S(u"1062-1033"), S(u"lv")}}},
       {.commands = {Cmd(u"appendTranslationDirection/1//3/1062-1033/lv")}}},

      // getInflection
      {"getInflection without a part of speech",
       {},
       {{"getInflection", {S(u"1063-1033"), S(u"namas"), S(u"")}}},
       {.direction = u"1063-1033",
        .pageText = u"namas",
        .selection = u"namas",
        .commands = {Cmd(u"processselectionex/")}}},
      {"getInflection with a part of speech",
       {},
       {{"getInflection", {S(u""), S(u"a%20b"), S(u"n")}}},
       {.pageText = u"a b",
        .selection = u"a b",
        .commands = {Cmd(u"processselectionex/a%20b/n/")}}},
      {"getInflection with two arguments only sets the direction",
       {},
       {{"getInflection", {S(u"1063-1033"), S(u"namas")}}},
       {.direction = u"1063-1033"}},

      // setInputLanguage and switchPreviewProfile
      {"setInputLanguage with the detect language",
       {},
       {{"setInputLanguage", {S(u"99999"), S(u"")}}},
       {.lastSource = u"1063"}},
      {"setInputLanguage without a target",
       {},
       {{"setInputLanguage", {S(u"1063"), S(u"")}}},
       {.direction = u"1063-", .lastSource = u"1063"}},
      {"setInputLanguage with a pair",
       {},
       {{"setInputLanguage", {S(u"1033"), S(u"1062")}}},
       {.direction = u"1033-1062",
        .profile = u"1033-1062",
        .lastSource = u"1033",
        .commands = {Cmd(u"switchprofile/1033-1062/reload/"), Cmd(u"checkcanspeak/1033/")}}},
      {"switchPreviewProfile", {}, {{"switchPreviewProfile", {S(u"gram")}}}, {.view = u"gram"}},
      {"switchPreviewProfile with an unknown view",
       {},
       {{"switchPreviewProfile", {S(u"elsewhere")}}, {"switchPreviewProfile", {N(1)}}},
       {}},

      // The views
      {"openFullView with an empty text translates the earlier one",
       maja,
       {{"openFullView", {S(u"1063-1033"), S(u"")}}},
       {.direction = u"1063-1033",
        .script1 = u"View.translateText(\"1063-1033\",\"m%C4%81ja\");",
        .pageUrl = u"lexiscope://default/dict.full.html",
        .closeCompact = true,
        .host = {u"ShowDefaultWindow"}}},
      {"openFullView without a browser still opens the window",
       noBrowser,
       {{"openFullView", {S(u"1063-1033"), S(u"x%22y")}}},
       {.direction = u"1063-1033",
        .pageText = u"x\"y",
        .script1 = u"View.translateText(\"1063-1033\",\"x%22y\");",
        .pageUrl = u"lexiscope://default/dict.full.html",
        .closeCompact = true,
        .host = {u"ShowDefaultWindow"}}},
      {"openCompactView after the grammar page restores the saved direction",
       {},
       {{"showGrammarPage", {}}, {"openCompactView", {S(u"1033-1062"), S(u"x")}}},
       {.saved = u"",
        .pageText = u"x",
        .script1 = u"View.translateText(\"1062-1033\",\"x\");",
        .closeDefault = true,
        .commands = {Cmd(u"switchprofile/1063-1033/reload/"),
                     Cmd(u"switchprofile/1062-1033/reload/")},
        .navigations = {kRoot + u"dict.grammar.html"},
        .host = {u"ShowCompactWindow"}}},
      {"openCompactView without a direction keeps the text",
       {},
       {{"openCompactView", {}}},
       {.script1 = u"View.translateText(\"1062-1033\",\"earlier\");",
        .closeDefault = true,
        .host = {u"ShowCompactWindow"}}},

      // Pages
      {"showOcrPage without a direction",
       {},
       {{"showOcrPage", {U()}}},
       {.commands = {Cmd(u"switchprofile//reload/")}, .navigations = {kRoot + u"dict.ocr.html"}}},
      {"a second special page saves the direction of its time",
       {},
       {{"showGrammarPage", {}},
        {"getInflection", {S(u"1033-1062"), S(u"w")}},
        {"showSynonymPage", {}},
        {"showReferencePage", {}}},
       {.direction = u"1033-1062",
        .saved = u"1033-1062",
        .commands = {Cmd(u"switchprofile/1063-1033/reload/"),
                     Cmd(u"switchprofile/1063-1033/reload/"),
                     Cmd(u"switchprofile/1063-1033/reload/")},
        .navigations = {kRoot + u"dict.grammar.html", kRoot + u"dict.synonyms.html",
                        kRoot + u"dict.reference.html"}}},
      {"a default profile the installation lacks is never switched to",
       [] {
         Before b;
         b.direction = u"99999-";
         b.defaultProfile = u"1063-1061";
         return b;
       }(),
       {{"showGrammarPage", {}}, {"showReferencePage", {}}, {"openSettings", {S(u"")}}},
       {.direction = u"1063-1061",
        .saved = u"99999-",
        .navigations = {kRoot + u"dict.grammar.html", kRoot + u"dict.reference.html",
                        kRoot + u"dict.settings.html"},
        .host = {u"InjectSettingsHtml"}}},
      {"DicSettingsCheckBoxes changes nothing",
       withWindow,
       {{"DicSettingsCheckBoxes", {S(u"1062-1033"), S(u"on")}}},
       {}},
      {"showTemplatePage without a browser shows nothing",
       noBrowser,
       {{"showTemplatePage", {}}},
       {}},
      {"showTemplatePage, showInvolvePage, BackFromSettings, OpenHelp",
       {},
       {{"showTemplatePage", {}},
        {"showInvolvePage", {}},
        {"BackFromSettings", {S(u"x")}},
        {"OpenHelp", {}}},
       {.commands = {Cmd(u"openhelp/")},
        .navigations = {kRoot + u"dict.templates.html", kRoot + u"dict.involve.html", kRoot}}},
      {"showTranslatorPage hands over the page's text",
       {},
       {{"showTranslatorPage", {S(u"1063-1033"), S(u"a%0Ab%22c%5C")}}},
       {.direction = u"1063-1033",
        .pageText = u"a\nb\"c\\",
        .profile = u"1063-1033",
        .script1 = u"View.translateText(\"1063-1033\",\"a%0Ab%22c%5C\");",
        .navigations = {kRoot + u"dict.full.html"}}},
      {"showTranslatorPage escapes what the page did not encode",
       {},
       {{"showTranslatorPage", {S(u"1063-1033"), S(u"\"\\x\")")}}},
       {.direction = u"1063-1033",
        .pageText = u"\"\\x\")",
        .profile = u"1063-1033",
        .script1 = u"View.translateText(\"1063-1033\",\"\\\"\\\\x\\\")\");",
        .navigations = {kRoot + u"dict.full.html"}}},
      {"showTranslatorPage from the word-forms page ends forms mode in the direction put aside",
       {},
       {{"showGrammarPage", {}},
        {"switchPreviewProfile", {S(u"gram")}},
        {"showTranslatorPage", {S(u""), S(u"m%C4%81ja")}}},
       {.direction = u"1062-1033",
        .saved = u"",
        .pageText = u"m\u0101ja",
        .script1 = u"View.translateText(\"1062-1033\",\"m%C4%81ja\");",
        .commands = {Cmd(u"switchprofile/1063-1033/reload/"),
                     Cmd(u"switchprofile/1062-1033/reload/")},
        .navigations = {kRoot + u"dict.grammar.html", kRoot + u"dict.full.html"}}},
      {"showTranslatorPage without a direction or one put aside keeps the current profile",
       {},
       {{"showTranslatorPage", {S(u""), S(u"x")}}},
       {.pageText = u"x",
        .script1 = u"View.translateText(\"1062-1033\",\"x\");",
        .navigations = {kRoot + u"dict.full.html"}}},
      {"showTranslatorPage with one argument", {}, {{"showTranslatorPage", {S(u"x")}}}, {}},
      {"showWelcomePage restores the saved direction",
       saved,
       {{"showWelcomePage", {S(u"1063-1033"), S(u"w")}}},
       {.direction = u"1033-1062",
        .saved = u"",
        .pageText = u"w",
        .profile = u"1033-1062",
        .script1 = u"View.translateText(\"1033-1062\",\"w\");",
        .view = u"default",
        .commands = {Cmd(u"switchprofile/1033-1062/reload/")},
        .navigations = {kRoot}}},
      {"showWelcomePage without a frame only restores",
       [] {
         Before b;
         b.saved = u"1033-1062";
         b.browser = false;
         return b;
       }(),
       {{"showWelcomePage", {S(u"1063-1033"), S(u"w")}}},
       {.direction = u"1033-1062",
        .saved = u"",
        .view = u"default",
        .commands = {Cmd(u"switchprofile/1033-1062/reload/")}}},
      {"showMachineTranslatorPage",
       {},
       {{"showMachineTranslatorPage", {S(u"1062-1033"), S(u"t%C4%81"), B(true)}}},
       {.pageText = u"tā",
        .script5 = u"View.translateText(\"1062-1033\",\"t%C4%81\");",
        .view = u"default",
        .documentTranslation = true,
        .navigations = {kRoot + u"dict.mt.html"}}},
      {"showMachineTranslatorPage leaves the flag for a text",
       {},
       {{"showMachineTranslatorPage", {N(1), U(), S(u"true")}}},
       {.direction = u"",
        .pageText = u"",
        .script5 = u"View.translateText(\"\",\"\");",
        .view = u"default",
        .navigations = {kRoot + u"dict.mt.html"}}},

      // Settings
      {"openSettings on the add-ins",
       {},
       {{"openSettings", {S(u"addin")}}},
       {.script1 = u"View.categoryChange('addin');",
        .navigations = {kRoot + u"dict.settings.html"}}},
      {"openSettings on a profile",
       {},
       {{"openSettings", {S(u"1063-1033")}}},
       {.script1 = u"Model.DicSettings(\"1063-1033\");",
        .navigations = {kRoot + u"dict.settings.html"}}},
      {"openSettings escapes its argument",
       {},
       {{"openSettings", {S(u"a\"b\\c')")}}},
       {.script1 = u"Model.DicSettings(\"a\\\"b\\\\c')\");",
        .navigations = {kRoot + u"dict.settings.html"}}},
      {"openSettings from the detect direction switches to the default profile",
       [] {
         Before b;
         b.direction = u"99999-";
         return b;
       }(),
       {{"openSettings", {S(u"undefined")}}},
       {.direction = u"1063-1033",
        .script1 = u"Model.GeneralSettings();",
        .commands = {Cmd(u"switchprofile/1063-1033/reload/")},
        .navigations = {kRoot + u"dict.settings.html"}}},
      {"openSettings without a category",
       {},
       {{"openSettings", {U()}}, {"openSettings", {S(u"")}}},
       {.navigations = {kRoot + u"dict.settings.html", kRoot + u"dict.settings.html"},
        .host = {u"InjectSettingsHtml", u"InjectSettingsHtml"}}},
      {"openSettings with a value that is no text",
       {},
       {{"openSettings", {Z()}}},
       {.script1 = u"Model.DicSettings(\"\");", .navigations = {kRoot + u"dict.settings.html"}}},
      {"GeneralSettings and DicSettings",
       {},
       {{"GeneralSettings", {}}, {"DicSettings", {S(u"1033-1062")}}},
       {.direction = u"1033-1062",
        .host = {u"InjectSettingsHtml", u"InjectDictionarySettingsHtml 1033-1062"}}},
      {"DicSettings with no text",
       {},
       {{"DicSettings", {N(3)}}},
       {.direction = u"", .host = {u"InjectDictionarySettingsHtml "}}},

      // Pins
      {"pinApplication twice",
       {},
       {{"pinApplication", {}}, {"pinApplication", {}}},
       {.compactPinned = true, .host = {u"OnTop compact 0", u"OnTop compact 1"}}},
      {"pinApplicationDefault",
       {},
       {{"pinApplicationDefault", {}}},
       {.host = {u"OnTop default 1"}}},

      // The frame
      {"unknown names and natives of later issues do nothing",
       withWindow,
       {{"nothing", {S(u"x")}},
        {"changeSetting", {S(u"zoom"), S(u"100"), N(-1)}},
        {"GETTRANSLATIONS", {S(u"1033-1062"), S(u"x")}}},
       {}},
  };
}

// A registry with the sample profiles and run-time keys, a settings object, and the
// processor, page state and host of one dispatcher.
class NativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ondrix::Testing::ImportSampleKeysAndProfiles();
    if (HasFatalFailure()) return;
    state_ = std::make_unique<CAppState>();
    state_->SetDefaultLanguage(u"1063");
    state_->SetDefaultProfile(u"1063-1033");
    SetTheAppState(state_.get());
    for (const char16_t* id :
         {u"1062-1033", u"1033-1062", u"1063-1033", u"1033-1063", u"1063-1063"}) {
      ProfileRecord record;
      record.id = id;
      theProfileList.Append(std::move(record));
    }
  }
  void TearDown() override {
    theProfileList.Clear();
    SetTheAppState(nullptr);
  }

  NativeResult Call(const std::string& name, const std::vector<ScriptValue>& args) {
    return handler_.Execute(name, args);
  }
  std::vector<std::u16string> Commands() { return processor_.TakeQueuedCommands(); }

  Ondrix::Testing::ScopedRegistry registry_;
  std::unique_ptr<CAppState> state_;
  EngineLoop loop_;
  CCommandProcessor processor_{loop_};
  PageState page_;
  std::shared_ptr<Testing::RecordingNativeHost> host_ =
      std::make_shared<Testing::RecordingNativeHost>();
  ClientAppExtensionHandler handler_{host_, processor_, page_};
};

std::string Show(const Strings& list) {
  std::string out;
  for (const auto& s : list) out += "[" + Ondrix::Utf16ToUtf8(s) + "]";
  return out;
}

TEST_F(NativesTest, TableOfCalls) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Before& b = c.before;
    std::optional<Testing::ScopedFakeBrowser> browser;
    if (b.browser) browser.emplace();
    page_.TakePendingWork();
    page_.SetCurrentDirection(b.direction);
    page_.SetSavedDirection(b.saved);
    page_.SetCurrentPageText(b.pageText);
    page_.SetLastSourceLanguage(u"");
    theLookupState.SetSelection(u"before");
    processor_.SetView(ViewName::Default);
    {
      auto lock = state_->LockSettings();
      state_->SetCurrentProfile(b.profile);
      state_->SetDefaultProfile(b.defaultProfile);
      state_->SetDocumentTranslation(false);
      state_->SetCompactViewPinned(true);
      state_->SetDefaultViewPinned(false);
    }
    host_->calls.clear();
    host_->defaultWindowExists = b.defaultWindow;

    for (const Step& step : c.steps) {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(Call(step.native, step.args)))
          << step.native;
    }

    const After& a = c.after;
    EXPECT_EQ(page_.CurrentDirection(), a.direction.value_or(b.direction));
    EXPECT_EQ(page_.SavedDirection(), a.saved.value_or(b.saved));
    EXPECT_EQ(page_.CurrentPageText(), a.pageText.value_or(b.pageText));
    EXPECT_EQ(page_.LastSourceLanguage(), a.lastSource.value_or(u""));
    EXPECT_EQ(theLookupState.GetSelection(), a.selection.value_or(u"before"));
    EXPECT_EQ(state_->GetCurrentProfile(), a.profile.value_or(b.profile));
    EXPECT_EQ(state_->GetDocumentTranslation(), a.documentTranslation.value_or(false));
    EXPECT_EQ(state_->GetCompactViewPinned(), a.compactPinned.value_or(true));
    EXPECT_EQ(processor_.GetCurrentView(), a.view.value_or(u"default"));
    const PendingWork work = page_.TakePendingWork();
    EXPECT_EQ(work.scripts[0], a.script1.value_or(u""));
    EXPECT_EQ(work.scripts[4], a.script5.value_or(u""));
    for (int n : {1, 2, 3}) EXPECT_EQ(work.scripts[n], u"") << n;
    EXPECT_EQ(work.pageUrl, a.pageUrl.value_or(u""));
    EXPECT_EQ(work.closeDefault, a.closeDefault.value_or(false));
    EXPECT_EQ(work.closeCompact, a.closeCompact.value_or(false));
    EXPECT_EQ(Show(Commands()), Show(a.commands));
    EXPECT_EQ(Show(host_->calls), Show(a.host));
    if (browser) {
      EXPECT_EQ(Show(browser->Browser().Scripts()), Show(a.scripts));
      EXPECT_EQ(Show(browser->Browser().Navigations()), Show(a.navigations));
    }
  }
}

// A language the detector names takes an installed profile from it when the table's direction
// is not installed, so that the lookup and the page go the same way.
TEST_F(NativesTest, ADetectedLanguageTakesAnInstalledProfile) {
  theProfileList.Clear();
  for (const char16_t* id : {u"1062-1033", u"1033-1062"}) {
    ProfileRecord record;
    record.id = id;
    record.source = std::u16string(id).substr(0, 4);
    record.target = std::u16string(id).substr(5);
    theProfileList.Append(std::move(record));
  }
  Testing::ScopedFakeBrowser browser;
  page_.SetCurrentDirection(u"99999-");
  Call("getTranslations", {S(u"99999-"), S(kEnglish)});
  EXPECT_EQ(page_.CurrentDirection(), u"1033-1062");
  EXPECT_EQ(state_->GetCurrentProfile(), u"1033-1062");
  const std::vector<std::u16string> commands = Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0], u"oxdic://switchprofile/1033-1062/reload/");
  EXPECT_EQ(Show(browser.Browser().Scripts()), Show({u"View.printDetectedLanguage(\"1033\");"}));
}

// "Detect language" chosen on a dictionary page is a setting, saved for the next start; a
// service page opened meanwhile hands it back on the way home, with no profile switch for it.
TEST_F(NativesTest, TheDetectChoiceIsKeptAndComesBackFromTheServicePages) {
  Testing::ScopedFakeBrowser browser;
  Call("changeSetting", {S(u"detectlanguage"), B(true), N(-1)});
  EXPECT_TRUE(state_->GetDetectLanguage());
  EXPECT_TRUE(CAppState().GetDetectLanguage()) << "saved for the next start";
  page_.SetCurrentDirection(u"1062-1033");  // the last text's detected direction
  Call("showGrammarPage", {});
  EXPECT_EQ(page_.SavedDirection(), u"99999-");
  Commands();
  Call("showWelcomePage", {S(u"99999-"), S(u"m%C4%81jai")});
  EXPECT_EQ(page_.CurrentDirection(), u"99999-");
  for (const std::u16string& command : Commands())
    EXPECT_EQ(command.find(u"switchprofile/99999"), std::u16string::npos) << Show({command});
  Call("changeSetting", {S(u"detectlanguage"), B(false), N(-1)});
  EXPECT_FALSE(CAppState().GetDetectLanguage());
}

// The ids and names of the table and of the page script's wrappers are the same fifty.
TEST_F(NativesTest, TheTableHoldsTheFiftyNativesByIdOnce) {
  std::set<std::string_view> names;
  for (size_t id = 0; id < kNativeTable.size(); ++id) {
    EXPECT_EQ(kNativeTable[id].id, static_cast<int>(id));
    EXPECT_NE(FindNative(kNativeTable[id].name), nullptr) << kNativeTable[id].name;
    EXPECT_EQ(handler_.IdOf(kNativeTable[id].name), static_cast<int>(id));
    names.insert(kNativeTable[id].name);
  }
  EXPECT_EQ(names.size(), kNativeCount);
  EXPECT_EQ(handler_.IdOf("getinflection"), -1);
  EXPECT_EQ(handler_.IdOf(""), -1);
  EXPECT_EQ(kNativeTable[23].name, "getInflection");
  EXPECT_EQ(kNativeTable[49].name, "appendTranslationDirection");
}

// The engine splits a page's "/" into segments, as the command convention says.
TEST_F(NativesTest, ASlashInAPageTextReachesTheEngineAsTwoSegments) {
  Testing::RecordingHandlers handlers;
  processor_.SetHandlers(handlers.Table());
  Call("getAutocomplete", {S(u"a/b")});
  for (const std::u16string& command : Commands()) processor_.ProcessCommand(command);
  ASSERT_EQ(handlers.Lines().size(), 1u);
  EXPECT_EQ(handlers.Lines()[0].rfind("getautocomplete [a|b|", 0), 0u) << handlers.Lines()[0];
}

// Each toggle writes the flag and marks the settings changed; none of them saves.
TEST_F(NativesTest, PinTogglesMarkTheSettingsChanged) {
  for (bool pinned : {false, true}) {
    state_->SetCompactViewPinned(pinned);
    for (int round = 1; round <= 2; ++round) {
      state_->SetSettingsChanged(false);
      Call("pinApplication", {});
      EXPECT_TRUE(state_->GetSettingsChanged());
      EXPECT_EQ(state_->GetCompactViewPinned(), round == 1 ? !pinned : pinned);
    }
  }
  CAppState fresh;  // what the registry holds
  EXPECT_TRUE(fresh.GetCompactViewPinned());
}

// The scripts kept for the page are valid and carry the texts unchanged.
TEST_F(NativesTest, KeptScriptsEvaluateToTheTextsSent) {
  int argc = 1;
  char name[] = "natives_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);  // the script engine needs one
  Testing::ScopedFakeBrowser browser;
  struct Row {
    std::string native;
    std::vector<ScriptValue> args;
    int slot;
    QString expected;  // the call the script makes, as the capture records it
  };
  const std::u16string nasty = u"\"\\'</script>\u2028x";
  const Row rows[] = {
      {"showTranslatorPage",
       {S(u"1063-1033"), S(u"a%0Ab%22c%5C")},
       1,
       QStringLiteral("translateText|1063-1033|a\nb\"c\\")},
      {"showTranslatorPage", {S(nasty), S(nasty)}, 1, QString()},
      {"openSettings",
       {S(nasty)},
       1,
       QStringLiteral("DicSettings|") + QString::fromStdU16String(nasty)},
      {"openFullView", {S(nasty), S(u"m%C4%81ja%22")}, 1, QString()},
      {"openCompactView",
       {S(u"1063-1033"), S(u"%22%5C")},
       1,
       QStringLiteral("translateText|1063-1033|\"\\")},
      {"showMachineTranslatorPage", {S(nasty), S(nasty), U()}, 5, QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.native);
    page_.TakePendingWork();
    Call(row.native, row.args);
    const std::u16string script = page_.PendingScript(row.slot);
    QJSEngine engine;
    engine.evaluate(QStringLiteral(
        "var calls = [];"
        "var View = {translateText: function (d, t) {"
        "  calls.push(['translateText', d, decodeURIComponent(t)].join('|')); }};"
        "var Model = {DicSettings: function (d) { calls.push('DicSettings|' + d); }};"));
    const QJSValue result = engine.evaluate(QString::fromStdU16String(script));
    ASSERT_FALSE(result.isError()) << result.toString().toStdString();
    const QString call = engine.evaluate(QStringLiteral("calls.join('#')")).toString();
    if (row.expected.isEmpty()) {
      // Whatever the page sent comes back as it was sent.
      const QString sent = QString::fromStdU16String(row.args[0].text);
      EXPECT_TRUE(call.startsWith(QStringLiteral("translateText|") + sent)) << call.toStdString();
    } else {
      EXPECT_EQ(call, row.expected);
    }
  }
  Commands();
}

// A native that fails inside answers nothing and leaves an event-log entry.
TEST_F(NativesTest, AFailingNativeAnswersNothingAndIsLogged) {
  Testing::ScopedEventLogCapture log;
  host_->throwOnShow = true;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Call("openFullView", {S(u"x"), S(u"y")})));
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0], u"A native call failed");
}

// Without a settings object the natives still do what does not need it.
TEST_F(NativesTest, WorksWithoutTheSettingsObject) {
  SetTheAppState(nullptr);
  Call("pinApplication", {});
  Call("setInputLanguage", {S(u"99999"), S(u"")});
  Call("showGrammarPage", {});
  EXPECT_EQ(page_.LastSourceLanguage(), u"");
  // No default profile without it, and so no switch to one.
  EXPECT_EQ(Show(Commands()), "");
  EXPECT_TRUE(host_->calls.empty());
}

}  // namespace
}  // namespace Lexiscope
