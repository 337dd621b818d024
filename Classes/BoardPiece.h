#pragma once

#include "Direction.h"
#include "engine/scene/Sprite.h"

#include <string>

/// A piece that stands in a cell of the board: a pig, a booster piece, a
/// fence or a stone. It knows its cell (x the column 0..5 from the left, y the
/// row 0..7 from the bottom); the grid keeps it there, and the two agree while
/// the board is at rest.
class BoardPiece : public engine::Sprite {
 public:
  /// Tag of the action that carries a piece down into its cell (gravity or refill).
  static constexpr int kFallActionTag = 1;
  /// Tag of the nudge that shows a refused swipe.
  static constexpr int kNudgeActionTag = 2;
  /// How far (points) and how long (seconds, there and back) a refused swipe nudges the piece.
  static constexpr float kNudgePoints = 4.0f;
  static constexpr float kNudgeSeconds = 0.15f;

  /// Runs the fall of `piece` (any node of the board, the alpha piece too) by
  /// `distance` points down over `seconds`. The action is tagged, so that a
  /// slide that starts before the fall has ended can finish it first.
  static void fall(engine::Node& piece, float seconds, float distance);
  /// Stops the fall or the nudge that still carries `piece` off its cell; true when there was one.
  static bool finishMoving(engine::Node& piece);
  /// Nudges `piece` toward `direction` and back: the swipe was seen, and refused.
  /// A piece that is falling or nudging already is left alone, so that nothing drifts off its cell.
  static void nudge(engine::Node& piece, Direction direction);

  void setX(int x) { x_ = x; }
  int getX() const { return x_; }
  void setY(int y) { y_ = y; }
  int getY() const { return y_; }

 protected:
  BoardPiece() = default;
  /// The create pattern of the piece kinds: a `T` showing the sheet frame
  /// `frameName`, handed to the autorelease pool; null when the frame cannot be used.
  template <typename T>
  static T* createPiece(const std::string& frameName) {
    T* piece = new T();
    if (!piece->initWithSpriteFrameName(frameName)) {
      delete piece;
      return nullptr;
    }
    piece->autorelease();
    return piece;
  }

 private:
  int x_ = 0;
  int y_ = 0;
};
