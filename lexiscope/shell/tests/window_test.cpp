// The browser windows in process on the offscreen platform: sizes, the placement record,
// the creation procedure, results, pin and opacity, the close procedure, commands and drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "lexiscope/shell/tests/gui_fixture.h"
#include "lexiscope/shell/windows/browser_windows.h"
#include "lexiscope/shell/windows/window_placement.h"
#include "lexiscope/vocabulary/posted_payload.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Commands = std::vector<std::u16string>;
constexpr double kTranslucent = 178 / 255.0;

std::string U8(const std::u16string& s) { return Ondrix::Utf16ToUtf8(s); }

std::vector<uint8_t> PlacementValue(const PlacementRect& rect, uint32_t showCmd = SW_SHOWNORMAL,
                                    uint32_t flags = 0) {
  WindowPlacement placement;
  placement.showCmd = showCmd;
  placement.flags = flags;
  placement.normal = rect;
  const PlacementBytes bytes = SerializePlacement(placement);
  return {bytes.begin(), bytes.end()};
}

// The stored value's type and bytes; type 0 when there is none.
std::pair<DWORD, std::vector<uint8_t>> StoredPlacement(std::u16string_view name) {
  Ondrix::RegKey key;
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, kSettingsKey, Ondrix::RegAccess::Read,
                           &key) == ERROR_SUCCESS) {
    key.QueryValue(name, &type, &data);
  }
  return {type, data};
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    Testing::GuiFixture::Application();
    SetTheAppState(&state_);
    state_.SetCurrentProfile(u"1063-1033");
    state_.SetCompactViewPinned(false);
    state_.SetDefaultViewPinned(false);
    state_.SetShowNextResults(true);
    app_.CreateMainFrame();
    Reset();
  }
  ~WindowTest() override {
    app_.ExitInstance();
    Reset();
    SetTheAppState(nullptr);
  }
  static void Reset() {
    TheCommandProcessor().TakeQueuedCommands();
    TheCommandProcessor().SetView(ViewName::Default);
    thePageState.TakePendingWork();
    thePageState.SetCurrentDirection(u"");
    thePageState.SetForceFoundOnce(false);
    thePageState.RefreshSharedBrowser();
    theLookupState.SetSelection(u"");
    theLastLookupHadEntries.store(false);
    SuggestionsText.Set(u"");
  }
  static Commands Queued() { return TheCommandProcessor().TakeQueuedCommands(); }
  // The queue without the activation commands that the window system's events add.
  static Commands QueuedWithoutActivation() {
    Commands commands = Queued();
    std::erase(commands, u"oxdic://activate/");
    return commands;
  }
  static void Pump() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  CBrowserWindow* Open(int kind) {
    kind == kCompactView ? app_.ShowCompactWindow() : app_.ShowDefaultWindow();
    return kind == kCompactView ? app_.CompactWindow() : app_.DefaultWindow();
  }
  // Opened over a selection, so that the creation's own look-up brings results to skip.
  CBrowserWindow* OpenOverSelection(int kind) {
    theLookupState.SetSelection(u"māja");
    return Open(kind);
  }
  static void Results(CBrowserWindow& window, std::u16string_view html) {
    std::unique_ptr<PostedPayload> payload = NewTextPayload(html);
    window.HandleAppMessage(WM_SHOWRESULTS, payload.get(), 0);
  }

  Testing::GuiFixture fixture_;
  CAppState state_;
  CLexiscopeApp app_;
};

TEST(WindowSizes, ScaledSizesTruncateAtTheScreenDpi) {
  struct Case {
    int dpi;
    QSize base;
    QSize expected;
  };
  const Case cases[] = {
      {96, QSize(915, 508), QSize(915, 508)},   {96, QSize(550, 280), QSize(550, 280)},
      {120, QSize(915, 508), QSize(1143, 635)}, {120, QSize(550, 280), QSize(687, 350)},
      {144, QSize(915, 508), QSize(1372, 762)}, {144, QSize(550, 280), QSize(825, 420)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCommonWndLogic::ScaledSize(c.base, c.dpi), c.expected) << c.dpi;
  }
}

