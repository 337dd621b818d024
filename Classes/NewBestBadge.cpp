/*
 * Loads a sprite sheet, builds a sprite with an endless frame animation and adds it to the parent.
 * The sheet comes first because the animation looks its frames up by name.
 */
#include "NewBestBadge.h"

#include "GameText.h"
#include "ScreenKit.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace kit {

namespace {
constexpr int kFrames = 9;
constexpr float kFrameSeconds = 0.15f;
}  // namespace

engine::Sprite* addNewBestBadge(engine::Node* parent, const engine::Vec2& at, int z) {
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("NewBest.plist");
  engine::Sprite* badge = sprite("newbest0.png");
  badge->setPosition(at);
  engine::Animation* flap = engine::Animation::create();
  for (int i = 0; i < kFrames; ++i) flap->addSpriteFrameWithName(formatted("newbest%d.png", i));
  // One round of the nine frames takes 9 × 0.15 = 1.35 seconds.
  flap->setDelayPerUnit(kFrameSeconds);
  flap->setRestoreOriginalFrame(true);
  badge->runAction(engine::RepeatForever::create(engine::Animate::create(flap)));
  parent->addChild(badge, z);
  return badge;
}

}  // namespace kit
