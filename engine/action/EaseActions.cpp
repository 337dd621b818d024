/*
 * Bends the progress of a wrapped interval action, so that the same motion takes the same time at
 * an uneven pace. Start and stop are forwarded to the inner action, and each update passes the
 * clock value through the subclass's ease() first. A rate of 1 leaves the progress unchanged.
 */
#include "engine/action/EaseActions.h"

#include "engine/base/Log.h"

#include <cmath>

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
  if (!action) {
    logProblem("ease: no action to ease");
    return false;
  }
  inner_ = action;
  rate_ = rate;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
  auto* ease = new EaseIn();
  if (!ease->initWithAction(action, rate)) {
    delete ease;
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

// The inner action is cloned too: an action holds the state of its own run, so two eases must not
// share one.
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseOut();
  if (!ease->initWithAction(action, rate)) {
    delete ease;
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

// Rate 0 would divide by zero, so the progress is 1 from the start. With rate 2, t = 0.25 gives
// 0.5.
float EaseOut::ease(float t) const { return rate_ == 0 ? 1.0f : std::pow(t, 1.0f / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
  auto* ease = new EaseInOut();
  if (!ease->initWithAction(action, rate)) {
    delete ease;
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

float EaseInOut::ease(float t) const {
  float twice = t * 2;
  // With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875;
  // the halves meet at 0.5.
  if (twice < 1) return 0.5f * std::pow(twice, rate_);
  return 1.0f - 0.5f * std::pow(2.0f - twice, rate_);
}

}  // namespace engine
