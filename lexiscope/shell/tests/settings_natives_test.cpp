// The settings natives through the dispatcher: what each call changes in the settings, what
// it saves, queues and asks of the shell; and the settings page driver's commands and scripts.
#include <gtest/gtest.h>

#include <unistd.h>
#include <ctime>
#include <fstream>
#include <functional>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/natives/testing/script_values.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace Lexiscope {
namespace {

using Strings = std::vector<std::u16string>;
using Testing::B;
using Testing::N;
using Testing::S;
using Testing::U;

class SettingsNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ondrix::Testing::ImportSampleKeysAndProfiles();
    if (HasFatalFailure()) return;
    state_ = std::make_unique<CAppState>();
    state_->SetProgramFolder(folder_.Path().u16string());
    SetTheAppState(state_.get());
  }
  void TearDown() override { SetTheAppState(nullptr); }

  NativeResult Call(const std::string& name, const std::vector<ScriptValue>& args) {
    return handler_.Execute(name, args);
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir folder_;
  std::unique_ptr<CAppState> state_;
  Testing::ScopedRecordingShell shell_;
  EngineLoop loop_;
  CCommandProcessor processor_{loop_};
  PageState page_;
  std::shared_ptr<Testing::RecordingNativeHost> host_ =
      std::make_shared<Testing::RecordingNativeHost>();
  ClientAppExtensionHandler handler_{host_, processor_, page_};
};

struct SettingCase {
  const char* what;
  std::function<void(CAppState&)> before;  // settings saved before the call
  std::vector<ScriptValue> args;
  bool saves = false;
  Strings commands;
  std::vector<std::string> shell;
  // The settings object after the call, and what a fresh one reads from the store.
  std::function<void(const CAppState& now, const CAppState& stored)> after;
};

