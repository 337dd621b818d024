/*
 * Checks how the timed actions carry a node's position, scale, opacity and rotation from their
 * start values to a goal. A Look is a snapshot of those properties: apply() writes one to a node,
 * lookOf() reads one back and expectLook() compares two. The table test runs an action and its
 * clone on two nodes through two half-second frames. The second test runs three By actions side by
 * side and then their reverses, which must bring the node back to where it began.
 */
#include "action_fixture.h"
#include "engine/action/IntervalActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using IntervalActionsTest = action_testing::ActionTest;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Vec2;

// What the property actions change, read off a node.
struct Look {
  Vec2 position;
  float scaleX = 1, scaleY = 1;
  int opacity = 255;
  float rotation = 0;
};

// The values must stand in the order in which Look declares its fields, because the braces fill
// them by position.
Look lookOf(const Node* node) {
  return {node->getPosition(), node->getScaleX(), node->getScaleY(), node->getOpacity(), node->getRotation()};
}

// Opacity is a whole number and must match exactly, while the float properties get a small
// tolerance for rounding during interpolation.
void expectLook(const Look& got, const Look& want, const char* when) {
  // The checks below report the same line for every caller, so the trace says which moment failed.
  SCOPED_TRACE(when);
  EXPECT_NEAR(got.position.x, want.position.x, 1e-3f);
  EXPECT_NEAR(got.position.y, want.position.y, 1e-3f);
  EXPECT_NEAR(got.scaleX, want.scaleX, 1e-5f);
  EXPECT_NEAR(got.scaleY, want.scaleY, 1e-5f);
  EXPECT_EQ(got.opacity, want.opacity);
  EXPECT_NEAR(got.rotation, want.rotation, 1e-3f);
}

void apply(Node* node, const Look& look) {
  node->setPosition(look.position);
  node->setScaleX(look.scaleX);
  node->setScaleY(look.scaleY);
  node->setOpacity(static_cast<uint8_t>(look.opacity));
  node->setRotation(look.rotation);
}

// These four helpers set one property and leave the rest at a node's plain look. Comparing whole
// Looks then also catches an action that disturbs a property it should leave alone.
Look at(Vec2 p) { return {p, 1, 1, 255, 0}; }
Look scaled(float x, float y) { return {{}, x, y, 255, 0}; }
Look faded(int opacity) { return {{}, 1, 1, opacity, 0}; }
Look turned(float degrees) { return {{}, 1, 1, 255, degrees}; }

