/*
 * Fits a portrait frame into a window, narrowing a flat one and shortening a tall one.
 */
#include "platform/desktop/GameFrame.h"

#include <algorithm>
#include <cmath>

namespace desktop {

engine::Size gameFrameWithin(const engine::Size& frame) {
  if (frame.width <= 0 || frame.height <= 0) return frame;
  const float aspect = frame.height / frame.width;
  engine::Size game = frame;
  // For 1280 x 720 the aspect is 0.5625, so the width becomes 720 / 1.5 = 480.
  if (aspect < kShortestAspect) game.width = frame.height / kShortestAspect;
  if (aspect > kTallestAspect) game.height = frame.width * kTallestAspect;
  return {std::max(1.0f, std::round(game.width)), std::max(1.0f, std::round(game.height))};
}

}  // namespace desktop
