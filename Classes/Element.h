#pragma once

#include "BoardPiece.h"

#include <string>

/// A piece that never slides: a fence, a petrified count pig or a stone. It
/// knows its cell and, for a stone, how many hits it still takes.
class Element : public BoardPiece {
 public:
  /// A piece showing the sheet frame `frameName`; null when the sprite cannot be made.
  static Element* createWithSpriteFrameName(const std::string& frameName);

  void setBreakTimes(int times) { breakTimes_ = times; }
  int getBreakTimes() const { return breakTimes_; }

 protected:
  friend class BoardPiece;
  Element() = default;

 private:
  int breakTimes_ = 0;
};
