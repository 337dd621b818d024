/*
 * Tells a tap from a drag: touchBegan notes the start and claims touches inside the node,
 * touchMoved flags longer travel, and touchEnded acts only without that flag.
 */
#include "LevelEnter.h"

#include "EnterDelegate.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/scene/SpriteFrame.h"

#include <cstdlib>

LevelEnter* LevelEnter::createWithSpriteFrameName(const std::string& frameName) {
  if (!engine::SpriteFrameCache::shared().spriteFrameByName(frameName)) return nullptr;
  auto* node = new LevelEnter();
  if (!node->initWithSpriteFrameName(frameName)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

// boundingBox() is in the parent's space, so the touch is converted to match.
engine::Vec2 LevelEnter::inParent(const engine::Touch* touch) const {
  return getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

bool LevelEnter::touchBegan(engine::Touch* touch) {
  moved_ = false;
  start_ = inParent(touch);
  return boundingBox().containsPoint(start_);
}

void LevelEnter::touchMoved(engine::Touch* touch) {
  engine::Vec2 now = inParent(touch);
  // Whole points, as a finger's travel is counted.
  int dx = static_cast<int>(now.x - start_.x);
  int dy = static_cast<int>(now.y - start_.y);
  // Fractions were cut off, so 3.9 points is still a tap. Moving back does not clear the flag.
  if (std::abs(dx) >= kMovedPoints || std::abs(dy) >= kMovedPoints) moved_ = true;
}

void LevelEnter::touchEnded(engine::Touch*) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // The stored level itself is open: with 5 stored, node 5 answers and node 6 does not.
  if (moved_ || level_ > store.getIntegerForKey(keys::kLevel)) return;
  store.setIntegerForKey(keys::kCurrentLevel, level_);
  if (!delegate_) return;
  delegate_->saveOffset();
  delegate_->showEnterLayer();
}
