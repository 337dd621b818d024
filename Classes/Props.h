#pragma once

#include "Pig.h"

#include <string>

/// A booster piece on the board: square (tag 8), magic (9) or cross (10).
/// It slides like a pig, with a longer drag needed, and a tap that ends on it
/// fires it through the delegate's `propsEffect`.
class Props : public Pig {
 public:
  /// Booster n (1..3) has tag 7 + n.
  static constexpr int kTagBase = 7;
  static constexpr int kSquare = 1;
  static constexpr int kMagic = 2;
  static constexpr int kCross = 3;

  static Props* createWithSpriteFrameName(const std::string& frameName);
  /// The picture of booster `number` ("prop_%d.png").
  static std::string frameForNumber(int number);

  bool isPressed() const { return pressed_; }

  void onEnter() override;
  bool touchBegan(engine::Touch* touch) override;
  void touchMoved(engine::Touch* touch) override;
  void touchEnded(engine::Touch* touch) override;
  void touchCancelled(engine::Touch* touch) override;

 private:
  friend class BoardPiece;
  Props();
  bool pressed_ = false;
};
