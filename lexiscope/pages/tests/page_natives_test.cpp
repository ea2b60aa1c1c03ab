// The page set through the real natives: the pages' calls reach the program's own dispatcher,
// which queues the engine's commands and runs page functions back, as in the program. Every
// call is also recorded on its way.
#include <QJsonArray>
#include <QJsonDocument>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/pages/tests/page_set_fixture.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/native_host.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

class PageNativesTest : public PageSetTest {
 protected:
  void SetUp() override {
    PageSetTest::SetUp();
    // Each entry stands long enough before the next to be kept.
    historyObject_ = std::make_unique<CTranslationHistory>([this] {
      clock_ += std::chrono::seconds(10);
      return clock_;
    });
    SetTheTranslationHistory(historyObject_.get());
    auto real = std::make_shared<ClientAppExtensionHandler>(std::make_shared<NativeHost>());
    // Natives of later issues answer nothing yet: the settings and the history then come
    // from the engine's own objects, as their natives will hand them over.
    dispatcher_->respond = [this, real](std::string_view name,
                                        const std::vector<ScriptValue>& args) -> NativeResult {
      NativeResult answer = real->Execute(name, args);
      if (!std::holds_alternative<std::monostate>(answer)) return answer;
      if (name == "getDictionarySettings") return state_->GetSettingsJson();
      if (name == "getTranslationHistory") return historyObject_->GetJson();
      return answer;
    };
    thePageState.TakePendingWork();
    Testing::TakeQueuedCommands();
  }

  void TearDown() override {
    PageSetTest::TearDown();
    SetTheTranslationHistory(nullptr);
    historyObject_.reset();
  }

  static bool Has(const std::vector<std::u16string>& commands, std::u16string_view command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }

  // Waits until the queue holds the command; returns everything taken meanwhile.
  std::vector<std::u16string> WaitForCommand(std::u16string_view command) {
    std::vector<std::u16string> all;
    WaitFor([&] {
      for (auto& c : Testing::TakeQueuedCommands()) all.push_back(std::move(c));
      return Has(all, command);
    });
    return all;
  }

  std::chrono::steady_clock::time_point clock_;
  std::unique_ptr<CTranslationHistory> historyObject_;
};

TEST_F(PageNativesTest, PagesStartFromTheEnginesSettingsDocument) {
  for (const PageCase& c : kPages) {
    auto window =
        Open(c.kind, c.url, {}, c.kind == kCompactView ? QSize(550, 320) : QSize(900, 700));
    EXPECT_EQ(Eval(window.get(), "Settings.MTUrl"), stub_.BaseUrl()) << c.name;
    // The profiles' languages first; the systems list may add German.
    EXPECT_TRUE(Eval(window.get(),
                     "$('#direction-from option').map(function () {"
                     " return this.value; }).get().join()")
                    .startsWith("99999,1062,1033,1063"))
        << c.name;
    // The page tells the native side its direction, which switches the profile.
    const auto commands = WaitForCommand(u"oxdic://switchprofile/1062-1033/reload/");
    EXPECT_TRUE(Has(commands, u"oxdic://checkcanspeak/1062/")) << c.name;
    EXPECT_TRUE(console_.isEmpty()) << c.name << ": " << console_.join(u'\n').toStdString();
  }
}

TEST_F(PageNativesTest, TypedSlashesAndBackslashesLeaveTheLookup) {
  state_->SetAutoTransl(false);
  auto window = Open(kDefaultView, kFullPage);
  Testing::TakeQueuedCommands();
  TypeInto(window.get(), "a/b\\c", Qt::Key_Return);
  WaitForCommand(u"oxdic://processselectionex/");
  EXPECT_EQ(theLookupState.GetSelection(), u"abc");
  EXPECT_EQ(thePageState.CurrentDirection(), u"1062-1033");
}

TEST_F(PageNativesTest, DetectSourceLooksUpOnEnterAndShowsTheLanguage) {
  auto window = Open(kDefaultView, kFullPage);
  Eval(window.get(), "$('#direction-from').val('99999').trigger('change'); true");
  Testing::TakeQueuedCommands();
  TypeInto(window.get(), "Good morning how are you");
  Testing::Pump(300);
  for (const auto& command : Testing::TakeQueuedCommands()) {
    EXPECT_FALSE(command.starts_with(u"oxdic://getautocomplete/")) << Str(command).toStdString();
    EXPECT_NE(command, u"oxdic://processselectionex/");
  }
  Testing::PressKey(window->View(), Qt::Key_Return);
  const auto commands = WaitForCommand(u"oxdic://processselectionex/");
  EXPECT_TRUE(Has(commands, u"oxdic://switchprofile/1033-1063/reload/"));
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#detected-language').text() === "
                       "'Detected language: English'"));
  // The detected direction serves this lookup; the list stays on "Detect language".
  EXPECT_EQ(Eval(window.get(), "$('#direction-from').val()"), "99999");
  Screenshot(window.get(), "natives-detected");
}

