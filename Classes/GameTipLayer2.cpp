#include "GameTipLayer2.h"

#include "engine/scene/SpriteFrame.h"

bool GameTipLayer2::init() {
  if (!ScoreHud::init()) return false;
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("GameTip.plist");
  addScoreDisplay();
  addLimitDisplay("time.png", kTimeLabelTag, kStartSeconds);
  return true;
}
