#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "engine/services/Renderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::ScrollView;
using engine::Size;
using engine::TouchPhase;
using engine::Vec2;

// The view sits at (10, 20) in a full-screen layer: 100 × 100 points over a
// column of content 400 points tall, so offsets run from -300 to 0.
constexpr Vec2 kViewOrigin{10, 20};
constexpr Size kViewSize{100, 100};
constexpr Size kContentSize{100, 400};
constexpr float kLowest = kViewSize.height - kContentSize.height;

std::string text(Vec2 v) {
  std::ostringstream out;
  out << std::setprecision(9) << "(" << v.x << ", " << v.y << ")";
  return out.str();
}

// Points compare exactly; a failure shows both.
::testing::AssertionResult same(Vec2 got, Vec2 want) {
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << text(got) << ", want " << text(want);
}

::testing::AssertionResult same(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  if (got == want) return ::testing::AssertionSuccess();
  auto list = [](const std::vector<Vec2>& points) {
    std::string all;
    for (Vec2 p : points) all += text(p) + " ";
    return all;
  };
  return ::testing::AssertionFailure() << "got " << list(got) << "\nwant " << list(want);
}

/// Records every report, and lets a test answer it (as the level map does).
class RecordingDelegate : public engine::ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView* view) override {
    offsets.push_back(view->getContentOffset());
    if (onScroll) onScroll(view);
  }
  void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }

  std::vector<Vec2> offsets;
  std::vector<float> zooms;
  std::function<void(ScrollView*)> onScroll;
};

class ScrollViewTest : public testing_support::EngineTest {
 protected:
  ScrollView* makeView(bool bounce) {
    ScrollView* view = ScrollView::create(kViewSize);
    view->setContentSize(kContentSize);
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setBounceable(bounce);
    view->setPosition(kViewOrigin);
    view->setDelegate(&delegate_);
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(view);
    runLayer(layer);
    return view;
  }

  /// A finger that comes down at `y`, moves by `dy` once a frame, `moves` times.
  void drag(float y, float dy, int moves) {
    touch(TouchPhase::Began, 50, y);
    for (int i = 1; i <= moves; ++i) {
      touch(TouchPhase::Moved, 50, y + dy * static_cast<float>(i));
      frame();
    }
  }

  RecordingDelegate delegate_;
  std::vector<std::string> journal_;  // outlives the scene, which goes at tear-down
};

TEST_F(ScrollViewTest, OffsetsStayWithinTheLimitsWithoutBounce) {
  struct Case {
    const char* name;
    float contentHeight;
    Vec2 requested;
    Vec2 expected;
  };
  const Case cases[] = {
      {"within the limits", 400, {0, -120}, {0, -120}},
      {"above the top", 400, {0, 50}, {0, 0}},
      {"below the bottom", 400, {0, -500}, {0, -300}},
      {"sideways past the edge", 400, {30, -10}, {0, -10}},
      {"content shorter than the view stays at the top", 40, {0, -20}, {0, 60}},
  };
  ScrollView* view = makeView(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setContentSize({kContentSize.width, c.contentHeight});
    view->setContentOffset(c.requested);
    EXPECT_TRUE(same(view->getContentOffset(), c.expected));
  }

  // A drag cannot carry it past a limit either.
  view->setContentSize(kContentSize);
  view->setContentOffset({0, -10});
  drag(50, 10, 4);
  EXPECT_TRUE(same(view->getContentOffset(), Vec2(0, 0)));
  touch(TouchPhase::Ended, 50, 90);
}

TEST_F(ScrollViewTest, ContentSizeSetBeforeANewContainerIsKept) {
  // The level map sets the size first and hands over its own container after.
  ScrollView* view = makeView(true);
  engine::Layer* strip = engine::Layer::create();
  view->setContainer(strip);
  EXPECT_EQ(view->getContainer(), strip);
  EXPECT_EQ(strip->getParent(), view);
  EXPECT_EQ(strip->getContentSize(), kContentSize);
  EXPECT_TRUE(same(view->minContainerOffset(), Vec2(0, kLowest)));
}

TEST_F(ScrollViewTest, DelegateHearsEveryChangeIncludingItsOwnWithoutRecursion) {
  ScrollView* view = makeView(true);
  // The map keeps the offset within limits of its own from inside the report.
  constexpr float kMapLowest = -200;
  delegate_.onScroll = [&](ScrollView* v) {
    Vec2 offset = v->getContentOffset();
    if (offset.y > 0) v->setContentOffset({0, 0});
    if (v->getContentOffset().y < kMapLowest) v->setContentOffset({0, kMapLowest});
  };
  view->setContentOffset({0, -250});
  EXPECT_TRUE(same(view->getContentOffset(), Vec2(0, kMapLowest)));
  EXPECT_TRUE(same(delegate_.offsets, {{0, -250}, {0, kMapLowest}}));

  // Drags are reported move by move.
  delegate_.offsets.clear();
  view->setContentOffset({0, -100});
  drag(50, 10, 3);
  touch(TouchPhase::Cancelled, 50, 80);
  EXPECT_TRUE(same(delegate_.offsets, {{0, -100}, {0, -90}, {0, -80}, {0, -70}}));
}

