#include "engine/runtime/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame times are sums of float steps; a little slack keeps a 1.0 s timer
// fed by sixty 1/60 s frames from slipping to the sixty-first.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void Scheduler::schedule(ScheduleCallback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay) {
  if (Timer* existing = find(target, key)) {
    if (existing->firing) {
      existing->nextCallback = std::move(callback);
      existing->hasNextCallback = true;
    } else {
      existing->callback = std::move(callback);
    }
    existing->interval = std::max(0.0f, interval);
    existing->repeat = repeat;
    existing->delay = std::max(0.0f, delay);
    existing->useDelay = delay > 0;
    existing->elapsed = 0;
    existing->timesRun = 0;
    ++existing->generation;
    return;
  }
  Timer timer;
  timer.target = target;
  timer.key = key;
  timer.callback = std::move(callback);
  timer.interval = std::max(0.0, double(interval));
  timer.delay = std::max(0.0, double(delay));
  timer.repeat = repeat;
  timer.useDelay = delay > 0;
  (updating_ ? added_ : timers_).push_back(std::move(timer));
}

void Scheduler::scheduleOnce(ScheduleCallback callback, const void* target, const std::string& key, float delay) {
  schedule(std::move(callback), target, key, 0.0f, 0, delay);
}

Scheduler::Timer* Scheduler::find(const void* target, const std::string& key) {
  for (auto* list : {&timers_, &added_}) {
    for (auto& timer : *list) {
      if (!timer.removed && timer.target == target && timer.key == key) return &timer;
    }
  }
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(const void* target, const std::string& key) const {
  return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::unschedule(const void* target, const std::string& key) {
  if (Timer* timer = find(target, key)) timer->removed = true;
  if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (auto* list : {&timers_, &added_}) {
    for (auto& timer : *list) {
      if (timer.target == target) timer.removed = true;
    }
  }
  // Forget the pause too: a destroyed node's address may return as a new
  // node, and the list would otherwise grow with every node that ever left.
  resumeTarget(target);
  if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
  for (auto* list : {&timers_, &added_}) {
    for (auto& timer : *list) timer.removed = true;
  }
  if (!updating_) compact();
  pausedTargets_.clear();
  ++pauseEpoch_;
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::pauseTarget(const void* target) {
  if (pausedTargets_.insert(target).second) ++pauseEpoch_;
}

void Scheduler::resumeTarget(const void* target) {
  if (pausedTargets_.erase(target) > 0) ++pauseEpoch_;
}

bool Scheduler::isTargetPaused(const void* target) const { return pausedTargets_.count(target) > 0; }

bool Scheduler::isPaused(Timer& timer) const {
  // Pauses change when nodes enter and leave, not every frame: look up only then.
  if (timer.pausedAsOf != pauseEpoch_) {
    timer.targetPaused = isTargetPaused(timer.target);
    timer.pausedAsOf = pauseEpoch_;
  }
  return timer.targetPaused;
}

void Scheduler::run(Timer& timer, float dt) {
  // The callback may schedule its own key afresh; its new callable replaces
  // this one only once this one has returned.
  timer.firing = true;
  timer.callback(dt);
  timer.firing = false;
  if (timer.hasNextCallback) {
    timer.callback = std::move(timer.nextCallback);
    timer.nextCallback = nullptr;
    timer.hasNextCallback = false;
  }
}

size_t Scheduler::count() const {
  size_t n = 0;
  for (auto* list : {&timers_, &added_}) {
    for (auto& timer : *list) n += timer.removed ? 0 : 1;
  }
  return n;
}

bool Scheduler::fire(Timer& timer, double dt) {
  // Returns false once the timer has used up its runs. A callback that
  // schedules its own key afresh starts a new count, which is kept.
  timer.elapsed += dt;
  const unsigned generation = timer.generation;
  if (timer.useDelay) {
    if (timer.elapsed + kTimeSlack < timer.delay) return true;
    double late = timer.elapsed - timer.delay;
    timer.useDelay = false;
    timer.elapsed = std::max(0.0, late);
    run(timer, static_cast<float>(timer.delay + late));
    if (timer.generation != generation) return true;
    return ++timer.timesRun <= timer.repeat;
  }
  if (timer.interval <= 0) {
    float elapsed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    run(timer, elapsed);
    if (timer.generation != generation) return true;
    return timer.repeat == kRepeatForever || ++timer.timesRun <= timer.repeat;
  }
  if (timer.elapsed + kTimeSlack < timer.interval) return true;
  float elapsed = static_cast<float>(timer.elapsed);
  // Keep the remainder so that a one-second clock stays on the second; a long
  // frame runs the callback once, not once per missed interval.
  double remainder = timer.elapsed - timer.interval;
  timer.elapsed = remainder > kTimeSlack ? std::fmod(remainder, timer.interval) : 0.0;
  run(timer, elapsed);
  if (timer.generation != generation) return true;
  return timer.repeat == kRepeatForever || ++timer.timesRun <= timer.repeat;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Walk by index: callbacks may append to `added_`, never to `timers_`, and
  // removing only marks, so `timers_[i]` stays the same timer throughout.
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer& timer = timers_[i];
    if (timer.removed || isPaused(timer)) continue;
    bool keep = fire(timer, dt);
    // The callback may have removed or replaced this very timer.
    if (!keep && !timer.removed && timer.repeat != kRepeatForever) timer.removed = true;
  }
  updating_ = false;
  compact();
}

void Scheduler::compact() {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                timers_.end());
  for (auto& timer : added_) {
    if (!timer.removed) timers_.push_back(std::move(timer));
  }
  added_.clear();
}

}  // namespace engine
