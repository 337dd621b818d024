#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/TouchDispatcher.h"

#include <functional>

namespace engine {

/// Feeds synthetic touches to the director's touch dispatcher the way a finger
/// would, running frames in between through `runFrame`. Points are design
/// points, origin bottom-left. One finger only: every touch has id `kTouchId`.
class InputInjector {
 public:
  static constexpr int kTouchId = 0;
  /// The longest move of a swipe within one frame, in points.
  static constexpr float kSwipeStepPoints = 2.0f;

  /// `runFrame` advances the game by one frame (the caller owns the clock).
  explicit InputInjector(std::function<void()> runFrame);

  /// One touch event at `point`, with no frame run.
  void touch(TouchPhase phase, Vec2 point);
  /// Began at `point`, one frame, ended at `point`.
  void tap(Vec2 point);
  /// Began at `from`, then one frame before each move of at most
  /// `kSwipeStepPoints` toward `to`, one more frame, ended at `to`.
  /// Returns the number of frames run.
  int swipe(Vec2 from, Vec2 to);

 private:
  std::function<void()> runFrame_;
};

}  // namespace engine