TEST_F(ScrollViewTest, ScrollLimitsSetFromTheDelegateSettle) {
  // Limits that contradict each other (lowest 30 above highest 0, as on the
  // map's first visit) must still end: the nested report's own changes are
  // applied without a further report.
  ScrollView* view = makeView(true);
  int reports = 0;
  delegate_.onScroll = [&](ScrollView* v) {
    ++reports;
    if (v->getContentOffset().y > 0) v->setContentOffset({0, 0});
    if (v->getContentOffset().y < 30) v->setContentOffset({0, 30});
  };
  view->setContentOffset({0, 0});
  EXPECT_EQ(reports, 2);
  EXPECT_TRUE(same(view->getContentOffset(), Vec2(0, 30)));

  // Zoom reports are guarded the same way.
  view->setZoomScale(2.0f);
  EXPECT_EQ(delegate_.zooms, std::vector<float>{2.0f});
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsExactlyOnTheTarget) {
  ScrollView* view = makeView(true);
  // From here a plain interpolation would miss the target by a rounding step.
  const Vec2 start{0, -37.3f}, target{0, -123.4f};
  view->setContentOffset(start);
  delegate_.offsets.clear();
  view->setContentOffset(target, true);
  EXPECT_TRUE(view->isAnimating());
  EXPECT_TRUE(same(view->getContentOffset(), start));
  EXPECT_TRUE(delegate_.offsets.empty());

  step(0.5f);
  EXPECT_FALSE(view->isAnimating());
  EXPECT_TRUE(same(view->getContentOffset(), target));
  // Told every frame of the glide, moving one way, ending on the target.
  const size_t frames = static_cast<size_t>(ScrollView::kAnimationDuration / testing_support::kFrame + 0.5f);
  ASSERT_EQ(delegate_.offsets.size(), frames);
  for (size_t i = 1; i < frames; ++i) EXPECT_LT(delegate_.offsets[i].y, delegate_.offsets[i - 1].y);
  EXPECT_TRUE(same(delegate_.offsets.back(), target));

  // A new touch stops a glide where it is.
  view->setContentOffset({0, 0}, true);
  frame();
  touch(TouchPhase::Began, 50, 50);
  EXPECT_FALSE(view->isAnimating());
  Vec2 stopped = view->getContentOffset();
  step(0.5f);
  EXPECT_TRUE(same(view->getContentOffset(), stopped));
  touch(TouchPhase::Ended, 50, 50);
}

TEST_F(ScrollViewTest, ReleasedDragGlidesAndStopsAtTheLimits) {
  struct Case {
    const char* name;
    bool bounce;
    float start;
    float fingerStep;  // points per frame
    int holdFrames;    // frames the finger rests before it lifts
    float expected;
  };
  const Case cases[] = {
      {"glide stops on the bottom limit", false, -150, -10, 0, kLowest},
      {"glide past the limit settles back onto it", true, -150, -10, 0, kLowest},
      {"a finger that rested does not glide", false, -150, -10, 10, -200},
      {"a bouncing drag past the top settles back", true, -20, 10, 10, 0},
      {"without bounce a drag stops at the top", false, -20, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    delegate_.offsets.clear();
    ScrollView* view = makeView(c.bounce);
    view->setContentOffset({0, c.start});
    drag(70, c.fingerStep, 5);
    for (int i = 0; i < c.holdFrames; ++i) frame();
    touch(TouchPhase::Ended, 50, 70 + 5 * c.fingerStep);

    step(3.0f);
    EXPECT_TRUE(same(view->getContentOffset(), Vec2(0, c.expected)));
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_FALSE(view->isAnimating());
    // At rest it stays quiet.
    size_t reports = delegate_.offsets.size();
    step(0.5f);
    EXPECT_EQ(delegate_.offsets.size(), reports);
  }
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideItsWorldRectAndLetsOthersSeeThem) {
  auto* behind = testing_support::ProbeLayer::create("behind", &journal_);
  behind->setTouchEnabled(true);
  engine::Layer* parent = engine::Layer::create();
  parent->setPosition(5, 5);
  ScrollView* view = ScrollView::create(kViewSize);
  view->setContentSize(kContentSize);
  view->setPosition(kViewOrigin);
  parent->addChild(view);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(behind);
  scene->addChild(parent);
  director().runWithScene(scene);
  journal_.clear();

  // The view covers (15, 25)..(115, 125) on the screen.
  touch(TouchPhase::Began, 12, 60);
  EXPECT_FALSE(view->isDragging());
  touch(TouchPhase::Ended, 12, 60);
  touch(TouchPhase::Began, 17, 60);
  EXPECT_TRUE(view->isDragging());
  touch(TouchPhase::Ended, 17, 60);
  EXPECT_FALSE(view->isDragging());
  EXPECT_EQ(journal_, (std::vector<std::string>{"behind:began", "behind:ended", "behind:began", "behind:ended"}));
}

/// Notes clip pushes and pops around what is drawn.
class ClipRecorder : public engine::NullRenderer {
 public:
  void drawSolidRect(const Rect&, const engine::AffineTransform&, const engine::Color4B&) override {
    calls.push_back("rect");
  }
  void pushClip(const Rect& r) override {
    calls.push_back("push");
    clips.push_back(r);
  }
  void popClip() override { calls.push_back("pop"); }
  std::vector<std::string> calls;
  std::vector<Rect> clips;
};

TEST_F(ScrollViewTest, ClipsItsChildrenToTheViewRect) {
  ClipRecorder renderer;
  director().setRenderer(&renderer);
  ScrollView* view = makeView(true);
  view->getParent()->setPosition(5, 5);
  view->getContainer()->addChild(engine::LayerColor::create({255, 0, 0, 255}, 20, 20));

  frame();
  EXPECT_EQ(renderer.calls, (std::vector<std::string>{"push", "rect", "pop"}));
  EXPECT_EQ(renderer.clips, std::vector<Rect>{Rect(15, 25, 100, 100)});

  renderer.calls.clear();
  view->setClippingToBounds(false);
  frame();
  EXPECT_EQ(renderer.calls, std::vector<std::string>{"rect"});
  director().setRenderer(nullptr);
}

}  // namespace
