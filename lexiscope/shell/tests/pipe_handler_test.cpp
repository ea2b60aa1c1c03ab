// The pipe's wire form, its message handling and the hot key's lookup, through the recording
// browser handle: which scripts reach the page, which wait for the next load.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QString>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/shell/hotkey/hotkey_lookup.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/lookup_script.h"
#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_reply.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using namespace std::chrono_literals;
using Ondrix::Testing::Units;

std::string U8(std::u16string_view s) { return Ondrix::Utf16ToUtf8(s); }

const std::u16string kLatvian = u"Labrīt, kā jums šodien klājas? Es eju uz veikalu nopirkt maizi.";
const std::u16string kEstonian =
    u"Tere hommikust, kuidas teil täna läheb? Ma lähen poodi leiba ostma.";
const std::u16string kPolish = u"Dzień dobry, jak się dzisiaj masz? Idę do sklepu kupić chleb.";
const std::u16string kEnglish =
    u"Good morning, how are you today? I am going to the shop to buy bread.";

std::u16string Detect(std::u16string_view text) {
  return std::u16string(kDetectPrefix) + std::u16string(text) + u"/";
}

// A clean page state, the recording browser on the default page, LastSourceLanguage "1063".
class PipeHandlerTest : public ::testing::Test {
 protected:
  PipeHandlerTest() {
    thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
    thePageState.SetLastSourceLanguage(u"1063");
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    browser_->Browser().SetMainFrameUrl(u"lexiscope://default/");
    actions_.showWindow = [this] { ++activations_; };
    actions_.defaultLanguage = [] { return std::u16string(u"1062"); };
  }
  ~PipeHandlerTest() override {
    browser_.reset();
    thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
  }
  std::vector<std::u16string> Scripts() { return browser_->Browser().Scripts(); }

  std::unique_ptr<Testing::ScopedFakeBrowser> browser_;
  PipeMessageActions actions_;
  int activations_ = 0;
};

TEST(PipeMessage, DecodingEndsAtTheFirstZeroOrTheLastWholeUnit) {
  struct Row {
    const char* name;
    std::string bytes;
    std::u16string text;
  } rows[] = {
      {"ended by zero", std::string("a\0b\0\0\0c\0", 8), u"ab"},
      {"no zero", std::string("a\0b\0", 4), u"ab"},
      {"odd last byte", std::string("a\0b\0c", 5), u"ab"},
      {"zero first", std::string("\0\0a\0", 4), u""},
      {"one byte", std::string("a", 1), u""},
      {"empty", std::string(), u""},
      {"beyond Latin-1", std::string("\x01\x01\x3d\xd8\x00\xde", 6), u"\u0101\U0001F600"},
  };
  for (const Row& row : rows) {
    const auto* data = reinterpret_cast<const uint8_t*>(row.bytes.data());
    EXPECT_EQ(DecodePipeMessage(data, row.bytes.size()), row.text) << row.name;
  }
  const std::string encoded = EncodePipeMessage(u"13");
  EXPECT_EQ(encoded, std::string("1\0003\0\0\0", 6));
}

TEST_F(PipeHandlerTest, ALongTextOfOneOfTheSixLanguagesIsLookedUpInIt) {
  struct Row {
    std::u16string text;
    const char* script;
  } rows[] = {
      {kLatvian,
       "View.translateText(\"1062\",\"Labrīt, kā jums šodien klājas? Es eju uz veikalu "
       "nopirkt maizi.\", true);"},
      {kEnglish,
       "View.translateText(\"1033\",\"Good morning, how are you today? I am going to "
       "the shop to buy bread.\", true);"},
  };
  for (const Row& row : rows) {
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    HandlePipeMessage(Detect(row.text), actions_);
    ASSERT_EQ(Scripts().size(), 1u) << U8(row.text);
    EXPECT_EQ(U8(Scripts()[0]), row.script);
  }
  EXPECT_EQ(activations_, 0);
  EXPECT_EQ(U8(thePageState.LastSourceLanguage()), "1063");
}

TEST_F(PipeHandlerTest, OtherLongTextsUseTheLastSourceLanguageAndNameTheDetectedOne) {
  struct Row {
    std::u16string text;
    const char* name;
  } rows[] = {{kEstonian, "ESTONIAN"}, {kPolish, "POLISH"}};
  for (const Row& row : rows) {
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    HandlePipeMessage(Detect(row.text), actions_);
    const auto scripts = Scripts();
    ASSERT_EQ(scripts.size(), 2u) << row.name;
    EXPECT_EQ(U8(scripts[0]), "View.printDetectedLanguage(\"" + std::string(row.name) + "\");");
    EXPECT_EQ(scripts[1], u"View.translateText(\"1063\",\"" + row.text + u"\", true);");
  }
}

