/*
 * Checks when timers run, first on a bare Scheduler and then through nodes on a running scene. The
 * bare tests feed it fixed time steps and record the frame number of each callback, so an
 * expectation reads as a list of frames. A timer is identified by a target address and a key, and
 * pausing works on the whole target. The later tests go through a real node, whose schedules
 * follow its entering, leaving, clean-up and destruction.
 */
#include "engine/runtime/Scheduler.h"

#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Scheduler;
using testing_support::kFrame;
using Frames = std::vector<int>;

constexpr unsigned kForever = Scheduler::kRepeatForever;

// A scheduler on its own, with the frame number each callback ran in.
class SchedulerTest : public ::testing::Test {
 protected:
  void run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      // Counted up before the update, so that callbacks see frames numbered from 1.
      ++frame_;
      scheduler_.update(dt);
    }
  }
  engine::ScheduleCallback note(Frames& into) {
    return [this, &into](float) { into.push_back(frame_); };
  }

  Scheduler scheduler_;
  int frame_ = 0;
  int target_ = 0;  // any address serves as a target
  int other_ = 0;
};

TEST_F(SchedulerTest, RunsOnTheFirstFrameAtWhichItsIntervalHasPassed) {
  struct Case {
    std::string name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    Frames runs;
  };
  // The repeat value counts the runs after the first, so 2 gives three runs. A delay takes the
  // place of the first interval: delay 1.0 with interval 0.5 runs at frames 60 and 90. Time beyond
  // the interval is carried over: steps of 0.3 reach 1.2 at frame 4, the 0.2 left grows to 1.1 at
  // frame 7, and the 0.1 left reaches 1.0 at frame 10. However long a frame is, it runs a timer
  // once at most.
  const Case cases[] = {
      {"every frame", 0, kForever, 0, kFrame, 5, {1, 2, 3, 4, 5}},
      {"every second", 1.0f, kForever, 0, kFrame, 180, {60, 120, 180}},
      {"every tenth of a second", 0.1f, kForever, 0, kFrame, 30, {6, 12, 18, 24, 30}},
      {"every thirtieth of a second", 1.0f / 30, kForever, 0, kFrame, 8, {2, 4, 6, 8}},
      {"every three seconds, the first after three", 3.0f, kForever, 3.0f, kFrame, 360, {180, 360}},
      {"repeat 2 runs three times", 1.0f, 2, 0, kFrame, 300, {60, 120, 180}},
      {"every frame, repeat 2", 0, 2, 0, kFrame, 10, {1, 2, 3}},
      {"once after a delay", 0, 0, 0.5f, kFrame, 100, {30}},
      {"after a delay, twice", 0.5f, 1, 1.0f, kFrame, 200, {60, 90}},
      {"odd frames keep the remainder", 1.0f, kForever, 0, 0.3f, 10, {4, 7, 10}},
      {"a long frame runs it once", 1.0f, kForever, 0, 2.5f, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scheduler scheduler;
    Frames runs;
    int frame = 0;
    scheduler.schedule([&](float) { runs.push_back(frame); }, &target_, "timer", c.interval, c.repeat, c.delay);
    for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);
    EXPECT_EQ(runs, c.runs);
    // A timer with a finite repeat count must be gone after its last run; an endless one must
    // still be there.
    EXPECT_EQ(scheduler.isScheduled(&target_, "timer"), c.repeat == kForever);
  }
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItLastRan) {
  std::vector<float> every, second;
  scheduler_.schedule([&](float dt) { every.push_back(dt); }, &target_, "every", 0);
  scheduler_.schedule([&](float dt) { second.push_back(dt); }, &target_, "second", 1.0f);
  // Two steps of 0.25 give half a second, and 30 normal frames complete the first second at frame
  // 32. The next run comes 60 frames later, at frame 92, and the 28 frames left are too few for a
  // third.
  run(2, 0.25f);
  run(118);
  EXPECT_EQ(every.front(), 0.25f);
  EXPECT_EQ(every.back(), kFrame);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NEAR(second[0], 1.0f, 0.02f);
  EXPECT_NEAR(second[1], 1.0f, 1e-4f);
}

