/*
 * Checks the codes and grid steps of the four directions, and the recognizer that turns a touch
 * into at most one swipe. A touch goes through begin(), any number of moved() calls and end();
 * once a move is decided, moved() gives nothing more until a new touch begins. The edges of the
 * rule are tested through directionOf(), which takes both points at once.
 */
#include "Direction.h"
#include "SwipeRecognizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(DirectionTest, TheCodesStayThoseThePiecesSendAndEachHasOneStep) {
  struct Case {
    int code;
    int dx, dy;
  };
  const Case cases[] = {{34, 1, 0}, {35, -1, 0}, {36, 0, 1}, {37, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<Direction> direction = directionOf(c.code);
    ASSERT_TRUE(direction);
    EXPECT_EQ(codeOf(*direction), c.code);
    EXPECT_EQ(stepOf(*direction).dx, c.dx);
    EXPECT_EQ(stepOf(*direction).dy, c.dy);
  }
  EXPECT_FALSE(directionOf(33));
  EXPECT_FALSE(directionOf(38));
}

TEST(SwipeRecognizerTest, ATouchSendsOneSwipeAtTheFirstClearMoveAndANewOneAfterItEnds) {
  SwipeRecognizer swipe(5.0f, 24);
  swipe.begin({100, 100});
  EXPECT_EQ(swipe.moved({104, 100}), std::nullopt) << "not yet past 5 points";
  // A move of 30 both ways exceeds the band of 24 on either axis. The touch stays undecided, so it
  // can still become a swipe on the next move.
  EXPECT_EQ(swipe.moved({130, 130}), std::nullopt) << "too far off both lines";
  EXPECT_EQ(swipe.moved({110, 124.9f}), Direction::kRight) << "back within the band";
  EXPECT_TRUE(swipe.decided());
  EXPECT_EQ(swipe.moved({100, 60}), std::nullopt) << "one swipe per touch";
  swipe.end();
  EXPECT_FALSE(swipe.decided());
  swipe.begin({0, 0});
  EXPECT_EQ(swipe.moved({0, -5.5f}), Direction::kDown);
}

TEST(SwipeRecognizerTest, TheThresholdIsStrictAndTheBandCountsWholePoints) {
  struct Case {
    float threshold;
    int band;
    float dx, dy;
    std::optional<Direction> expected;
  };
  // The sideways distance loses its fraction: 24.9 counts as 24 and fits the band, but 25.0 does
  // not. In that third case the roles swap, with 25.0 as the move and 5.1 as the drift, giving up.
  // When both axes qualify, as with 6 and 6, the horizontal one wins.
  const Case cases[] = {
      {5.0f, 24, 5.0f, 0.0f, std::nullopt},    {5.0f, 24, 5.1f, 24.9f, Direction::kRight},
      {5.0f, 24, 5.1f, 25.0f, Direction::kUp}, {5.0f, 24, 6.0f, 6.0f, Direction::kRight},
      {10.0f, 19, 8.0f, 0.0f, std::nullopt},   {10.0f, 19, -10.5f, 19.9f, Direction::kLeft},
      {10.0f, 19, 20.0f, 20.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " against " + std::to_string(c.threshold));
    EXPECT_EQ(SwipeRecognizer(c.threshold, c.band).directionOf({50, 50}, {50 + c.dx, 50 + c.dy}), c.expected);
  }
}

}  // namespace
