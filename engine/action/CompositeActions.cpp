/*
 * Builds larger actions out of smaller ones by handing time down to them. A frame's step and an
 * ease's update both end in advance, which steps the inner actions, stops those that are done and,
 * in Sequence and Repeat, passes unused time to the next action or round. RepeatForever does the
 * same directly in step. The classes keep each inner start paired with one stop, and compare runs_
 * before and after an inner step to notice that a callback restarted the composite.
 */
#include "engine/action/CompositeActions.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Time a finished action did not use of what it was handed. Slack in the
// finishing test can make it a hair below zero; that counts as none.
double leftover(double handed, const FiniteTimeAction& action) {
  // An action of 0.3 s that was handed 0.35 s in all leaves 0.05 s.
  return std::max(0.0, handed - static_cast<double>(action.getDuration()));
}

std::vector<RefPtr<FiniteTimeAction>> keepActions(const std::vector<FiniteTimeAction*>& actions, const char* owner) {
  std::vector<RefPtr<FiniteTimeAction>> kept;
  kept.reserve(actions.size());
  for (FiniteTimeAction* action : actions) {
    if (action) {
      kept.emplace_back(action);
    } else {
      logProblem(std::string(owner) + ": skipped a null action");
    }
  }
  return kept;
}

// How far an ease-driven composite has to move to reach progress `t`. At the
// end it is nudged past the last action's finishing line, so that sums of
// float durations cannot leave it a hair short.
double forwardTo(float t, float duration, double elapsed) {
  // With a duration of 2 s, t = 0.5 and 0.6 s already elapsed, 0.4 s remain to be handed out. An
  // ease that swings backwards yields zero, so the inner actions wait until progress catches up.
  double goal = static_cast<double>(t) * duration;
  if (t >= 1.0f) goal += kActionTimeSlack;
  return std::max(0.0, goal - elapsed);
}

}  // namespace

// --- Composites ---------------------------------------------------------------

void CompositeInterval::step(float dt) {
  elapsed_ += dt;
  advance(dt);
}

void CompositeInterval::update(float t) {
  double ahead = forwardTo(t, duration_, elapsed_);
  // Counted before advance, because an inner call may restart this action and begin a new count.
  elapsed_ += ahead;
  advance(ahead);
}

// --- Sequence ----------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* sequence = new Sequence();
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) {
      logProblem("Sequence: skipped a null action");
      continue;
    }
    // The list holds plain pointers, so this retain is what keeps the action alive; the destructor
    // releases it.
    action->retain();
    sequence->actions_.push_back(action);
    total += action->getDuration();
  }
  sequence->initWithDuration(total);
  sequence->autorelease();
  return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

Sequence::~Sequence() {
  for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
  currentElapsed_ = 0;
  ++runs_;
}

void Sequence::stop() {
  // Only the current action can be running: earlier ones were stopped in advance and later ones
  // have not been started.
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

// For actions of 0.1 s and 0.3 s, a step of 0.25 s finishes the first, then starts the second and
// hands it the remaining 0.15 s. Time left after the last action is dropped.
void Sequence::advance(double time) {
  const unsigned run = runs_;
  while (current_ < actions_.size()) {
    // The list never changes after creation, so the action outlives this step.
    FiniteTimeAction* action = actions_[current_];
    if (!currentStarted_) {
      action->startWithTarget(target_);
      currentStarted_ = true;
      currentElapsed_ = 0;
    }
    // Summed over all steps of this action, since the leftover depends on the total handed to it
    // and not on the last step alone.
    currentElapsed_ += time;
    action->step(static_cast<float>(time));
    // A call may have started this very sequence again; the new run waits for the next step.
    if (runs_ != run) return;
    if (!action->isDone()) return;
    action->stop();
    time = leftover(currentElapsed_, *action);
    currentStarted_ = false;
    ++current_;
  }
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions_.size());
  // Inner actions hold running state, so the copy gets its own instead of sharing them.
  for (FiniteTimeAction* action : actions_) copies.push_back(action->clone());
  return create(copies);
}

