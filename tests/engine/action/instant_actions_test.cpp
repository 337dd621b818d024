/*
 * Runs actions that take no time and checks that they take effect on the frame after runAction and
 * not before. Callbacks note the node and data they were given in locals of the test, while show,
 * hide and place are judged by the node's state before and after one frame. The last test lets a
 * node remove itself and looks at what is left behind.
 */
#include "action_fixture.h"
#include "engine/action/InstantActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using InstantActionsTest = action_testing::ActionTest;
using engine::Node;

// A node that tells when it is destroyed.
using action_testing::MortalNode;

TEST_F(InstantActionsTest, CallsRunOnceOnTheNextFrameWithTheirNodeAndData) {
  Node* node = addNode();
  int plain = 0;
  std::vector<Node*> withNode;
  std::vector<std::pair<Node*, void*>> withData;
  int word = 0;
  node->runAction(engine::CallFunc::create([&] { ++plain; }));
  node->runAction(engine::CallFuncN::create([&](Node* n) { withNode.push_back(n); }));
  // The data pointer is passed through as it is: the test compares the address and does not read
  // the value.
  node->runAction(engine::CallFuncND::create([&](Node* n, void* d) { withData.emplace_back(n, d); }, &word));
  EXPECT_EQ(plain, 0) << "runAction itself calls nothing";
  EXPECT_TRUE(withNode.empty());
  frame();
  // More frames, to catch a call that runs again.
  frames(3);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(withNode, std::vector<Node*>{node});
  ASSERT_EQ(withData.size(), 1u);
  EXPECT_EQ(withData[0].first, node);
  EXPECT_EQ(withData[0].second, &word);
}

TEST_F(InstantActionsTest, ClonedCallsCallTheSameFunctionForTheirOwnNode) {
  Node* first = addNode();
  Node* second = addNode();
  int word = 0;
  std::vector<std::pair<Node*, void*>> seen;
  auto* call = engine::CallFuncND::create([&](Node* n, void* d) { seen.emplace_back(n, d); }, &word);
  first->runAction(call);
  // The clone shares the function and the data pointer, but has to pass the node it runs on, not
  // the one of the original.
  second->runAction(call->clone());
  frame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(first, static_cast<void*>(&word)));
  EXPECT_EQ(seen[1], std::make_pair(second, static_cast<void*>(&word)));
}

TEST_F(InstantActionsTest, ShowHideAndPlaceApplyOnTheNextFrame) {
  struct Case {
    std::string name;
    std::function<engine::FiniteTimeAction*()> make;
    bool startVisible;
    bool visible;
    engine::Vec2 position;
  };
  // Show and Hide start from the opposite state, so that a change can be seen, and must leave the
  // position alone. The Place rows must leave the visibility alone.
  const Case cases[] = {
      {"Show", [] { return engine::Show::create(); }, false, true, {1, 2}},
      {"Hide", [] { return engine::Hide::create(); }, true, false, {1, 2}},
      {"Place", [] { return engine::Place::create(engine::Vec2(-40, 560)); }, true, true, {-40, 560}},
      {"Place a clone", [] { return engine::Place::create(engine::Vec2(9, 9))->clone(); }, false, false, {9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = addNode();
    node->setVisible(c.startVisible);
    node->setPosition(1, 2);
    node->runAction(c.make());
    EXPECT_EQ(node->isVisible(), c.startVisible);
    frame();
    EXPECT_EQ(node->isVisible(), c.visible);
    EXPECT_EQ(node->getPosition(), c.position);
  }
}

TEST_F(InstantActionsTest, RemoveSelfTakesTheNodeOffWithCleanUp) {
  bool destroyed = false;
  Node* node = MortalNode::create(&destroyed);
  // From here the scene keeps the node alive. Once the next frame has removed it, node dangles, so
  // the later checks use the flag, the scene and the counter.
  scene_->addChild(node);
  int ticks = 0;
  // The schedule and the ten-second rotation are both still active when the node goes, so clean-up
  // has to end them.
  node->schedule([&](float) { ++ticks; }, "tick");
  node->runAction(engine::RotateBy::create(10, 360));
  node->runAction(engine::RemoveSelf::create());
  frame();
  EXPECT_TRUE(destroyed) << "the parent held the only lasting reference";
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // Whether the tick also ran in the removal frame is left open, so the count is read after it and
  // must not grow from there.
  int ticksWhenRemoved = ticks;
  frames(3);
  EXPECT_EQ(ticks, ticksWhenRemoved) << "clean-up stopped the schedule";
}

}  // namespace
