// The placement record's layout and the restore rules, without a window system.
#include <gtest/gtest.h>

#include "lexiscope/shell/windows/window_placement.h"

namespace Lexiscope {
namespace {

TEST(WindowPlacement, TheRecordIsFortyFourLittleEndianBytes) {
  WindowPlacement placement;
  placement.flags = WPF_RESTORETOMAXIMIZED;
  placement.showCmd = SW_SHOWMAXIMIZED;
  placement.normal = {-8, 0x01020304, 1000, 700};
  const PlacementBytes bytes = SerializePlacement(placement);
  const uint8_t head[] = {44, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin()));
  const uint8_t normal[] = {0xF8, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
  EXPECT_TRUE(std::equal(std::begin(normal), std::end(normal), bytes.begin() + 28));
  EXPECT_EQ(ParsePlacement(bytes), placement);
}

TEST(WindowPlacement, RestoreRules) {
  const std::vector<PlacementRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
  struct Case {
    const char* name;
    uint32_t length;
    PlacementRect stored;
    std::optional<PlacementRect> restored;
  };
  const Case cases[] = {
      {"on a screen", 44, {30, 40, 630, 390}, PlacementRect{30, 40, 630, 390}},
      {"across two screens", 44, {1000, 40, 1600, 390}, PlacementRect{1000, 40, 1600, 390}},
      {"right of every screen", 44, {6000, 100, 6600, 400}, PlacementRect{1960, 100, 2560, 400}},
      {"above and left", 44, {-900, -700, -300, -300}, PlacementRect{0, 0, 600, 400}},
      {"larger than the nearest", 44, {-5000, 0, -2000, 2000}, PlacementRect{0, 0, 3000, 2000}},
      {"length field 40", 40, {30, 40, 630, 390}, std::nullopt},
      {"empty", 44, {30, 40, 30, 390}, std::nullopt},
      {"inverted", 44, {630, 390, 30, 40}, std::nullopt},
      {"beyond 16-bit extents", 44, {INT32_MIN, 0, INT32_MAX, 100}, std::nullopt},
  };
  for (const Case& c : cases) {
    WindowPlacement placement;
    placement.length = c.length;
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.normal = c.stored;
    EXPECT_EQ(RestoredRect(placement, screens), c.restored) << c.name;
  }
  // Without known screens the rectangle stays where it is.
  WindowPlacement far;
  far.normal = {6000, 100, 6600, 400};
  EXPECT_EQ(RestoredRect(far, {}), far.normal);
}

}  // namespace
}  // namespace Lexiscope
