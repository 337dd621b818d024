/*
 * Drives the input injector against a layer that logs touches, and checks the exact interleaving
 * of touch events and frames. The fixture shares one vector between that layer, which appends a
 * step per touch event, and the injector's frame callback, which appends a "frame" step and then
 * runs the frame. The order of entries in the vector is therefore the order in which things
 * happened, and the tests compare it with the sequence expected for a single touch, a tap and
 * several swipes.
 */
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/testing/InputInjector.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::EngineTest;

struct Step {
  std::string what;  // "began", "moved", "ended" or "frame"
  Vec2 at;
};

// Claims every touch and writes what it sees, in order, beside the frames run.
class TraceLayer : public engine::Layer {
 public:
  static TraceLayer* create(std::vector<Step>* trace) {
    auto* layer = new TraceLayer(trace);
    layer->init();
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
  }
  bool touchBegan(engine::Touch* touch) override {
    note("began", touch);
    return true;
  }
  void touchMoved(engine::Touch* touch) override { note("moved", touch); }
  void touchEnded(engine::Touch* touch) override { note("ended", touch); }

 private:
  explicit TraceLayer(std::vector<Step>* trace) : trace_(trace) {}
  void note(const char* what, engine::Touch* touch) { trace_->push_back({what, touch->getLocation()}); }
  std::vector<Step>* trace_;
};

class InputInjectorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runLayer(TraceLayer::create(&trace_));
  }

  // The layer keeps a bare pointer to this vector, so it must stay in place while the scene lives.
  // Clearing it between cases keeps that pointer valid.
  std::vector<Step> trace_;
  engine::InputInjector input_{[this] {
    // Logged before frame() runs, so the marker precedes whatever the frame itself might add.
    trace_.push_back({"frame", {}});
    frame();
  }};
};

std::vector<std::string> kinds(const std::vector<Step>& trace) {
  std::vector<std::string> out;
  for (const Step& step : trace) out.push_back(step.what);
  return out;
}

TEST_F(InputInjectorTest, TouchIsOneEventWithoutAFrame) {
  input_.touch(engine::TouchPhase::Began, {12, 34});
  ASSERT_EQ(kinds(trace_), (std::vector<std::string>{"began"}));
  EXPECT_EQ(trace_[0].at, Vec2(12, 34));
}

TEST_F(InputInjectorTest, TapIsBeganThenOneFrameThenEnded) {
  input_.tap({50, 60});
  EXPECT_EQ(kinds(trace_), (std::vector<std::string>{"began", "frame", "ended"}));
  EXPECT_EQ(trace_.front().at, Vec2(50, 60));
  EXPECT_EQ(trace_.back().at, Vec2(50, 60));
}

TEST_F(InputInjectorTest, SwipeMovesAtMostTwoPointsPerFrameAndEndsExactlyAtTarget) {
  struct Case {
    Vec2 from, to;
    // The distance divided by two points, rounded up: 10 points take 5 moves, 5 points take 2.5
    // and so 3.
    int moves;
  };
  const Case cases[] = {
      {{100, 100}, {110, 100}, 5},  // whole steps
      {{100, 100}, {100, 95}, 3},   // a short last step, downward
      {{10, 10}, {13, 14}, 3},      // diagonal: 5 points
      {{40, 40}, {40, 40}, 0},      // no distance: like a tap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y
                                    << ")");
    trace_.clear();
    int frames = input_.swipe(c.from, c.to);

    EXPECT_EQ(frames, c.moves + 1);
    // One began, a frame before each move, one more frame before the end, and one ended: five
    // moves give 1 + 5 + 6 + 1 = 13 entries. This is an ASSERT because the indexing below relies
    // on the size.
    ASSERT_EQ(trace_.size(), static_cast<size_t>(2 * c.moves + 3));
    EXPECT_EQ(trace_.front().what, "began");
    EXPECT_EQ(trace_.front().at, c.from);
    Vec2 last = c.from;
    for (int i = 0; i < c.moves; ++i) {
      EXPECT_EQ(trace_[1 + 2 * i].what, "frame");
      const Step& move = trace_[2 + 2 * i];
      EXPECT_EQ(move.what, "moved");
      // The small margin absorbs float rounding in the computed distance.
      EXPECT_LE(move.at.distance(last), engine::InputInjector::kSwipeStepPoints + 1e-4f);
      last = move.at;
    }
    // With no moves, last is still the start, which equals the target in that case.
    EXPECT_EQ(last, c.to);
    EXPECT_EQ(trace_[trace_.size() - 2].what, "frame");
    EXPECT_EQ(trace_.back().what, "ended");
    EXPECT_EQ(trace_.back().at, c.to);
  }
}

}  // namespace
