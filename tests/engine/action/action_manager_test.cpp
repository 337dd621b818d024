/*
 * Runs a scene frame by frame to pin down when a node's actions run, wait and stop, and how long
 * they keep their node alive. The expected positions follow from the frame length: a 0.1 second
 * move takes six default frames. Removing a node without clean-up only pauses its actions, while
 * removing it with clean-up drops them. Several tests read a flag that the node's destructor sets,
 * because the node itself may be gone by then.
 */
#include "action_fixture.h"
#include "engine/action/ActionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ActionManagerTest = action_testing::ActionTest;
using action_testing::kFrame;
using engine::Node;

using action_testing::MortalNode;

TEST_F(ActionManagerTest, ActionsOfANodeOffStageWaitUntilItEnters) {
  Node* node = Node::create();
  node->runAction(engine::MoveBy::create(0.1f, {10, 0}));
  // Ten frames outlast the 0.1 second move, so a position still at 0 shows that waiting uses up
  // none of its time.
  frames(10);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  scene_->addChild(node);
  frames(6);
  EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, ExitPausesEnteringResumesCleanUpStopsForGood) {
  // The RefPtr owns the parent while it is off stage; it has no action of its own to hold it.
  engine::RefPtr<Node> parent = addNode();
  Node* node = Node::create();
  parent->addChild(node);
  node->runAction(engine::MoveBy::create(0.1f, {60, 0}));
  frames(3);
  // Three of the move's six frames have run, hence half of 60.
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);

  scene_->removeChild(parent.get(), false);  // the whole branch leaves the stage
  frames(10);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);

  scene_->addChild(parent.get());
  frames(3);
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f) << "resumed where it stood";

  // The first move is over, so this one would carry the node on to 120 if clean-up left it
  // running.
  node->runAction(engine::MoveBy::create(0.1f, {60, 0}));
  scene_->removeChild(parent.get(), true);
  EXPECT_EQ(node->numberOfRunningActions(), 0u) << "clean-up reaches the children";
  scene_->addChild(parent.get());
  frames(10);
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag) {
  constexpr int kSpinTag = 7;
  constexpr int kMoveTag = 8;
  Node* node = addNode();
  engine::Action* spin = engine::RepeatForever::create(engine::RotateBy::create(1, 90));
  spin->setTag(kSpinTag);
  node->runAction(spin);
  // runAction hands back the action, so the tag can be set once it is already running.
  node->runAction(engine::MoveBy::create(1, {10, 0}))->setTag(kMoveTag);
  EXPECT_EQ(node->getActionByTag(kSpinTag), spin);
  EXPECT_EQ(node->getActionByTag(99), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  node->stopActionByTag(kSpinTag);
  EXPECT_EQ(node->getActionByTag(kSpinTag), nullptr);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frame(0.5f);
  // The spin was stopped before its first frame; half a second of it would have turned the node by
  // 45 degrees.
  EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
}

TEST_F(ActionManagerTest, ActionStoppedEarlierInTheFrameDoesNotRun) {
  std::vector<std::string> ran;
  Node* node = addNode();
  // Created before the call that stops it, so that the lambda can capture its pointer; it is still
  // added second and so comes later in the frame.
  engine::Action* later = engine::CallFunc::create([&] { ran.push_back("later"); });
  node->runAction(engine::CallFunc::create([&, node, later] {
    ran.push_back("first");
    node->stopAction(later);
  }));
  node->runAction(later);
  // The second frame shows that the stopped call was not merely put off.
  frames(2);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(ActionManagerTest, RunningActionKeepsItsNodeAliveOffStage) {
  bool destroyed = false;
  Node* node = MortalNode::create(&destroyed);
  scene_->addChild(node);
  node->runAction(engine::MoveBy::create(0.5f, {10, 0}));
  frame();
  scene_->removeChild(node, false);
  frames(5);
  EXPECT_FALSE(destroyed) << "the action holds its node";
  scene_->addChild(node);
  // The move lasts 30 frames and one ran before the removal, so this is enough to finish it.
  frames(30);
  EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
  scene_->removeChild(node, true);
  EXPECT_TRUE(destroyed) << "once the action is over, nothing else holds it";
}

TEST_F(ActionManagerTest, ResetDropsEveryActionAndTheNodesTheyHeld) {
  bool destroyed = false;
  Node* node = MortalNode::create(&destroyed);
  node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  frames(2);
  EXPECT_FALSE(destroyed);
  director().reset();
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, ResetDropsTheActionsOfManyNodesOffStage) {
  // Enough nodes that dropped places are swept while the reset goes over them.
  constexpr int kNodes = 300;
  // A plain bool array, because each node needs a bool* and vector<bool> has none to give. It must
  // outlive the nodes, whose destructors write to it.
  auto destroyed = std::make_unique<bool[]>(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    destroyed[i] = false;
    MortalNode::create(&destroyed[i])->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  }
  frames(2);
  director().reset();
  int alive = 0;
  for (int i = 0; i < kNodes; ++i) alive += destroyed[i] ? 0 : 1;
  EXPECT_EQ(alive, 0);
}

TEST_F(ActionManagerTest, NodesStepInTheOrderTheyGotTheirActions) {
  // A node that runs out of actions goes to the back once it gets new ones;
  // one that gets new ones before its turn in the frame still takes its turn.
  std::string ran;
  Node* a = addNode();
  Node* b = addNode();
  Node* c = addNode();
  auto note = [&ran](char name) { return engine::CallFunc::create([&ran, name] { ran += name; }); };
  // Each pass of the sequence adds one letter, and the expected strings count one pass per frame.
  auto forever = [&](char name) {
    return engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(0), note(name)));
  };
  a->runAction(forever('a'));
  b->runAction(note('b'));
  c->runAction(forever('c'));
  frame();
  EXPECT_EQ(ran, "abc");
  // b's single call ended in the last frame and cost b its place, so it now queues behind c.
  b->runAction(forever('b'));
  ran.clear();
  frame();
  EXPECT_EQ(ran, "acb");
  // This runs in a's turn, before c's. c loses its repeating action and gets a single call within
  // the same frame, so it keeps its place ahead of b.
  a->runAction(engine::CallFunc::create([&, c] {
    c->stopAllActions();
    c->runAction(note('C'));
  }));
  ran.clear();
  frame();
  EXPECT_EQ(ran, "aCb");
  ran.clear();
  frame();
  // c's single call is spent, which leaves only the repeating actions of a and b.
  EXPECT_EQ(ran, "ab");
}

}  // namespace
