/*
 * Derives a stone's picture from the breaks it has left and takes the stone off its parent when
 * none remain.
 */
#include "Stone.h"

std::string Stone::frameForHits(int hits) { return "stone" + std::to_string(hits) + ".png"; }

Stone* Stone::createWithSpriteFrameName(const std::string& frameName) { return createPiece<Stone>(frameName); }

void Stone::breakStone() {
  int times = getBreakTimes();
  // With 3 breaks left a hit shows stone2.png; with 1, 0 or fewer the stone goes at once.
  if (times == 1 || times - 1 < 0) {
    removeFromParentAndCleanup(true);
    return;
  }
  setBreakTimes(times - 1);
  setDisplayFrameWithName(frameForHits(times - 1));
}
