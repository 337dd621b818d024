/*
 * Takes a limit in seconds and a limit in moves from fresh to used up and on through a continue,
 * with no board or frames. Ticks wear down the first and paid moves the second. Each check depends
 * on the calls before it, so their order matters.
 */
#include "MoveLimit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tick = MoveLimit::Tick;

TEST(MoveLimitTest, ASecondsLimitWaitsForItsFirstMoveThenLetsItsLastSecondBePlayed) {
  MoveLimit limit = MoveLimit::seconds(2);
  EXPECT_TRUE(limit.needsClock());
  limit.startClock();
  EXPECT_FALSE(limit.needsClock());
  EXPECT_FALSE(limit.payMove()) << "moves cost a timed game nothing";
  // Two seconds take three ticks to end: down to 1, down to 0 with that second still to be played,
  // then -1 for time up. Further ticks change nothing.
  const std::vector<Tick> ticks = {Tick::kCounted, Tick::kRanOut, Tick::kTimeUp, Tick::kStopped};
  const int shown[] = {1, 0, -1, -1};
  for (size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE("tick " + std::to_string(i + 1));
    EXPECT_EQ(limit.tick(), ticks[i]);
    EXPECT_EQ(limit.secondsLeft(), shown[i]);
  }
  EXPECT_TRUE(limit.isTimeUp());
  EXPECT_TRUE(limit.refusesBoosters());
  EXPECT_FALSE(limit.endsWhenStill()) << "a timed game ends by its clock";
  limit.endTime();
  EXPECT_FALSE(limit.isTimeUp());

  EXPECT_EQ(limit.continueAmount(), 10);
  limit.grantContinue();
  // The grant starts from 10, not from the -1 left behind.
  EXPECT_EQ(limit.secondsLeft(), 10);
  EXPECT_EQ(limit.tick(), Tick::kCounted);
}

TEST(MoveLimitTest, AMovesLimitIsPaidByMovesAndAContinueAddsFive) {
  MoveLimit limit = MoveLimit::moves(2);
  EXPECT_FALSE(limit.needsClock());
  EXPECT_EQ(limit.secondsLeft(), 0);
  ASSERT_TRUE(limit.payMove());
  EXPECT_FALSE(limit.lastMoveUsed());
  ASSERT_TRUE(limit.payMove());
  EXPECT_TRUE(limit.lastMoveUsed());
  EXPECT_TRUE(limit.endsWhenStill());
  EXPECT_TRUE(limit.isUsedUp());
  EXPECT_FALSE(limit.refusesBoosters()) << "only the input blocker stops a booster then";
  EXPECT_EQ(limit.continueAmount(), 5);
  limit.grantContinue();
  EXPECT_EQ(limit.movesLeft(), 5);
  EXPECT_EQ(limit.shown(), 5);
  EXPECT_FALSE(limit.isUsedUp());
}

}  // namespace