TEST_F(WindowTest, WindowsOpenAtTheirScaledSizeAndCannotBeMadeSmaller) {
  for (int dpi : {96, 120}) {
    state_.SetScreenDpi(dpi);
    for (int kind : {kDefaultView, kCompactView}) {
      CBrowserWindow* window = Open(kind);
      ASSERT_NE(window, nullptr);
      ASSERT_EQ(window->devicePixelRatioF(), 1.0);
      const QSize expected = CCommonWndLogic::ScaledSize(
          kind == kCompactView ? QSize(550, 280) : QSize(915, 508), dpi);
      EXPECT_EQ(window->size(), expected) << dpi << " " << kind;
      EXPECT_EQ(window->minimumSize(), expected);
      window->resize(200, 100);
      EXPECT_EQ(window->size(), expected);
      window->close();
    }
  }
}

TEST_F(WindowTest, PlacementValuesOfTheWrongSizeOrTypeAreIgnored) {
  const std::vector<uint8_t> good = PlacementValue({30, 40, 630, 390});
  std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> badLength = good;
  badLength[0] = 40;
  struct Case {
    const char* name;
    DWORD type;
    std::vector<uint8_t> data;
    bool restored;
  };
  const Case cases[] = {
      {"44 bytes", Ondrix::REG_BINARY, good, true},
      {"43 bytes", Ondrix::REG_BINARY, shorter, false},
      {"45 bytes", Ondrix::REG_BINARY, longer, false},
      {"REG_SZ of 44 bytes", Ondrix::REG_SZ, good, false},
      {"length field 40", Ondrix::REG_BINARY, badLength, false},
  };
  for (const Case& c : cases) {
    Ondrix::Testing::SeedRegistry(
        {{false, std::u16string(kSettingsKey), u"CompactWndPlacement", c.type, c.data}});
    CBrowserWindow* window = Open(kCompactView);
    if (c.restored) {
      EXPECT_EQ(window->geometry(), QRect(30, 40, 600, 350)) << c.name;
    } else {
      EXPECT_EQ(window->size(), QSize(550, 280)) << c.name;
      EXPECT_NE(window->pos(), QPoint(30, 40)) << c.name;
    }
    window->hide();
    delete window;
    Pump();
  }
}

TEST_F(WindowTest, AMaximisedPlacementReopensNormalAtItsRectangle) {
  Ondrix::Testing::SeedRegistry(
      {{false, std::u16string(kSettingsKey), u"DefaultWndPlacement", Ondrix::REG_BINARY,
        PlacementValue({10, 20, 950, 560}, SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED)}});
  CBrowserWindow* window = Open(kDefaultView);
  EXPECT_FALSE(window->isMaximized());
  EXPECT_FALSE(window->isMinimized());
  EXPECT_EQ(window->geometry(), QRect(10, 20, 940, 540));
}

TEST_F(WindowTest, ARectangleOnNoScreenIsMovedOntoTheNearestOne) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  Ondrix::Testing::SeedRegistry(
      {{false, std::u16string(kSettingsKey), u"CompactWndPlacement", Ondrix::REG_BINARY,
        PlacementValue({screen.right() + 5000, 100, screen.right() + 5560, 390})}});
  CBrowserWindow* window = Open(kCompactView);
  EXPECT_EQ(window->size(), QSize(560, 290));
  EXPECT_TRUE(screen.contains(window->geometry())) << window->x() << "," << window->y();
  EXPECT_EQ(window->geometry().right(), screen.right());
}

TEST_F(WindowTest, ClosingTakesThePagesDirectionAndWritesFortyFourBytes) {
  CBrowserWindow* window = Open(kDefaultView);
  window->move(33, 44);
  const QRect geometry = window->geometry();
  thePageState.SetCurrentDirection(u"1062-1033");
  EXPECT_TRUE(window->close());
  EXPECT_EQ(U8(state_.GetCurrentProfile()), "1062-1033");
  EXPECT_EQ(app_.ActiveWindow(), static_cast<AppMessageHandler*>(app_.MainFrame()));
  const auto [type, data] = StoredPlacement(u"DefaultWndPlacement");
  EXPECT_EQ(type, Ondrix::REG_BINARY);
  ASSERT_EQ(data.size(), 44u);
  PlacementBytes bytes;
  std::copy(data.begin(), data.end(), bytes.begin());
  const WindowPlacement stored = ParsePlacement(bytes);
  EXPECT_EQ(stored.length, 44u);
  EXPECT_EQ(stored.showCmd, SW_SHOWNORMAL);
  EXPECT_EQ(stored.normal,
            (PlacementRect{geometry.x(), geometry.y(), geometry.x() + 915, geometry.y() + 508}));

  // The same geometry comes back.
  window = Open(kDefaultView);
  EXPECT_EQ(window->geometry(), geometry);
}

