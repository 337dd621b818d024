/*
 * Moves a node along a smooth curve through control points. The points are copied into the action,
 * pointAt turns progress into a segment and a local position, and cardinalSplineAt blends the four
 * points around it. CardinalSplineTo uses the result as the position itself; CardinalSplineBy adds
 * it to the position saved in startWithTarget, which therefore has to run before update.
 */
#include "engine/action/CardinalSpline.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

PointArray* PointArray::create(size_t capacity) {
  auto* array = new PointArray();
  array->points_.reserve(capacity);
  array->autorelease();
  return array;
}

Vec2 PointArray::getControlPointAtIndex(long index) const {
  if (points_.empty()) return {};
  long last = static_cast<long>(points_.size()) - 1;
  // With three points, index -1 gives the first and index 5 the last.
  return points_[static_cast<size_t>(std::clamp(index, 0L, last))];
}

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
  // Cubic Hermite from p1 to p2 with tangents s·(p2 − p0) and s·(p3 − p1).
  float t2 = t * t;
  float t3 = t2 * t;
  float s = (1.0f - tension) / 2.0f;
  // The four weights add up to 1, so shifting all points shifts the curve equally. At t = 0 only
  // p1 counts and at t = 1 only p2, which makes neighbouring segments meet. With tension 0 and t =
  // 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
  float b0 = s * (-t3 + 2.0f * t2 - t);
  float b1 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
  float b2 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
  float b3 = s * (t3 - t2);
  return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

// --- CardinalSplineTo ----------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float duration, const PointArray* points, float tension) {
  return create(duration, points ? points->points() : std::vector<Vec2>(), tension);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
  auto* action = new CardinalSplineTo();
  action->initWithPoints(duration, points, tension);
  action->autorelease();
  return action;
}

bool CardinalSplineTo::initWithPoints(float duration, const std::vector<Vec2>& points, float tension) {
  if (points.empty()) logProblem("cardinal spline: no control points; the node will not move");
  points_ = points;
  tension_ = tension;
  return initWithDuration(duration);
}

Vec2 CardinalSplineTo::pointAt(float t) const {
  long segments = static_cast<long>(points_.size()) - 1;
  // A single point has no segment and is returned as it is. The list must not be empty here; both
  // update methods check that first.
  if (segments <= 0) return points_.front();
  // Every segment takes the same share of the time.
  float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
  // At t = 1 the floor would name a segment past the end, so the last one is used with local = 1.
  // With four points, t = 0.5 gives along = 1.5: segment 1, local 0.5.
  long segment = std::min(static_cast<long>(std::floor(along)), segments - 1);
  float local = along - static_cast<float>(segment);
  // The first and last segments lack an outer neighbour; clamping repeats the end point in its
  // place.
  auto at = [this, segments](long i) { return points_[static_cast<size_t>(std::clamp(i, 0L, segments))]; };
  return cardinalSplineAt(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), tension_, local);
}

void CardinalSplineTo::update(float t) {
  if (target_ && !points_.empty()) target_->setPosition(pointAt(t));
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(duration_, points_, tension_); }

// --- CardinalSplineBy ----------------------------------------------------------

CardinalSplineBy* CardinalSplineBy::create(float duration, const PointArray* points, float tension) {
  return create(duration, points ? points->points() : std::vector<Vec2>(), tension);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
  auto* action = new CardinalSplineBy();
  action->initWithPoints(duration, points, tension);
  action->autorelease();
  return action;
}

void CardinalSplineBy::startWithTarget(Node* target) {
  CardinalSplineTo::startWithTarget(target);
  // Read again on each start, so a repeated run continues from where the node then stands.
  start_ = target ? target->getPosition() : Vec2();
}

void CardinalSplineBy::update(float t) {
  // The first point is an offset too: from (5, 5), a first point of (10, 0) puts the node at (15,
  // 5) at t = 0.
  if (target_ && !points_.empty()) target_->setPosition(start_ + pointAt(t));
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(duration_, points_, tension_); }

}  // namespace engine
