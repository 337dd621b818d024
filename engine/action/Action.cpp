/*
 * Turns frame time into progress: starting binds the node and rewinds, then each step passes
 * `update` a value from 0 to 1, instant actions going straight to 1.
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  done_ = true;
  update(1.0f);
}

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeSlack >= duration_; }

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // A zero duration counts as complete, which avoids dividing by zero.
  double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
  // Uses the same test as `isDone`, so the last update lands exactly on the end: 0.4999995 s of
  // 0.5 s gives 1, not 0.999999.
  if (elapsed_ + kActionTimeSlack >= duration_) t = 1.0;
  update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

}  // namespace engine
