// Where the spa's tools and helpers wait while not in use: far off the screen, so nothing draws
// there and no touch reaches them. The places differ only by history; each keeps its own, since a
// tool's way back to its shelf starts from where it waited.
#pragma once

#include "base/Types.h"

namespace spa {

// Design points, placed as they are.
inline constexpr vel::Vec2 kBrushParked{1000000, 100000};  // also scrubbers 2 and 3 sent home
inline constexpr vel::Vec2 kProbeParked{1000000, 10000};
inline constexpr vel::Vec2 kParkedAtTouchEnd{100000000, 1000000};  // the probe and the brush
inline constexpr vel::Vec2 kScrubber1Parked{100000, 1000000};
inline constexpr vel::Vec2 kTowelParked{1000000, 1000000};
inline constexpr vel::Vec2 kCareToolParked{10000, 100000};  // magnifier, steamer, tweezers, hand
inline constexpr vel::Vec2 kPimpleRemoverParked{1000000, 11000000};
// Where the face details start before they are moved to their places (both coordinates).
inline constexpr float kDetailParking = 15000.f;

// Design points scaled by the screen factors (Spa_Girl::at).
inline constexpr vel::Vec2 kShowerWaterParked = kBrushParked;
inline constexpr vel::Vec2 kShelfParked{1200280, 75};  // shower in hand, cucumbers, their probe
inline constexpr vel::Vec2 kPimpleHandParked{10545, 78};

}  // namespace spa
