#include "Props.h"

#include "MusicHandler.h"
#include "PigTouchDelegate.h"
#include "engine/base/RefPtr.h"

namespace {

// A booster takes a longer, straighter drag than a pig, so that a tap with a
// slight slip still fires it.
constexpr float kBoosterSwipeThreshold = 10.0f;
constexpr int kBoosterSwipeBand = 19;

}  // namespace

Props::Props() : Pig(SwipeRecognizer(kBoosterSwipeThreshold, kBoosterSwipeBand)) {}

Props* Props::createWithSpriteFrameName(const std::string& frameName) { return createPiece<Props>(frameName); }

std::string Props::frameForNumber(int number) { return "prop_" + std::to_string(number) + ".png"; }

void Props::onEnter() {
  pressed_ = false;
  Pig::onEnter();
}

bool Props::touchBegan(engine::Touch* touch) {
  swipe_.begin(touch->getLocation());
  if (!contains(swipe_.start())) return false;
  MusicHandler::playEffectTouch();
  pressed_ = true;
  return true;
}

void Props::touchMoved(engine::Touch* touch) {
  std::optional<Direction> direction = swipe_.moved(touch->getLocation());
  if (!direction) return;
  pressed_ = false;
  engine::RefPtr<Props> keep(this);
  if (delegate_) delegate_->adjudgePigPoint(this, codeOf(*direction));
}

void Props::touchEnded(engine::Touch* touch) {
  swipe_.end();
  if (!pressed_) return;
  pressed_ = false;
  if (!contains(touch->getLocation())) return;
  // Firing uses the booster up and takes it off the board.
  engine::RefPtr<Props> keep(this);
  if (delegate_) delegate_->propsEffect(getTag(), this);
  MusicHandler::playEffectTouch();
}

void Props::touchCancelled(engine::Touch*) { swipe_.end(); }
