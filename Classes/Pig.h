#pragma once

#include "BoardPiece.h"
#include "Direction.h"
#include "SwipeRecognizer.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/Touch.h"

#include <string>

class PigTouchDelegate;

/// A coloured pig on the board (tag 1..5, 6 for the white pig). It knows its
/// cell, its binding and, for a count pig, the steps it has left; the colour
/// is the tag. While on the stage it takes touches (priority 0, not
/// swallowing) and reports the first clear swipe of each touch to its delegate.
class Pig : public BoardPiece, public engine::TargetedTouchDelegate {
 public:
  // Swipe direction codes, as sent to the delegate.
  static constexpr int kRight = codeOf(Direction::kRight);
  static constexpr int kLeft = codeOf(Direction::kLeft);
  static constexpr int kUp = codeOf(Direction::kUp);
  static constexpr int kDown = codeOf(Direction::kDown);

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

  /// A pig showing the sheet frame `frameName`; null when the sprite cannot be made.
  static Pig* createWithSpriteFrameName(const std::string& frameName);
  /// The resting picture of a pig of `colour`: "pig_animt%d_1.png", "pig6.png" for the white pig.
  static std::string frameForColour(int colour);
  /// A colour drawn from the game's random source: 1..5.
  static int randomColour();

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
  friend class BoardPiece;
  /// A pig takes a drag of more than 5 points along one axis within 24 on the other.
  Pig() : Pig(SwipeRecognizer(kSwipeThreshold, kSwipeBand)) {}
  explicit Pig(SwipeRecognizer swipe) : swipe_(swipe) {}
  /// True when `location` (screen points) lies on the pig.
  bool contains(const engine::Vec2& location) const;

  PigTouchDelegate* delegate_ = nullptr;
  SwipeRecognizer swipe_;

 private:
  static constexpr float kSwipeThreshold = 5.0f;
  static constexpr int kSwipeBand = 24;
  int level_ = 0;
  int step_ = 0;
};
