/*
 * Turns a sprite into a toggle whose state is kept in a member flag, a child frame picture and the
 * store. Entering the stage registers it for touches and leaving unregisters it; a touch inside
 * its box changes all three together. `setType` must come before the first touch, because the
 * store key is built from the type.
 */
#include "PropsButton.h"

#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"

PropsButton* PropsButton::createWithSpriteFrameName(const std::string& frameName) {
  PropsButton* button = new PropsButton();
  if (!button->initWithSpriteFrameName(frameName)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

void PropsButton::onEnter() {
  engine::Sprite::onEnter();
  engine::Director::shared().touchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
}

void PropsButton::onExit() {
  engine::Director::shared().touchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
  engine::Sprite::onExit();
}

bool PropsButton::touchBegan(engine::Touch* touch) {
  // `boundingBox` is in the parent's coordinates, so the touch is converted to that space first;
  // without a parent the raw location is used.
  engine::Vec2 local = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  if (!boundingBox().containsPoint(local)) return false;
  std::string key = keys::props(type_);
  if (selected_) {
    selected_ = false;
    removeChildByTag(kFrameTag, true);
    engine::KeyValueStore::shared().setBoolForKey(key, false);
  } else {
    selected_ = true;
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("props_frame.png");
    frame->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(frame, 0, kFrameTag);
    engine::KeyValueStore::shared().setBoolForKey(key, true);
  }
  return true;
}