TEST_F(WindowTest, ClosingBeforeThePageChoseADirectionKeepsTheProfile) {
  Open(kCompactView)->close();
  EXPECT_EQ(U8(state_.GetCurrentProfile()), "1063-1033");
}

TEST_F(WindowTest, AWindowUnderAModalMessageBoxDoesNotCloseAndSavesNothing) {
  CBrowserWindow* window = Open(kCompactView);
  thePageState.SetCurrentDirection(u"1062-1033");
  QMessageBox box(QMessageBox::Information, "Lexiscope", "modal");
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &box);
  EXPECT_FALSE(window->close());
  EXPECT_EQ(app_.CompactWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(StoredPlacement(u"CompactWndPlacement").first, 0u);
  EXPECT_EQ(U8(state_.GetCurrentProfile()), "1063-1033");
  box.hide();
  EXPECT_TRUE(window->close());
  EXPECT_EQ(StoredPlacement(u"CompactWndPlacement").second.size(), 44u);
}

TEST_F(WindowTest, CreationQueuesTheProfileSwitchTheSelectionAndTheTail) {
  struct Case {
    const char* name;
    int kind;
    std::u16string profile;
    std::u16string selection;
    Commands expected;
  };
  const Case cases[] = {
      {"default, empty selection",
       kDefaultView,
       u"1062-1033",
       u"",
       {u"oxdic://switchprofile/1062-1033/reload/", u"oxdic://translateselection/",
        u"oxdic://showwelcome/"}},
      {"default with a selection",
       kDefaultView,
       u"1062-1033",
       u"word",
       {u"oxdic://switchprofile/1062-1033/reload/", u"oxdic://translateselection/"}},
      {"compact",
       kCompactView,
       u"1062-1033",
       u"",
       {u"oxdic://switchprofile/1062-1033/reload/", u"oxdic://translateselection/",
        u"oxdic://processdelayed/"}},
      {"detect direction", kDefaultView, u"99999-", u"", {u"oxdic://showwelcome/"}},
      {"longer than the detect direction",
       kCompactView,
       u"99999-1",
       u"",
       {u"oxdic://switchprofile/99999-1/reload/", u"oxdic://translateselection/",
        u"oxdic://processdelayed/"}},
  };
  for (const Case& c : cases) {
    state_.SetCurrentProfile(c.profile);
    theLookupState.SetSelection(c.selection);
    CBrowserWindow* window = Open(c.kind);
    EXPECT_EQ(QueuedWithoutActivation(), c.expected) << c.name;
    EXPECT_EQ(U8(state_.GetActiveView()), std::string(window->ViewName())) << c.name;
    window->close();
    Pump();
    Queued();
  }
}

TEST_F(WindowTest, CreationMarksTheSettingsAndPreparesTheLookup) {
  theLookupState.SetTitleListLoaded(true);
  theLookupState.SetLookupMode(kLookupExact);
  state_.SetSettingsChanged(false);
  CBrowserWindow* window = Open(kDefaultView);
  EXPECT_TRUE(state_.GetSettingsChanged());
  EXPECT_FALSE(theLookupState.IsTitleListLoaded());
  EXPECT_EQ(theLookupState.GetLookupMode(), kLookupAutocomplete);
  EXPECT_EQ(U8(window->PageAddress()), "lexiscope://default/");
  EXPECT_EQ(app_.GetActiveViewKind(), kDefaultView);
  EXPECT_FALSE(window->windowIcon().isNull());
  window->close();

  thePageState.SetPendingPageUrl(u"lexiscope://default/dict.full.html");
  window = Open(kDefaultView);
  EXPECT_EQ(U8(window->PageAddress()), "lexiscope://default/dict.full.html");
  EXPECT_TRUE(thePageState.PendingPageUrl().empty());
  EXPECT_EQ(U8(Open(kCompactView)->PageAddress()), "lexiscope://compact/");
}

