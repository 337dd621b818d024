#pragma once

#include "engine/scene/Sprite.h"

#include <string>

/// A piece that never slides: a fence, a petrified count pig or a stone. It
/// knows its cell and, for a stone, how many hits it still takes.
class Element : public engine::Sprite {
 public:
  /// A piece showing the sheet frame `frameName`; null when the sprite cannot be made.
  static Element* createWithSpriteFrameName(const std::string& frameName);

  void setBreakTimes(int times) { breakTimes_ = times; }
  int getBreakTimes() const { return breakTimes_; }
  void setX(int x) { x_ = x; }
  int getX() const { return x_; }
  void setY(int y) { y_ = y; }
  int getY() const { return y_; }

 protected:
  Element() = default;
  /// The create pattern shared by the element kinds.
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
  int breakTimes_ = 0;
  int x_ = 0;
  int y_ = 0;
};