// --- Spawn -------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  auto* spawn = new Spawn();
  spawn->actions_ = keepActions(actions, "Spawn");
  // One flag per kept action, at the same index; skipped nulls have none.
  spawn->finished_.assign(spawn->actions_.size(), false);
  float longest = 0;
  for (auto& action : spawn->actions_) longest = std::max(longest, action->getDuration());
  spawn->initWithDuration(longest);
  spawn->autorelease();
  return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++runs_;
  finished_.assign(actions_.size(), false);
  for (auto& action : actions_) action->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Finished actions were already stopped in advance and must not be stopped twice.
    if (!finished_[i]) actions_[i]->stop();
  }
  ActionInterval::stop();
}

bool Spawn::isDone() const {
  // True for an empty list, so a Spawn without actions is done at once.
  return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
}

void Spawn::advance(double time) {
  const unsigned run = runs_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i].get();
    action->step(static_cast<float>(time));
    // A restart has cleared the flags and started every action afresh; going on would step the new
    // run with the old run's time and could mark its actions finished.
    if (runs_ != run) return;
    if (!action->isDone()) continue;
    action->stop();
    finished_[i] = true;
  }
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions_.size());
  for (auto& action : actions_) copies.push_back(action->clone());
  return create(copies);
}

// --- Repeat ------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (!action) {
    logProblem("Repeat: no action to repeat");
    return nullptr;
  }
  auto* repeat = new Repeat();
  repeat->inner_ = action;
  repeat->times_ = times;
  repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
  repeat->autorelease();
  return repeat;
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++runs_;
  done_ = 0;
  innerElapsed_ = 0;
  // With zero times the inner action is not started, isDone is true at once and stop leaves the
  // inner action alone.
  if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  // While rounds remain, the inner action is in a started state; after the last round advance has
  // already stopped it.
  if (done_ < times_) inner_->stop();
  ActionInterval::stop();
}

bool Repeat::isDone() const { return done_ >= times_; }

void Repeat::advance(double time) {
  const unsigned run = runs_;
  while (done_ < times_) {
    innerElapsed_ += time;
    inner_->step(static_cast<float>(time));
    if (runs_ != run) return;
    if (!inner_->isDone()) return;
    inner_->stop();
    // Leaves before the restart below, so the inner action is not left running after the final
    // round.
    if (++done_ >= times_) return;
    // With an inner action of 0.2 s and a step of 0.5 s, round one leaves 0.3 s, round two leaves
    // 0.1 s, and round three is still running when the step ends.
    time = leftover(innerElapsed_, *inner_);
    inner_->startWithTarget(target_);
    innerElapsed_ = 0;
  }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

// --- RepeatForever -------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  if (!action) {
    logProblem("RepeatForever: no action to repeat");
    return nullptr;
  }
  auto* repeat = new RepeatForever();
  repeat->inner_ = action;
  // The duration reported is that of one round, although the action itself does not end.
  repeat->initWithDuration(action->getDuration());
  repeat->autorelease();
  return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  ++runs_;
  innerElapsed_ = 0;
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  // Needs no check, because step restarts the inner action before it returns from a finished
  // round.
  inner_->stop();
  ActionInterval::stop();
}

void RepeatForever::step(float dt) {
  elapsed_ += dt;
  double time = dt;
  const unsigned run = runs_;
  for (;;) {
    innerElapsed_ += time;
    inner_->step(static_cast<float>(time));
    // The new run has reset innerElapsed_ and started the inner action, so the rest of this step's
    // time must not reach it.
    if (runs_ != run) return;
    if (!inner_->isDone()) return;
    inner_->stop();
    time = leftover(innerElapsed_, *inner_);
    inner_->startWithTarget(target_);
    innerElapsed_ = 0;
    // A round that takes no time would go round for ever within one step.
    if (inner_->getDuration() <= kActionTimeSlack) return;
  }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

}  // namespace engine