std::vector<SettingCase> SettingCases() {
  return {
      {"savehistory already on: no change recorded, still saved",
       [](CAppState& s) { s.SetSaveHistory(true); },
       {S(u"savehistory"), B(true), N(-1)},
       true,
       {},
       {},
       [](const CAppState& now, const CAppState& stored) {
         EXPECT_TRUE(now.GetSaveHistory());
         EXPECT_TRUE(stored.GetSaveHistory());
       }},
      {"savehistory off",
       nullptr,
       {S(u"savehistory"), B(false), N(-1)},
       true,
       {},
       {},
       [](const CAppState&, const CAppState& stored) { EXPECT_FALSE(stored.GetSaveHistory()); }},
      {"a page's own key is refused as the hot key",
       [](CAppState& s) { s.SetHotKeyFromText(u"Shift+Ctrl+T"); },
       {S(u"hotkey"), S(u"Ctrl+C"), N(-1)},
       false,
       {},
       {},
       [](const CAppState& now, const CAppState&) {
         EXPECT_EQ(now.GetHKFlags(), 6);
         EXPECT_EQ(now.GetHKVirtualKey(), 0x54);
       }},
      {"a new hot key: stored, saved, then the engine told (which grabs it); nothing started",
       nullptr,
       {S(u"hotkey"), S(u"Ctrl+Shift+D"), N(-1)},
       true,
       {u"oxdic://updateinternalvars/"},
       {},
       [](const CAppState& now, const CAppState& stored) {
         EXPECT_EQ(stored.GetHKFlags(), 6);
         EXPECT_EQ(stored.GetHKVirtualKey(), 0x44);
       }},
      {"the interface language is kept for the next start",
       nullptr,
       {S(u"uilanguage"), S(u"1063"), N(-1)},
       false,
       {},
       {},
       [](const CAppState&, const CAppState&) {
         DWORD language = 0;
         EXPECT_EQ(ReadRegistryDwordUserFirst(kSettingsKey, kUiLanguageValue, &language),
                   kRegistryOk);
         EXPECT_EQ(language, 1063u);
       }},
      {"zoom given as a number does nothing", nullptr, {S(u"zoom"), N(120), N(-1)}},
      {"zoom as text is stored, applied and saved",
       nullptr,
       {S(u"zoom"), S(u"2"), N(-1)},
       true,
       {},
       {"{\"zoom\":\"2\"}"},
       [](const CAppState& now, const CAppState& stored) {
         EXPECT_EQ(now.GetZoomScale(), u"2");
         EXPECT_EQ(stored.GetZoomScale(), u"2");
       }},
      {"a flag given as text counts as false",
       [](CAppState& s) { s.SetOnlDicEnabled(true); },
       {S(u"OnlDicEnabled"), S(u"yes"), N(-1)},
       true,
       {},
       {},
       [](const CAppState&, const CAppState& stored) { EXPECT_FALSE(stored.GetOnlDicEnabled()); }},
      {"the scope may be the text -1",
       nullptr,
       {S(u"context"), B(true), S(u"-1")},
       true,
       {},
       {},
       [](const CAppState&, const CAppState& stored) { EXPECT_TRUE(stored.GetContextEnabled()); }},
      {"systems: stored, not saved",
       nullptr,
       {S(u"systems"), S(u"[\"a\"]"), N(-1)},
       false,
       {},
       {},
       [](const CAppState& now, const CAppState&) { EXPECT_EQ(now.GetMTSystems(), u"[\"a\"]"); }},
      {"systems without a text does nothing",
       nullptr,
       {S(u"systems"), B(true), N(-1)},
       false,
       {},
       {},
       [](const CAppState& now, const CAppState&) { EXPECT_EQ(now.GetMTSystems(), u"[\"a\"]"); }},
      {"autotranslate",
       nullptr,
       {S(u"autotranslate"), B(true), N(-1)},
       true,
       {},
       {},
       [](const CAppState&, const CAppState& stored) { EXPECT_TRUE(stored.GetAutoTransl()); }},
      {"names are case-sensitive", nullptr, {S(u"SaveHistory"), B(false), N(-1)}},
      {"OutlookCalendar changes nothing", nullptr, {S(u"OutlookCalendar"), B(true), N(-1)}},
      {"a property that is no text", nullptr, {B(true), B(true), N(-1)}},
      {"a dictionary of a profile",
       nullptr,
       {S(u"ondrix-lv-en"), B(true), S(u"1063-1033")},
       false,
       {u"oxdic://changedictionarystate/ondrix-lv-en/enable/1063-1033/"}},
      {"a dictionary switched off",
       nullptr,
       {S(u"d1"), S(u"true"), S(u"1062-1033")},
       false,
       {u"oxdic://changedictionarystate/d1/disable/1062-1033/"}},
      {"langP undefined does nothing", nullptr, {S(u"d1"), B(true), U()}},
      {"another number as langP does nothing", nullptr, {S(u"d1"), B(true), N(1)}},
  };
}

TEST_F(SettingsNativesTest, ChangeSettingTable) {
  for (const SettingCase& c : SettingCases()) {
    SCOPED_TRACE(c.what);
    if (c.before) c.before(*state_);
    // A change that only a save makes lasting.
    state_->SetFontSize(17);
    state_->Save();
    state_->SetFontSize(23);
    shell_->ClearLines();

    EXPECT_EQ(Call("changeSetting", c.args).index(), 0u);

    CAppState stored;
    EXPECT_EQ(stored.GetFontSize(), c.saves ? 23 : 17);
    EXPECT_EQ(processor_.TakeQueuedCommands(), c.commands);
    EXPECT_EQ(shell_->Lines(), c.shell);
    if (c.after) c.after(*state_, stored);
  }
}

TEST_F(SettingsNativesTest, OnlyThePageSetsInterfaceLanguagesAreTaken) {
  ASSERT_EQ(WriteRegistryDword(kSettingsKey, kUiLanguageValue, 1062), kRegistryOk);
  for (const ScriptValue& value :
       {S(u"1049"), S(u"a1063"), S(u"1063 "), S(u""), S(u"01033x"), S(u"41063"), N(1063)}) {
    Call("changeSetting", {S(u"uilanguage"), value, N(-1)});
  }
  DWORD language = 0;
  ASSERT_EQ(ReadRegistryDwordUserFirst(kSettingsKey, kUiLanguageValue, &language), kRegistryOk);
  EXPECT_EQ(language, 1062u);
}

