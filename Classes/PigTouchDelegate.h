#pragma once

namespace engine {
class Node;
class Ref;
}  // namespace engine

/// What a board piece reports to the game layer that owns the board: a swipe
/// that picked a direction, or a tap on a booster piece. The base versions do
/// nothing, so decorative pieces can carry no real receiver.
class PigTouchDelegate {
 public:
  virtual ~PigTouchDelegate();
  /// `piece` (a `Pig` or a booster piece) was swiped; `direction` is 34 right, 35 left, 36 up, 37 down.
  virtual void adjudgePigPoint(engine::Ref* piece, int direction);
  /// The booster piece `piece` with tag `tag` (8, 9, 10) was tapped.
  virtual void propsEffect(int tag, engine::Node* piece);
};
