#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

/// Moves the node to `position` (points, in the parent's space) over `duration` seconds.
/// The start is wherever the node stands when the action starts.
class MoveTo : public ActionInterval {
 public:
  /// An autoreleased action.
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 private:
  MoveTo() = default;
  Vec2 end_;
  Vec2 start_;
};

/// Moves the node by `delta` points over `duration` seconds, from where it stands at the start.
class MoveBy : public ActionInterval {
 public:
  /// An autoreleased action.
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  /// The move by `-delta`, autoreleased.
  MoveBy* reverse() const;

 private:
  MoveBy() = default;
  Vec2 delta_;
  Vec2 start_;
};

/// Scales the node to the given factors over `duration` seconds.
class ScaleTo : public ActionInterval {
 public:
  /// Both axes to `scale`; autoreleased.
  static ScaleTo* create(float duration, float scale);
  /// Each axis to its own factor; autoreleased.
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 private:
  ScaleTo() = default;
  float endX_ = 1, endY_ = 1;
  float startX_ = 1, startY_ = 1;
};

/// Multiplies the node's scale by the given factors over `duration` seconds.
class ScaleBy : public ActionInterval {
 public:
  /// Both axes by `factor`; autoreleased.
  static ScaleBy* create(float duration, float factor);
  /// Each axis by its own factor; autoreleased.
  static ScaleBy* create(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleBy* clone() const override;
  /// The scale by the inverse factors, autoreleased (a zero factor stays zero).
  ScaleBy* reverse() const;

 private:
  ScaleBy() = default;
  float factorX_ = 1, factorY_ = 1;
  float startX_ = 1, startY_ = 1;
};

/// Changes the node's opacity (0..255) from what it is at the start to `opacity`.
class FadeTo : public ActionInterval {
 public:
  /// An autoreleased action.
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 private:
  FadeTo() = default;
  uint8_t end_ = 255;
  uint8_t start_ = 255;
};

/// Fades the node from transparent (0) to opaque (255), whatever its opacity was.
class FadeIn : public ActionInterval {
 public:
  /// An autoreleased action.
  static FadeIn* create(float duration);
  void update(float t) override;
  FadeIn* clone() const override;

 private:
  FadeIn() = default;
};

/// Fades the node from opaque (255) to transparent (0), whatever its opacity was.
class FadeOut : public ActionInterval {
 public:
  /// An autoreleased action.
  static FadeOut* create(float duration);
  void update(float t) override;
  FadeOut* clone() const override;

 private:
  FadeOut() = default;
};

/// Turns the node to `degrees` (clockwise) the shorter way round over `duration` seconds.
class RotateTo : public ActionInterval {
 public:
  /// An autoreleased action.
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  RotateTo() = default;
  float end_ = 0;
  float start_ = 0;
  float turn_ = 0;
};

/// Turns the node by `degrees` (clockwise; negative turns anticlockwise) over `duration` seconds.
class RotateBy : public ActionInterval {
 public:
  /// An autoreleased action.
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  /// The turn by `-degrees`, autoreleased.
  RotateBy* reverse() const;

 private:
  RotateBy() = default;
  float turn_ = 0;
  float start_ = 0;
};

/// Does nothing for `duration` seconds; the pause between steps of a sequence.
class DelayTime : public ActionInterval {
 public:
  /// An autoreleased action.
  static DelayTime* create(float duration);
  void update(float t) override { (void)t; }
  DelayTime* clone() const override;

 private:
  DelayTime() = default;
};

}  // namespace engine
