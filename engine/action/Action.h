#pragma once

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

#include <cstddef>

namespace engine {

class Node;

/// Base of every action: something that changes a node over time.
///
/// The action manager retains a running action and steps it once per frame
/// with the frame's time. `startWithTarget` is called when the action starts;
/// `stop` when it ends or is stopped. An action runs on one node at a time;
/// `clone` gives a fresh copy for another node.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // Actions are made and dropped by the thousand: their storage comes from a pool.
  static void* operator new(size_t size) { return SmallObjectPool::allocate(size); }
  static void operator delete(void* memory, size_t size) { SmallObjectPool::release(memory, size); }

  /// Binds the action to `target` and resets its progress.
  virtual void startWithTarget(Node* target);
  /// Called when the action ends or is stopped; the target is let go.
  virtual void stop();
  virtual bool isDone() const { return true; }
  /// Advances the action by `dt` seconds.
  virtual void step(float dt) = 0;
  /// Applies progress `t` (0 = start, 1 = end) to the target.
  virtual void update(float t) { (void)t; }
  /// A fresh, unstarted copy, already autoreleased.
  virtual Action* clone() const = 0;

  Node* getTarget() const { return target_; }
  /// The node the action was started on, even after `stop`.
  Node* getOriginalTarget() const { return originalTarget_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;
  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  int tag_ = kInvalidTag;
};

/// An action with a length in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  void setDuration(float duration) { duration_ = duration; }
  FiniteTimeAction* clone() const override = 0;

 protected:
  float duration_ = 0;
};

/// An action that happens at once: it is applied on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override { return done_; }
  void step(float dt) override;
  ActionInstant* clone() const override = 0;

 private:
  bool done_ = false;
};

/// An action that runs over `duration` seconds and finishes on the first step
/// at which its elapsed time reaches the duration. The elapsed time counts
/// every step from the first, so a 0.1 s action takes six 1/60 s frames.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  /// Seconds run so far.
  double getElapsed() const { return elapsed_; }
  ActionInterval* clone() const override = 0;

 protected:
  /// Sets the duration; durations below zero count as zero.
  bool initWithDuration(float duration);
  double elapsed_ = 0;
};

/// Time slack for comparing summed frame times with durations.
inline constexpr double kActionTimeSlack = 1e-6;

}  // namespace engine
