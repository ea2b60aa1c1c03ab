#include "lexiscope/engine/event_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/log_text.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

TEST(EventLog, CaptureSinkTakesEachEntryWhole) {
  Testing::ScopedEventLogCapture capture;
  LogEvent(u"Unsupported dictionary command: ");
  ReportErrorEvent(u"No current translator");
  LogEvent(u"");
  EXPECT_EQ(capture.Entries(), (std::vector<std::u16string>{u"Unsupported dictionary command: ",
                                                            u"No current translator", u""}));
}

TEST(EventLog, LongTextsAreCutToTheirStartOnACharacterBoundary) {
  Testing::ScopedEventLogCapture capture;
  // What one page call can hand over: twenty million characters.
  const std::u16string huge = u"Link not opened: " + std::u16string(20'000'000, u'x');
  LogEvent(huge);
  // A character outside the basic plane straddling the cut stays whole or goes whole.
  std::u16string straddling(Ondrix::kMaxLogTextLength - 1, u'a');
  straddling += u"\U0001F600tail";
  ReportErrorEvent(straddling);
  const std::u16string exact(Ondrix::kMaxLogTextLength, u'b');
  LogEvent(exact);

  const std::vector<std::u16string> entries = capture.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], huge.substr(0, Ondrix::kMaxLogTextLength) + u"\u2026");
  EXPECT_EQ(entries[1], std::u16string(Ondrix::kMaxLogTextLength - 1, u'a') + u"\u2026");
  EXPECT_EQ(entries[2], exact);
}

// Two threads writing at once leave complete lines in the platform's file sink, with the
// source, the information type and the event id.
TEST(EventLog, ConcurrentEntriesAreCompleteLinesInTheFileSink) {
  Ondrix::Testing::TempDir folder;
  const std::string file = (folder.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", file.c_str(), 1);
  constexpr int kPerThread = 1000;
  auto write = [](char16_t tag) {
    for (int i = 0; i < kPerThread; ++i) {
      const std::u16string text = std::u16string(1, tag) + u"\tline\n" + std::u16string(50, tag);
      (tag == u'a' ? LogEvent : ReportErrorEvent)(text);
    }
  };
  std::thread a(write, u'a');
  std::thread b(write, u'b');
  a.join();
  b.join();
  unsetenv("ONDRIX_EVENTLOG_FILE");

  std::istringstream lines(Ondrix::Testing::ReadFileBytes(file));
  std::string line;
  int count[2] = {};
  while (std::getline(lines, line)) {
    const char tag = line.empty() ? '?' : line[line.size() - 1];
    const std::string expected = std::string("Ondrix Dictionary\t4\t0xC0020001\t") + tag +
                                 "\\tline\\n" + std::string(50, tag);
    ASSERT_EQ(line, expected);
    ++count[tag - 'a'];
  }
  EXPECT_EQ(count[0], kPerThread);
  EXPECT_EQ(count[1], kPerThread);
}

}  // namespace
}  // namespace Lexiscope
