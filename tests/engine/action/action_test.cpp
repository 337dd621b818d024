/*
 * Queues actions on nodes of a fixture scene and steps frames by hand, to pin down when an action
 * starts, how far each step takes it and when it ends. Two small test actions report through
 * pointers to locals of the test: one stores the progress values, the other bumps a counter. As
 * runAction itself applies nothing, a test queues an action first, then steps frames and reads the
 * result. The last test steps no frames; it checks the reference count and pool membership of new
 * and cloned actions.
 */
#include "engine/action/Action.h"

#include "action_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ActionTest = action_testing::ActionTest;
using action_testing::kFrame;
using engine::Node;

// Notes every progress value it is handed.
class RecordingInterval : public engine::ActionInterval {
 public:
  // The reference from new goes to the autorelease pool, so a caller that needs the action beyond
  // the pool's next drain must retain it.
  static RecordingInterval* create(float duration, std::vector<float>* seen) {
    auto* action = new RecordingInterval(seen);
    action->initWithDuration(duration);
    action->autorelease();
    return action;
  }
  void update(float t) override { seen_->push_back(t); }
  // The copy reports into the same vector, so an original and its clone would mix their values in
  // one list.
  RecordingInterval* clone() const override { return create(duration_, seen_); }

 private:
  explicit RecordingInterval(std::vector<float>* seen) : seen_(seen) {}
  // Not owned: the vector has to outlive the action and its clones.
  std::vector<float>* seen_;
};

class CountingInstant : public engine::ActionInstant {
 public:
  static CountingInstant* create(int* count) {
    auto* action = new CountingInstant(count);
    action->autorelease();
    return action;
  }
  // The progress is ignored; what counts is how often the action is applied.
  void update(float) override { ++*count_; }
  CountingInstant* clone() const override { return create(count_); }

 private:
  explicit CountingInstant(int* count) : count_(count) {}
  int* count_;
};

TEST_F(ActionTest, IntervalFinishesOnTheFirstFrameAtWhichItsElapsedTimeReachesTheDuration) {
  struct Case {
    float duration;
    float dt;
    int frames;
  };
  // Exact multiples must not slip a frame through rounding: 0.1 s at 1/60 s is 6 frames, not 7.
  // Other counts round up: 0.1 / 0.03 = 3.33 gives 4. Zero and negative durations still take one
  // frame, which applies the end state.
  const Case cases[] = {
      {0.1f, kFrame, 6},      {1.0f, kFrame, 60}, {1.5f, kFrame, 90}, {0.5f, 1.0f / 30, 15},
      {1.0f / 60, kFrame, 1}, {0.0f, kFrame, 1},  {-1.0f, kFrame, 1}, {0.1f, 0.03f, 4},
      {0.25f, 0.05f, 5},      {2.0f, 0.3f, 7},    {0.4f, 0.1f, 4},    {20.0f, kFrame, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
    Node* node = addNode();
    node->runAction(engine::MoveBy::create(c.duration, {100, 0}));
    EXPECT_EQ(framesUntilIdle(node, c.dt), c.frames);
    // Overshoot must not show: the fourth step of 0.03 s ends at 0.12 s, yet the node stops at
    // 100.
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
  }
}

TEST_F(ActionTest, ProgressIsElapsedOverDurationCountingTheFirstStepAndEndsAtExactlyOne) {
  std::vector<float> seen;
  Node* node = addNode();
  node->runAction(RecordingInterval::create(0.1f, &seen));
  EXPECT_TRUE(seen.empty()) << "nothing runs before the next frame";
  frames(6);
  ASSERT_EQ(seen.size(), 6u);
  // The last value is left out, since it is compared with 1 without a tolerance below.
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_NEAR(seen[i], static_cast<float>(i + 1) / 6.0f, 1e-5f) << "step " << i;
  }
  EXPECT_EQ(seen.back(), 1.0f);
  frames(3);
  EXPECT_EQ(seen.size(), 6u) << "a finished action is not stepped again";
}

TEST_F(ActionTest, InstantActionAppliesOnceOnItsFirstStep) {
  int count = 0;
  Node* node = addNode();
  node->runAction(CountingInstant::create(&count));
  EXPECT_EQ(count, 0);
  frame();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  frames(3);
  EXPECT_EQ(count, 1);
}

TEST_F(ActionTest, StartingAgainResetsTheElapsedTime) {
  std::vector<float> seen;
  Node* node = addNode();
  // The RefPtr keeps the action alive across stopAction, so that the same object can be run twice.
  engine::RefPtr<RecordingInterval> action = RecordingInterval::create(1.0f, &seen);
  node->runAction(action.get());
  frames(30);
  node->stopAction(action.get());
  node->runAction(action.get());
  // The first run got to 0.5 s. Had that been kept, this step would report 0.75.
  frame(0.25f);
  EXPECT_NEAR(seen.back(), 0.25f, 1e-6f);
}

TEST_F(ActionTest, EveryCreateHandsTheActionToThePool) {
  std::vector<engine::Vec2> path{{0, 0}, {1, 1}};
  const std::vector<engine::Action*> made = {
      engine::MoveTo::create(1, {1, 1}),
      engine::MoveBy::create(1, {1, 1}),
      engine::ScaleTo::create(1, 2),
      engine::ScaleBy::create(1, 2, 3),
      engine::FadeIn::create(1),
      engine::FadeOut::create(1),
      engine::FadeTo::create(1, 9),
      engine::RotateTo::create(1, 9),
      engine::RotateBy::create(1, 9),
      engine::DelayTime::create(1),
      engine::CallFunc::create([] {}),
      engine::CallFuncN::create([](Node*) {}),
      engine::CallFuncND::create([](Node*, void*) {}, nullptr),
      engine::Show::create(),
      engine::Hide::create(),
      engine::RemoveSelf::create(),
      engine::Place::create({1, 1}),
      engine::Sequence::create(engine::DelayTime::create(1), engine::Show::create()),
      engine::Spawn::create(engine::DelayTime::create(1), engine::Show::create()),
      engine::Repeat::create(engine::Show::create(), 2),
      engine::RepeatForever::create(engine::DelayTime::create(1)),
      engine::CardinalSplineTo::create(1, path, 0),
      engine::CardinalSplineBy::create(1, path, 0),
      engine::EaseIn::create(engine::DelayTime::create(1), 2),
      engine::EaseOut::create(engine::DelayTime::create(1), 2),
      engine::EaseInOut::create(engine::DelayTime::create(1), 2),
  };
  // A count of one together with pool membership means that the pool holds the sole reference.
  for (engine::Action* action : made) {
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(action));
    EXPECT_EQ(action->referenceCount(), 1u);
    engine::Action* copy = action->clone();
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(copy));
    EXPECT_EQ(copy->referenceCount(), 1u);
  }
}

}  // namespace
