#pragma once

#include "engine/base/Geometry.h"

namespace desktop {

struct Options;

/// Pictures are authored at twice the point size.
inline constexpr float kContentScale = 2.0f;

/// Sets the director up as every build of the game starts it: the language,
/// the game's frame within `options.frameSize` (a frame of any shape shows the
/// portrait game letterboxed), the content scale and, if given, the seed.
/// Returns that game frame in pixels.
engine::Size setUpDirector(const Options& options);

}  // namespace desktop
