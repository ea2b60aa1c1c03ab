// The settings page in the real embedded engine: its panels are the options stylesheet's output
// for the settings object's general document and a profile's description, put in by the
// settings driver as the engine's answer; the natives are recorded.
#include "lexiscope/engine/settings_page.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "lexiscope/pages/tests/page_set_fixture.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

const QUrl kSettingsPage(QStringLiteral("lexiscope://default/dict.settings.html"));

class SettingsPageTest : public PageSetTest {
 protected:
  void SetUp() override {
    PageSetTest::SetUp();
    state_->SetHotKeyFromText(u"Shift+Ctrl+T");
    state_->SetHKEnabled(true);
    state_->SetSaveHistory(false);
    state_->SetZoomScale(u"0");
    PageFragments fragments;
    std::u16string fatal;
    ASSERT_TRUE(LoadPageFragments(&fragments, &fatal));
    Xml::StylesheetError error;
    sheet_ = LoadPageStylesheet(kOptionsPageXsl, fragments, &error);
    ASSERT_TRUE(sheet_) << error.detail;
    const auto base = dispatcher_->respond;
    // The engine's answers to the driver's commands, delivered as the engine thread does.
    dispatcher_->respond = [this, base](std::string_view name,
                                        const std::vector<ScriptValue>& args) -> NativeResult {
      if (name == "GeneralSettings") Deliver(u"general");
      if (name == "DicSettings") Deliver(u"dict");
      return base(name, args);
    };
  }

  std::u16string Html(const std::u16string& kind) {
    std::u16string out;
    std::string error;
    if (kind == u"general") {
      const Xml::DocPtr doc = BuildSettingsDocument({u"general", u""});
      EXPECT_TRUE(doc);
      EXPECT_TRUE(Xml::Transform(*sheet_, doc.get(), {}, &out, &error)) << error;
    } else {
      std::string bytes, readError;
      EXPECT_TRUE(Ondrix::ReadWholeFile(LEXISCOPE_PAGE_TEST_DATA "/settings/description.xml",
                                        1 << 20, &bytes, &readError));
      EXPECT_TRUE(Xml::Transform(*sheet_, Ondrix::Utf8ToUtf16(bytes), {}, &out, &error)) << error;
    }
    return out;
  }

  void Deliver(const std::u16string& kind) {
    CSettingsDialog::OfProcess().DeliverSettingsHtml(kind, Html(kind));
  }

  // Opens the page and waits for the panel of the kind.
  std::unique_ptr<PageWindow> OpenWith(const std::u16string& kind, const QString& before = {}) {
    auto window = Open(kDefaultView, kSettingsPage, before);
    Deliver(kind);
    EXPECT_TRUE(WaitTrue(window.get(), kind == u"general"
                                           ? "!!document.getElementById('hotKeyBox')"
                                           : "!!document.getElementById('toggle-all')"));
    dispatcher_->Clear();
    return window;
  }

  QString ChangeSettingCalls() const { return CallsOf("changeSetting").join(u';'); }

  // What the page shows changes before its call reaches the capture: wait for the call.
  bool ChangeSettingCallsBecome(const QString& expected) const {
    return WaitFor([&] { return ChangeSettingCalls() == expected; });
  }

  static QString ListsDirection() {
    return QStringLiteral("$('#direction-from').val() + '-' + $('#direction-to').val()");
  }

  Xml::StylesheetPtr sheet_;
};

TEST_F(SettingsPageTest, GeneralPanelShowsTheHotKeyAndCaptions) {
  auto window = OpenWith(u"general");
  EXPECT_EQ(Eval(window.get(), "$('#hotKeyBox').val()"), "Shift+Ctrl+T");
  EXPECT_EQ(Eval(window.get(), "View.settingsType"), "general");
  EXPECT_EQ(Eval(window.get(), "$('#direction-controls').is(':visible')"), "false");
  EXPECT_EQ(Eval(window.get(), "$('#hotkeyenabled').siblings('.state-caption').text()"), "On");
  EXPECT_EQ(Eval(window.get(), "$('#savehistory').siblings('.state-caption').text()"), "Off");
  EXPECT_EQ(Eval(window.get(), "$('#zoom').next('.range-caption').text()"), "100%");
  Testing::Pump(300);  // the frame catches up with the page
  Screenshot(window.get(), "settings-general");
  // The page has the dictionary views' members too: the engine's speech check reaches it.
  EXPECT_EQ(Eval(window.get(),
                 "(function () { try { View.toggleSpeaker(true); return 'ran'; }"
                 " catch (e) { return String(e); } })()"),
            "ran");
  EXPECT_TRUE(console_.isEmpty()) << console_.join(u'\n').toStdString();
}

