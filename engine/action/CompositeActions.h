#pragma once

#include "engine/action/Action.h"
#include "engine/base/InlineList.h"
#include "engine/base/RefPtr.h"

#include <concepts>
#include <vector>

namespace engine {

/// Anything that passes for a finite action pointer (a pointer to any action class, or null).
template <typename T>
concept ConvertibleToFiniteAction = std::convertible_to<T, FiniteTimeAction*>;

/// An interval action made of other actions. A step and an ease's progress
/// both come down to handing the inner actions time through `advance`.
class CompositeInterval : public ActionInterval {
 public:
  void step(float dt) override;
  /// Brings the action to progress `t` (0..1); used when an ease drives it. Only moves forward.
  void update(float t) override;

 protected:
  /// Hands `time` seconds to the inner actions.
  virtual void advance(double time) = 0;
  unsigned runs_ = 0;  // bumped on every start, to notice a restart from inside a step
};

/// Runs actions one after the other on one timeline.
///
/// Each action starts when the one before it finishes, in the same step, and
/// gets the time that step had left over; an instant action runs when its turn
/// comes. So a sequence of only a call runs it on the first step, and a delay
/// of 1 s followed by a call runs the call on the step at which 1 s has passed.
/// The sequence retains its actions. Its duration is the sum of theirs.
/// A call may stop the node's actions, remove the node or start new actions:
/// the steps already due in that frame still run (the node lives until its
/// actions have been stepped), nothing after; new actions start next frame.
class Sequence : public CompositeInterval {
 public:
  /// A sequence of `actions` in order; null entries are skipped with a log line. Autoreleased.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  /// `Sequence::create(a, b, c)`: the same, for actions listed as arguments.
  template <ConvertibleToFiniteAction... More>
  static Sequence* create(FiniteTimeAction* first, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
  }
  /// A sequence of two actions. Autoreleased.
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  ~Sequence() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  Sequence* clone() const override;

  size_t actionCount() const { return actions_.size(); }

 private:
  Sequence() = default;
  void advance(double time) override;

  // Retained. Most sequences have two or three steps: those stay in the
  // sequence, which a frame then steps without a further pointer to chase.
  InlineList<FiniteTimeAction*, 3> actions_;
  size_t current_ = 0;
  bool currentStarted_ = false;
  double currentElapsed_ = 0;  // time handed to the current action
};

/// Runs actions together; it finishes when the longest has finished. Retains its actions.
class Spawn : public CompositeInterval {
 public:
  /// The actions to run together; null entries are skipped with a log line. Autoreleased.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  /// `Spawn::create(a, b, c)`: the same, for actions listed as arguments.
  template <ConvertibleToFiniteAction... More>
  static Spawn* create(FiniteTimeAction* first, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
  }
  /// Two actions together. Autoreleased.
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  Spawn* clone() const override;

 private:
  Spawn() = default;
  void advance(double time) override;

  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

/// Runs an action `times` times in a row, restarting it each time with the time
/// the previous round left over. Duration: the action's times `times`.
class Repeat : public CompositeInterval {
 public:
  /// Autoreleased; null when `action` is null (logged).
  static Repeat* create(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override;
  Repeat* clone() const override;

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  unsigned getTimes() const { return times_; }

 private:
  Repeat() = default;
  void advance(double time) override;

  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 0;
  unsigned done_ = 0;        // rounds finished
  double innerElapsed_ = 0;  // time handed to the current round
};

/// Runs an action again and again; never finishes (stop it, or clean up its node).
/// An action that takes no time runs once per step.
class RepeatForever : public ActionInterval {
 public:
  /// Autoreleased; null when `action` is null (logged).
  static RepeatForever* create(FiniteTimeAction* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  bool isDone() const override { return false; }
  void step(float dt) override;
  /// Progress means nothing to an endless action; an ease cannot drive it.
  void update(float t) override { (void)t; }
  RepeatForever* clone() const override;

  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 private:
  RepeatForever() = default;

  RefPtr<FiniteTimeAction> inner_;
  double innerElapsed_ = 0;
  unsigned runs_ = 0;
};

}  // namespace engine
