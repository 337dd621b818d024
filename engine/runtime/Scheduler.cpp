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
    existing->callback = std::move(callback);
    existing->interval = std::max(0.0f, interval);
    existing->repeat = repeat;
    existing->delay = std::max(0.0f, delay);
    existing->useDelay = delay > 0;
    existing->elapsed = 0;
    existing->timesRun = 0;
    ++existing->generation;
    return;
  }
  Timer timer{
      target, key,      std::move(callback), std::max(0.0, double(interval)), std::max(0.0, double(delay)), 0, repeat,
      0,      delay > 0};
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
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::pauseTarget(const void* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
}

void Scheduler::resumeTarget(const void* target) {
  pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target), pausedTargets_.end());
}

bool Scheduler::isTargetPaused(const void* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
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
    ScheduleCallback callback = timer.callback;  // the callback may replace or remove its own timer
    callback(static_cast<float>(timer.delay + late));
    if (timer.generation != generation) return true;
    return ++timer.timesRun <= timer.repeat;
  }
  if (timer.interval <= 0) {
    float elapsed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    ScheduleCallback callback = timer.callback;
    callback(elapsed);
    if (timer.generation != generation) return true;
    return timer.repeat == kRepeatForever || ++timer.timesRun <= timer.repeat;
  }
  if (timer.elapsed + kTimeSlack < timer.interval) return true;
  float elapsed = static_cast<float>(timer.elapsed);
  // Keep the remainder so that a one-second clock stays on the second; a long
  // frame runs the callback once, not once per missed interval.
  double remainder = timer.elapsed - timer.interval;
  timer.elapsed = remainder > kTimeSlack ? std::fmod(remainder, timer.interval) : 0.0;
  ScheduleCallback callback = timer.callback;
  callback(elapsed);
  if (timer.generation != generation) return true;
  return timer.repeat == kRepeatForever || ++timer.timesRun <= timer.repeat;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Walk by index: callbacks may append to `added_`, never to `timers_`.
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].removed || isTargetPaused(timers_[i].target)) continue;
    const void* target = timers_[i].target;
    std::string key = timers_[i].key;
    bool keep = fire(timers_[i], dt);
    // The callback may have removed or replaced this very timer.
    if (!keep && !timers_[i].removed && timers_[i].target == target && timers_[i].key == key &&
        timers_[i].repeat != kRepeatForever) {
      timers_[i].removed = true;
    }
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
