#include "flexana/ordered_string_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Ondrix {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Contents(const OrderedStringMap& map) {
  Pairs pairs;
  for (const auto& entry : map) pairs.emplace_back(entry.key, entry.value);
  return pairs;
}

TEST(OrderedStringMap, KeepsInsertionOrderAndUniqueKeys) {
  OrderedStringMap map;
  map.Set("c", "1");
  map.Set("a", "2");
  map.Set("b", "3");
  map.Set("a", "4");  // an existing key keeps its place and takes the new value
  EXPECT_EQ(Contents(map), (Pairs{{"c", "1"}, {"a", "4"}, {"b", "3"}}));
  EXPECT_EQ(map.Size(), 3u);
  ASSERT_NE(map.Find("a"), nullptr);
  EXPECT_EQ(*map.Find("a"), "4");
  EXPECT_EQ(map.Find("z"), nullptr);

  EXPECT_TRUE(map.Erase("c"));
  EXPECT_FALSE(map.Erase("c"));
  map.Set("c", "5");  // an erased key comes back at the end
  EXPECT_EQ(Contents(map), (Pairs{{"a", "4"}, {"b", "3"}, {"c", "5"}}));

  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_FALSE(map.Contains("a"));
  map.Set("a", "6");
  EXPECT_EQ(Contents(map), (Pairs{{"a", "6"}}));
}

TEST(OrderedStringMap, CopiesAndMovesKeepTheirOwnIndex) {
  OrderedStringMap map;
  // Long keys live outside the string object: the index must follow the nodes, not copies.
  const std::string longKey(100, 'k');
  map.Set(longKey, "1");
  map.Set("s", "2");

  OrderedStringMap copy = map;
  copy.Set(longKey, "3");
  EXPECT_EQ(*map.Find(longKey), "1");
  EXPECT_EQ(*copy.Find(longKey), "3");

  OrderedStringMap moved = std::move(map);
  EXPECT_TRUE(map.Empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_EQ(Contents(moved), (Pairs{{longKey, "1"}, {"s", "2"}}));
  EXPECT_TRUE(moved.Erase("s"));

  OrderedStringMap assigned;
  assigned.Set("old", "x");
  assigned = std::move(copy);
  EXPECT_FALSE(assigned.Contains("old"));
  EXPECT_EQ(Contents(assigned), (Pairs{{longKey, "3"}, {"s", "2"}}));
}

}  // namespace
}  // namespace Ondrix
