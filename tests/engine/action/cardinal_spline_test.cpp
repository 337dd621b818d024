/*
 * Checks cardinal splines on two levels: the bare curve function against known geometry, and the
 * actions that move a node along a list of points. The curve takes four points and runs from the
 * second to the third, while the outer two shape it. Action tests step a node through time and
 * compare its position with the points, for absolute, relative, looped, cloned and nearly empty
 * paths. The last test covers indices outside a point array.
 */
#include "action_fixture.h"
#include "engine/action/CardinalSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CardinalSplineTest = action_testing::ActionTest;
using engine::Node;
using engine::Vec2;

void expectNear(Vec2 got, Vec2 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

// The Catmull-Rom segment in its textbook matrix form, to check tension 0 against.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  // The constant, linear, quadratic and cubic terms are each doubled, hence the half at the end.
  // At t = 0 only a is left, which gives p1; at t = 1 the terms add up to twice p2.
  Vec2 a = p1 * 2.0f;
  Vec2 b = (p2 - p0) * t;
  Vec2 c = (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t);
  Vec2 d = (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (t * t * t);
  return (a + b + c + d) * 0.5f;
}

TEST(CardinalSplineAt, PassesThroughTheInnerPointsForAnyTension) {
  const Vec2 p0{-20, 5}, p1{0, 0}, p2{40, 30}, p3{50, -10};
  for (float tension : {-0.5f, 0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(tension);
    expectNear(engine::cardinalSplineAt(p0, p1, p2, p3, tension, 0.0f), p1);
    expectNear(engine::cardinalSplineAt(p0, p1, p2, p3, tension, 1.0f), p2);
  }
}

TEST(CardinalSplineAt, TensionZeroIsCatmullRom) {
  const Vec2 p0{3, 90}, p1{-35, 0}, p2{0, 15}, p3{35, 0};
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
    SCOPED_TRACE(t);
    expectNear(engine::cardinalSplineAt(p0, p1, p2, p3, 0.0f, t), catmullRom(p0, p1, p2, p3, t));
  }
}

TEST(CardinalSplineAt, TensionOneStaysOnTheStraightLine) {
  const Vec2 p0{100, 100}, p1{0, 0}, p2{40, 20}, p3{-100, 7};
  // Tension 1 takes the tangents to zero, so the outer points, set far off the line here, must
  // have no effect.
  expectNear(engine::cardinalSplineAt(p0, p1, p2, p3, 1.0f, 0.5f), {20, 10});
  Vec2 quarter = engine::cardinalSplineAt(p0, p1, p2, p3, 1.0f, 0.25f);
  EXPECT_NEAR(quarter.x * 20 - quarter.y * 40, 0.0f, 1e-3f) << "on the line through p1 and p2";
  // Even motion would be at x = 10. With zero tangents the share is 3t² - 2t³ = 0.156, so x is
  // 6.25.
  EXPECT_LT(quarter.x, 10.0f) << "slow near the points";
}

TEST(CardinalSplineAt, EvenlySpacedPointsOnALineGiveEvenMotion) {
  // With even spacing both tangents equal p2 - p1, and the cubic falls back to a straight, steady
  // move.
  const Vec2 p0{0, 0}, p1{10, 5}, p2{20, 10}, p3{30, 15};
  for (float t : {0.2f, 0.5f, 0.9f}) {
    SCOPED_TRACE(t);
    expectNear(engine::cardinalSplineAt(p0, p1, p2, p3, 0.0f, t), p1 + (p2 - p1) * t);
  }
}

// A cover circling its place: four equal segments of five seconds each.
TEST_F(CardinalSplineTest, SplineToVisitsEveryPointAtItsShareOfTheTimeAndLoops) {
  const float x = 100, y = 200;
  // The last point repeats the first, so the loop closes without a jump.
  const std::vector<Vec2> points{{x - 35, y}, {x, y + 15}, {x + 35, y}, {x, y - 15}, {x - 35, y}};
  Node* cover = addNode();
  cover->setPosition(x, y);
  cover->runAction(engine::RepeatForever::create(engine::CardinalSplineTo::create(20, points, 0)));
  const float dt = 0.5f;
  frames(5, dt);
  // After 2.5 s the node is half-way along the first segment. No point comes before that one, so
  // the first point serves as both p0 and p1.
  expectNear(cover->getPosition(), catmullRom(points[0], points[0], points[1], points[2], 0.5f));
  for (size_t i = 1; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    // Half of the first segment is already done, so it needs 5 more frames and each later one 10.
    frames(i == 1 ? 5 : 10, dt);
    expectNear(cover->getPosition(), points[i]);
  }
  // The path has started over at 20 s; another 5 s lead to the second point again.
  frames(10, dt);
  expectNear(cover->getPosition(), points[1]);
  EXPECT_EQ(cover->numberOfRunningActions(), 1u);
}

TEST_F(CardinalSplineTest, SplineByIsRelativeToTheStartingPosition) {
  auto* path = engine::PointArray::create(3);
  path->addControlPoint({0, 0});
  path->addControlPoint({10, 0});
  path->addControlPoint({10, 10});
  Node* node = addNode();
  Node* twin = addNode();
  node->setPosition(100, 100);
  twin->setPosition(-50, 0);
  auto* spline = engine::CardinalSplineBy::create(1, path, 0.5f);
  node->runAction(spline);
  // The clone takes its own start: the path's end (10, 10) is added to (-50, 0) for the twin and
  // to (100, 100) for the first node.
  twin->runAction(spline->clone());
  frame(0.5f);
  expectNear(node->getPosition(), {110, 100});
  frame(0.5f);
  expectNear(node->getPosition(), {110, 110});
  expectNear(twin->getPosition(), {-40, 10});
}

TEST_F(CardinalSplineTest, SplineWithTooFewPointsDoesNotCrash) {
  Node* still = addNode();
  Node* placed = addNode();
  still->setPosition(5, 6);
  still->runAction(engine::CardinalSplineTo::create(0.5f, std::vector<Vec2>{}, 0));
  still->runAction(engine::CardinalSplineBy::create(0.5f, static_cast<const engine::PointArray*>(nullptr), 0));
  EXPECT_EQ(problems_.size(), 2u) << "each empty spline is logged";
  // One point gives no segment to travel along, so the node is put on it at the first step.
  placed->runAction(engine::CardinalSplineTo::create(0.5f, std::vector<Vec2>{{7, 8}}, 0));
  frame(0.25f);
  EXPECT_EQ(still->getPosition(), Vec2(5, 6));
  EXPECT_EQ(placed->getPosition(), Vec2(7, 8));
  frame(0.25f);
  EXPECT_EQ(still->numberOfRunningActions(), 0u);
}

TEST(PointArray, ClampsIndicesIntoTheArray) {
  auto* points = engine::PointArray::create();
  EXPECT_EQ(points->getControlPointAtIndex(0), Vec2());
  points->addControlPoint({1, 2});
  points->addControlPoint({3, 4});
  EXPECT_EQ(points->count(), 2u);
  EXPECT_EQ(points->getControlPointAtIndex(-1), Vec2(1, 2));
  EXPECT_EQ(points->getControlPointAtIndex(1), Vec2(3, 4));
  EXPECT_EQ(points->getControlPointAtIndex(99), Vec2(3, 4));
  // Runs without the fixture, so the test drains the pool itself; points must not be used after
  // this.
  engine::AutoreleasePool::current().drain();
}

}  // namespace
