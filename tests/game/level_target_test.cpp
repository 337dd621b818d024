/*
 * Checks how a level's goals are read from its file and counted down to completion, without a
 * board. Each test writes a level with the goals it needs, builds the shared target from it, feeds
 * it updates as a game would and reads the done flags. The fixture owns the shared instance,
 * because deleting it is what lets the next level read its goals anew.
 */
#include "LevelTarget.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Value;
using engine::ValueMap;

class LevelTargetTest : public testing_support::GameTest {
 protected:
  /// A level whose "target" is `goals`; the shared target is built from it afresh.
  LevelTarget* targetFor(ValueMap goals) {
    ValueMap level{{"mode", ValueMap{{"move", 20}}}, {"alpha", ValueMap{{"x", 5}, {"y", 0}}}, {"target", goals}};
    useLevel(42, Value(level));
    // target_ must be empty here: while an instance lives, sharedInstance() returns that one, and
    // reset() would then delete it.
    target_.reset(LevelTarget::sharedInstance());
    return target_.get();
  }
  void TearDown() override {
    // Frees the shared instance before the base fixture is torn down, so no goals carry over to
    // the next test.
    target_.reset();
    testing_support::GameTest::TearDown();
  }
  std::unique_ptr<LevelTarget> target_;
};

TEST_F(LevelTargetTest, AbsentTargetsAreMetFromTheStartButTheScoreWaitsForAClear) {
  LevelTarget* target = targetFor({{"score", 0}});
  EXPECT_TRUE(target->redDone && target->whiteDone && target->comboDone && target->amountDone);
  EXPECT_TRUE(target->props1Done && target->props2Done && target->props3Done);
  EXPECT_FALSE(target->scoreDone);
  EXPECT_FALSE(target->levelCompleted());
  target->updateScore(150);
  EXPECT_TRUE(target->levelCompleted());
}

TEST_F(LevelTargetTest, ColourTargetsCountDownAndStayMet) {
  LevelTarget* target = targetFor({{"score", 100}, {"red", "3"}, {"white", 1}});
  target->updateColors(1);
  target->updateColors(1);
  EXPECT_FALSE(target->redDone);
  target->updateColors(1);
  target->updateColors(1);
  EXPECT_TRUE(target->redDone);
  // The fourth red takes the count from 0 to -1, and the goal stays met.
  EXPECT_EQ(target->red, -1);
  target->updateColors(7);  // not a colour: nothing changes
  EXPECT_FALSE(target->whiteDone);
  target->updateColors(6);
  EXPECT_TRUE(target->whiteDone);
}

TEST_F(LevelTargetTest, ComboAmountAndBoosterTargets) {
  LevelTarget* target =
      targetFor({{"score", 100}, {"combo", 3}, {"amount_number", 5}, {"amount_color", 1}, {"props2", 2}});
  EXPECT_EQ(target->getAmountColor(), 1);
  target->updateCombo(2);
  target->updateAmount(4);
  EXPECT_FALSE(target->comboDone || target->amountDone);
  target->updateCombo(3);
  target->updateAmount(5);
  EXPECT_TRUE(target->comboDone && target->amountDone);
  target->updateProps(1, 2);
  EXPECT_FALSE(target->props2Done);
  target->updateProps(1, 2);
  EXPECT_TRUE(target->props2Done);
  // Booster 2 is already at 0 after two uses, and an unknown number must not move it.
  target->updateProps(1, 4);  // no such booster
  EXPECT_EQ(target->props2, 0);
}

TEST_F(LevelTargetTest, DeletingTheTargetLetsTheNextLevelStartAfresh) {
  targetFor({{"score", 100}, {"red", 3}})->updateColors(1);
  EXPECT_EQ(LevelTarget::sharedInstance()->red, 2);
  target_.reset();
  EXPECT_FALSE(LevelTarget::hasInstance());
  target_.reset(LevelTarget::sharedInstance());
  EXPECT_EQ(target_->red, 3);
}

TEST_F(LevelTargetTest, TextThatIsNotANumberReadsZero) {
  LevelTarget* target = targetFor({{"score", "many"}, {"blue", "2"}});
  EXPECT_EQ(target->score, 0);
  EXPECT_EQ(target->blue, 2);
}

}  // namespace