TEST_F(SettingsPageTest, HotKeyBoxTakesModifiedKeysOnly) {
  auto window = OpenWith(u"general");
  ClickOn(window.get(), "#hotKeyBox");
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } refused[] = {
      {Qt::Key_C, Qt::ControlModifier},    {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier},
      {Qt::Key_W, Qt::AltModifier},        {Qt::Key_Backspace, Qt::ControlModifier},
      {Qt::Key_Escape, Qt::ShiftModifier}, {Qt::Key_T, Qt::NoModifier},
  };
  for (const auto& r : refused) Testing::PressKey(window->View(), r.key, r.modifiers);
  Testing::Pump(100);
  EXPECT_EQ(Eval(window.get(), "$('#hotKeyBox').val()"), "Shift+Ctrl+T");
  EXPECT_EQ(ChangeSettingCalls(), "");

  Testing::PressKey(window->View(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(WaitTrue(window.get(), "$('#hotKeyBox').val() === 'Alt+Ctrl+T'"));
  EXPECT_TRUE(ChangeSettingCallsBecome("hotkey|Alt+Ctrl+T|-1"))
      << ChangeSettingCalls().toStdString();
}

TEST_F(SettingsPageTest, ZoomSendsTextAtTheEnds) {
  auto window = OpenWith(u"general");
  const QString rect =
      "(function () { var r = $('#zoom')[0].getBoundingClientRect();"
      " return [r.left, r.top, r.width, r.height].join(); })()";
  const QStringList r = Eval(window.get(), rect).split(u',');
  ASSERT_EQ(r.size(), 4);
  const int y = int(r[1].toDouble() + r[3].toDouble() / 2);
  Testing::Click(window->View(), QPoint(int(r[0].toDouble()) + 1, y));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#zoom').next('.range-caption').text() === '50%'"));
  Testing::Click(window->View(), QPoint(int(r[0].toDouble() + r[2].toDouble()) - 2, y));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#zoom').next('.range-caption').text() === '150%'"));
  EXPECT_TRUE(ChangeSettingCallsBecome("zoom|-2|-1;zoom|2|-1"))
      << ChangeSettingCalls().toStdString();
}

// The control taken with the keyboard: each key's step shows in the caption and is set, as a
// drag of the mouse is.
TEST_F(SettingsPageTest, ZoomFollowsTheKeys) {
  auto window = OpenWith(u"general");
  const QString rect =
      "(function () { var r = $('#zoom')[0].getBoundingClientRect();"
      " return [r.left, r.top, r.height].join(); })()";
  const QStringList r = Eval(window.get(), rect).split(u',');
  ASSERT_EQ(r.size(), 3);
  // The left end: the smallest step, and the keyboard focus.
  Testing::Click(window->View(),
                 QPoint(int(r[0].toDouble()) + 1, int(r[1].toDouble() + r[2].toDouble() / 2)));
  ASSERT_TRUE(WaitTrue(window.get(), "document.activeElement === $('#zoom')[0]"));
  const struct {
    Qt::Key key;
    int step;
  } keys[] = {{Qt::Key_Right, -1}, {Qt::Key_Up, 0}, {Qt::Key_End, 2}, {Qt::Key_Left, 1}};
  QStringList expected{"zoom|-2|-1"};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.step);
    Testing::PressKey(window->View(), k.key);
    const QString caption = QString::number(100 + k.step * 25) + "%";
    EXPECT_TRUE(
        WaitTrue(window.get(), "$('#zoom').next('.range-caption').text() === '" + caption + "'"));
    expected << "zoom|" + QString::number(k.step) + "|-1";
    EXPECT_TRUE(WaitFor([&] { return ChangeSettingCalls() == expected.join(u';'); }))
        << ChangeSettingCalls().toStdString();
  }
}

// Panels that arrive while the page is still getting ready show in the order they came: the
// one the user asked for last stays.
TEST_F(SettingsPageTest, APanelThatArrivesLaterIsNotReplacedByAnEarlierOne) {
  auto window = OpenWith(u"general");
  Eval(window.get(), "View.status = Status.NotReady");
  Deliver(u"general");
  Deliver(u"dict");
  EXPECT_TRUE(WaitTrue(window.get(), "View.readySteps && View.readySteps.length === 2"));
  Eval(window.get(), "View.status = Status.Ready");
  EXPECT_TRUE(WaitTrue(window.get(), "View.readySteps.length === 0"));
  EXPECT_EQ(Eval(window.get(), "View.settingsType"), "dict");
  EXPECT_EQ(Eval(window.get(), "!!document.getElementById('toggle-all')"), "true");
}

