#pragma once

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

/// An ordered list of control points (points) for the spline actions.
class PointArray : public Ref {
 public:
  /// An empty, autoreleased array with room for `capacity` points.
  static PointArray* create(size_t capacity = 0);
  void addControlPoint(const Vec2& point) { points_.push_back(point); }
  size_t count() const { return points_.size(); }
  /// The point at `index`, clamped into the array (an empty array gives the origin).
  Vec2 getControlPointAtIndex(long index) const;
  const std::vector<Vec2>& points() const { return points_; }

 private:
  PointArray() = default;
  std::vector<Vec2> points_;
};

/// The point at `t` (0..1) of the cardinal segment from `p1` to `p2`, with `p0`
/// and `p3` as its outer neighbours. Tension 0 gives the Catmull-Rom curve;
/// tension 1 gives straight lines with the speed dropping to zero at the points.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

/// Moves the node through the control points along a cardinal spline over
/// `duration` seconds, each segment taking the same time. The node starts at
/// the first point and ends at the last.
class CardinalSplineTo : public ActionInterval {
 public:
  /// The points are copied. Autoreleased; with no points the node stays where it is (logged).
  static CardinalSplineTo* create(float duration, const PointArray* points, float tension);
  static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
  void update(float t) override;
  CardinalSplineTo* clone() const override;

  float getTension() const { return tension_; }
  const std::vector<Vec2>& getPoints() const { return points_; }

 protected:
  CardinalSplineTo() = default;
  bool initWithPoints(float duration, const std::vector<Vec2>& points, float tension);
  /// The point of the spline at progress `t`.
  Vec2 pointAt(float t) const;
  std::vector<Vec2> points_;
  float tension_ = 0;
};

/// Like `CardinalSplineTo` with the points taken relative to where the node
/// stands when the action starts.
class CardinalSplineBy : public CardinalSplineTo {
 public:
  /// The points are copied. Autoreleased; with no points the node stays where it is (logged).
  static CardinalSplineBy* create(float duration, const PointArray* points, float tension);
  static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  CardinalSplineBy* clone() const override;

 private:
  CardinalSplineBy() = default;
  Vec2 start_;
};

}  // namespace engine
