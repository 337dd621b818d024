/*
 * Actions that change one property of a node over time. create() stores the goal,
 * startWithTarget() reads the node's current value where the motion depends on it, and update()
 * computes the value for progress t from those two. Nothing is accumulated between updates, so
 * uneven frames add no drift, and startWithTarget() has to run before the first update(). Clones
 * and reversed actions carry only the goal and duration, and pick up a start value when they are
 * started themselves.
 */
#include "engine/action/IntervalActions.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr float kOpaque = 255.0f;

// Does not clamp t: a value outside 0..1 carries on past the end points in a straight line.
float lerp(float from, float to, float t) { return from + (to - from) * t; }

// The clamp comes before the cast because a progress outside 0..1 could give a value that does not
// fit in a byte and would wrap. Halves round away from zero, so 127.5 becomes 128.
uint8_t toOpacity(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, kOpaque))); }

}  // namespace

// --- MoveTo ------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* action = new MoveTo();
  action->initWithDuration(duration);
  action->end_ = position;
  action->autorelease();
  return action;
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target ? target->getPosition() : Vec2();
}

void MoveTo::update(float t) {
  // The whole path is measured from the stored start, so a position set by other code during the
  // run is overwritten at the next update. From x = 10 to x = 30, t = 0.25 gives 15.
  if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- MoveBy ------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* action = new MoveBy();
  action->initWithDuration(duration);
  action->delta_ = delta;
  action->autorelease();
  return action;
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target ? target->getPosition() : Vec2();
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

// Undoes the move when run after it, since it starts from wherever the node then stands. MoveTo
// has no such counterpart here, because its goal alone does not tell where the node came from.
MoveBy* MoveBy::reverse() const { return create(duration_, delta_ * -1.0f); }

// --- ScaleTo -----------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  action->initWithDuration(duration);
  action->endX_ = scaleX;
  action->endY_ = scaleY;
  action->autorelease();
  return action;
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Without a node the start scales keep their old values, which does no harm because update()
  // returns early as well.
  if (!target) return;
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(lerp(startX_, endX_, t));
  target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

// --- ScaleBy -----------------------------------------------------------------

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
  auto* action = new ScaleBy();
  action->initWithDuration(duration);
  action->factorX_ = factorX;
  action->factorY_ = factorY;
  action->autorelease();
  return action;
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
  if (!target_) return;
  // The goal is the start scale times the factor, not the factor itself: a node at scale 2 with
  // factor 3 ends at 6 and passes 4 at t = 0.5.
  target_->setScaleX(lerp(startX_, startX_ * factorX_, t));
  target_->setScaleY(lerp(startY_, startY_ * factorY_, t));
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
  // Factor 2 gives 0.5, so a node taken from 3 to 6 returns to 3. Zero has no inverse, and the
  // check keeps an infinite scale out of the new action.
  auto inverse = [](float f) { return f == 0.0f ? 0.0f : 1.0f / f; };
  return create(duration_, inverse(factorX_), inverse(factorY_));
}

// --- Fades -------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
  auto* action = new FadeTo();
  action->initWithDuration(duration);
  action->end_ = opacity;
  action->autorelease();
  return action;
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  // The bytes become floats in lerp, so fading down works with a negative difference: from 200 to
  // 100, t = 0.25 gives 175.
  if (target_) target_->setOpacity(toOpacity(lerp(start_, end_, t)));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

void FadeIn::update(float t) {
  // Depends on t alone, which is why there is no start value to read. At t = 0.5 the opacity is
  // 128.
  if (target_) target_->setOpacity(toOpacity(kOpaque * t));
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

void FadeOut::update(float t) {
  if (target_) target_->setOpacity(toOpacity(kOpaque * (1.0f - t)));
}

FadeOut* FadeOut::clone() const { return create(duration_); }

// --- Rotations ---------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  action->initWithDuration(duration);
  action->end_ = degrees;
  action->autorelease();
  return action;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  // Measure the turn from the start angle folded into one revolution, so that
  // the node never spins more than half a turn to reach the goal.
  start_ = std::fmod(target->getRotation(), kFullTurn);
  // fmod keeps the sign of its first argument, so the turn lies strictly between -360 and 360 and
  // one correction below is enough. From 350 to 10 the difference is -340, which becomes a turn of
  // +20.
  turn_ = std::fmod(end_ - start_, kFullTurn);
  // A turn of exactly 180 either way is left alone, so the sign of the difference decides the
  // direction.
  if (turn_ > kHalfTurn) turn_ -= kFullTurn;
  if (turn_ < -kHalfTurn) turn_ += kFullTurn;
}

void RotateTo::update(float t) {
  if (!target_) return;
  // End on the angle asked for, not on its equivalent in the start's revolution.
  target_->setRotation(t >= 1.0f ? end_ : start_ + turn_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->initWithDuration(duration);
  action->turn_ = degrees;
  action->autorelease();
  return action;
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The start angle is not folded as in RotateTo, so a turn of 720 makes two full revolutions and
  // the node ends at start + 720.
  if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + turn_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, turn_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -turn_); }

// --- DelayTime ---------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime();
  action->initWithDuration(duration);
  action->autorelease();
  return action;
}

DelayTime* DelayTime::clone() const { return create(duration_); }

}  // namespace engine
