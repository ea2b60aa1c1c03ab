#include "platform/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

std::string Bytes(std::span<const unsigned char> data) {
  return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

std::string Fixture(const char* name) {
  return Testing::ReadFileBytes(Testing::SourceDir() / "platform" / "tests" / "data" / name);
}

TEST(Resources, LookUpByNameAndId) {
  struct Row {
    const char* name;
    std::string_view type;
    std::string_view resourceName;
    const char* fixture;  // null: not found
  };
  const Row rows[] = {
      {"id as text", "TXT", "101", "sample.txt"},
      {"name", "XML", "PAGE", "page.xml"},
      {"type and name ignore case", "xml", "Page", "page.xml"},
      {"every byte value", "BIN", "7", "bytes.bin"},
      {"empty file", "TXT", "EMPTY", "empty.txt"},
      {"missing name", "TXT", "102", nullptr},
      {"right name, wrong type", "XML", "101", nullptr},
      {"no prefix match", "TX", "101", nullptr},
  };
  const ResourceTable& table = ModuleResources();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto found = FindResource(table, row.type, row.resourceName);
    if (!row.fixture) {
      EXPECT_FALSE(found.has_value());
      continue;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(Bytes(*found), Fixture(row.fixture));
  }
}

TEST(Resources, NumericIdFindsDecimalName) {
  const ResourceTable& table = ModuleResources();
  const auto text = FindResource(table, "txt", 101u);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(Bytes(*text), Fixture("sample.txt"));
  // The byte after the data is a NUL, so text resources can be read as C strings.
  EXPECT_EQ(text->data()[text->size()], 0);
  EXPECT_TRUE(FindResource(table, "BIN", 7u).has_value());
  EXPECT_FALSE(FindResource(table, "BIN", 70u).has_value());
}

TEST(Resources, EmptyTableFindsNothing) {
  const ResourceTable none{nullptr, 0};
  EXPECT_FALSE(FindResource(none, "TXT", 101u).has_value());
}

}  // namespace
}  // namespace Ondrix
