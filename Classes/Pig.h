#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Sprite.h"

#include <string>

class PigTouchDelegate;

/// A coloured pig on the board (tag 1..5, 6 for the white pig). It knows its
/// cell, its binding and, for a count pig, the steps it has left; the colour
/// is the tag. While on the stage it takes touches (priority 0, not
/// swallowing) and reports the first clear swipe of each touch to its delegate.
class Pig : public engine::Sprite, public engine::TargetedTouchDelegate {
 public:
  // Swipe direction codes.
  static constexpr int kRight = 34;
  static constexpr int kLeft = 35;
  static constexpr int kUp = 36;
  static constexpr int kDown = 37;

  // Colours are tags.
  static constexpr int kRed = 1;
  static constexpr int kPink = 5;
  static constexpr int kColourCount = 5;
  static constexpr int kWhite = 6;

  // Binding states (`level`).
  static constexpr int kPlain = 0;
  static constexpr int kFreed = 1;
  static constexpr int kRoped = 2;
  static constexpr int kChained = 3;

  // Overlay children.
  static constexpr int kNoseTag = 7;
  static constexpr int kBindingTag = 100;

  /// Steps a count pig starts with.
  static constexpr int kCountSteps = 15;
  /// Tag of the action that carries a piece down into its cell (gravity or refill).
  static constexpr int kFallActionTag = 1;

  /// A pig showing the sheet frame `frameName`; null when the sprite cannot be made.
  static Pig* createWithSpriteFrameName(const std::string& frameName);
  /// The resting picture of a pig of `colour`: "pig_animt%d_1.png", "pig6.png" for the white pig.
  static std::string frameForColour(int colour);

  void setX(int x) { x_ = x; }
  int getX() const { return x_; }
  void setY(int y) { y_ = y; }
  int getY() const { return y_; }
  void setLevel(int level) { level_ = level; }
  int getLevel() const { return level_; }
  void setStep(int step) { step_ = step; }
  int getStep() const { return step_; }
  /// The receiver of swipes; not owned, null for a decorative pig.
  void setDelegate(PigTouchDelegate* delegate) { delegate_ = delegate; }
  PigTouchDelegate* getDelegate() const { return delegate_; }

  /// Shows the nose with the number `n` ("bizi%d.png") in place of any earlier one.
  void changeNose(int n);
  /// Shows the chain (3) or the rope (2) overlay; any other kind leaves none.
  void chainPig(int kind);
  /// Falls `n` rows on screen in 0.1 s; the cell is the grid's business.
  void down(int n);
  /// The blink: now and then runs the pig's three blink frames twice.
  void pigAnimt(float dt);

  void onEnter() override;
  void onExit() override;
  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;

 protected:
  Pig() = default;
  /// True when `location` (screen points) lies on the pig.
  bool contains(const engine::Vec2& location) const;
  /// The direction of a drag from the touch start, or 0 while none is clear:
  /// beyond `threshold` along one axis while within `band` on the other.
  int swipeDirection(const engine::Vec2& location, float threshold, int band) const;

  PigTouchDelegate* delegate_ = nullptr;
  engine::Vec2 touchStart_;
  int direction_ = 0;

 private:
  int x_ = 0;
  int y_ = 0;
  int level_ = 0;
  int step_ = 0;
};
