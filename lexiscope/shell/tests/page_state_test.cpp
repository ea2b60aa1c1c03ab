#include "lexiscope/shell/page_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/shell/testing/fake_browser.h"

namespace Lexiscope {
namespace {

// A long text made of one repeated character, so that a torn read shows as a mixture.
std::u16string LongText(int writer, int round) {
  return std::u16string(4096 + round % 7, static_cast<char16_t>(u'A' + writer));
}

bool IsWhole(const std::u16string& text) {
  if (text.empty()) return true;
  for (char16_t c : text)
    if (c != text[0]) return false;
  return text[0] >= u'A' && text[0] < u'A' + 4 && text.size() >= 4096 && text.size() < 4096 + 7;
}

TEST(PageState, ConcurrentReadersSeeWholeTextsAndPendingWorkIsTakenOnce) {
  PageState state;
  constexpr int kRounds = 500;
  std::atomic<bool> writing{true};
  std::atomic<int> tornReads{0};
  std::vector<std::vector<std::u16string>> taken(4);

  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&state, w] {
      for (int r = 0; r < kRounds; ++r) {
        state.SetCurrentPageText(LongText(w, r));
        state.SetCurrentDirection(LongText(w, r + 1));
        // Each script is unique, so a slot returned twice would show as a duplicate.
        state.SetPendingScript(1 + (r % 5), u"w" + std::u16string(1, u'0' + w) + u"-" +
                                                std::u16string(1, char16_t(u'0' + r % 10)) +
                                                std::u16string(r / 10 + 1, u'.'));
      }
    });
  }
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      while (writing) {
        if (!IsWhole(state.CurrentPageText())) ++tornReads;
        if (!IsWhole(state.CurrentDirection())) ++tornReads;
        PendingWork work = state.TakePendingWork();
        for (auto& script : work.scripts)
          if (!script.empty()) taken[t].push_back(std::move(script));
      }
    });
  }
  for (auto& thread : writers) thread.join();
  writing = false;
  for (auto& thread : readers) thread.join();

  EXPECT_EQ(tornReads, 0);
  std::set<std::u16string> seen;
  for (const auto& list : taken)
    for (const auto& script : list) {
      EXPECT_TRUE(seen.insert(script).second) << "taken twice";
    }
  for (auto& script : state.TakePendingWork().scripts) {
    if (script.empty()) continue;
    EXPECT_TRUE(seen.insert(script).second) << "taken twice";
  }
}

TEST(PageState, TakePendingWorkEmptiesEverySlotInOneStep) {
  PageState state;
  state.SetPendingPageUrl(u"http://default/dict.full.html");
  for (int n = 1; n <= 5; ++n) state.SetPendingScript(n, u"s" + std::u16string(1, u'0' + n));
  state.SetPendingScript(6, u"ignored");
  state.SetCloseDefaultOnLoad(true);
  state.SetCurrentPageText(u"māja");

  const PendingWork work = state.TakePendingWork();
  EXPECT_TRUE(work.closeDefault);
  EXPECT_FALSE(work.closeCompact);
  EXPECT_EQ(work.pageUrl, u"http://default/dict.full.html");
  EXPECT_EQ(work.scripts, (std::array<std::u16string, 5>{u"s1", u"s2", u"s3", u"s4", u"s5"}));

  const PendingWork again = state.TakePendingWork();
  EXPECT_FALSE(again.closeDefault);
  EXPECT_TRUE(again.pageUrl.empty());
  for (const auto& script : again.scripts) EXPECT_TRUE(script.empty());
  EXPECT_EQ(state.CurrentPageText(), u"māja");  // not pending work
}

TEST(PageState, UpdateRunsACompoundStepUnderTheLock) {
  PageState state;
  state.SetSavedDirection(u"1063-1033");
  const std::u16string restored = state.Update([](PageStateValues& values) {
    values.currentDirection = values.savedDirection;
    values.savedDirection.clear();
    return values.currentDirection;
  });
  EXPECT_EQ(restored, u"1063-1033");
  EXPECT_EQ(state.CurrentDirection(), u"1063-1033");
  EXPECT_TRUE(state.SavedDirection().empty());
  EXPECT_EQ(state.ZoomPercent(), 0.0);
}

TEST(PageState, RefreshSharedBrowserFollowsTheCurrentBrowser) {
  PageState state;
  EXPECT_EQ(state.RefreshSharedBrowser(), nullptr);
  {
    Testing::ScopedFakeBrowser fake;
    EXPECT_EQ(state.RefreshSharedBrowser().get(), &fake.Browser());
    EXPECT_EQ(state.SharedBrowser().get(), &fake.Browser());
  }
  EXPECT_EQ(state.RefreshSharedBrowser(), nullptr);
  EXPECT_EQ(state.SharedBrowser(), nullptr);
}

}  // namespace
}  // namespace Lexiscope
