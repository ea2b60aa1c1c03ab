#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;

// A build step of the pages: without XDG_RUNTIME_DIR (empty counts as unset) Qt is given the
// user's runtime folder, so the step says nothing on the terminal and leaves a PNG.
TEST(Svg2png, RendersWithoutAWordWhereNoRuntimeFolderIsSet) {
  Testing::TempDir dir("svg2png");
  const fs::path base = dir.Path() / "base";
  fs::create_directories(base);
  const fs::path source =
      Testing::SourceDir() / "lexiscope/pages/Images/src" /
      fs::directory_iterator(Testing::SourceDir() / "lexiscope/pages/Images/src")
          ->path()
          .filename();
  const fs::path target = dir.Path() / "image.png";
  std::string output;
  for (const char* runtime : {"", "relative/run"}) {
    SCOPED_TRACE(runtime);
    fs::remove(target);
    ASSERT_EQ(Testing::RunProgram(
                  "svg2png", {source.string(), target.string()}, &output,
                  {{"XDG_RUNTIME_DIR", runtime}, {kTestRuntimeBaseVariable, base.string()}}),
              0)
        << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(Testing::ReadFileBytes(target).substr(1, 3), "PNG");
    // The folder handed to Qt is the user's own private one.
    std::string error;
    EXPECT_TRUE(IsPrivateFolderOf(base / ("ondrix-" + std::to_string(getuid())), getuid(), &error))
        << error;
  }
}

}  // namespace
}  // namespace Ondrix
