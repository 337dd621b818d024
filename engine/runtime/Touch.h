#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

/// One finger (or the mouse) on the screen. Locations are design points,
/// origin bottom-left.
class Touch : public Ref {
 public:
  static Touch* create(int id, const Vec2& location);

  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  /// Moves the touch; the old location becomes the previous one.
  void moveTo(const Vec2& location);

 private:
  Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}
  int id_;
  Vec2 location_, previous_, start_;
};

/// Receives single touches, each claimed by answering its beginning.
///
/// Registered with a priority: lower values are asked first. Only a delegate
/// that claimed a touch sees its moves and its end. Unregisters itself when destroyed.
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate();
  /// Answer true to claim the touch.
  virtual bool touchBegan(Touch* touch) = 0;
  virtual void touchMoved(Touch* touch) { (void)touch; }
  virtual void touchEnded(Touch* touch) { (void)touch; }
  virtual void touchCancelled(Touch* touch) { (void)touch; }
};

/// Receives every touch that no swallowing delegate took, in sets.
class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate();
  virtual void touchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void touchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void touchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void touchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
};

}  // namespace engine
