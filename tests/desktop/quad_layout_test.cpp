/*
 * These tests check the geometry the desktop drawing relies on, without opening a window: texture
 * corners of a turned region, the placing of text in its box, and the cutting of nested clips.
 */
#include "platform/desktop/QuadLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(QuadLayoutTest, ARotatedRegionShowsThePictureTurnedBack) {
  // A 20 x 10 region stored turned at (40, 0) of a 100 x 50 picture: 10 wide, 20 tall in the file.
  const engine::TextureRegion region("sheet.png", {{40, 0}, {20, 10}}, true);
  const desktop::QuadCorners corners = desktop::regionCorners(region, {{0, 0}, {20, 10}}, 100, 50);
  // The region spans x 40 to 50 of 100 and y 0 to 20 of 50, hence u 0.4 to 0.5 and v 0 to 0.4.
  const float expected[4][2] = {{0.4f, 0.0f}, {0.4f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(corners[i].u, expected[i][0]);
    EXPECT_FLOAT_EQ(corners[i].v, expected[i][1]);
  }
}

TEST(QuadLayoutTest, TextIsPlacedInItsBoxByBothAlignments) {
  engine::TextStyle style;
  style.align = engine::TextAlignment::Right;
  style.verticalAlign = engine::VerticalTextAlignment::Top;
  const desktop::QuadCorners corners = desktop::textBlockCorners(style, 100, 40, 30, 10);
  // Right puts x at 100 - 30 = 70, and Top puts y at 40 - 10 = 30, since y grows upwards.
  EXPECT_FLOAT_EQ(corners[0].node.x, 70);
  EXPECT_FLOAT_EQ(corners[0].node.y, 30);
  EXPECT_FLOAT_EQ(corners[2].node.x, 100);
  EXPECT_FLOAT_EQ(corners[2].node.y, 40);
}

TEST(QuadLayoutTest, AnInnerClipIsCutToTheOuterOneAndAnUnmatchedPopIsRefused) {
  desktop::ClipStack clips;
  EXPECT_EQ(clips.innermost(), nullptr);
  clips.push({10, 10}, {50, 50});
  // The arguments are opposite corners, not a size: the overlap is 40 to 50 by 10 to 20.
  clips.push({40, 0}, {90, 20});
  ASSERT_NE(clips.innermost(), nullptr);
  EXPECT_EQ(clips.innermost()->x, 40);
  EXPECT_EQ(clips.innermost()->y, 10);
  EXPECT_EQ(clips.innermost()->w, 10);
  EXPECT_EQ(clips.innermost()->h, 10);
  clips.push({60, 60}, {70, 70});
  EXPECT_TRUE(clips.hidesAll());
  EXPECT_TRUE(clips.pop());
  EXPECT_FALSE(clips.hidesAll());
  EXPECT_TRUE(clips.pop());
  EXPECT_TRUE(clips.pop());
  EXPECT_FALSE(clips.pop());
}

}  // namespace