TEST_F(SettingsNativesTest, StatusesTakeTextsOnly) {
  Call("setOCRStatus", {S(u"{\"state\":1}")});
  EXPECT_EQ(state_->GetOCRStatus(), u"{\"state\":1}");
  Call("setOCRStatus", {N(5)});
  EXPECT_EQ(state_->GetOCRStatus(), u"");
  Call("setDocumentStatus", {S(u"busy")});
  EXPECT_EQ(state_->GetDocumentStatus(), u"busy");
  Call("setDocumentStatus", {U()});
  EXPECT_EQ(state_->GetDocumentStatus(), u"");
}

TEST_F(SettingsNativesTest, ReloadHolidaysQuotesItsValues) {
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  char date[16], key[8];
  std::strftime(date, sizeof date, "%Y-%m-%d", &today);
  std::strftime(key, sizeof key, "%d%m", &today);
  const auto names = folder_.Path() / "names.ini";
  {
    std::ofstream ini(names);
    ini << "[Dati]\n3102=Nobody\n";
  }
  EXPECT_EQ(std::get<std::u16string>(Call("reloadHolidays", {})),
            u"\"Holidays\":{\"date\":\"" + Ondrix::Utf8ToUtf16(date) + u"\",\"nameDay\":\"-1\"}");
  {
    std::ofstream ini(names);
    ini << "[Dati]\n" << key << "=Anna \"Ance\"\n";
  }
  EXPECT_EQ(std::get<std::u16string>(Call("reloadHolidays", {})),
            u"\"Holidays\":{\"date\":\"" + Ondrix::Utf8ToUtf16(date) +
                u"\",\"nameDay\":\"Anna \\\"Ance\\\"\"}");
}

TEST_F(SettingsNativesTest, DocumentsAreReturned) {
  const NativeResult settings = Call("getDictionarySettings", {});
  ASSERT_EQ(settings.index(), 1u);
  EXPECT_EQ(std::get<std::u16string>(settings).front(), u'{');
  // No history object installed: nothing.
  EXPECT_EQ(Call("getTranslationHistory", {}).index(), 0u);
}

// The driver: which commands it queues and which scripts it leaves for the page.
TEST_F(SettingsNativesTest, DriverQueuesAndInjects) {
  Testing::ScopedFakeBrowser browser;
  CSettingsDialog dialog(processor_, page_);

  dialog.ShowSettingsPage(u"default");
  dialog.ShowSettingsPage(u"1063-1033");
  dialog.ShowSettingsPage(u"a\"b");
  EXPECT_EQ(browser.Browser().Navigations(), Strings(3, u"lexiscope://default/dict.settings.html"));
  EXPECT_EQ(processor_.TakeQueuedCommands(), Strings{u"oxdic://settingshtml/general/"});
  EXPECT_EQ(page_.PendingScript(1), u"Model.DicSettings(\"a\\\"b\");");

  dialog.InjectDictionarySettingsHtml(u"9999-1");
  dialog.ChangeDictionaryState(u"1062-1033", u"d2", false);
  EXPECT_EQ(processor_.TakeQueuedCommands(),
            (Strings{u"oxdic://settingshtml/dict/9999-1/",
                     u"oxdic://changedictionarystate/d2/disable/1062-1033/"}));

  // Each answer runs once, and none is kept for a load end: the page keeps the script itself
  // until the settings page has loaded.
  page_.SetPendingScript(1, u"");
  dialog.DeliverSettingsHtml(u"dict", u"<p>\"x\"</p>");
  EXPECT_EQ(page_.PendingScript(1), u"");
  dialog.DeliverSettingsHtml(u"general", u"<div id=\"g\"></div>");
  const std::u16string general = u"View.injectHTMLContent(\"<div id=\\\"g\\\"></div>\");";
  EXPECT_EQ(page_.PendingScript(1), u"");
  EXPECT_EQ(browser.Browser().Scripts(),
            (Strings{u"View.injectHTMLContent(\"<p>\\\"x\\\"</p>\");", general}));
}

TEST_F(SettingsNativesTest, DriverWithoutABrowserInjectsNothing) {
  CSettingsDialog dialog(processor_, page_);
  dialog.DeliverSettingsHtml(u"general", u"<div></div>");
  EXPECT_EQ(page_.PendingScript(1), u"");
  dialog.ShowSettingsPage(u"");
  EXPECT_EQ(processor_.TakeQueuedCommands(), Strings{u"oxdic://settingshtml/general/"});
}

}  // namespace
}  // namespace Lexiscope