// Each action runs for one second, seen halfway and at the end. Every case also
// runs a clone on a second node, which must end the same way.
TEST_F(IntervalActionsTest, PropertyActionsInterpolateFromTheStartStateToTheGoal) {
  struct Case {
    std::string name;
    Look start;
    // A factory rather than a ready action, because the pool lets go of unowned actions when a
    // frame ends. Actions built together with the table would not outlast the first case.
    std::function<FiniteTimeAction*()> make;
    Look half;
    Look end;
  };
  // RotateTo takes the shorter way round but ends on the goal as given: 350 to 10 turns by +20, so
  // it passes 360 halfway and then reads 10, not 370. From 765, which is two turns and 45 degrees,
  // going to 0 starts at 45 and is at 22.5 halfway. RotateBy adds its angle unreduced, so 10 plus
  // 360 ends at 370. ScaleBy multiplies the start scale, 0.5 times 2 giving 1. Half of 255 is
  // 127.5, and the fades expect it rounded to 128.
  const Case cases[] = {
      {"MoveTo", at({0, 0}), [] { return engine::MoveTo::create(1, Vec2(100, 50)); }, at({50, 25}), at({100, 50})},
      {"MoveBy", at({5, 5}), [] { return engine::MoveBy::create(1, Vec2(10, -20)); }, at({10, -5}), at({15, -15})},
      {"ScaleTo one factor", scaled(1, 1), [] { return engine::ScaleTo::create(1, 2); }, scaled(1.5f, 1.5f),
       scaled(2, 2)},
      {"ScaleTo x and y", scaled(1, 1), [] { return engine::ScaleTo::create(1, 1.1f, 0.9f); }, scaled(1.05f, 0.95f),
       scaled(1.1f, 0.9f)},
      {"ScaleBy one factor", scaled(0.5f, 0.5f), [] { return engine::ScaleBy::create(1, 2); }, scaled(0.75f, 0.75f),
       scaled(1, 1)},
      {"ScaleBy x and y", scaled(2, 1), [] { return engine::ScaleBy::create(1, 0.5f, 3); }, scaled(1.5f, 2),
       scaled(1, 3)},
      {"FadeIn starts from transparent", faded(200), [] { return engine::FadeIn::create(1); }, faded(128), faded(255)},
      {"FadeOut starts from opaque", faded(40), [] { return engine::FadeOut::create(1); }, faded(128), faded(0)},
      {"FadeTo from the current opacity", faded(250), [] { return engine::FadeTo::create(1, 50); }, faded(150),
       faded(50)},
      {"RotateTo clockwise", turned(0), [] { return engine::RotateTo::create(1, 30); }, turned(15), turned(30)},
      {"RotateTo anticlockwise", turned(30), [] { return engine::RotateTo::create(1, -30); }, turned(0), turned(-30)},
      {"RotateTo across 360", turned(350), [] { return engine::RotateTo::create(1, 10); }, turned(360), turned(10)},
      {"RotateTo back across 0", turned(10), [] { return engine::RotateTo::create(1, 350); }, turned(0), turned(350)},
      {"RotateTo 270 is a quarter back", turned(0), [] { return engine::RotateTo::create(1, 270); }, turned(-45),
       turned(270)},
      {"RotateTo from several turns", turned(765), [] { return engine::RotateTo::create(1, 0); }, turned(22.5f),
       turned(0)},
      {"RotateTo from below zero", turned(-30), [] { return engine::RotateTo::create(1, 30); }, turned(0), turned(30)},
      {"RotateBy a full turn", turned(10), [] { return engine::RotateBy::create(1, 360); }, turned(190), turned(370)},
      {"RotateBy anticlockwise", turned(0), [] { return engine::RotateBy::create(1, -90); }, turned(-45), turned(-90)},
      {"DelayTime changes nothing",
       {{3, 4}, 2, 2, 9, 7},
       [] { return engine::DelayTime::create(1); },
       {{3, 4}, 2, 2, 9, 7},
       {{3, 4}, 2, 2, 9, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh nodes for each case, so no property or running action carries over from the one
    // before.
    Node* node = addNode();
    Node* twin = addNode();
    apply(node, c.start);
    apply(twin, c.start);
    FiniteTimeAction* action = c.make();
    EXPECT_FLOAT_EQ(action->getDuration(), 1.0f);
    node->runAction(action);
    // The clone is taken after the original was handed to its node, so copying an action already
    // in use has to work as well.
    twin->runAction(action->clone());
    // Two steps of 0.5 add up to exactly 1 in floating point, so the action is complete after the
    // second frame and the counts below can be zero.
    frame(0.5f);
    expectLook(lookOf(node), c.half, "halfway");
    frame(0.5f);
    expectLook(lookOf(node), c.end, "at the end");
    expectLook(lookOf(twin), c.end, "the clone at the end");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(twin->numberOfRunningActions(), 0u);
  }
}

TEST_F(IntervalActionsTest, ReversedByActionsUndoTheOriginal) {
  Node* node = addNode();
  node->setPosition(7, 8);
  node->setScale(0.8f);
  node->setRotation(15);
  // Held across the frame: the pool lets go of them when it ends.
  engine::RefPtr<engine::MoveBy> move = engine::MoveBy::create(0.5f, {30, -40});
  engine::RefPtr<engine::ScaleBy> scale = engine::ScaleBy::create(0.5f, 2, 4);
  engine::RefPtr<engine::RotateBy> turn = engine::RotateBy::create(0.5f, 100);
  node->runAction(move.get());
  node->runAction(scale.get());
  node->runAction(turn.get());
  // All three actions run during the same frame, which shows that they do not overwrite each
  // other's property.
  frame(0.5f);
  // The start scale 0.8 times the y factor 4. The reverse has to divide by 4 again to get back to
  // 0.8.
  EXPECT_FLOAT_EQ(node->getScaleY(), 3.2f);
  // The reverses are made from actions that have already finished, and they start from where the
  // node stands now: position (37, -32) and rotation 115.
  node->runAction(move->reverse());
  node->runAction(scale->reverse());
  node->runAction(turn->reverse());
  frame(0.5f);
  expectLook(lookOf(node), {{7, 8}, 0.8f, 0.8f, 255, 15}, "after the reverses");
}

}  // namespace
