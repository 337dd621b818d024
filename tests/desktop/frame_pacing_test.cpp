#include "platform/desktop/FramePacing.h"
#include "platform/desktop/GameFrame.h"

#include <gtest/gtest.h>

namespace {

TEST(GameFrameTest, PortraitPhonesKeepTheirFrameAndOtherShapesLetterboxThePortraitGame) {
  struct Case {
    engine::Size frame, expected;
  };
  // Too wide a frame is cut to 2:3 by height: 1000 high gives 666.7, rounded to 667. Too tall a
  // one is cut to 9:20 by width: 400 wide gives 888.9, rounded to 889.
  const Case cases[] = {
      {{720, 1280}, {720, 1280}},   {{480, 800}, {480, 800}},     {{640, 960}, {640, 960}},
      {{1440, 3200}, {1440, 3200}}, {{1080, 2400}, {1080, 2400}}, {{1280, 720}, {480, 720}},
      {{1000, 1000}, {667, 1000}},  {{400, 1600}, {400, 889}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame.width) + "x" + std::to_string(c.frame.height));
    engine::Size game = desktop::gameFrameWithin(c.frame);
    EXPECT_EQ(game.width, c.expected.width);
    EXPECT_EQ(game.height, c.expected.height);
  }
}

/// Keeps what reaches the screen.
class CountingTarget : public engine::CountingRenderer {
 public:
  void beginFrame(const engine::Size& size) override {
    ++frames;
    // The base call must stay: quads and texts are expected to be 1 after four frames, so they
    // have to start afresh with each.
    engine::CountingRenderer::beginFrame(size);
  }
  int frames = 0;
};

TEST(UnchangedFrameFilterTest, OnlyFramesThatDifferFromTheLastOneDrawnGoThrough) {
  CountingTarget target;
  desktop::UnchangedFrameFilter filter(target);
  const engine::TextureRegion picture{"pig.png", {0, 0, 10, 10}, false};
  auto frame = [&](float x, const char* text) {
    filter.beginFrame({320, 480});
    filter.drawTexture(picture, {0, 0, 10, 10}, engine::AffineTransform{1, 0, 0, 1, x, 0}, {});
    filter.drawText(text, {}, {}, engine::AffineTransform::identity(), {});
    filter.endFrame();
    return filter.takeDrawn();
  };
  EXPECT_TRUE(frame(0, "12"));  // the first frame always goes through
  EXPECT_FALSE(frame(0, "12"));
  EXPECT_TRUE(frame(1, "12"));
  EXPECT_TRUE(frame(1, "11"));
  EXPECT_FALSE(frame(1, "11"));
  // Forces an identical frame through, the fourth after the first, the moved and the reworded one.
  filter.forceNextFrame();
  EXPECT_TRUE(frame(1, "11"));
  EXPECT_EQ(target.frames, 4);
  EXPECT_EQ(target.quads, 1);
  EXPECT_EQ(target.texts, 1);
}

/// A target that keeps its picture: says which areas it was asked to repaint.
class KeepingTarget : public CountingTarget {
 public:
  bool beginFrameWithin(const engine::Size& size, const engine::Rect& area) override {
    areas.push_back(area);
    engine::CountingRenderer::beginFrame(size);
    return true;
  }
  std::vector<engine::Rect> areas;
};

TEST(UnchangedFrameFilterTest, AFrameThatChangesInPlacesRepaintsWhereItsDrawCallsChangedAndATextChangeRepaintsAll) {
  KeepingTarget target;
  desktop::UnchangedFrameFilter filter(target);
  const engine::TextureRegion picture{"pig.png", {0, 0, 10, 10}, false};
  auto at = [](float x, float y) { return engine::AffineTransform{1, 0, 0, 1, x, y}; };
  auto frame = [&](float windmillX, const char* text) {
    filter.beginFrame({320, 480});
    filter.drawTexture(picture, {0, 0, 10, 10}, at(100, 200), {});
    filter.drawTexture(picture, {0, 0, 10, 10}, at(windmillX, 50), {});
    filter.drawText(text, {}, {}, at(0, 400), {});
    filter.endFrame();
    return filter.takeDrawn();
  };
  ASSERT_TRUE(frame(20, "12"));  // the first frame is drawn whole
  EXPECT_EQ(target.frames, 1);
  EXPECT_TRUE(target.areas.empty());

  // Moved from x 20 to 30: the old and the new box, 20..40 by 50..60, and one point around.
  ASSERT_TRUE(frame(30, "12"));
  ASSERT_EQ(target.areas.size(), 1u);
  EXPECT_EQ(target.areas[0], engine::Rect(19, 49, 22, 12));
  EXPECT_EQ(filter.lastRepaint(), target.areas[0]);
  EXPECT_EQ(target.quads, 1) << "a draw call that cannot reach the area is not passed on";
  EXPECT_EQ(target.texts, 1) << "a text's extent is unknown: it is passed on";

  // A text's extent is the renderer's to know: a changed text repaints the whole frame.
  ASSERT_TRUE(frame(30, "13"));
  EXPECT_EQ(target.areas.size(), 1u);
  EXPECT_EQ(target.frames, 2);
  EXPECT_EQ(filter.lastRepaint(), engine::Rect(0, 0, 320, 480));
  EXPECT_FALSE(frame(30, "13"));
}

