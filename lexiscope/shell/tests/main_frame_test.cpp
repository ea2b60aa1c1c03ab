// The main frame's routing, commands and tray menu, and the browser windows, in process on
// the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/main_frame_post.h"
#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/tests/gui_fixture.h"
#include "lexiscope/shell/tray_menu.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

std::string U8(const std::u16string& s) { return Ondrix::Utf16ToUtf8(s); }

// A payload whose shared object counts its destruction.
std::unique_ptr<PostedPayload> CountingPayload(std::atomic<int>* freed) {
  std::shared_ptr<void> counted(new int(0), [freed](void* p) {
    delete static_cast<int*>(p);
    ++*freed;
  });
  return NewSharedPayload(std::move(counted));
}

struct RecordingWindow : AppMessageHandler {
  struct Seen {
    UINT message;
    bool payloadAlive;
    LPARAM lParam;
  };
  void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) override {
    seen.push_back({message, payload && payload->shared != nullptr, lParam});
  }
  std::vector<Seen> seen;
};

class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() {
    Testing::GuiFixture::Application();
    SetTheAppState(&state_);
    app_.CreateMainFrame();
    app_.Hooks().openSettings = [this](const std::u16string& profile) {
      settingsOpened_.push_back(profile);
    };
  }
  ~MainFrameTest() override {
    app_.ExitInstance();
    SetTheAppState(nullptr);
  }
  static void Deliver() { QCoreApplication::sendPostedEvents(); }

  Testing::GuiFixture fixture_;
  CAppState state_;
  CLexiscopeApp app_;
  std::vector<std::u16string> settingsOpened_;
};

TEST_F(MainFrameTest, ARoutedMessageReachesTheActiveWindowFirstAndIsFreedOnce) {
  RecordingWindow compact;
  app_.SetActiveWindow(&compact);
  std::atomic<int> freed{0};
  PostToMainFrame(WM_SHOWRESULTS, CountingPayload(&freed), 5);
  EXPECT_EQ(freed.load(), 0);
  Deliver();
  ASSERT_EQ(compact.seen.size(), 1u);
  EXPECT_EQ(compact.seen[0].message, WM_SHOWRESULTS);
  EXPECT_TRUE(compact.seen[0].payloadAlive);
  EXPECT_EQ(compact.seen[0].lParam, 5);
  EXPECT_EQ(freed.load(), 1);
}

TEST_F(MainFrameTest, WithoutPayloadTheMessageIsForwardedAndHandledAndNothingFreed) {
  RecordingWindow window;
  app_.SetActiveWindow(&window);
  PostToMainFrame(WM_OPENSETTINGS, nullptr, 0);
  Deliver();
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_FALSE(window.seen[0].payloadAlive);
  ASSERT_EQ(settingsOpened_.size(), 1u);
  EXPECT_EQ(U8(settingsOpened_[0]), "");
}

TEST_F(MainFrameTest, WithTheFrameActiveNothingIsHandledTwice) {
  app_.SetActiveWindow(app_.MainFrame());
  EXPECT_EQ(app_.GetActiveViewKind(), 0);
  EXPECT_TRUE(app_.HasActiveWindow());
  PostToMainFrame(WM_OPENSETTINGS, NewTextPayload(u"1062-1033"), 0);
  Deliver();
  ASSERT_EQ(settingsOpened_.size(), 1u);
  EXPECT_EQ(U8(settingsOpened_[0]), "1062-1033");
}

TEST_F(MainFrameTest, MessagesOutsideTheRangeAreNotForwarded) {
  RecordingWindow window;
  app_.SetActiveWindow(&window);
  PostToMainFrame(WM_APP + 3, nullptr, 0);
  PostToMainFrame(WM_APP + 39, nullptr, 0);
  PostToMainFrame(WM_APP + 4, nullptr, 0);
  PostToMainFrame(WM_APP + 38, nullptr, 0);
  Deliver();
  ASSERT_EQ(window.seen.size(), 2u);
  EXPECT_EQ(window.seen[0].message, WM_APP + 4);
  EXPECT_EQ(window.seen[1].message, WM_APP + 38);
}

TEST_F(MainFrameTest, AMessagePostedAfterTheFrameIsGoneIsDroppedWithoutALeak) {
  RecordingWindow window;
  app_.SetActiveWindow(&window);
  std::atomic<int> freed{0};
  PostToMainFrame(WM_SHOWRESULTS, CountingPayload(&freed), 0);  // queued, never delivered
  app_.ExitInstance();
  EXPECT_EQ(freed.load(), 1);
  PostToMainFrame(WM_SHOWRESULTS, CountingPayload(&freed), 0);
  Deliver();
  EXPECT_EQ(freed.load(), 2);
  EXPECT_TRUE(window.seen.empty());
}

TEST_F(MainFrameTest, MachineTranslationDirectionsMarkTheirProfiles) {
  theProfileList.Clear();
  for (const char16_t* id : {u"1062-1033", u"1033-1062", u"1062-1033"}) {
    ProfileRecord record;
    record.id = id;
    theProfileList.Append(record);
  }
  PostToMainFrame(WM_MTSYSTEMSREADY, NewListPayload({u"1062-1033", u"9999-1"}), 0);
  Deliver();
  const std::vector<ProfileRecord> records = theProfileList.Snapshot();
  EXPECT_TRUE(records[0].machineTranslation);
  EXPECT_FALSE(records[1].machineTranslation);
  EXPECT_FALSE(records[2].machineTranslation);
  theProfileList.Clear();
}

