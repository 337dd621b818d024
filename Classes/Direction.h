#pragma once

#include <optional>

/// The four directions of a swipe. The values are the codes that pieces send
/// to their delegate (`adjudgePigPoint`), so they never change.
enum class Direction : int {
  kRight = 34,  ///< +x, one column to the right
  kLeft = 35,   ///< −x
  kUp = 36,     ///< +y, one row up (row 0 is at the bottom)
  kDown = 37,   ///< −y
};

/// One cell's step in a direction: (dx, dy) in columns and rows.
struct CellStep {
  int dx = 0;
  int dy = 0;
};

/// The direction of a code 34..37; none for any other code.
constexpr std::optional<Direction> directionOf(int code) {
  if (code < static_cast<int>(Direction::kRight) || code > static_cast<int>(Direction::kDown)) return std::nullopt;
  return static_cast<Direction>(code);
}

/// The code a piece sends for `direction`.
constexpr int codeOf(Direction direction) { return static_cast<int>(direction); }

/// The step of one cell in `direction`.
constexpr CellStep stepOf(Direction direction) {
  switch (direction) {
    case Direction::kRight:
      return {1, 0};
    case Direction::kLeft:
      return {-1, 0};
    case Direction::kUp:
      return {0, 1};
    case Direction::kDown:
      return {0, -1};
  }
  return {};
}
