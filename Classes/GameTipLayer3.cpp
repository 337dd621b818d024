#include "GameTipLayer3.h"

#include "engine/scene/SpriteFrame.h"

bool GameTipLayer3::init() {
  if (!ScoreHud::init()) return false;
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("GameTip.plist");
  addScoreDisplay();
  addLimitDisplay("move.png", kMovesLabelTag, kStartMoves);
  return true;
}
