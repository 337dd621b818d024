#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <functional>

namespace engine {

/// Calls a function once, on the action's first step (in a sequence: when its turn comes).
class CallFunc : public ActionInstant {
 public:
  /// An autoreleased action; the function is copied and kept with the action.
  static CallFunc* create(std::function<void()> function);
  void update(float t) override;
  CallFunc* clone() const override;

 private:
  CallFunc() = default;
  std::function<void()> function_;
};

/// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  /// An autoreleased action; the function is copied and kept with the action.
  static CallFuncN* create(std::function<void(Node*)> function);
  void update(float t) override;
  CallFuncN* clone() const override;

 private:
  CallFuncN() = default;
  std::function<void(Node*)> function_;
};

/// Calls a function with the node the action runs on and a data word given at creation.
class CallFuncND : public ActionInstant {
 public:
  /// An autoreleased action; `data` is passed as it is and is not owned.
  static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
  void update(float t) override;
  CallFuncND* clone() const override;

 private:
  CallFuncND() = default;
  std::function<void(Node*, void*)> function_;
  void* data_ = nullptr;
};

/// Makes the node visible.
class Show : public ActionInstant {
 public:
  /// An autoreleased action.
  static Show* create();
  void update(float t) override;
  Show* clone() const override;

 private:
  Show() = default;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
 public:
  /// An autoreleased action.
  static Hide* create();
  void update(float t) override;
  Hide* clone() const override;

 private:
  Hide() = default;
};

/// Removes the node from its parent, with clean-up (its actions and schedules stop for good).
class RemoveSelf : public ActionInstant {
 public:
  /// An autoreleased action.
  static RemoveSelf* create();
  void update(float t) override;
  RemoveSelf* clone() const override;

 private:
  RemoveSelf() = default;
};

/// Puts the node at `position` (points, in the parent's space) at once.
class Place : public ActionInstant {
 public:
  /// An autoreleased action.
  static Place* create(const Vec2& position);
  void update(float t) override;
  Place* clone() const override;

 private:
  Place() = default;
  Vec2 position_;
};

}  // namespace engine
