#pragma once

#include "Element.h"

#include <string>

/// A fixed obstacle (tag 1999 + its index in the level), and what a count
/// pig becomes when its steps run out (tag 1999).
class Fence : public Element {
 public:
  static constexpr int kTagBase = 1999;

  static Fence* createWithSpriteFrameName(const std::string& frameName);

 private:
  friend class BoardPiece;
  Fence() = default;
};
