// The machine-translation, speech and help commands through tools/enginehost, over the
// user's sample set-up.
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "lexiscope/engine/registry_settings.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace {

using Ondrix::Testing::RunProgramWithInput;

std::vector<Json::Value> Lines(const std::string& output) {
  std::vector<Json::Value> lines;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    Json::Value value;
    if (Json::Reader().parse(output.substr(at, end - at), value) && value.isObject()) {
      lines.push_back(value);
    }
    at = end + 1;
  }
  return lines;
}

TEST(AssistEngineHost, ToggleHelpSwitcherAndSpeaker) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  std::string output;
  const int status = RunProgramWithInput(
      "enginehost", {"--registry", registry.Dir().string()},
      "select a/b\noxdic://toggle-mt\nwait\noxdic://toggle-mt\nwait\n"
      "oxdic://openhelp/\noxdic://openhelp/1234\noxdic://changeinterfacelanguage\n"
      "oxdic://checkcanspeak/1062/\nwait\nquit\n",
      &output);
  ASSERT_EQ(status, 0) << output;
  std::vector<std::string> seen;
  for (const Json::Value& line : Lines(output)) {
    if (line.isMember("post"))
      seen.push_back("post " + std::to_string(line["post"].asInt() - 0x8000));
    if (line.isMember("document")) seen.push_back("document " + line["document"].asString());
    if (line.isMember("start")) {
      std::string start = "start";
      for (const auto& arg : line["start"]) start += " " + arg.asString();
      seen.push_back(start);
    }
    if (line.isMember("script")) seen.push_back("script " + line["script"].asString());
  }
  const std::string help = (Ondrix::Testing::BinDir() / "help" / "index.html").string();
  // The queued "translatetext" of the first toggle answers in the default window, where
  // "a b" is no candidate.
  ASSERT_EQ(seen.size(), 7u) << output;
  EXPECT_EQ(seen[0], "post 35");
  EXPECT_EQ(seen[1], "post 33");
  EXPECT_EQ(seen[2], "post 36");
  EXPECT_EQ(seen[3], "document " + help);
  EXPECT_EQ(seen[4], "document " + help);
  EXPECT_EQ(seen[5].rfind("start tonguewheel /re:", 0), 0u) << seen[5];
  EXPECT_NE(seen[5].find(" :/dictionary"), std::string::npos) << seen[5];
  EXPECT_TRUE(seen[6] == "script View.toggleSpeaker(true);" ||
              seen[6] == "script View.toggleSpeaker(false);")
      << seen[6];
  DWORD enabled = 7;
  Lexiscope::ReadRegistryDword(Ondrix::RegRoot::CurrentUser, Lexiscope::kSettingsKey, u"MTEnabled",
                               &enabled);
  EXPECT_EQ(enabled, 0u);
}

}  // namespace
