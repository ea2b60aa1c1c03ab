#include <fstream>

#include <gtest/gtest.h>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Testing::RunProgram;
using Testing::TempDir;

TEST(PageXslt, PrintsThePageAndRefusesBadInput) {
  TempDir dir;
  const auto input = (dir.Path() / "lookup.xml").string();
  std::ofstream(input) << "<entries from=\"1062\" to=\"1033\" adduserword=\"true\">"
                          "<info original=\"ābols\"/></entries>";
  std::string out;
  ASSERT_EQ(RunProgram("pagexslt",
                       {"--page", "381", "--param", "compact=true", "--param",
                        "ReportUrl=a' or 1=1 or 'b", input},
                       &out),
            0)
      << out;
  EXPECT_NE(out.rfind("<?xml", 0), 0u) << out;
  EXPECT_NE(out.find("id=\"dictionary-results\" class=\"dic-section dic-section-compact\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("a\\' or 1=1 or \\'b"), std::string::npos) << out;
  EXPECT_NE(out.find("%C4%81bols"), std::string::npos) << out;

  const auto broken = (dir.Path() / "broken.xml").string();
  std::ofstream(broken) << "<entries>";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } kFailures[] = {
      {{"--page", "381", broken}, 1, "the transform failed"},
      {{"--page", "379", input}, 1, "not a page stylesheet"},
      {{"--page", "381", (dir.Path() / "missing.xml").string()}, 1, "cannot open"},
      {{"--page", "x", input}, 2, "usage"},
      {{"--param", "compact", "--page", "381", input}, 2, "usage"},
      {{input}, 2, "usage"},
  };
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    EXPECT_EQ(RunProgram("pagexslt", c.args, &out), c.status);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace Ondrix
