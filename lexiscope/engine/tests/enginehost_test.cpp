// tools/enginehost as a black box: the real engine thread over the recording servers in a
// scratch registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace {

using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgramWithInput;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(EngineHost, RunsCommandsAndReportsThroughTheEventLog) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NE(RecordingProfileManager::ResetState(), nullptr);
  ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
  const std::string log = (registry.Dir() / "events.log").string();
  std::string output;
  const int status =
      RunProgramWithInput("enginehost", {"--registry", registry.Dir().string(), "--eventlog", log},
                          "oxdic://updateinternalvars/\noxdic://Activate/\nwait\nquit\n", &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(Count(output, R"({"post":32797,"lParam":0})"), 1u) << output;
  EXPECT_NE(ReadFileBytes(log).find("Unsupported dictionary command: "), std::string::npos);
}

// Over the real servers and the sample profiles the engine starts, serves and logs nothing.
TEST(EngineHost, ServesOverTheSampleSetup) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  const std::string log = (registry.Dir() / "events.log").string();
  std::string output;
  const int status =
      RunProgramWithInput("enginehost", {"--registry", registry.Dir().string(), "--eventlog", log},
                          "oxdic://updateinternalvars/\nwait\nquit\n", &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(Count(output, R"({"post":32797,"lParam":0})"), 1u) << output;
  EXPECT_EQ(ReadFileBytes(log), "");
}

TEST(EngineHost, BadOptionsAndAnUnreadableRegistryFail) {
  const std::vector<std::vector<std::string>> bad = {
      {"--view-kind", "3"},
      {"--ui-lang", "x"},
      {"--frobnicate"},
      {"--registry"},
      {"--registry", "/nonexistent/ondrix-registry"},
  };
  for (const auto& args : bad) {
    std::string output;
    EXPECT_NE(RunProgramWithInput("enginehost", args, "quit\n", &output), 0) << args[0];
    EXPECT_NE(output.find("enginehost: "), std::string::npos) << output;
  }
}

}  // namespace