TEST_F(WindowTest, DefaultWindowResultsReachThePage) {
  Testing::ScopedFakeBrowser browser;
  CBrowserWindow* window = OpenOverSelection(kDefaultView);
  auto scripts = [&browser] { return browser.Browser().Scripts(); };

  // The first result after creation is not shown; the second is.
  Results(*window, u"<p>one</p>");
  EXPECT_TRUE(scripts().empty());
  Results(*window, u"<p>two</p>");
  ASSERT_EQ(scripts().size(), 1u);
  EXPECT_EQ(U8(scripts().back()), R"(View.translationsRetrieved("<p>two</p>",false);)");

  // ShowNextResults cleared drops exactly one result and is set again.
  state_.SetShowNextResults(false);
  Results(*window, u"dropped");
  EXPECT_EQ(scripts().size(), 1u);
  EXPECT_TRUE(state_.GetShowNextResults());

  // Entries found, with suggestions.
  theLastLookupHadEntries.store(true);
  SuggestionsText.Set(u"a!-!\"b\"");
  Results(*window, u"x");
  ASSERT_EQ(scripts().size(), 3u);
  EXPECT_EQ(U8(scripts()[1]), R"(View.translationsRetrieved("x",true);)");
  EXPECT_EQ(U8(scripts()[2]), R"(View.printSuggestions("a!-!\"b\"");)");

  // The grammar view: word forms and no suggestions.
  TheCommandProcessor().SetView(ViewName::Gram);
  Results(*window, u"forms");
  ASSERT_EQ(scripts().size(), 4u);
  EXPECT_EQ(U8(scripts()[3]), R"(View.inflectionRetrieved("forms");)");
}

TEST_F(WindowTest, OnlyTheCreationsOwnLookupResultsAreSkipped) {
  struct Case {
    const char* name;
    const char16_t* profile;
    const char16_t* selection;
    bool autoTranslate;
    bool firstShown;
  } const cases[] = {
      {"a selection to look up", u"1062-1033", u"māja", true, false},
      {"an empty selection", u"1062-1033", u"", true, true},
      {"automatic translation off", u"1062-1033", u"māja", false, true},
      {"the detect direction", u"99999-", u"māja", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::ScopedFakeBrowser browser;
    state_.SetCurrentProfile(c.profile);
    state_.SetAutoTransl(c.autoTranslate);
    theLookupState.SetSelection(c.selection);
    for (int kind : {kDefaultView, kCompactView}) {
      CBrowserWindow* window = Open(kind);
      const size_t before = browser.Browser().Scripts().size();
      Results(*window, u"first");
      EXPECT_EQ(browser.Browser().Scripts().size() > before, c.firstShown) << kind;
      window->close();
      Pump();
    }
  }
  state_.SetAutoTransl(true);
}

// The engine says when the selection's look-up has ended: a creation look-up that failed
// brought no results, and the user's first one is shown; one that succeeded had its results
// skipped before the end arrives.
TEST_F(WindowTest, TheEndOfAFailedCreationLookupStopsTheSkipping) {
  for (int kind : {kDefaultView, kCompactView}) {
    SCOPED_TRACE(kind);
    for (bool creationResults : {false, true}) {
      Testing::ScopedFakeBrowser browser;
      CBrowserWindow* window = OpenOverSelection(kind);
      if (creationResults) Results(*window, u"skipped");
      window->HandleAppMessage(WM_SELECTIONLOOKUPENDED, nullptr, 0);
      Results(*window, u"users");
      const std::vector<std::u16string> scripts = browser.Browser().Scripts();
      ASSERT_FALSE(scripts.empty());
      EXPECT_NE(scripts.front().find(u"users"), std::u16string::npos) << U8(scripts.front());
      EXPECT_EQ(scripts.front().find(u"skipped"), std::u16string::npos);
      window->close();
      Pump();
    }
  }
}

TEST_F(WindowTest, ForceFoundOnceCountsOneResultAsFound) {
  Testing::ScopedFakeBrowser browser;
  CBrowserWindow* window = OpenOverSelection(kDefaultView);
  Results(*window, u"skipped");
  thePageState.SetForceFoundOnce(true);
  Results(*window, u"a");
  Results(*window, u"b");
  const std::vector<std::u16string> scripts = browser.Browser().Scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(U8(scripts[0]), R"(View.translationsRetrieved("a",true);)");
  EXPECT_EQ(U8(scripts[1]), R"(View.translationsRetrieved("b",false);)");
  EXPECT_FALSE(thePageState.ForceFoundOnce());
}

TEST_F(WindowTest, WithoutABrowserTheDefaultWindowKeepsTheScriptsAndTheCompactDropsThem) {
  SuggestionsText.Set(u"s");
  CBrowserWindow* window = OpenOverSelection(kDefaultView);
  Results(*window, u"skipped");
  Results(*window, u"kept");
  EXPECT_EQ(U8(thePageState.PendingScript(1)), R"(View.translationsRetrieved("kept",false);)");
  EXPECT_EQ(U8(thePageState.PendingScript(2)), R"(View.printSuggestions("s");)");

  thePageState.TakePendingWork();
  window = OpenOverSelection(kCompactView);
  Results(*window, u"skipped");
  Results(*window, u"dropped");
  const PendingWork work = thePageState.TakePendingWork();
  EXPECT_TRUE(work.scripts[0].empty());
  EXPECT_TRUE(work.scripts[1].empty());
}

TEST_F(WindowTest, CompactWindowResultsFollowOnlyTheLookupFlag) {
  Testing::ScopedFakeBrowser browser;
  CBrowserWindow* window = OpenOverSelection(kCompactView);
  thePageState.SetForceFoundOnce(true);
  Results(*window, u"skipped");
  Results(*window, u"a\r\n\"b\"\\");
  theLastLookupHadEntries.store(true);
  Results(*window, u"c");
  const std::vector<std::u16string> scripts = browser.Browser().Scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(U8(scripts[0]), R"(View.translationsRetrieved("a\"b\"\\",false);)");
  EXPECT_EQ(U8(scripts[1]), R"(View.translationsRetrieved("c",true);)");
  EXPECT_TRUE(thePageState.ForceFoundOnce());

  // A browser without a main frame: dropped.
  browser.Browser().SetHasMainFrame(false);
  Results(*window, u"d");
  EXPECT_EQ(browser.Browser().Scripts().size(), 2u);
}

