#include "engine/action/Action.h"

#include <gtest/gtest.h>

#include <vector>

#include "action_fixture.h"

namespace {

using ActionTimingTest = action_testing::ActionTest;
using action_testing::kFrame;
using engine::Node;

// Notes every progress value it is handed.
class RecordingInterval : public engine::ActionInterval {
 public:
  static RecordingInterval* create(float duration, std::vector<float>* seen) {
    auto* action = new RecordingInterval(seen);
    action->initWithDuration(duration);
    action->autorelease();
    return action;
  }
  void update(float t) override { seen_->push_back(t); }
  RecordingInterval* clone() const override { return create(duration_, seen_); }

 private:
  explicit RecordingInterval(std::vector<float>* seen) : seen_(seen) {}
  std::vector<float>* seen_;
};

class CountingInstant : public engine::ActionInstant {
 public:
  static CountingInstant* create(int* count) {
    auto* action = new CountingInstant(count);
    action->autorelease();
    return action;
  }
  void update(float) override { ++*count_; }
  CountingInstant* clone() const override { return create(count_); }

 private:
  explicit CountingInstant(int* count) : count_(count) {}
  int* count_;
};

TEST_F(ActionTimingTest, IntervalFinishesOnTheFirstFrameAtWhichItsElapsedTimeReachesTheDuration) {
  struct Case {
    float duration;
    float dt;
    int frames;
  };
  const Case cases[] = {
      {0.1f, kFrame, 6},         {1.0f, kFrame, 60},  {1.5f, kFrame, 90}, {0.5f, 1.0f / 30, 15},
      {1.0f / 60, kFrame, 1},    {0.0f, kFrame, 1},   {-1.0f, kFrame, 1}, {0.1f, 0.03f, 4},
      {0.25f, 0.05f, 5},         {2.0f, 0.3f, 7},     {0.4f, 0.1f, 4},    {20.0f, kFrame, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
    Node* node = addNode();
    node->runAction(engine::MoveBy::create(c.duration, {100, 0}));
    EXPECT_EQ(framesUntilIdle(node, c.dt), c.frames);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
  }
}

TEST_F(ActionTimingTest, ProgressIsElapsedOverDurationCountingTheFirstStepAndEndsAtExactlyOne) {
  std::vector<float> seen;
  Node* node = addNode();
  node->runAction(RecordingInterval::create(0.1f, &seen));
  EXPECT_TRUE(seen.empty()) << "nothing runs before the next frame";
  frames(6);
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    EXPECT_NEAR(seen[i], static_cast<float>(i + 1) / 6.0f, 1e-5f) << "step " << i;
  }
  EXPECT_EQ(seen.back(), 1.0f);
  frames(3);
  EXPECT_EQ(seen.size(), 6u) << "a finished action is not stepped again";
}

TEST_F(ActionTimingTest, InstantActionAppliesOnceOnItsFirstStep) {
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

TEST_F(ActionTimingTest, StartingAgainResetsTheElapsedTime) {
  std::vector<float> seen;
  Node* node = addNode();
  auto* action = RecordingInterval::create(1.0f, &seen);
  node->runAction(action);
  frames(30);
  node->stopAction(action);
  node->runAction(action->clone());
  frame(0.25f);
  EXPECT_NEAR(seen.back(), 0.25f, 1e-6f);
}

}  // namespace