TEST_F(SchedulerTest, UnschedulingItselfInsideItsCallbackStopsIt) {
  Frames runs;
  scheduler_.schedule(
      [&](float) {
        runs.push_back(frame_);
        // The timer removes itself while its callback is running, and the closure must stay usable
        // until it returns.
        scheduler_.unschedule(&target_, "self");
      },
      &target_, "self", 0);
  run(5);
  EXPECT_EQ(runs, Frames{1});
  EXPECT_EQ(scheduler_.count(), 0u);
}

TEST_F(SchedulerTest, ScheduleMadeInsideACallbackRunsFromTheNextFrame) {
  Frames outer, inner;
  scheduler_.scheduleOnce(
      [&](float) {
        outer.push_back(frame_);
        scheduler_.schedule(note(inner), &other_, "inner", 0);
      },
      &target_, "outer", 0);
  run(3);
  EXPECT_EQ(outer, Frames{1});
  EXPECT_EQ(inner, (Frames{2, 3}));
}

TEST_F(SchedulerTest, CallbackThatSchedulesItsOwnKeyAgainKeepsRunning) {
  // A one-shot that books its own next round, as a demonstration loop does.
  Frames runs;
  std::function<void(float)> round = [&](float) {
    runs.push_back(frame_);
    scheduler_.scheduleOnce(round, &target_, "round", 0.5f);
  };
  scheduler_.scheduleOnce(round, &target_, "round", 0.5f);
  // The rounds fall on frames 30, 60 and 90. The one booked at frame 90 is still waiting after
  // frame 95, which is why one timer is counted below.
  run(95);
  EXPECT_EQ(runs, (Frames{30, 60, 90}));
  EXPECT_EQ(scheduler_.count(), 1u);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesItAndRestartsItsClock) {
  Frames runs;
  scheduler_.schedule(note(runs), &target_, "clock", 1.0f);
  run(30);
  // Half a second has passed on the old timer and is thrown away: the new one needs 60 full
  // frames, so it runs at frame 90 and not at 60.
  scheduler_.schedule(note(runs), &target_, "clock", 1.0f);
  EXPECT_EQ(scheduler_.count(), 1u);
  run(60);
  EXPECT_EQ(runs, Frames{90});
}

TEST_F(SchedulerTest, TimerUnscheduledByAnEarlierCallbackDoesNotRun) {
  Frames later;
  // This timer is registered first and runs first, so it removes "later" in the very frame in
  // which that was due.
  scheduler_.schedule([&](float) { scheduler_.unschedule(&other_, "later"); }, &target_, "first", 0);
  scheduler_.schedule(note(later), &other_, "later", 0);
  run(3);
  EXPECT_TRUE(later.empty());
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackStopsEverything) {
  Frames a, b;
  scheduler_.schedule(
      [&](float) {
        a.push_back(frame_);
        scheduler_.unscheduleAll();
      },
      &target_, "a", 0);
  scheduler_.schedule(note(b), &other_, "b", 0);
  run(3);
  EXPECT_EQ(a, Frames{1});
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(scheduler_.count(), 0u);
}

TEST_F(SchedulerTest, PausedTargetStandsStillAndResumesWhereItWas) {
  Frames runs, others;
  scheduler_.schedule(note(runs), &target_, "clock", 1.0f);
  scheduler_.schedule(note(others), &other_, "other", 1.0f);
  run(30);
  scheduler_.pauseTarget(&target_);
  EXPECT_TRUE(scheduler_.isTargetPaused(&target_));
  // The other target has now had 630 frames, hence its ten runs. The paused clock stays at half a
  // second.
  run(600);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(others.size(), 10u) << "other targets go on";
  scheduler_.schedule(note(runs), &target_, "added while paused", 0);
  run(5);
  EXPECT_TRUE(runs.empty()) << "a schedule added to a paused target starts paused";
  scheduler_.resumeTarget(&target_);
  // Both timers write to the same list, so the extra one has to go before the next frames. The
  // clock then needs its remaining 30 frames: 30 + 600 + 5 + 30 = 665.
  scheduler_.unschedule(&target_, "added while paused");
  run(30);
  EXPECT_EQ(runs, Frames{665}) << "the half second left ran after the resume";
}

