#include "Pig.h"

#include "GameText.h"
#include "MusicHandler.h"
#include "PigTouchDelegate.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrame.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kTouchPriority = 0;

constexpr float kBlinkInterval = 3.0f;
// A blink happens on 5 of every 42 calls.
constexpr unsigned kBlinkOdds = 42;
constexpr unsigned kBlinkHits = 5;
constexpr int kBlinkFrames = 3;
constexpr float kBlinkFrameSeconds = 0.15f;
constexpr unsigned kBlinkLoops = 2;

constexpr float kRowPitch = 45.0f;
constexpr float kFallSeconds = 0.1f;

/// True while every frame of `animation` is the one the frame cache holds under its name.
bool showsCachedFrames(const engine::Animation& animation) {
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  for (size_t k = 0; k < animation.getFrameCount(); ++k) {
    if (cache.spriteFrameByName(animation.getFrameName(k)) != animation.getFrame(k)) return false;
  }
  return true;
}

/// The blink of pigs of `colour` (null for a tag that is no colour): its three
/// frames, twice over, back to the resting picture. Every pig of the colour
/// shares one, so that a blink in play makes nothing but its action; it is
/// built again when the cache's frames have changed since (a sheet loaded
/// again, or loaded late).
engine::Animation* blinkOf(int colour) {
  if (colour < Pig::kRed || colour > Pig::kPink) return nullptr;
  static auto* blinks = new std::array<engine::RefPtr<engine::Animation>, Pig::kColourCount>();
  engine::RefPtr<engine::Animation>& blink = (*blinks)[static_cast<size_t>(colour - Pig::kRed)];
  if (blink && showsCachedFrames(*blink)) return blink.get();
  blink = engine::Animation::create();
  for (int k = 1; k <= kBlinkFrames; ++k) blink->addSpriteFrameWithName(formatted("pig_animt%d_%d.png", colour, k));
  blink->setDelayPerUnit(kBlinkFrameSeconds);
  blink->setLoops(kBlinkLoops);
  blink->setRestoreOriginalFrame(true);
  return blink.get();
}

}  // namespace

Pig* Pig::createWithSpriteFrameName(const std::string& frameName) { return createPiece<Pig>(frameName); }

std::string Pig::frameForColour(int colour) {
  // The white pig has no blink frames, only its one picture.
  return colour == kWhite ? "pig6.png" : formatted("pig_animt%d_1.png", colour);
}

int Pig::randomColour() {
  // below(5) yields 0 to 4, and adding 1 gives the colour tags 1 to 5, so the white pig is never
  // drawn.
  return static_cast<int>(engine::Random::shared().below(static_cast<uint32_t>(kColourCount))) + 1;
}

void Pig::changeNose(int n) {
  removeChildByTag(kNoseTag);
  engine::Sprite* nose = engine::Sprite::createWithSpriteFrameName(formatted("bizi%d.png", n));
  nose->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(nose, 0, kNoseTag);
}

void Pig::chainPig(int kind) {
  // The old overlay goes before the kind is looked at, so a call with kPlain or kFreed serves to
  // take a binding off.
  removeChildByTag(kBindingTag);
  const char* frame = kind == kChained ? "chain.png" : kind == kRoped ? "rope.png" : nullptr;
  if (!frame) return;
  engine::Sprite* binding = engine::Sprite::createWithSpriteFrameName(frame);
  binding->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(binding, 0, kBindingTag);
}

void Pig::down(int n) { fall(*this, kFallSeconds, kRowPitch * static_cast<float>(n)); }

void Pig::pigAnimt(float) {
  unsigned r = engine::Random::shared().next() % kBlinkOdds;
  if (r >= kBlinkHits || level_ != kPlain) return;
  if (engine::Animation* blink = blinkOf(getTag())) runAction(engine::Animate::create(blink));
}

void Pig::onEnter() {
  engine::Sprite::onEnter();
  engine::Director::shared().touchDispatcher().addTargetedDelegate(this, kTouchPriority, false);
  // Only pigs that start plain blink; a pig freed from its rope later stays still.
  if (getTag() >= kRed && getTag() <= kPink && level_ == kPlain) {
    schedule(&Pig::pigAnimt, kBlinkInterval);
    // Made now, with the board, so that not even the first blink in play makes it.
    blinkOf(getTag());
  }
}

void Pig::onExit() {
  engine::Director::shared().touchDispatcher().removeDelegate(static_cast<engine::TargetedTouchDelegate*>(this));
  engine::Sprite::onExit();
}

bool Pig::contains(const engine::Vec2& location) const {
  // boundingBox is given in the parent's coordinates, so the screen point is converted to the
  // parent's space and not to the pig's own.
  engine::Vec2 local = getParent() ? getParent()->convertToNodeSpace(location) : location;
  return boundingBox().containsPoint(local);
}

bool Pig::touchBegan(engine::Touch* touch) {
  swipe_.begin(touch->getLocation());
  // A touch that starts off the pig is refused, and its later moves and end are then not delivered
  // here.
  return contains(swipe_.start());
}

void Pig::touchMoved(engine::Touch* touch) {
  std::optional<Direction> direction = swipe_.moved(touch->getLocation());
  if (!direction) return;
  // The receiver may take the pig off the board while it answers.
  engine::RefPtr<Pig> keep(this);
  if (delegate_) delegate_->adjudgePigPoint(this, codeOf(*direction));
}

void Pig::touchEnded(engine::Touch*) {
  // The touch sound belongs to a tap, a touch that ended without a decided swipe. A cancelled
  // touch stays silent.
  if (!swipe_.decided()) MusicHandler::playEffectTouch();
  swipe_.end();
}

void Pig::touchCancelled(engine::Touch*) { swipe_.end(); }