TEST_F(PageNativesTest, StylesheetLinksQueueTheirCommands) {
  auto window = Open(kDefaultView, kFullPage);
  struct Case {
    int page;
    QString file;
    const char* selector;
    const char16_t* command;
    const char16_t* selection;
  };
  const QString data = QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/");
  const Case cases[] = {
      {kTranslationPageXsl, data + "misspelled-links.xml", ".dic-suggestions a",
       u"oxdic://processselectionex/", u"ābols"},
      {kTranslationPageXsl, data + "main-order.xml", "#btn-inflection",
       u"oxdic://processselectionex/", u"ābols"},
      {kGrammarPageXsl, QStringLiteral(LEXISCOPE_PAGE_TEST_DATA "/grammar/two-analyses.xml"),
       ".grammar-header a:last-of-type", u"oxdic://processselectionex/book/v/", u"book"},
  };
  for (const Case& c : cases) {
    const QString html = RenderPage(c.page, c.file, {});
    ASSERT_FALSE(html.isEmpty());
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact));
    Eval(window.get(), c.page == kGrammarPageXsl
                           ? "View.inflectionRetrieved(" + json + "[0]); true"
                           : "View.translationsRetrieved(" + json + "[0], true); true");
    Testing::TakeQueuedCommands();
    ClickOn(window.get(), QString::fromLatin1(c.selector));
    WaitForCommand(c.command);
    EXPECT_EQ(theLookupState.GetSelection(), c.selection) << c.selector;
  }
}

// The add form's Add: the command carries the looked-up word and the form's fields as encoded
// segments, and the engine's dispatcher reads each of them back whole.
TEST_F(PageNativesTest, AddFormQueuesTheUserWordWithEncodedSegments) {
  state_->SetAutoTransl(false);
  auto window = Open(kDefaultView, kFullPage);
  // Letters beyond ASCII come as an input method puts them in.
  ClickOn(window.get(), "#search-input");
  Eval(window.get(), QString::fromUtf8("$('#search-input').val(\"it's ēka\"); true"));
  Testing::PressKey(window->View(), Qt::Key_Return);
  WaitForCommand(u"oxdic://processselectionex/");
  ShowResult(window.get(), RenderPage(kTranslationPageXsl,
                                      QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/adduserword.xml"),
                                      {"ReportUrl=" + stub_.BaseUrl() + "/report"}));
  TypeIntoField(window.get(), "#new-translation", "nams & ");
  Eval(window.get(), QString::fromUtf8("$('#new-translation').val($('#new-translation').val() + "
                                       "'ēka'); true"));
  TypeIntoField(window.get(), "#new-comment", "a/b %");
  Testing::TakeQueuedCommands();
  ClickOn(window.get(), "#btn-add");
  std::vector<std::u16string> commands;
  EXPECT_TRUE(WaitFor([&] {
    for (auto& c : Testing::TakeQueuedCommands())
      if (c.rfind(u"oxdic://userword/add/", 0) == 0) commands.push_back(std::move(c));
    return !commands.empty();
  }));
  ASSERT_EQ(commands.size(), 1u);

  EngineLoop loop;
  CCommandProcessor processor(loop);
  std::vector<std::u16string> segments;
  processor.Slot(Command::UserWord) = [&](CCommandProcessor&, const CommandArgs& args) {
    for (const auto& segment : args.segments) segments.push_back(UrlDecodeUtf8(segment));
    return 0;
  };
  processor.ProcessCommand(commands[0]);
  // The direction is the bridge's: the form's fields set the input language to the target
  // and back to the source alone.
  EXPECT_EQ(segments,
            (std::vector<std::u16string>{u"add", u"/home/u/My Dictionaries/it's \"mine\".txt",
                                         u"1062-", u"it's ēka", u"nams & ēka", u"a/b %", u""}))
      << Ondrix::Utf16ToUtf8(commands[0]);
}

TEST_F(PageNativesTest, ShowTranslatorPageHandsItsTextToTheFullPage) {
  auto window = Open(kDefaultView, kDefaultRoot);
  Eval(window.get(), "Model.showTranslatorPage('1063-1033', 'a%0Ab%22c%5C'); true");
  EXPECT_TRUE(WaitFor([&] { return window->Page()->url() == kFullPage; }));
  EXPECT_TRUE(WaitTrue(window.get(),
                       "window.View && View.status === 2 &&"
                       " $('#search-input').val() === 'a\\nb\"c\\\\'"));
  EXPECT_EQ(Eval(window.get(), "$('#direction-from').val() + '-' + $('#direction-to').val()"),
            "1063-1033");
}

TEST_F(PageNativesTest, HistoryFromTheHistoryObjectNewestFirst) {
  historyObject_->AddEntry(u"māja", u"1062-1033", u"LV-EN", u"default");
  historyObject_->AddEntry(u"house", u"1033-1062", u"EN-LV", u"default");
  historyObject_->AddEntry(u"māja", u"1062-1033", u"LV-EN", u"default");
  historyObject_->Flush();
  auto window = Open(kDefaultView, kFullPage);
  ClickOn(window.get(), "#btn-history");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#history-list').is(':visible')"));
  EXPECT_EQ(Eval(window.get(),
                 "$('#history-list a').map(function () { return $(this).text(); })"
                 ".get().join('|')"),
            QString::fromUtf8("māja (LV-EN)|house (EN-LV)"));
  Testing::TakeQueuedCommands();
  ClickOn(window.get(), "#history-list a:last-of-type");
  WaitForCommand(u"oxdic://processselectionex/");
  EXPECT_EQ(theLookupState.GetSelection(), u"house");
  EXPECT_EQ(thePageState.CurrentDirection(), u"1033-1062");
}

}  // namespace
}  // namespace Lexiscope
