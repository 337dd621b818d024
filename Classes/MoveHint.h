#pragma once

#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"

namespace engine {
class Node;
}
class PigContainer;

/// The hint for a player who has stopped: after `kIdleSeconds` without a
/// touch while the board waits for a move, the pig of one accepted swipe that
/// clears something and the alpha piece pulse gently, until the next touch.
/// The swipe is the board's first clearing one in its fixed scan order, so a
/// seed always hints the same; no random value is drawn for it.
///
/// It sees every touch as a targeted delegate that goes before all others and
/// claims none; the game layer registers it while on the stage.
class MoveHint : public engine::TargetedTouchDelegate {
 public:
  /// Seconds of a waiting board without a touch before the hint shows.
  static constexpr float kIdleSeconds = 5.0f;
  /// Before every other delegate (dialogs' buttons are −130, blockers −129).
  static constexpr int kTouchPriority = -1000;
  /// Tag of the pulse action on the two pieces.
  static constexpr int kPulseActionTag = 3;

  explicit MoveHint(const PigContainer& board) : board_(board) {}
  ~MoveHint() override;

  /// One frame: `boardWaits` is true while the board is still and a move may be made.
  void update(float dt, bool boardWaits);
  /// Any touch ends the hint and starts the wait again; the touch goes on to whoever takes it.
  bool touchBegan(engine::Touch* touch) override;
  /// Ends the hint and starts the wait again (a pause that came without a touch: the back key).
  void reset();

  bool isShowing() const { return static_cast<bool>(pig_); }

 private:
  void show();
  void stop();

  const PigContainer& board_;
  float idleSeconds_ = 0;
  engine::RefPtr<engine::Node> pig_;
  engine::RefPtr<engine::Node> alpha_;
};