TEST_F(SettingsPageTest, GeneralBoxesChangeTheirSetting) {
  auto window = OpenWith(u"general");
  ClickOn(window.get(), "#savehistory");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#savehistory').siblings('.state-caption').text() === 'On'"));
  EXPECT_TRUE(ChangeSettingCallsBecome("savehistory|true|-1"))
      << ChangeSettingCalls().toStdString();
}

TEST_F(SettingsPageTest, DictionaryPanel) {
  auto window = OpenWith(u"dict");
  // The lists started on the last profile, 1062-1033, and follow the profile shown.
  EXPECT_EQ(Eval(window.get(), ListsDirection()), "1063-1033");
  EXPECT_EQ(Eval(window.get(), "View.settingsType"), "dict");
  EXPECT_EQ(Eval(window.get(), "$('#direction-controls').is(':visible')"), "true");
  EXPECT_EQ(Eval(window.get(),
                 "$('#direction-from option').map(function () {"
                 " return this.value; }).get().join()"),
            "1062,1033,1063");
  Testing::Pump(300);  // the frame catches up with the page
  Screenshot(window.get(), "settings-dict");

  // Toggle-all switches only the boxes that differ.
  ClickOn(window.get(), "#toggle-all");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#toggle-all').is(':checked')"));
  EXPECT_TRUE(ChangeSettingCallsBecome("lt-en-tech|true|1063-1033"))
      << ChangeSettingCalls().toStdString();
  dispatcher_->Clear();
  ClickOn(window.get(), "input[name=lt-en-main]");
  EXPECT_TRUE(WaitTrue(window.get(), "!$('#toggle-all').is(':checked')"));
  EXPECT_TRUE(ChangeSettingCallsBecome("lt-en-main|false|1063-1033"))
      << ChangeSettingCalls().toStdString();

  // The user dictionary's links: the location stays encoded.
  dispatcher_->Clear();
  ClickOn(window.get(), ".user-dictionary-actions a");
  ClickOn(window.get(), ".user-actions a");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("createNewUserDict").isEmpty(); }));
  const QStringList edit = CallsOf("editExistingUserDict");
  ASSERT_EQ(edit.size(), 1);
  EXPECT_TRUE(edit[0].startsWith("1063-1033|")) << edit[0].toStdString();
  EXPECT_FALSE(edit[0].mid(10).contains(u'/')) << edit[0].toStdString();
  EXPECT_EQ(CallsOf("createNewUserDict"), QStringList{"1063-1033"});

  // A direction change asks for that profile and scrolls to the top.
  dispatcher_->Clear();
  Eval(window.get(),
       "window.scrollTo(0, 300); $('#direction-from').val('1062').trigger('change');"
       " true");
  EXPECT_EQ(CallsOf("DicSettings"), QStringList{"1062-1033"});
  EXPECT_TRUE(WaitTrue(window.get(), "window.scrollY === 0 && View.scrollToTop === false"));
}

