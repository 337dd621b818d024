#pragma once

#include "Element.h"

#include <string>

/// A breakable obstacle (tag 2999 + its index in its list). Each hit costs it
/// one break; the last one removes it.
class Stone : public Element {
 public:
  static constexpr int kTagBase = 2999;
  static constexpr int kMostHits = 3;

  static Stone* createWithSpriteFrameName(const std::string& frameName);
  /// The picture of a stone that takes `hits` more hits ("stone%d.png").
  static std::string frameForHits(int hits);

  /// One hit: shows the picture of one hit fewer, or leaves the board after the last.
  void breakStone();

 private:
  friend class BoardPiece;
  Stone() = default;
};
