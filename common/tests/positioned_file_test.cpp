#include "common/positioned_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

TEST(PositionedFileTest, ReadsAreClampedToTheSizeTakenAtOpen) {
  Testing::TempDir dir;
  const std::string path = (dir.Path() / "ten.bin").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << "0123456789";
  }
  PositionedFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.Size(), 10u);

  uint8_t four[4];
  EXPECT_TRUE(file.ReadExact(6, 4, four));
  EXPECT_EQ(std::string(four, four + 4), "6789");
  EXPECT_FALSE(file.ReadExact(7, 4, four));  // short read reported
  EXPECT_FALSE(file.ReadExact(11, 1, four));
  uint32_t value = 0;
  EXPECT_TRUE(file.ReadU32(0, &value));
  EXPECT_EQ(value, 0x33323130u);
  EXPECT_FALSE(file.ReadU32(8, &value));

  std::vector<uint8_t> bytes;
  EXPECT_TRUE(file.ReadClamped(8, 100, &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "89");
  EXPECT_TRUE(file.ReadClamped(50, 1, &bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(PositionedFileTest, MissingFilesAndFoldersDoNotOpen) {
  Testing::TempDir dir;
  PositionedFile file;
  EXPECT_FALSE(file.Open((dir.Path() / "none").string()));
  EXPECT_FALSE(file.Open(dir.Path().string()));
  EXPECT_FALSE(file.IsOpen());
  uint8_t byte = 0;
  EXPECT_FALSE(file.ReadExact(0, 1, &byte));
}

}  // namespace
}  // namespace Ondrix