TEST(UnchangedFrameFilterTest, ChangesFarApartRepaintSeparatelyAndChangesOffTheScreenRepaintNothing) {
  KeepingTarget target;
  desktop::UnchangedFrameFilter filter(target);
  const engine::TextureRegion picture{"pig.png", {0, 0, 10, 10}, false};
  auto at = [](float x, float y) { return engine::AffineTransform{1, 0, 0, 1, x, y}; };
  auto frame = [&](float step) {
    filter.beginFrame({320, 480});
    filter.drawTexture(picture, {0, 0, 10, 10}, at(20 + step, 50), {});    // bottom left
    filter.drawTexture(picture, {0, 0, 10, 10}, at(280, 400 + step), {});  // top right
    filter.drawTexture(picture, {0, 0, 10, 10}, at(100, -50 - step), {});  // below the screen
    filter.drawTexture(picture, {0, 0, 10, 10}, at(150, 240), {});         // still, in the middle
    filter.endFrame();
    return filter.takeDrawn();
  };
  ASSERT_TRUE(frame(0));
  ASSERT_TRUE(frame(2));
  ASSERT_EQ(target.areas.size(), 2u);
  EXPECT_EQ(target.areas[0], engine::Rect(19, 49, 14, 12));
  EXPECT_EQ(target.areas[1], engine::Rect(279, 399, 12, 14));
  EXPECT_EQ(target.quads, 1) << "each area gets only what can reach it";

  // Only the piece below the screen moves: nothing visible changed.
  filter.beginFrame({320, 480});
  filter.drawTexture(picture, {0, 0, 10, 10}, at(22, 50), {});
  filter.drawTexture(picture, {0, 0, 10, 10}, at(280, 402), {});
  filter.drawTexture(picture, {0, 0, 10, 10}, at(100, -90), {});
  filter.drawTexture(picture, {0, 0, 10, 10}, at(150, 240), {});
  filter.endFrame();
  EXPECT_FALSE(filter.takeDrawn());
  EXPECT_EQ(target.areas.size(), 2u);
}

TEST(UnchangedFrameFilterTest, ChangesOnlyInDecorationGoThroughAboutThirtyTimesASecondAndAnyOtherChangeAtOnce) {
  CountingTarget target;
  double now = 0;
  desktop::UnchangedFrameFilter filter(target, [&] { return now; });
  const engine::TextureRegion picture{"pig.png", {0, 0, 10, 10}, false};
  auto at = [](float x) { return engine::AffineTransform{1, 0, 0, 1, x, 0}; };
  // A 60 Hz frame with a windmill turning a step each frame and a pig at `pigX`.
  int step = 0;
  auto frame = [&](float pigX) {
    now += 1.0 / 60.0;
    ++step;
    filter.beginFrame({320, 480});
    filter.beginDecoration();
    filter.drawTexture(picture, {0, 0, 10, 10}, at(static_cast<float>(step)), {});
    filter.endDecoration();
    filter.drawTexture(picture, {0, 0, 10, 10}, at(pigX), {});
    filter.endFrame();
    return filter.takeDrawn();
  };
  ASSERT_TRUE(frame(100));
  // The windmill alone: every other frame at 60 Hz.
  std::string shown;
  for (int i = 0; i < 8; ++i) shown += frame(100) ? 'x' : '.';
  EXPECT_EQ(shown, ".x.x.x.x");
  // The pig moves: that frame goes through at once, and so does the next one it moves in.
  EXPECT_TRUE(frame(101));
  EXPECT_TRUE(frame(102));
  EXPECT_FALSE(frame(102));
  // A forced frame goes through whatever changed.
  filter.forceNextFrame();
  EXPECT_TRUE(frame(102));
}

TEST(UnchangedFrameFilterTest, DecorationThatShowsAnotherPictureGoesThroughAtOnce) {
  CountingTarget target;
  double now = 0;
  desktop::UnchangedFrameFilter filter(target, [&] { return now; });
  const engine::TextureRegion normal{"play1.png", {0, 0, 10, 10}, false};
  const engine::TextureRegion pressed{"play2.png", {0, 0, 10, 10}, false};
  // A pulsing play button, a step of its pulse every 60 Hz frame, and the picture it shows.
  int step = 0;
  auto frame = [&](const engine::TextureRegion& button, uint8_t alpha) {
    now += 1.0 / 60.0;
    ++step;
    const float scale = 1.0f + 0.001f * static_cast<float>(step);
    filter.beginFrame({320, 480});
    filter.beginDecoration();
    filter.drawTexture(button, {0, 0, 10, 10}, engine::AffineTransform{scale, 0, 0, scale, 100, 100},
                       {255, 255, 255, alpha});
    filter.endDecoration();
    filter.endFrame();
    return filter.takeDrawn();
  };
  ASSERT_TRUE(frame(normal, 255));
  std::string shown;
  for (int i = 0; i < 4; ++i) shown += frame(normal, 255) ? 'x' : '.';
  EXPECT_EQ(shown, ".x.x") << "the pulse alone goes at the decoration rate";
  shown.clear();
  for (int i = 0; i < 4; ++i) shown += frame(normal, static_cast<uint8_t>(200 - i)) ? 'x' : '.';
  EXPECT_EQ(shown, ".x.x") << "and so does a fade";
  EXPECT_TRUE(frame(pressed, 255)) << "the press shows on its frame";
  EXPECT_FALSE(frame(pressed, 255));
  EXPECT_TRUE(frame(normal, 255)) << "and so does the release";
}

}  // namespace
