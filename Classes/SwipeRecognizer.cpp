/*
 * Decides a swipe from the whole drag since the touch began, not from the last move, and keeps the
 * answer until end() clears it.
 */
#include "SwipeRecognizer.h"

#include <cstdlib>

std::optional<Direction> SwipeRecognizer::directionOf(const engine::Vec2& from, const engine::Vec2& to) const {
  float dx = to.x - from.x;
  float dy = to.y - from.y;
  // The band is measured on whole points, as the player's wobble is.
  int acrossX = std::abs(static_cast<int>(dx));
  // A drift of 10.9 points counts as 10, so it still fits a band of 10.
  int acrossY = std::abs(static_cast<int>(dy));
  if (dx > threshold_ && acrossY <= band_) return Direction::kRight;
  if (dx < -threshold_ && acrossY <= band_) return Direction::kLeft;
  if (acrossX <= band_ && dy > threshold_) return Direction::kUp;
  if (acrossX <= band_ && dy < -threshold_) return Direction::kDown;
  return std::nullopt;
}

std::optional<Direction> SwipeRecognizer::moved(const engine::Vec2& at) {
  if (decided_) return std::nullopt;
  decided_ = directionOf(start_, at);
  return decided_;
}
