// The window placement record kept in the registry ("DefaultWndPlacement",
// "CompactWndPlacement"): its 44-byte little-endian layout, and the rules that turn a stored
// record back into a normal window's rectangle. No window system here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Lexiscope {

constexpr uint32_t kPlacementLength = 44;
constexpr uint32_t WPF_RESTORETOMAXIMIZED = 2;
constexpr uint32_t SW_SHOWNORMAL = 1;
constexpr uint32_t SW_SHOWMINIMIZED = 2;
constexpr uint32_t SW_SHOWMAXIMIZED = 3;

// Edges in physical pixels; right and bottom lie just outside the rectangle.
struct PlacementRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool operator==(const PlacementRect&) const = default;
};

struct WindowPlacement {
  uint32_t length = kPlacementLength;
  uint32_t flags = 0;
  uint32_t showCmd = SW_SHOWNORMAL;
  int32_t minX = -1, minY = -1;
  int32_t maxX = -1, maxY = -1;
  PlacementRect normal;
  bool operator==(const WindowPlacement&) const = default;
};

using PlacementBytes = std::array<uint8_t, kPlacementLength>;

PlacementBytes SerializePlacement(const WindowPlacement& placement);
WindowPlacement ParsePlacement(const PlacementBytes& bytes);

// The normal rectangle that a stored record restores: none when its length field is not 44
// or the rectangle is empty or inverted. Otherwise the restore-to-maximised flag is dropped
// and the window opens normal at that rectangle, moved onto the nearest screen when it lies
// on none (screens: their available areas; none known leaves the rectangle as it is).
// Cost: O(number of screens).
std::optional<PlacementRect> RestoredRect(const WindowPlacement& placement,
                                          const std::vector<PlacementRect>& screens);

// The rectangle moved, keeping its size, so that it lies on the nearest screen when it
// touches none (a rectangle larger than that screen gets the screen's top-left corner).
// Empty screens do not count.
PlacementRect FitOntoScreens(const PlacementRect& rect, const std::vector<PlacementRect>& screens);

}  // namespace Lexiscope
