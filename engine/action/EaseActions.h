#pragma once

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

/// Runs an interval action on a reshaped clock: same duration, the progress
/// passed through an easing curve. Retains the action it wraps.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  ActionInterval* getInnerAction() const { return inner_.get(); }

 protected:
  ActionEase() = default;
  /// False (and logged) when `action` is null.
  bool initWithAction(ActionInterval* action, float rate);
  /// The eased progress for clock progress `t`; both run 0..1.
  virtual float ease(float t) const = 0;
  RefPtr<ActionInterval> inner_;
  float rate_ = 1;
};

/// Starts slowly and speeds up: progress t^rate.
class EaseIn : public ActionEase {
 public:
  /// Autoreleased; null when `action` is null (logged).
  static EaseIn* create(ActionInterval* action, float rate);
  EaseIn* clone() const override;

 private:
  EaseIn() = default;
  float ease(float t) const override;
};

/// Starts fast and slows down: progress t^(1/rate).
class EaseOut : public ActionEase {
 public:
  /// Autoreleased; null when `action` is null (logged).
  static EaseOut* create(ActionInterval* action, float rate);
  EaseOut* clone() const override;

 private:
  EaseOut() = default;
  float ease(float t) const override;
};

/// Slow at both ends: the first half eases in, the second half eases out.
class EaseInOut : public ActionEase {
 public:
  /// Autoreleased; null when `action` is null (logged).
  static EaseInOut* create(ActionInterval* action, float rate);
  EaseInOut* clone() const override;

 private:
  EaseInOut() = default;
  float ease(float t) const override;
};

}  // namespace engine
