#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

/// Called with the time, in seconds, since the callback last ran (or since it was scheduled).
using ScheduleCallback = std::function<void(float dt)>;

/// Runs timed callbacks for targets (usually nodes).
///
/// A schedule is identified by its target and a key. Interval 0 runs it every
/// frame. `repeat` counts the runs after the first one (`kRepeatForever` for
/// no end); `delay` postpones the first run. Targets are paused and resumed as
/// a whole: a schedule added to a paused target starts paused. Schedules may be
/// added and removed from inside callbacks.
class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

  /// Adds or replaces the schedule (target, key). Times are in seconds.
  void schedule(ScheduleCallback callback, const void* target, const std::string& key, float interval,
                unsigned repeat = kRepeatForever, float delay = 0.0f);
  /// Runs `callback` once after `delay` seconds.
  void scheduleOnce(ScheduleCallback callback, const void* target, const std::string& key, float delay);
  void unschedule(const void* target, const std::string& key);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const void* target, const std::string& key) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  /// Advances every unpaused schedule by `dt` seconds.
  void update(float dt);

  /// Number of live schedules (for inspection and tests).
  size_t count() const;

 private:
  struct Timer {
    const void* target = nullptr;
    std::string key;
    ScheduleCallback callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0;
    unsigned timesRun = 0;
    bool useDelay = false;
    bool removed = false;
    unsigned generation = 0;  // bumped when the key is scheduled afresh
    // A callback that schedules its own key afresh while it runs: the new
    // callable waits here until the running one has returned.
    bool firing = false;
    bool hasNextCallback = false;
    ScheduleCallback nextCallback;
    // Whether the target was paused, as of `pauseEpoch_` = `pausedAsOf`.
    unsigned pausedAsOf = 0;
    bool targetPaused = false;
  };

  Timer* find(const void* target, const std::string& key);
  const Timer* find(const void* target, const std::string& key) const;
  bool fire(Timer& timer, double dt);
  void run(Timer& timer, float dt);
  bool isPaused(Timer& timer) const;
  void compact();

  std::vector<Timer> timers_;
  std::vector<Timer> added_;  // schedules added while `update` walks `timers_`
  std::unordered_set<const void*> pausedTargets_;
  unsigned pauseEpoch_ = 1;  // bumped whenever a target is paused or resumed
  bool updating_ = false;
};

}  // namespace engine
