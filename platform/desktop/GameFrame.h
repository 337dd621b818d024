#pragma once

#include "engine/base/Geometry.h"

namespace desktop {

/// The flattest portrait shape the game lays out for (2:3, a 320 × 480 design area).
inline constexpr float kShortestAspect = 3.0f / 2.0f;
/// The tallest (9:20, a 320 × 711 design area); the backgrounds are drawn to cover it.
inline constexpr float kTallestAspect = 20.0f / 9.0f;

/// The frame the game draws in, in whole pixels, for a window or device frame
/// of `frame` pixels: the frame itself when its height / width lies within the
/// portrait shapes above, else the largest frame of the nearest such shape that
/// fits inside it. A landscape window thus shows the portrait game letterboxed
/// instead of a 320 × 180 strip of it.
engine::Size gameFrameWithin(const engine::Size& frame);

}  // namespace desktop