TEST_F(PipeHandlerTest, AShortTextUsesTheLastSourceLanguageWithoutANote) {
  // Twelve characters of clear English are still short.
  for (const std::u16string text : {u"namas", u"good morning"}) {
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    HandlePipeMessage(Detect(text), actions_);
    ASSERT_EQ(Scripts().size(), 1u) << U8(text);
    EXPECT_EQ(Scripts()[0], u"View.translateText(\"1063\",\"" + text + u"\", true);");
  }
  // An empty LastSourceLanguage takes the default language first, and keeps it.
  thePageState.SetLastSourceLanguage(u"");
  browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
  HandlePipeMessage(Detect(u"namas"), actions_);
  ASSERT_EQ(Scripts().size(), 1u);
  EXPECT_EQ(U8(Scripts()[0]), "View.translateText(\"1062\",\"namas\", true);");
  EXPECT_EQ(U8(thePageState.LastSourceLanguage()), "1062");
}

TEST_F(PipeHandlerTest, ThePrefixIsRemovedOnceAndTheShowOnlyFormsActivate) {
  HandlePipeMessage(Detect(u"a oxdic://translatewordwithdetect/b"), actions_);
  ASSERT_EQ(Scripts().size(), 1u);
  EXPECT_EQ(U8(Scripts()[0]),
            "View.translateText(\"1033\",\"a oxdic://translatewordwithdetect/b\", true);");

  for (std::u16string_view message :
       {u"oxdic://translatewordwithdetect//", u"oxdic://translatewordwithdetect/"}) {
    activations_ = 0;
    HandlePipeMessage(message, actions_);
    EXPECT_EQ(activations_, 1) << U8(message);
  }
  EXPECT_EQ(Scripts().size(), 1u);
  EXPECT_TRUE(browser_->Browser().Navigations().empty());
}

TEST_F(PipeHandlerTest, QuotesBackslashesAndLineBreaksArriveAsOneValidString) {
  const std::u16string text = u"He said \"C:\\temp\\new\"\r\nand left; '\\n' stays";
  HandlePipeMessage(Detect(text), actions_);
  ASSERT_EQ(Scripts().size(), 1u);
  static int argc = 1;
  static char name[] = "lexiscope_pipe_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  QJSEngine engine;
  engine.evaluate(
      "var seen = []; var View = { translateText: function(id, text, flag) {"
      " seen.push(id, text, flag); }, printDetectedLanguage: function(name) {} };");
  for (const std::u16string& script : Scripts()) {
    const QJSValue result = engine.evaluate(QString::fromStdU16String(script));
    ASSERT_FALSE(result.isError()) << U8(script) << " " << result.toString().toStdString();
  }
  const QJSValue seen = engine.globalObject().property("seen");
  EXPECT_EQ(seen.property(0).toString().toStdString(), "1033");
  EXPECT_EQ(seen.property(1).toString().toStdU16String(),
            u"He said \"C:\\temp\\new\"and left; '\\n' stays")
      << Units(seen.property(1).toString().toStdU16String());
  EXPECT_TRUE(seen.property(2).toBool());
}

TEST_F(PipeHandlerTest, WhereTheScriptGoesDependsOnTheBrowser) {
  const std::u16string latvianScript = u"View.translateText(\"1062\",\"" + kLatvian + u"\", true);";
  // On the settings page: the default root loads and the script waits for it, and only
  // there: the page would otherwise get it a second time at that load end.
  browser_->Browser().SetMainFrameUrl(u"lexiscope://default/dict.settings.html");
  HandlePipeMessage(Detect(kLatvian), actions_);
  EXPECT_EQ(browser_->Browser().Navigations(),
            std::vector<std::u16string>{u"lexiscope://default/"});
  EXPECT_EQ(thePageState.PendingScript(4), latvianScript);
  EXPECT_TRUE(Scripts().empty());
  EXPECT_EQ(thePageState.SharedBrowser(), browser_->Shared());

  // The second instance's message leaves the settings page as well, with an empty script.
  browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
  browser_->Browser().SetMainFrameUrl(u"lexiscope://default/dict.settings.html");
  HandlePipeMessage(kNullMessage, actions_);
  EXPECT_EQ(browser_->Browser().Navigations(),
            std::vector<std::u16string>{u"lexiscope://default/"});
  EXPECT_EQ(thePageState.PendingScript(4), u"");
  EXPECT_TRUE(Scripts().empty());

  // No browser, or one without a main frame: PendingScript3, and SharedBrowser is emptied.
  browser_->Browser().SetHasMainFrame(false);
  HandlePipeMessage(Detect(kLatvian), actions_);
  EXPECT_EQ(thePageState.PendingScript(3), latvianScript);
  browser_.reset();
  HandlePipeMessage(Detect(u"namas"), actions_);
  EXPECT_EQ(U8(thePageState.PendingScript(3)), "View.translateText(\"1063\",\"namas\", true);");
  EXPECT_EQ(thePageState.SharedBrowser(), nullptr);
  // The note on a detected name waits in PendingScript3 before the lookup replaces it.
  HandlePipeMessage(Detect(kEstonian), actions_);
  EXPECT_EQ(thePageState.PendingScript(3),
            u"View.translateText(\"1063\",\"" + kEstonian + u"\", true);");
}

