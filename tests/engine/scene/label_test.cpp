/*
 * Checks the size, text and drawing of two kinds of label: one cut from a grid of digit pictures,
 * one measured by a text service. The tests set a string, then compare the content size or what
 * the recording renderer received through draw(). That renderer belongs to the fixture and is
 * cleared at the start of each draw, so its lists describe the latest draw alone.
 */
#include "engine/scene/Label.h"

#include "engine/scene/picture_fixture.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::LabelAtlas;
using engine::LabelTTF;
using engine::Rect;
using engine::Size;
using testing_support::RecordingRenderer;

// digits.png holds cells of 23 x 32 points (46 x 64 pixels), five to a row, two rows: "0".."9".
constexpr const char* kDigits = "digits.png";
constexpr unsigned kCellWidth = 23, kCellHeight = 32;

using LabelTest = testing_support::DrawingTest;

TEST_F(LabelTest, AtlasSizeIsOneCellPerCharacter) {
  struct Case {
    std::string text;
    Size size;
  };
  // The width is the length times 23, so "1250" gives 4 x 23 = 92. The empty string keeps the cell
  // height, and "7:5" counts its unmapped ':' as well: 3 x 23 = 69.
  const Case cases[] = {{"0", {23, 32}}, {"1250", {92, 32}}, {"", {0, 32}}, {"7:5", {69, 32}}};
  LabelAtlas* label = LabelAtlas::create("", kDigits, kCellWidth, kCellHeight, '0');
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    label->setString(c.text);
    EXPECT_EQ(label->getContentSize(), c.size);
    EXPECT_EQ(label->getString(), c.text);
    engine::NodeInspection seen;
    label->inspect(seen);
    EXPECT_TRUE(seen.hasText);
    EXPECT_EQ(seen.text, c.text);
  }
}

TEST_F(LabelTest, AtlasDrawsOneQuadPerMappedCharacter) {
  LabelAtlas* label = LabelAtlas::create("07:2", kDigits, kCellWidth, kCellHeight, '0');
  label->setOpacity(51);
  const RecordingRenderer& drawn = draw(label);
  // ':' follows '9' and is past the end of the map: its cell stays empty.
  ASSERT_EQ(drawn.quads.size(), 3u);
  EXPECT_EQ(drawn.quads[0].quad, Rect(0, 0, 23, 32));
  EXPECT_EQ(drawn.quads[0].region.rect, Rect(0, 0, 46, 64));
  EXPECT_EQ(drawn.quads[1].quad, Rect(23, 0, 23, 32));
  // Regions are in pixels and quads in points. '7' sits in column 2 of the second row, so its
  // region starts at x 2 x 46 = 92, y 64.
  EXPECT_EQ(drawn.quads[1].region.rect, Rect(92, 64, 46, 64));
  // The empty cell still takes up its width, so '2' lands at 3 x 23 = 69 rather than 46.
  EXPECT_EQ(drawn.quads[2].quad, Rect(69, 0, 23, 32));
  EXPECT_EQ(drawn.quads[2].region.rect, Rect(92, 0, 46, 64));
  EXPECT_EQ(drawn.quads[0].tint.a, 51);
  EXPECT_EQ(problemsNaming("':'"), 1);

  label->setString("::");
  // The count covers the whole test: two more of the same character add no second report.
  EXPECT_EQ(problemsNaming("':'"), 1);
}

TEST_F(LabelTest, AtlasWithoutItsPictureKeepsItsSizeAndDrawsNothing) {
  LabelAtlas* label = LabelAtlas::create("42", "no_digits.png", kCellWidth, kCellHeight, '0');
  EXPECT_EQ(label->getContentSize(), Size(46, 32));
  EXPECT_TRUE(draw(label).quads.empty());
  EXPECT_EQ(problemsNaming("no_digits.png"), 1);
}

class FixedMetrics : public engine::TextMetrics {
 public:
  Size measure(const std::string& text, const engine::TextStyle& style) override {
    // Half the font size per character makes widths easy to predict: "Play" at 20 is 4 x 20 / 2 =
    // 40.
    return {static_cast<float>(text.size()) * style.size / 2, style.size};
  }
};

TEST_F(LabelTest, TtfSizeComesFromTheTextMetrics) {
  engine::Services::setTextMetrics(std::make_unique<FixedMetrics>());
  LabelTTF* label = LabelTTF::create("Play", "title.ttf", 20);
  EXPECT_EQ(label->getContentSize(), Size(40, 20));
  EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  label->setString("Settings");
  EXPECT_EQ(label->getContentSize(), Size(80, 20));
  label->setFontSize(10);
  // The new font size must trigger a fresh measurement: 8 x 10 / 2 = 40, down from 80.
  EXPECT_EQ(label->getContentSize(), Size(40, 10));

  label->setColor({1, 2, 3});
  const RecordingRenderer& drawn = draw(label);
  ASSERT_EQ(drawn.texts.size(), 1u);
  EXPECT_EQ(drawn.texts[0].text, "Settings");
  EXPECT_EQ(drawn.texts[0].style.font, "title.ttf");
  EXPECT_EQ(drawn.texts[0].box, Size(40, 10));
  EXPECT_EQ(drawn.texts[0].color, (engine::Color4B{1, 2, 3, 255}));
  engine::NodeInspection seen;
  label->inspect(seen);
  EXPECT_EQ(seen.text, "Settings");

  LabelTTF* boxed = LabelTTF::create("a long text", "title.ttf", 20, Size(100, 60), engine::TextAlignment::Left);
  // An explicit box overrides the measured size, which would be 11 x 20 / 2 = 110 wide.
  EXPECT_EQ(boxed->getContentSize(), Size(100, 60));
}

}  // namespace
