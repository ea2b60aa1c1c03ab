// Window placement records as stored in the registry, with any screens: a record reads back
// to its own bytes, and a restored rectangle keeps its size and lies on a screen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lexiscope/shell/windows/window_placement.h"

using Lexiscope::PlacementBytes;
using Lexiscope::PlacementRect;

namespace {

int32_t ReadI16(const uint8_t* data) {
  return static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
}

bool Intersects(const PlacementRect& a, const PlacementRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < Lexiscope::kPlacementLength) return 0;
  PlacementBytes bytes;
  std::memcpy(bytes.data(), data, bytes.size());
  const Lexiscope::WindowPlacement placement = Lexiscope::ParsePlacement(bytes);
  if (Lexiscope::SerializePlacement(placement) != bytes) std::abort();

  // The rest: screens of 8 bytes each, at most a few, in 16-bit coordinates as X11 has them.
  std::vector<PlacementRect> screens;
  for (size_t at = bytes.size(); at + 8 <= size && screens.size() < 8; at += 8) {
    screens.push_back({ReadI16(data + at), ReadI16(data + at + 2), ReadI16(data + at + 4),
                       ReadI16(data + at + 6)});
  }
  const auto rect = Lexiscope::RestoredRect(placement, screens);
  if (!rect) return 0;
  if (rect->Width() != placement.normal.Width() || rect->Height() != placement.normal.Height()) {
    std::abort();
  }
  bool anyScreen = false;
  bool onScreen = false;
  for (const PlacementRect& screen : screens) {
    if (screen.Width() <= 0 || screen.Height() <= 0) continue;
    anyScreen = true;
    onScreen = onScreen || Intersects(*rect, screen);
  }
  if (anyScreen && !onScreen) std::abort();
  return 0;
}