// With "Detect language" chosen, a text of the hot key or of the pipe, short or long, goes to
// the page to be detected there: the choice stays and nothing is detected here.
TEST_F(PipeHandlerTest, WithDetectLanguageChosenTheHandOverAsksThePageToDetect) {
  Ondrix::Testing::ScopedRegistry registry;
  CAppState state;
  SetTheAppState(&state);
  state.SetDetectLanguage(true);
  for (const std::u16string& text : {std::u16string(u"akmens"), kLatvian, kPolish}) {
    const std::u16string script = u"View.translateText(\"99999\",\"" + text + u"\", true);";
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    RunHotKeyLookup(text);
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{script}) << U8(text);
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    HandlePipeMessage(Detect(text), actions_);
    EXPECT_EQ(Scripts(), std::vector<std::u16string>{script}) << U8(text);
  }
  SetTheAppState(nullptr);
}

TEST_F(PipeHandlerTest, TheHotKeyLooksUpTheSelectionAndMakesItTheCurrentText) {
  struct Row {
    std::u16string selection;
    std::u16string text;  // after "/" became blanks
    std::u16string script;
  } rows[] = {
      {u"māja", u"māja", u"View.translateText(\"1063\",\"māja\", true);"},
      {u"", u"", u"View.translateText(\"1063\",\"\", true);"},
      {u"a/b \"c\"", u"a b \"c\"", u"View.translateText(\"1063\",\"a b \\\"c\\\"\", true);"},
      {kLatvian, kLatvian, u"View.translateText(\"1062\",\"" + kLatvian + u"\", true);"},
      // The hot key knows Estonian.
      {kEstonian, kEstonian, u"View.translateText(\"1061\",\"" + kEstonian + u"\", true);"},
      {kPolish, kPolish, u""},
  };
  for (const Row& row : rows) {
    browser_ = std::make_unique<Testing::ScopedFakeBrowser>();
    RunHotKeyLookup(row.selection);
    const auto scripts = Scripts();
    if (row.script.empty()) {
      EXPECT_TRUE(scripts.empty()) << U8(row.selection);
    } else {
      EXPECT_EQ(scripts, std::vector<std::u16string>{row.script}) << U8(row.selection);
    }
    EXPECT_EQ(theLookupState.GetSelection(), row.text);
    EXPECT_EQ(thePageState.CurrentPageText(), row.text);
    EXPECT_EQ(thePageState.SharedBrowser(), browser_->Shared());
  }
  // Without a browser the script waits in PendingScript4 and SharedBrowser stays.
  browser_.reset();
  RunHotKeyLookup(u"namas");
  EXPECT_EQ(U8(thePageState.PendingScript(4)), "View.translateText(\"1063\",\"namas\", true);");
  EXPECT_EQ(thePageState.PendingScript(3), u"");
  EXPECT_NE(thePageState.SharedBrowser(), nullptr);
}

// Windows whose previous view opens on a thread of their own after a delay, or never.
class FakeWindows : public PipeWindows {
 public:
  explicit FakeWindows(int kind, std::chrono::milliseconds delay = 0ms, bool opens = true)
      : kind_(kind), delay_(delay), opens_(opens) {}
  ~FakeWindows() override {
    for (std::thread& t : threads_) t.join();
  }
  int ActiveViewKind() const override { return kind_.load(); }
  uint64_t ActiveWindowId() const override { return kind_.load() == 0 ? 0 : 4194311; }
  void OpenPreviousView(std::function<void()> done) override {
    ++opened_;
    if (!opens_) return;
    threads_.emplace_back([this, done] {
      std::this_thread::sleep_for(delay_);
      kind_.store(2);
      done();
    });
  }
  int Opened() const { return opened_; }

 private:
  std::atomic<int> kind_;
  std::chrono::milliseconds delay_;
  bool opens_;
  int opened_ = 0;
  std::vector<std::thread> threads_;
};

TEST(PipeReply, ThePreviousViewOpensBeforeTheReplyUnlessTheDefaultWindowIsActive) {
  std::atomic<bool> stopping{false};
  FakeWindows active(2);
  EXPECT_EQ(U8(BuildPipeReply(active, stopping)), "4194311");
  EXPECT_EQ(active.Opened(), 0);

  for (int kind : {0, 1}) {
    FakeWindows windows(kind, 250ms);
    EXPECT_EQ(U8(BuildPipeReply(windows, stopping)), "4194311") << kind;
    EXPECT_EQ(windows.Opened(), 1);
  }
}

TEST(PipeReply, TheWaitsEndWhenTheServerStops) {
  std::atomic<bool> stopping{false};
  FakeWindows never(0, 0ms, false);
  std::thread stopper([&] {
    std::this_thread::sleep_for(300ms);
    stopping.store(true);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(U8(BuildPipeReply(never, stopping)), "0");
  // Less than one of the reply's own waits (10 s), which it would sit out without the flag.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 9s);
  stopper.join();
}

}  // namespace
}  // namespace Lexiscope
