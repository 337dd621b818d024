#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace kit {

/// The new-best badge of the result screens: "newbest0.png" centred on `at`
/// on `parent`, flapping through "newbest0.png" … "newbest8.png" at 0.15
/// second a frame, forever, back on its first frame after each round. Loads
/// "NewBest.plist" for its frames. Returns the badge.
engine::Sprite* addNewBestBadge(engine::Node* parent, const engine::Vec2& at, int z = 0);

}  // namespace kit
