#include "Props.h"

#include "MusicHandler.h"
#include "PigTouchDelegate.h"
#include "engine/base/RefPtr.h"

namespace {

// A booster takes a longer, straighter drag than a pig, so that a tap with a
// slight slip still fires it.
constexpr float kSwipeThreshold = 10.0f;
constexpr int kSwipeBand = 19;

}  // namespace

Props* Props::createWithSpriteFrameName(const std::string& frameName) {
  Props* props = new Props();
  if (!props->initWithSpriteFrameName(frameName)) {
    delete props;
    return nullptr;
  }
  props->autorelease();
  return props;
}

std::string Props::frameForNumber(int number) { return "prop_" + std::to_string(number) + ".png"; }

void Props::onEnter() {
  pressed_ = false;
  Pig::onEnter();
}

bool Props::touchBegan(engine::Touch* touch) {
  touchStart_ = touch->getLocation();
  if (!contains(touchStart_)) return false;
  MusicHandler::playEffectTouch();
  pressed_ = true;
  return true;
}

void Props::touchMoved(engine::Touch* touch) {
  if (direction_ != 0) return;
  int direction = swipeDirection(touch->getLocation(), kSwipeThreshold, kSwipeBand);
  if (direction == 0) return;
  pressed_ = false;
  direction_ = direction;
  engine::RefPtr<Props> keep(this);
  if (delegate_) delegate_->adjudgePigPoint(this, direction);
}

void Props::touchEnded(engine::Touch* touch) {
  direction_ = 0;
  if (!pressed_) return;
  pressed_ = false;
  if (!contains(touch->getLocation())) return;
  // Firing uses the booster up and takes it off the board.
  engine::RefPtr<Props> keep(this);
  if (delegate_) delegate_->propsEffect(getTag(), this);
  MusicHandler::playEffectTouch();
}

void Props::touchCancelled(engine::Touch*) { direction_ = 0; }
