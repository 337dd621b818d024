#pragma once

#include "Direction.h"
#include "engine/base/Geometry.h"

#include <optional>

/// Turns one touch into at most one swipe. Fed the touch's start and its
/// moves (in points), it decides a direction the first time the drag goes
/// beyond the threshold along one axis while staying within the band on the
/// other; right, left, up and down are tried in that order, so a diagonal
/// drag goes right or left. The band is measured in whole points (the drag
/// truncated toward zero), the threshold exactly.
class SwipeRecognizer {
 public:
  /// `threshold` points along the swipe (strictly more), `band` whole points across it (at most).
  constexpr SwipeRecognizer(float threshold, int band) : threshold_(threshold), band_(band) {}

  /// The direction of a drag from `from` to `to`, if it is a swipe.
  std::optional<Direction> directionOf(const engine::Vec2& from, const engine::Vec2& to) const;

  /// A touch began at `at`. (A swipe already sent stays sent until the touch that sent it ends.)
  void begin(const engine::Vec2& at) { start_ = at; }
  /// The finger is at `at`: the direction when this move decides the swipe,
  /// none while nothing is clear or once the touch has sent its swipe.
  std::optional<Direction> moved(const engine::Vec2& at);
  /// The touch ended or was cancelled.
  void end() { decided_.reset(); }

  /// True once the current touch has sent its swipe.
  bool decided() const { return decided_.has_value(); }
  const engine::Vec2& start() const { return start_; }

 private:
  float threshold_;
  int band_;
  engine::Vec2 start_;
  std::optional<Direction> decided_;
};
