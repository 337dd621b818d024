/*
 * Checks how sequences, spawns, repeats and eased composites share out time among their inner
 * actions, and what happens when a call changes the node in the middle of a step. The timing tests
 * queue a composite, step frames of a chosen length and compare the frame counts noted by marker
 * calls with worked-out ones. Loops that run several cases in one scene subtract the count at the
 * start of each case. Further tests cover durations, null steps, restarts and removal from inside
 * a call, and clones.
 */
#include "action_fixture.h"
#include "engine/action/CompositeActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CompositeActionsTest = action_testing::ActionTest;
using action_testing::kFrame;
using engine::CallFunc;
using engine::DelayTime;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Sequence;
using Frames = std::vector<unsigned long>;

using action_testing::MortalNode;

// --- Sequence ------------------------------------------------------------------

TEST_F(CompositeActionsTest, SequenceOfOnlyACallRunsItOnTheNextFrame) {
  Frames ran;
  Node* node = addNode();
  node->runAction(Sequence::create({noteFrame(ran)}));
  EXPECT_TRUE(ran.empty());
  frames(3);
  // No start count is subtracted, because no frame has run in this test before the action is
  // queued.
  EXPECT_EQ(ran, Frames{1});
}

TEST_F(CompositeActionsTest, DelayThenCallRunsTheCallOnTheFrameAtWhichTheDelayHasPassed) {
  Frames ran;
  Node* node = addNode();
  node->runAction(Sequence::create(DelayTime::create(1.0f), noteFrame(ran)));
  // 59 frames make 0.983 s, just short of the delay. The next one reaches it and must run the call
  // too, not leave it for frame 61.
  frames(59);
  EXPECT_TRUE(ran.empty());
  frame();
  EXPECT_EQ(ran, Frames{60});
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Calls between delays run on the first frame at which the sum of the delays
// before them has passed: leftover time flows into the next step of the
// sequence within the same frame.
TEST_F(CompositeActionsTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
  struct Case {
    float dt;
    std::vector<float> delays;
    Frames calls;
  };
  // With 0.07 s frames the calls are due at 0.1, 0.2 and 0.3 s, and the frames that first reach
  // these end at 0.14, 0.21 and 0.35 s: frames 2, 3 and 5. If leftover time were dropped, each
  // delay would need two frames, giving 2, 4 and 6. With 0.25 s frames two calls fall into frame
  // 1.
  const Case cases[] = {
      {kFrame, {0.1f, 0.1f, 0.1f}, {6, 12, 18}}, {0.07f, {0.1f, 0.1f, 0.1f}, {2, 3, 5}},
      {0.25f, {0.1f, 0.1f, 0.1f}, {1, 1, 2}},    {kFrame, {1.0f, 0.4f}, {60, 84}},
      {0.1f, {0.0f, 0.05f, 0.0f}, {1, 1, 1}},    {0.3f, {1.0f, 1.0f, 1.0f}, {4, 7, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt);
    Frames ran;
    std::vector<FiniteTimeAction*> steps;
    for (float delay : c.delays) {
      steps.push_back(DelayTime::create(delay));
      steps.push_back(noteFrame(ran));
    }
    Node* node = addNode();
    // The director's count runs on from case to case, so the start is kept to turn noted counts
    // into frames since runAction.
    unsigned long start = director().frameCount();
    node->runAction(Sequence::create(steps));
    int took = framesUntilIdle(node, c.dt, 1000);
    for (auto& f : ran) f -= start;
    EXPECT_EQ(ran, c.calls);
    // The last step is a call, so the sequence has to end on the very frame that runs it.
    EXPECT_EQ(static_cast<unsigned long>(took), c.calls.back());
  }
}

TEST_F(CompositeActionsTest, IntervalStepAfterAnEarlierOneStartsWithTheLeftoverTime) {
  Node* node = addNode();
  node->runAction(Sequence::create(DelayTime::create(0.1f), engine::MoveBy::create(0.2f, {100, 0})));
  frame(0.07f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  frame(0.07f);  // 0.04 s into the move
  // 0.04 of 0.2 s is a fifth of the 100 units. Giving the move the whole 0.07 s frame would put it
  // at 35.
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
}

TEST_F(CompositeActionsTest, SequenceStepsStartWhenTheirTurnComes) {
  Node* node = addNode();
  node->runAction(Sequence::create(engine::MoveTo::create(0.5f, {50, 0}), engine::MoveBy::create(0.5f, {0, 10}),
                                   engine::MoveBy::create(0.5f, {10, 0})));
  // Moves the node after runAction but before the first step. A move that took its start in
  // runAction would be at 25, not 35, half-way.
  node->setPosition(20, 0);
  frame(0.25f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 35.0f) << "the first move starts from where the node is at the first step";
  frame(0.25f);
  EXPECT_EQ(node->getPosition(), engine::Vec2(50, 0));
  frame(0.5f);
  EXPECT_EQ(node->getPosition(), engine::Vec2(50, 10)) << "the second move starts where the first ended";
  frame(0.25f);
  EXPECT_NEAR(node->getPositionX(), 55.0f, 1e-4f);
}

TEST_F(CompositeActionsTest, CompositeDurations) {
  struct Case {
    std::string name;
    FiniteTimeAction* action;
    float duration;
  };
  // These actions are not run, just asked for their duration, so the empty functions in the calls
  // do no harm.
  const Case cases[] = {
      {"sequence sums", Sequence::create(DelayTime::create(0.1f), DelayTime::create(1.0f), CallFunc::create({})), 1.1f},
      {"two actions", Sequence::createWithTwoActions(DelayTime::create(0.25f), DelayTime::create(0.5f)), 0.75f},
      {"spawn takes the longest", engine::Spawn::create(DelayTime::create(0.2f), DelayTime::create(0.7f)), 0.7f},
      {"repeat multiplies", engine::Repeat::create(DelayTime::create(0.4f), 3), 1.2f},
      {"repeat of an instant", engine::Repeat::create(CallFunc::create({}), 5), 0.0f},
      {"empty sequence", Sequence::create(std::vector<FiniteTimeAction*>{}), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.action, nullptr);
    EXPECT_NEAR(c.action->getDuration(), c.duration, 1e-6f);
  }
}

TEST_F(CompositeActionsTest, NullStepsAreSkippedWithALogLine) {
  Frames ran;
  Node* node = addNode();
  node->runAction(Sequence::create({nullptr, noteFrame(ran), nullptr}));
  node->runAction(engine::Spawn::create(noteFrame(ran), nullptr));
  // Two nulls in the sequence and one in the spawn. The count is read before the repeats below,
  // which may log more.
  EXPECT_EQ(problems_.size(), 3u);
  // A sequence can go on without a missing step, but a repeat of nothing has nothing to run, so
  // its create gives null.
  EXPECT_EQ(engine::Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(engine::RepeatForever::create(nullptr), nullptr);
  frame();
  EXPECT_EQ(ran, (Frames{1, 1}));
}

// --- Spawn ---------------------------------------------------------------------

TEST_F(CompositeActionsTest, SpawnRunsItsActionsTogetherAndEndsWithTheLongest) {
  Node* node = addNode();
  node->runAction(engine::Spawn::create(engine::MoveTo::create(0.1f, {30, 0}), engine::FadeOut::create(0.2f)));
  // At 0.1 s the move is done and the fade half-way: 127.5 of 255, rounded to 128. The spawn has
  // to keep running for the rest of the fade.
  frames(2, 0.05f);
  EXPECT_EQ(node->getPosition(), engine::Vec2(30, 0));
  EXPECT_EQ(node->getOpacity(), 128);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(2, 0.05f);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, SpawnInsideASequenceGetsTheLeftover) {
  Frames ran;
  Node* node = addNode();
  node->runAction(Sequence::create(DelayTime::create(0.3f),
                                   engine::Spawn::create(engine::MoveBy::create(0.2f, {10, 0}), noteFrame(ran)),
                                   noteFrame(ran)));
  // The delay leaves 0.1 s for the spawn, half of its move, and its call runs at once. The call
  // behind the spawn waits for the longer move, so it comes on frame 2.
  frame(0.4f);
  EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-4f);
  EXPECT_EQ(ran, Frames{1});
  frame(0.1f);
  EXPECT_EQ(ran, (Frames{1, 2}));
}

// --- Repeat ------------------------------------------------------------------

TEST_F(CompositeActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  struct Case {
    std::string name;
    unsigned times;
    float delay;
    float dt;
    Frames calls;
  };
  // Leftover time passes from round to round as it does between steps. Rounds of 0.1 s end at 0.1,
  // 0.2, 0.3 and 0.4 s, so frames of 0.25 s hold two each. Rounds without length all run in the
  // first step, and a repeat of zero rounds runs nothing but still takes one frame to end.
  const Case cases[] = {
      {"three rounds of 0.1 s", 3, 0.1f, kFrame, {6, 12, 18}},
      {"odd frames carry the leftover", 3, 0.1f, 0.07f, {2, 3, 5}},
      {"rounds shorter than a frame", 4, 0.1f, 0.25f, {1, 1, 2, 2}},
      {"calls without delay all run at once", 4, 0.0f, kFrame, {1, 1, 1, 1}},
      {"no rounds", 0, 0.1f, kFrame, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames ran;
    Node* node = addNode();
    // Without a delay the round is the bare call, so a repeat of an action with no length is
    // covered too. The cast gives both branches one pointer type.
    FiniteTimeAction* round =
        c.delay > 0 ? static_cast<FiniteTimeAction*>(Sequence::create(DelayTime::create(c.delay), noteFrame(ran)))
                    : noteFrame(ran);
    unsigned long start = director().frameCount();
    node->runAction(engine::Repeat::create(round, c.times));
    int took = framesUntilIdle(node, c.dt, 1000);
    for (auto& f : ran) f -= start;
    EXPECT_EQ(ran, c.calls);
    EXPECT_EQ(static_cast<unsigned long>(took), c.calls.empty() ? 1 : c.calls.back());
    frames(30, c.dt);
    EXPECT_EQ(ran.size(), c.calls.size()) << "nothing runs after the last round";
  }
}

TEST_F(CompositeActionsTest, RepeatRestartsByActionsFromWhereTheLastRoundEnded) {
  Node* node = addNode();
  // Each round must take its start afresh from the node. Measured from the first start, every
  // round would end at 10.
  node->runAction(engine::Repeat::create(engine::MoveBy::create(0.1f, {10, 0}), 3));
  EXPECT_EQ(framesUntilIdle(node, kFrame), 18);
  EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
}

TEST_F(CompositeActionsTest, RepeatForeverNeverFinishes) {
  Frames ran;
  Node* node = addNode();
  node->runAction(engine::RepeatForever::create(Sequence::create(DelayTime::create(1.0f), noteFrame(ran))));
  frames(600);
  // Ten rounds, each on an exact multiple of 60: rounding errors must not add up from round to
  // round and push a call a frame late.
  EXPECT_EQ(ran, (Frames{60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(CompositeActionsTest, RepeatForeverOfSomethingThatTakesNoTimeRunsOncePerFrame) {
  Frames ran;
  Node* node = addNode();
  // A round of no length uses up no time, so running rounds until the frame's time is spent would
  // not end. The limit is one round per frame; the empty sequence beside it checks the same for a
  // composite.
  node->runAction(engine::RepeatForever::create(noteFrame(ran)));
  node->runAction(engine::RepeatForever::create(engine::Sequence::create(std::vector<FiniteTimeAction*>{})));
  frames(3);
  EXPECT_EQ(ran, (Frames{1, 2, 3}));
}

TEST_F(CompositeActionsTest, RockingBetweenTwoAnglesStaysOnThem) {
  Node* node = addNode();
  node->runAction(engine::RepeatForever::create(
      Sequence::create(engine::RotateTo::create(0.5f, 30), engine::RotateTo::create(0.5f, -30))));
  // Thirty frames make one turn of 0.5 s. Over twenty rounds, time lost or counted twice at the
  // joins would add up to a visible drift.
  for (int round = 0; round < 20; ++round) {
    frames(30);
    ASSERT_NEAR(node->getRotation(), 30.0f, 1e-3f) << "round " << round;
    frames(30);
    ASSERT_NEAR(node->getRotation(), -30.0f, 1e-3f) << "round " << round;
  }
}

// --- Safety when calls change the node -------------------------------------------

TEST_F(CompositeActionsTest, CallThatStopsAllActionsEndsTheRepeat) {
  Frames ran;
  Node* node = addNode();
  // The long rotation shows that the call ends the node's other actions too, not just the repeat
  // it is part of.
  node->runAction(engine::RotateBy::create(10, 90));
  node->runAction(engine::RepeatForever::create(
      Sequence::create(DelayTime::create(0.1f), noteFrame(ran), CallFunc::create([node] { node->stopAllActions(); }))));
  frames(60);
  EXPECT_EQ(ran, Frames{6});
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActionsTest, CallThatRemovesItsNodeWithCleanUpIsSafeAndTheNodeGoesAtTheEndOfTheStep) {
  bool destroyed = false;
  // The scene's reference is what keeps the node alive, so the pointer must not be used once the
  // frame that removes it is over.
  Node* node = MortalNode::create(&destroyed);
  scene_->addChild(node);
  std::vector<std::string> seen;
  // The removal happens while the node's own actions are being stepped, so the node has to stay
  // alive until the step is through. The next call in the sequence still runs in that frame and
  // finds the node without a parent but not yet destroyed.
  node->runAction(engine::Spawn::create(
      engine::MoveBy::create(1, {5, 5}),
      Sequence::create(DelayTime::create(0.1f),
                       engine::CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(true); }),
                       engine::CallFuncN::create([&](Node* n) {
                         seen.push_back(n->getParent() ? "attached" : "detached");
                         seen.push_back(destroyed ? "destroyed" : "alive");
                       }),
                       engine::RepeatForever::create(engine::RotateBy::create(1, 10)))));
  frames(6);
  EXPECT_EQ(seen, (std::vector<std::string>{"detached", "alive"}));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  // Steps on after the node's death: an action still listed for it would now touch a destroyed
  // node.
  frames(3);
}

TEST_F(CompositeActionsTest, ActionsStartedByACallBeginOnTheNextFrame) {
  Node* node = addNode();
  // The call stops the sequence it belongs to and starts a move. The move gets no time from the
  // current frame, so it stands at 0 after it and takes six more frames for its 0.1 s.
  node->runAction(Sequence::create(CallFunc::create([node] {
    node->stopAllActions();
    node->runAction(engine::MoveBy::create(0.1f, {60, 0}));
  })));
  frame();
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  frames(6);
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(CompositeActionsTest, SequenceStartedAgainFromItsOwnCallRunsAgainNextFrame) {
  Frames ran;
  Node* node = addNode();
  // Declared before it is assigned, as the lambda captures it by reference to restart the sequence
  // it is part of.
  Sequence* again = nullptr;
  again = Sequence::create(noteFrame(ran), CallFunc::create([&] {
                             if (ran.size() >= 3) return;
                             node->stopAllActions();
                             node->runAction(again);
                           }),
                           noteFrame(ran));
  node->runAction(again);
  frames(5);
  // On frames 1 and 2 the restart cuts off the rest of the pass, so only the first marker notes
  // them. On frame 3 the list holds three entries, the call returns early and the last marker adds
  // the second 3.
  EXPECT_EQ(ran, (Frames{1, 2, 3, 3}));
}

TEST_F(CompositeActionsTest, CallThatStopsAnotherNodesActionsPreventsThemFromRunning) {
  Frames ran;
  Node* first = addNode();
  Node* second = addNode();
  // Relies on the first node being stepped first: its call has to stop the second node's marker in
  // the same frame, before its turn comes.
  first->runAction(CallFunc::create([second] { second->stopAllActions(); }));
  second->runAction(noteFrame(ran));
  frames(2);
  EXPECT_TRUE(ran.empty());
}

// --- Clones --------------------------------------------------------------------

TEST_F(CompositeActionsTest, ClonedCompositesRunIndependentlyOnAnotherNode) {
  Node* first = addNode();
  Node* second = addNode();
  second->setPosition(100, 100);
  auto* original =
      Sequence::create(engine::MoveBy::create(0.1f, {10, 0}),
                       engine::Spawn::create(engine::Repeat::create(engine::MoveBy::create(0.1f, {0, 10}), 2),
                                             engine::RepeatForever::create(engine::RotateBy::create(0.2f, 90))));
  first->runAction(original);
  frames(3);
  // Cloned half-way through the first move, yet the copy must start from the beginning and from
  // its own node: (100, 100) plus 10 across and twice 10 up.
  second->runAction(original->clone());
  frames(60);
  EXPECT_EQ(first->getPosition(), engine::Vec2(10, 20));
  EXPECT_EQ(second->getPosition(), engine::Vec2(110, 120));
}

// --- Eased composites ----------------------------------------------------------

TEST_F(CompositeActionsTest, EasedSequenceReachesItsCallWhenTheEasedTimeDoes) {
  Frames ran;
  Node* node = addNode();
  // Eased in with rate 2, the half-way call comes at sqrt(0.5) of the second.
  node->runAction(engine::EaseIn::create(
      Sequence::create(DelayTime::create(0.5f), noteFrame(ran), engine::MoveBy::create(0.5f, {10, 0})), 2));
  EXPECT_EQ(framesUntilIdle(node, 0.1f), 10);
  // Eased progress is the square of the time: 0.7 gives 0.49, still short of the call at 0.5, and
  // 0.8 gives 0.64, so it runs on frame 8.
  EXPECT_EQ(ran, Frames{8});
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
}

}  // namespace
