#include "lexiscope/shell/browser_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "lexiscope/shell/testing/fake_browser.h"

namespace Lexiscope {
namespace {

TEST(ClientHandler, NoBrowserUntilOneIsSetAndAfterItCloses) {
  EXPECT_EQ(ClientHandler::GetBrowser(), nullptr);
  auto first = std::make_shared<Testing::FakeBrowser>();
  auto second = std::make_shared<Testing::FakeBrowser>();
  ClientHandler::SetBrowser(first);
  ClientHandler::SetBrowser(second);  // a popup becomes the current browser
  ClientHandler::BrowserClosed(first.get());
  EXPECT_EQ(ClientHandler::GetBrowser(), second);  // another browser's close changes nothing
  ClientHandler::BrowserClosed(second.get());
  EXPECT_EQ(ClientHandler::GetBrowser(), nullptr);
  EXPECT_EQ(second.use_count(), 1);
}

TEST(FakeBrowser, ScriptsFromTwoThreadsArriveInEachThreadsOrder) {
  Testing::ScopedFakeBrowser fake;
  constexpr int kPerThread = 1000;
  auto send = [](char16_t thread) {
    for (int i = 0; i < kPerThread; ++i)
      ClientHandler::GetBrowser()->RunScript(std::u16string(1, thread) + u":" +
                                             std::u16string(i + 1, u'.'));
  };
  std::thread a(send, u'a');
  std::thread b(send, u'b');
  a.join();
  b.join();
  const auto scripts = fake.Browser().Scripts();
  ASSERT_EQ(scripts.size(), 2u * kPerThread);
  size_t nextA = 1, nextB = 1;
  for (const auto& script : scripts) {
    size_t& next = script[0] == u'a' ? nextA : nextB;
    EXPECT_EQ(script.size() - 2, next++);
  }
}

TEST(ClientHandler, SetZoomPercentGoesToTheInstalledImplementation) {
  auto orphan = std::make_shared<Testing::FakeBrowser>();
  ClientHandler::SetZoomPercent(orphan, u"20");  // nothing installed: no effect
  {
    Testing::ScopedFakeBrowser fake;
    ClientHandler::SetZoomPercent(fake.Shared(), u"30");
    const auto calls = fake.ZoomCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].browser, &fake.Browser());
    EXPECT_EQ(calls[0].percent, u"30");
  }
  EXPECT_TRUE(orphan->ZoomDeltas().empty());
}

TEST(ZoomDelta, ScalesByFifthsAndDpi) {
  EXPECT_DOUBLE_EQ(ZoomDelta(50, 0, 96), 10.0);
  EXPECT_DOUBLE_EQ(ZoomDelta(0, 50, 96), -10.0);
  EXPECT_DOUBLE_EQ(ZoomDelta(20, 10, 120), 2.5);
  EXPECT_DOUBLE_EQ(ZoomDelta(30, 30, 144), 0.0);
}

}  // namespace
}  // namespace Lexiscope
