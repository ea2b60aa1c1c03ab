#include "lexiscope/vocabulary/posted_payload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/shell/main_frame_post.h"
#include "lexiscope/shell/testing/recording_main_frame.h"
#include "lexiscope/vocabulary/app_messages.h"

namespace Lexiscope {
namespace {

// Objects that write their name into a shared log when destroyed.
struct DestructionLog {
  std::vector<std::string> names;
};

template <class T>
std::shared_ptr<T> Logged(T value, const char* name, DestructionLog* log) {
  return std::shared_ptr<T>(new T(std::move(value)), [name, log](T* p) {
    log->names.push_back(name);
    delete p;
  });
}

// A payload whose three slots are all filled (as no maker does), to see the release order.
std::unique_ptr<PostedPayload> FullPayload(DestructionLog* log) {
  auto record = std::make_unique<PostedPayload>();
  record->text = Logged<std::u16string>(u"text", "text", log);
  record->list = Logged<std::vector<std::u16string>>({u"a", u"b"}, "list", log);
  record->shared = Logged<int>(7, "shared", log);
  return record;
}

TEST(PostedPayload, MakersEmptyTheOtherSlotsAndCopy) {
  DestructionLog log;
  PostedPayload record;
  record.list = Logged<std::vector<std::u16string>>({}, "list", &log);
  record.shared = Logged<int>(1, "shared", &log);

  std::u16string source = u"html";
  MakeTextPayload(record, source);
  source[0] = u'X';
  EXPECT_EQ(log.names, (std::vector<std::string>{"shared", "list"}));
  ASSERT_TRUE(record.text);
  EXPECT_EQ(*record.text, u"html");
  EXPECT_FALSE(record.list);
  EXPECT_FALSE(record.shared);

  std::vector<std::u16string> directions = {u"1063-1033", u"1062-1033"};
  MakeListPayload(record, directions);
  directions.clear();
  EXPECT_FALSE(record.text);
  ASSERT_TRUE(record.list);
  EXPECT_EQ(record.list->size(), 2u);

  auto titles = std::make_shared<std::vector<std::u16string>>(1, u"māja");
  MakeSharedPayload(record, titles);
  EXPECT_FALSE(record.text);
  EXPECT_FALSE(record.list);
  EXPECT_EQ(record.shared.get(), titles.get());  // shared, not copied
  EXPECT_EQ(titles.use_count(), 2);
}

TEST(PostedPayload, DestroyReleasesSharedThenListThenText) {
  DestructionLog log;
  auto record = FullPayload(&log);
  DestroyPostedPayload(*record);
  EXPECT_EQ(log.names, (std::vector<std::string>{"shared", "list", "text"}));
  record.reset();
  EXPECT_EQ(log.names.size(), 3u);  // nothing is freed twice

  DestructionLog dropped;
  FullPayload(&dropped).reset();
  EXPECT_EQ(dropped.names, (std::vector<std::string>{"shared", "list", "text"}));
}

TEST(PostToMainFrame, RecordingReceiverKeepsOrderAndFreesEachObjectOnce) {
  DestructionLog log;
  auto titles = std::make_shared<int>(3);
  {
    Testing::ScopedRecordingMainFrame frame;
    PostToMainFrame(WM_SHOWRESULTS, NewTextPayload(u"<p>x</p>"), 0);
    PostToMainFrame(WM_UPDATEINTERNALVARS, nullptr, 0);
    PostToMainFrame(WM_MTSYSTEMSREADY, NewListPayload({u"1063-1033"}), 0);
    PostToMainFrame(WM_TITLELISTREADY, NewSharedPayload(titles), 0);
    PostToMainFrame(WM_LOOKUPSTATE, nullptr, 42);
    PostToMainFrame(WM_SHOWRESULTS, FullPayload(&log), 1);

    EXPECT_EQ(log.names, (std::vector<std::string>{"shared", "list", "text"}));
    EXPECT_EQ(titles.use_count(), 1);  // the frame let go of its reference

    const auto messages = frame.Messages();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].message, WM_SHOWRESULTS);
    EXPECT_EQ(messages[0].text, u"<p>x</p>");
    EXPECT_FALSE(messages[0].list);
    EXPECT_EQ(messages[1].message, WM_UPDATEINTERNALVARS);
    EXPECT_FALSE(messages[1].hasPayload);
    EXPECT_EQ(messages[2].list, (std::vector<std::u16string>{u"1063-1033"}));
    EXPECT_EQ(messages[3].shared, titles.get());
    EXPECT_EQ(messages[4].lParam, 42);
    EXPECT_EQ(messages[5].lParam, 1);
  }
  EXPECT_EQ(log.names.size(), 3u);
}

TEST(PostToMainFrame, WithoutReceiverTheMessageIsDroppedAndFreed) {
  DestructionLog log;
  PostToMainFrame(WM_SHOWRESULTS, FullPayload(&log), 0);
  EXPECT_EQ(log.names, (std::vector<std::string>{"shared", "list", "text"}));

  { Testing::ScopedRecordingMainFrame frame; }
  // After the frame is gone, posts are dropped again rather than reaching it.
  DestructionLog late;
  PostToMainFrame(WM_SHOWRESULTS, FullPayload(&late), 0);
  EXPECT_EQ(late.names.size(), 3u);
}

TEST(PostToMainFrame, KeepsEachThreadsOrder) {
  Testing::ScopedRecordingMainFrame frame;
  constexpr int kPerThread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) PostToMainFrame(WM_APP + 7, nullptr, t * 10000 + i);
    });
  }
  for (auto& thread : threads) thread.join();
  const auto messages = frame.Messages();
  ASSERT_EQ(messages.size(), 4u * kPerThread);
  int next[4] = {};
  for (const auto& m : messages) {
    const int t = static_cast<int>(m.lParam / 10000);
    EXPECT_EQ(m.lParam % 10000, next[t]++);
  }
}

TEST(AppMessages, RoutedRangeAndNumbers) {
  EXPECT_EQ(WM_SHOWRESULTS, 0x8007u);
  EXPECT_EQ(WM_OPENSETTINGS, 0x800Cu);
  EXPECT_EQ(WM_MTSYSTEMSREADY, 0x800Fu);
  EXPECT_EQ(WM_UPDATEINTERNALVARS, 0x801Du);
  EXPECT_EQ(WM_MTRESULT, 0x8021u);
  EXPECT_EQ(WM_MTERROR, 0x8022u);
  EXPECT_FALSE(IsRoutedMessage(0x8003));
  EXPECT_TRUE(IsRoutedMessage(0x8004));
  EXPECT_TRUE(IsRoutedMessage(0x8026));
  EXPECT_FALSE(IsRoutedMessage(0x8027));
  EXPECT_FALSE(IsRoutedMessage(WM_TOGGLEPIN));
}

}  // namespace
}  // namespace Lexiscope