TEST_F(SchedulerTest, ForgettingATargetForgetsItsPause) {
  // A destroyed node's address may come back as a new node, which must not start paused.
  Frames runs;
  // A pause is kept for the address even when nothing is scheduled for it, so forgetting the
  // target has to clear it too.
  scheduler_.pauseTarget(&target_);
  scheduler_.unscheduleAllForTarget(&target_);
  EXPECT_FALSE(scheduler_.isTargetPaused(&target_));
  scheduler_.schedule(note(runs), &target_, "fresh", 0);
  run(1);
  EXPECT_EQ(runs, Frames{1});
}

// --- Schedules of nodes ----------------------------------------------------------

class Ticker : public engine::Node {
 public:
  static Ticker* create() {
    auto* node = new Ticker();
    node->init();
    // The autorelease pool takes over the reference from `new`. A caller that needs the node for
    // longer must retain it or give it a parent.
    node->autorelease();
    return node;
  }
  void tick(float) { ++ticks; }
  void update(float) override { ++updates; }
  int ticks = 0;
  int updates = 0;
};

class NodeScheduleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene_ = engine::Scene::create();
    director().runWithScene(scene_);
  }
  engine::Scene* scene_ = nullptr;
};

TEST_F(NodeScheduleTest, ScheduleWaitsUntilTheNodeEntersAndPausesWhileItIsOff) {
  // The RefPtr keeps the node alive while it has no parent, both before it is added and between
  // the removals below.
  engine::RefPtr<Ticker> node = Ticker::create();
  node->schedule(&Ticker::tick, 0.0f);
  node->scheduleUpdate();
  step(0.5f);
  EXPECT_EQ(node->ticks, 0) << "not on the stage yet";

  scene_->addChild(node.get());
  step(0.5f);
  EXPECT_EQ(node->ticks, 30);
  EXPECT_EQ(node->updates, 30);

  // Without clean-up the schedules are kept but paused, so they still count as scheduled.
  scene_->removeChild(node.get(), false);
  step(0.5f);
  EXPECT_EQ(node->ticks, 30) << "paused while off the stage";
  EXPECT_TRUE(node->isScheduled(&Ticker::tick));

  scene_->addChild(node.get());
  step(0.5f);
  EXPECT_EQ(node->ticks, 60) << "entering again resumes";

  scene_->removeChild(node.get(), true);
  EXPECT_FALSE(node->isScheduled(&Ticker::tick));
  scene_->addChild(node.get());
  step(0.5f);
  EXPECT_EQ(node->ticks, 60) << "clean-up stops it for good";
  EXPECT_EQ(node->updates, 60);
}

TEST_F(NodeScheduleTest, MemberSchedulesAreKeyedByTheirFunction) {
  auto* node = Ticker::create();
  scene_->addChild(node);
  node->schedule(&Ticker::tick, 1.0f);
  node->schedule(&Ticker::tick, 0.5f);  // the same function: replaced, not doubled
  step(1.0f);
  EXPECT_EQ(node->ticks, 2);
  node->unschedule(&Ticker::tick);
  EXPECT_FALSE(node->isScheduled(&Ticker::tick));
  node->scheduleOnce(&Ticker::tick, 0.25f);
  step(1.0f);
  EXPECT_EQ(node->ticks, 3);
}

TEST_F(NodeScheduleTest, DestroyedNodeLeavesNoSchedulesBehind) {
  Ticker* node = Ticker::create();
  scene_->addChild(node);
  node->schedule(&Ticker::tick, 0.0f);
  node->schedule([](float) {}, "other", 1.0f);
  // From here on the scene holds the one reference left, which makes the removal below destroy the
  // node.
  frame();  // the pool lets go of the node's first reference
  size_t before = director().scheduler().count();
  scene_->removeChild(node, false);  // the last owner: the node goes now
  // Compared with the earlier count, so that schedules belonging to others do not matter. The two
  // that go are the tick and "other".
  EXPECT_EQ(director().scheduler().count(), before - 2);
  // Runs a few more frames, in which a leftover tick would call into the destroyed node.
  step(0.1f);
}

}  // namespace