TEST_F(SettingsPageTest, AddinCategory) {
  const struct {
    const char* defaultLang;
    const char* outlookVersion;
    const char* status;
    bool outlook, calendar, daymarkEnabled, stores;
  } rows[] = {
      {"1062", "16", "{\"daymark\":true}", true, true, true, true},
      {"1062", "12", "{}", false, true, false, false},
      {"1063", "16", "{\"daymark\":true}", true, false, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.defaultLang + std::string(" ") + row.outlookVersion);
    settings_["DefaultLang"] = row.defaultLang;
    settings_["OutlookVersion"] = row.outlookVersion;
    settings_["IEPlugin"] = true;
    settings_["WordPlugin"] = false;
    settings_["OutlookPlugin"] = true;
    const QString status = row.status;
    const auto base = dispatcher_->respond;
    dispatcher_->respond = [status, base](std::string_view name,
                                          const std::vector<ScriptValue>& args) -> NativeResult {
      if (name == "getPennonSayvoStatus") return status.toStdU16String();
      return base(name, args);
    };
    // The stores' addresses: none is published, a test may give them.
    auto window = OpenWith(u"general", row.stores ? "window.ServicesOverride = {"
                                                    " firefoxExtension: 'https://store.example/f',"
                                                    " chromeExtension: 'https://store.example/c' };"
                                                  : "");
    ClickOn(window.get(), "#btn-category-addin");
    ASSERT_TRUE(WaitTrue(window.get(), "View.settingsType === 'addin'"));
    // One line per browser; without an address each is greyed and says why.
    EXPECT_EQ(Eval(window.get(),
                   "$('#addin-browsers a[data-store]').map(function () {"
                   " return $(this).text() + '=' + $(this).hasClass('disabled') + '/' +"
                   " $(this).siblings('.setting-reason').text(); }).get().join('|')"),
              row.stores ? QStringLiteral("Firefox=false/|Chrome=false/")
                         : Eval(window.get(),
                                "'Firefox=true/' + MessageBag.text_extensionUnavailable +"
                                " '|Chrome=true/' + MessageBag.text_extensionUnavailable"));
    EXPECT_EQ(Eval(window.get(), "$('#addin-browsers p.extension').length"), "2");
    // The add-ins of Windows programs are shown switched off, each with the reason.
    EXPECT_EQ(Eval(window.get(),
                   "[$('#IE').is(':checked'), $('#Word').is(':checked'),"
                   " $('#Outlook').is(':checked')].join()"),
              "false,false,false");
    EXPECT_EQ(Eval(window.get(), "$('#IE, #Word, #Outlook').filter(':disabled').length"), "3");
    EXPECT_EQ(Eval(window.get(),
                   "$('.setting-reason').filter(function () {"
                   " return $(this).text() === MessageBag.text_windowsOnly; }).length"),
              "3");
    EXPECT_EQ(Eval(window.get(), "$('#addin-outlook').is(':visible')"),
              row.outlook ? "true" : "false");
    EXPECT_EQ(Eval(window.get(), "$('#addin-calendar').length === 1"),
              row.calendar ? "true" : "false");
    if (row.calendar) {
      // A greyed link says why, in the page and not only in a tooltip.
      EXPECT_EQ(Eval(window.get(),
                     "$('#daymark-link').hasClass('disabled') + '|' + ($('#daymark-link')"
                     ".siblings('.setting-reason').text() === MessageBag.tip_notInstalled)"),
                row.daymarkEnabled ? "false|false" : "true|true");
    }
    if (!row.stores) {
      dispatcher_->Clear();
      ClickOn(window.get(), "#addin-browsers a[data-store]");
      Testing::Pump(100);
      EXPECT_TRUE(CallsOf("openExternalResource").isEmpty());
      if (row.calendar) Screenshot(window.get(), "settings-addin-unavailable");
    }
    if (row.outlook && row.calendar && row.daymarkEnabled) {
      Testing::Pump(300);  // the frame catches up with the page
      Screenshot(window.get(), "settings-addin");
      ClickOn(window.get(), "#Word");
      ClickOn(window.get(), ".extension-link");
      ClickOn(window.get(), "#daymark-link");
      EXPECT_TRUE(WaitFor([&] { return CallsOf("openExternalResource").size() == 2; }));
      EXPECT_EQ(CallsOf("openExternalResource"),
                (QStringList{"link|https://store.example/f", "daymark|?"}));
      EXPECT_EQ(ChangeSettingCalls(), "");
      EXPECT_EQ(Eval(window.get(), "String(Settings.WordPlugin)"), "false");
    }
    dispatcher_->respond = base;
  }
}

// WM_APP+12 through the driver, from the welcome page.
TEST_F(SettingsPageTest, DriverOpensTheProfileOrTheGeneralPanel) {
  auto window = Open(kDefaultView, kDefaultRoot);
  CSettingsDialog::OfProcess().ShowSettingsPage(u"1063-1033");
  EXPECT_TRUE(
      WaitTrue(window.get(), "ViewType === 'settings' && !!document.getElementById('toggle-all')"));
  EXPECT_EQ(CallsOf("DicSettings"), QStringList{"1063-1033"});
  EXPECT_EQ(Eval(window.get(), ListsDirection()), "1063-1033");

  Testing::TakeQueuedCommands();
  // The answer also runs at once in the page that is going: only the new one counts.
  Eval(window.get(), "window.replaced = true");
  CSettingsDialog::OfProcess().ShowSettingsPage(u"default");
  EXPECT_EQ(Testing::TakeQueuedCommands(),
            std::vector<std::u16string>{u"oxdic://settingshtml/general/"});
  // The engine answers at once, before the page has loaded: it is kept for the load end.
  Deliver(u"general");
  EXPECT_TRUE(WaitTrue(window.get(),
                       "!window.replaced && $('#hotKeyBox').val() === 'Shift+Ctrl+T' &&"
                       " View.settingsType === 'general'"));
}

}  // namespace
}  // namespace Lexiscope