TEST_F(WindowTest, APinnedWindowIsTranslucentWhileAnotherIsActive) {
  QWidget other;
  other.resize(100, 100);
  for (bool pinned : {true, false}) {
    state_.SetCompactViewPinned(pinned);
    CBrowserWindow* window = Open(kCompactView);
    EXPECT_EQ(window->StaysOnTop(), pinned);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(Testing::WaitUntil([&] { return other.isActiveWindow(); }));
    EXPECT_DOUBLE_EQ(window->windowOpacity(), pinned ? kTranslucent : 1.0) << pinned;
    window->activateWindow();
    ASSERT_TRUE(Testing::WaitUntil([&] { return window->isActiveWindow(); }));
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
    EXPECT_EQ(QueuedWithoutActivation().size(), 3u);
    window->close();
    Pump();
  }
}

TEST_F(WindowTest, UnpinningAnInactiveWindowMakesItOpaque) {
  state_.SetDefaultViewPinned(true);
  CBrowserWindow* window = Open(kDefaultView);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(Testing::WaitUntil([&] { return other.isActiveWindow(); }));
  EXPECT_DOUBLE_EQ(window->windowOpacity(), kTranslucent);
  window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
  EXPECT_FALSE(state_.GetDefaultViewPinned());
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
}

TEST_F(WindowTest, ThePinToggleTwiceRestoresFlagAndStaysOnTop) {
  for (int kind : {kDefaultView, kCompactView}) {
    CBrowserWindow* window = Open(kind);
    auto pinned = [&] {
      return kind == kCompactView ? state_.GetCompactViewPinned() : state_.GetDefaultViewPinned();
    };
    EXPECT_FALSE(pinned());
    EXPECT_FALSE(window->StaysOnTop());
    state_.SetSettingsChanged(false);
    window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
    EXPECT_TRUE(pinned());
    EXPECT_TRUE(window->StaysOnTop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(state_.GetSettingsChanged());
    BrowserWindows::TogglePin(kind);
    EXPECT_FALSE(pinned());
    EXPECT_FALSE(window->StaysOnTop());
    EXPECT_TRUE(window->isVisible());
  }
}

TEST_F(WindowTest, TheNativesWindowCallsActOnlyOnAnOpenWindow) {
  BrowserWindows::ApplyPin(kCompactView, true);
  BrowserWindows::Close(kCompactView);
  EXPECT_FALSE(BrowserWindows::IsOpen(kCompactView));
  BrowserWindows::ShowCompact();
  ASSERT_TRUE(BrowserWindows::IsOpen(kCompactView));
  BrowserWindows::ApplyPin(kCompactView, true);
  EXPECT_TRUE(app_.CompactWindow()->StaysOnTop());
  EXPECT_TRUE(app_.CompactWindow()->isVisible());
  BrowserWindows::ShowDefault();
  EXPECT_FALSE(BrowserWindows::IsOpen(kCompactView));
  BrowserWindows::Close(kDefaultView);
  EXPECT_FALSE(BrowserWindows::IsOpen(kDefaultView));
  EXPECT_EQ(app_.ActiveWindow(), static_cast<AppMessageHandler*>(app_.MainFrame()));
}

TEST_F(WindowTest, WindowCommandsQueueTheirCommands) {
  state_.SetCurrentProfile(u"1062-1033");
  struct Case {
    int id;
    std::u16string defaultCommand;
    std::u16string compactCommand;
  };
  const Case cases[] = {
      {109, u"oxdic://opensettings/default/", u"oxdic://opensettings/default/"},
      {129, u"oxdic://opensettings/1062-1033/", u"oxdic://opensettings/1062-1033/"},
      {32893, u"oxdic://openhelp/", u"oxdic://openhelp/"},
      {57634, u"oxdic://editacc/copy/", u""},
      {57635, u"oxdic://editacc/cut/", u""},
      {57637, u"oxdic://editacc/paste/", u""},
      {57643, u"oxdic://editacc/undo/", u""},
  };
  for (int kind : {kDefaultView, kCompactView}) {
    CBrowserWindow* window = Open(kind);
    Queued();
    for (const Case& c : cases) {
      window->OnCommand(c.id);
      const std::u16string& expected = kind == kCompactView ? c.compactCommand : c.defaultCommand;
      EXPECT_EQ(QueuedWithoutActivation(), expected.empty() ? Commands{} : Commands{expected})
          << c.id;
    }
    window->HandleAppMessage(WM_SETSELECTIONTEXT, nullptr, 0);
    window->HandleAppMessage(WM_DEFAULTNOOP, nullptr, 0);
    EXPECT_TRUE(QueuedWithoutActivation().empty());
  }
  // 104 closes the default window as its close button does.
  thePageState.SetCurrentDirection(u"1031-1062");
  Open(kDefaultView)->OnCommand(104);
  EXPECT_EQ(app_.DefaultWindow(), nullptr);
  EXPECT_EQ(U8(state_.GetCurrentProfile()), "1031-1062");
  EXPECT_EQ(StoredPlacement(u"DefaultWndPlacement").second.size(), 44u);
}

TEST_F(WindowTest, TheCompactWindowIsDraggedByItsClientArea) {
  CBrowserWindow* window = Open(kCompactView);
  window->move(200, 150);
  const QPoint start = window->pos();
  auto send = [window](QEvent::Type type, QPoint at, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
  };
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {110, 60}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(window->pos(), start + QPoint(100, 50));
  EXPECT_EQ(window->size(), QSize(550, 280));
  // Left of and above the client area.
  send(QEvent::MouseMove, {-20, -30}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(window->pos(), start + QPoint(100 - 30, 50 - 40));
  send(QEvent::MouseButtonRelease, {-20, -30}, Qt::LeftButton, Qt::NoButton);
  const QPoint released = window->pos();
  send(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window->pos(), released);

  // A deactivation ends the drag.
  window->activateWindow();
  ASSERT_TRUE(Testing::WaitUntil([&] { return window->isActiveWindow(); }));
  send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(Testing::WaitUntil([&] { return !window->isActiveWindow(); }));
  const QPoint before = window->pos();
  send(QEvent::MouseMove, {110, 60}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(window->pos(), before);
}

}  // namespace
}  // namespace Lexiscope
