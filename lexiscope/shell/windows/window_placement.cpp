#include "lexiscope/shell/windows/window_placement.h"

#include <algorithm>
#include <limits>

namespace Lexiscope {
namespace {

// X11 and Windows both keep window coordinates in 16 bits; a larger rectangle is garbage.
constexpr int64_t kMaxWindowExtent = 32767;

void PutU32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t{in[i]} << (8 * i);
  return value;
}

bool Intersects(const PlacementRect& a, const PlacementRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The gap between two rectangles along one axis; 0 when they overlap there.
int64_t Gap(int64_t aStart, int64_t aEnd, int64_t bStart, int64_t bEnd) {
  return std::max<int64_t>({0, bStart - aEnd, aStart - bEnd});
}

// The start that keeps [start, start + size) inside [low, high), or low when it cannot.
int64_t ClampStart(int64_t start, int64_t size, int64_t low, int64_t high) {
  if (size >= high - low) return low;
  return std::clamp(start, low, high - size);
}

}  // namespace

PlacementBytes SerializePlacement(const WindowPlacement& p) {
  PlacementBytes bytes{};
  const uint32_t fields[11] = {p.length,
                               p.flags,
                               p.showCmd,
                               static_cast<uint32_t>(p.minX),
                               static_cast<uint32_t>(p.minY),
                               static_cast<uint32_t>(p.maxX),
                               static_cast<uint32_t>(p.maxY),
                               static_cast<uint32_t>(p.normal.left),
                               static_cast<uint32_t>(p.normal.top),
                               static_cast<uint32_t>(p.normal.right),
                               static_cast<uint32_t>(p.normal.bottom)};
  for (size_t i = 0; i < 11; ++i) PutU32(bytes.data() + 4 * i, fields[i]);
  return bytes;
}

WindowPlacement ParsePlacement(const PlacementBytes& bytes) {
  auto field = [&bytes](size_t i) { return GetU32(bytes.data() + 4 * i); };
  auto signedField = [&field](size_t i) { return static_cast<int32_t>(field(i)); };
  WindowPlacement p;
  p.length = field(0);
  p.flags = field(1);
  p.showCmd = field(2);
  p.minX = signedField(3);
  p.minY = signedField(4);
  p.maxX = signedField(5);
  p.maxY = signedField(6);
  p.normal = {signedField(7), signedField(8), signedField(9), signedField(10)};
  return p;
}

PlacementRect FitOntoScreens(const PlacementRect& rect, const std::vector<PlacementRect>& screens) {
  const PlacementRect* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (const PlacementRect& screen : screens) {
    if (screen.Width() <= 0 || screen.Height() <= 0) continue;
    if (Intersects(rect, screen)) return rect;
    const int64_t dx = Gap(rect.left, rect.right, screen.left, screen.right);
    const int64_t dy = Gap(rect.top, rect.bottom, screen.top, screen.bottom);
    // Gaps reach 2^32, whose squares overflow 64 bits.
    const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    if (distance < best) {
      best = distance;
      nearest = &screen;
    }
  }
  if (!nearest) return rect;
  const int64_t left = ClampStart(rect.left, rect.Width(), nearest->left, nearest->right);
  const int64_t top = ClampStart(rect.top, rect.Height(), nearest->top, nearest->bottom);
  const int64_t right = left + rect.Width();
  const int64_t bottom = top + rect.Height();
  // A screen at the edge of the coordinate range has no room for it.
  if (right > std::numeric_limits<int32_t>::max() || bottom > std::numeric_limits<int32_t>::max()) {
    return rect;
  }
  return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
}

std::optional<PlacementRect> RestoredRect(const WindowPlacement& placement,
                                          const std::vector<PlacementRect>& screens) {
  if (placement.length != kPlacementLength) return std::nullopt;
  const PlacementRect& rect = placement.normal;
  if (rect.Width() <= 0 || rect.Height() <= 0) return std::nullopt;
  if (rect.Width() > kMaxWindowExtent || rect.Height() > kMaxWindowExtent) return std::nullopt;
  return FitOntoScreens(rect, screens);
}

}  // namespace Lexiscope