TEST_F(MainFrameTest, WindowsOpenAtTheirSizeOneAtATimeAndCloseToTheFrame) {
  app_.ShowCompactWindow();
  CBrowserWindow* compact = app_.CompactWindow();
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(compact->size(), QSize(550, 280));
  EXPECT_EQ(compact->minimumSize(), QSize(550, 280));
  EXPECT_EQ(app_.GetActiveViewKind(), 1);

  app_.ShowDefaultWindow();
  EXPECT_EQ(app_.CompactWindow(), nullptr);
  ASSERT_NE(app_.DefaultWindow(), nullptr);
  EXPECT_EQ(app_.DefaultWindow()->size(), QSize(915, 508));
  EXPECT_EQ(app_.GetActiveViewKind(), 2);

  app_.DefaultWindow()->close();
  EXPECT_EQ(app_.DefaultWindow(), nullptr);
  EXPECT_EQ(app_.ActiveWindow(), app_.MainFrame());
  EXPECT_EQ(app_.GetActiveViewKind(), 0);
}

TEST_F(MainFrameTest, WindowSizesFollowTheScreenDpi) {
  state_.SetScreenDpi(144);
  app_.ShowCompactWindow();
  EXPECT_EQ(app_.CompactWindow()->size(), QSize(825, 420));
  state_.SetScreenDpi(97);
  app_.ShowDefaultWindow();
  // trunc(97 / 96 * 915) = 924, trunc(97 / 96 * 508) = 513
  EXPECT_EQ(app_.DefaultWindow()->size(), QSize(924, 513));
}

TEST_F(MainFrameTest, PreviousViewFollowsActiveView) {
  state_.SetActiveView(u"compact");
  app_.MainFrame()->OnCommand(ID_OPEN_PREVIOUS_VIEW);
  EXPECT_EQ(app_.GetActiveViewKind(), 1);
  state_.SetActiveView(u"default");
  app_.MainFrame()->OnCommand(ID_OPEN_PREVIOUS_VIEW);
  EXPECT_EQ(app_.GetActiveViewKind(), 2);
  app_.MainFrame()->OnCommand(ID_SHOW_QUICK_VIEW);
  EXPECT_EQ(app_.GetActiveViewKind(), 1);
}

TEST_F(MainFrameTest, LaunchOnStartToggleMarksAChangeAndFollowsWithTheAutostartEntry) {
  Ondrix::Testing::TempDir config("lexiscope-config");
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = previous ? previous : "";
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  const std::filesystem::path entry = config.Path() / "autostart" / "lexiscope.desktop";

  state_.SetLaunchOnStartUp(false);
  state_.SetSettingsChanged(false);
  app_.MainFrame()->OnCommand(ID_TOGGLE_LAUNCH_ON_START);
  EXPECT_TRUE(state_.GetLaunchOnStartUp());
  EXPECT_TRUE(state_.GetSettingsChanged());
  EXPECT_TRUE(std::filesystem::is_regular_file(entry));
  app_.MainFrame()->OnCommand(ID_TOGGLE_LAUNCH_ON_START);
  EXPECT_FALSE(state_.GetLaunchOnStartUp());
  EXPECT_FALSE(std::filesystem::exists(entry));

  if (previous) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(MainFrameTest, TrayMenuHasTheIdsAndTextsInOrderAndTheStartUpCheck) {
  struct Row {
    int id;  // 0 for a separator
    const char* text;
  };
  const Row expected[] = {{32771, "Ondrixo Deskaras"},
                          {32900, "Ondrixo Deskaras quick view"},
                          {0, ""},
                          {32821, "Load on system startup"},
                          {32895, "Ondrixo Deskaras settings"},
                          {0, ""},
                          {32772, "Exit"}};
  for (bool launch : {false, true}) {
    state_.SetLaunchOnStartUp(launch);
    QMenu& menu = app_.MainFrame()->TrayMenu();
    app_.MainFrame()->RebuildTrayMenu();
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
      QAction* action = actions[static_cast<qsizetype>(i)];
      if (expected[i].id == 0) {
        EXPECT_TRUE(action->isSeparator()) << i;
        continue;
      }
      EXPECT_EQ(action->data().toInt(), expected[i].id) << i;
      EXPECT_EQ(action->text().toStdString(), expected[i].text) << i;
      EXPECT_EQ(action->isChecked(), expected[i].id == 32821 && launch) << i;
      EXPECT_EQ(!action->icon().isNull(), expected[i].id == 32771 || expected[i].id == 32900) << i;
    }
  }
  // A menu item runs its command.
  app_.MainFrame()->TrayMenu().actions()[1]->trigger();
  EXPECT_EQ(app_.GetActiveViewKind(), 1);
}

TEST(TrayMenu, ItemRemovedFromTheMenuAndTooltipCut) {
  Testing::GuiFixture::Application();
  QMenu menu;
  std::vector<int> commands;
  FillTrayMenu(menu, {{32820, u"gone"}, {32772, u"Exit"}}, false,
               [&](int id) { commands.push_back(id); });
  ASSERT_EQ(menu.actions().size(), 1);
  menu.actions()[0]->trigger();
  EXPECT_EQ(commands, std::vector<int>{32772});

  EXPECT_EQ(U8(TrayToolTip(u"% - %", u"Name")), "Name - Name");
  const std::u16string tip = TrayToolTip(u"x%", std::u16string(200, u'n'));
  EXPECT_EQ(tip.size(), 127u);
  EXPECT_EQ(tip[0], u'x');
  // A pair is never split.
  EXPECT_EQ(TrayToolTip(u"%", std::u16string(126, u'a') + u"\U0001F600").size(), 126u);
  EXPECT_EQ(TrayIconSize(96), 16);
  EXPECT_EQ(TrayIconSize(119), 16);
  EXPECT_EQ(TrayIconSize(120), 24);
}

}  // namespace
}  // namespace Lexiscope
