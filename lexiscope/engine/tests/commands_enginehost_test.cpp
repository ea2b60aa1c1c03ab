// The lookup and user-dictionary commands through tools/enginehost, over the real servers and
// the sample profiles in a scratch registry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace {

using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgramWithInput;

class CommandsThroughEngineHost : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DOCUMENTS_DIR", documents_.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  }
  void TearDown() override {
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_DATA_HOME");
  }

  std::string Host(const std::string& input, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--registry", registry_.Dir().string()});
    std::string output;
    EXPECT_EQ(RunProgramWithInput("enginehost", args, input, &output), 0) << output;
    return output;
  }

  // The lines of the output that start with prefix.
  static std::vector<std::string> Lines(const std::string& output, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
      const size_t end = std::min(output.find('\n', at), output.size());
      const std::string line = output.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir documents_{"ondrix-docs"};
  Ondrix::Testing::TempDir data_{"ondrix-data"};
};

TEST_F(CommandsThroughEngineHost, ASelectedWordIsLookedUpAndItsEntryShown) {
  // The first profile, "1033-1062", is current.
  const std::string output = Host("select apple\noxdic://processselection/\nwait\nquit\n");
  const auto pages = Lines(output, R"({"post":32775,)");
  ASSERT_EQ(pages.size(), 1u) << output;
  EXPECT_NE(pages[0].find("apple"), std::string::npos) << pages[0];
  // The JSON line writes ā as an escape.
  EXPECT_NE(pages[0].find("\\u0101bols"), std::string::npos) << pages[0];
  EXPECT_EQ(Lines(output, R"({"post":32781,"shared":true)").size(), 1u) << output;
}

TEST_F(CommandsThroughEngineHost, AWordAddedToTheDefaultUserDictionaryIsFoundAfterwards) {
  const std::string folder = documents_.Path().string() + "/My Dictionaries/";
  const std::string csv = folder + "LV-EN.txt";
  // The default user dictionary of 1062-1033, percent-encoded as the pages send it.
  const std::string encoded =
      Ondrix::Utf16ToUtf8(Lexiscope::PercentEncodeSegment(Ondrix::Utf8ToUtf16(csv)));
  const std::string output =
      Host("oxdic://switchprofile/1062-1033/\nselect zzvārds\noxdic://userword/add/" + encoded +
           "/x/zzv%C4%81rds/t%2Fa/c/\nwait\n"
           "oxdic://processselectionex/\nwait\nquit\n");
  const std::string bytes = ReadFileBytes(csv);
  EXPECT_NE(bytes.find("zzvārds;t/a;c"), std::string::npos) << bytes << output;
  // The search after the addition lists the new title.
  const auto titles = Lines(output, R"({"post":32793,)");
  ASSERT_EQ(titles.size(), 1u) << output;
  EXPECT_NE(titles[0].find(R"("text":"zzv\u0101rds\u0000)"), std::string::npos) << titles[0];
}

}  // namespace
