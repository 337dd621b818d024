// The score modes' own rules on the shared board: the timed mode's clock and
// its end after a running chain, the moves mode's counter and its end, the
// results they store, and what both refuse at the end. The board's rules
// that every mode shares are pinned in board_rules_test.cpp.

#include "GameMode2.h"
#include "GameMode3.h"
#include "GameTipLayer2.h"
#include "GameTipLayer3.h"
#include "Mode2OverLayer.h"
#include "StoreKeys.h"
#include "board_fixture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using testing_support::kQuiet;
using testing_support::kRefillAfterRun;
using testing_support::kRunOfThree;
using testing_support::Picture;

/// The refill after the run of three that makes a chain of three clearing
/// steps of 3, 3 and 4 pigs: three reds complete row 7, then three blues with
/// the blue already there make four, then nothing more.
const std::deque<int> kChainOf334 = {1, 1, 1, 3, 3, 3, 4, 5, 4, 5};
/// 3 × 1 × 50 + 3 × 2 × 50 + 4 × 3 × 50.
constexpr int kChainOf334Score = 1050;
// From the swipe: the slide (0.1 s), three clears a refill (1.0 s) apart with
// 0.4 s from each refill to the next clear; the last refill at 3.9 s.
constexpr float kChainLastRefill = 3.9f;

template <typename Mode>
class ScoreModeTest : public testing_support::ModeBoardTest<Mode> {
 protected:
  void SetUp() override {
    testing_support::ModeBoardTest<Mode>::SetUp();
    // The result screen pushed at the end builds the main menu's neighbours on the way out.
    this->store().setIntegerForKey(keys::kMode, std::is_same_v<Mode, GameMode2> ? 2 : 3);
  }

  /// Starts the game on `picture` (with no level file: the mode's own limit).
  void startOn(const Picture& picture) {
    this->start(testing_support::ModeBoardTest<Mode>::level(20, {{"score", 1}}), picture);
  }

  /// The text of the HUD's moves or seconds label.
  std::string hudLimit() const {
    auto* label = dynamic_cast<engine::LabelAtlas*>(this->hud()->getChildByTag(GameTipLayer2::kTimeLabelTag));
    return label ? label->getString() : "<none>";
  }

  bool endBoardShown() const { return this->layer_->getChildByTag(GameMode1::kEndTipTag) != nullptr; }

  /// Swipes the red pig above the alpha piece down into the run of three.
  void swipeRunOfThree(const std::deque<int>& refill) {
    this->layer_->setPicture(kRunOfThree);
    this->layer_->refillColours = refill;
    this->swipe(0, 4, Pig::kDown);
  }

  /// 1 when the running scene is the result screen.
  int resultScreens() {
    engine::Scene* running = this->director().getRunningScene();
    return running && dynamic_cast<Mode2OverLayer*>(running->mainLayer()) ? 1 : 0;
  }

  const char* comboKey() const { return this->layer_->settings().comboKey; }
};

using TimedTest = ScoreModeTest<GameMode2>;
using MovesTest = ScoreModeTest<GameMode3>;

template <typename Mode>
class BothScoreModesTest : public ScoreModeTest<Mode> {};
using ScoreLayers = ::testing::Types<GameMode2, GameMode3>;
TYPED_TEST_SUITE(BothScoreModesTest, ScoreLayers);

// ---------------------------------------------------------------- timed mode

TEST_F(TimedTest, TheClockStartsWithTheFirstMoveOrBoosterAndNotBefore) {
  struct Case {
    const char* name;
    bool booster;
  };
  for (const Case& c : {Case{"a move", false}, Case{"a booster", true}}) {
    SCOPED_TRACE(c.name);
    startOn(testing_support::withRows({{1, "Y B S B Y B"}}));
    step(5.0f);
    EXPECT_EQ(counter(), "60") << "waiting does not count";
    EXPECT_EQ(hudLimit(), "60");
    if (c.booster) {
      layer_->propsEffect(at(2, 1)->getTag(), at(2, 1));
    } else {
      nudge();
    }
    step(1.05f);
    EXPECT_EQ(counter(), "59");
    EXPECT_EQ(hudLimit(), "59");
    director().reset();
  }
}

TEST_F(TimedTest, AChainThatOutlivesTheClockScoresBeforeTheEndBoard) {
  startOn(kQuiet);
  nudge();  // the clock starts
  settle();
  step(59.3f - 0.5f - 1.0f / 60);
  ASSERT_EQ(layer_->getSecondsLeft(), 1);
  swipeRunOfThree(kChainOf334);
  step(61.5f - 59.3f);
  EXPECT_EQ(layer_->getSecondsLeft(), -1) << "the time is up";
  EXPECT_FALSE(endBoardShown()) << "the chain is still clearing";
  step(kChainLastRefill + 0.4f + 0.05f - (61.5f - 59.3f));
  ASSERT_TRUE(endBoardShown()) << "shown on the first frame after the chain settled";
  EXPECT_EQ(layer_->getScore(), kChainOf334Score);
  EXPECT_EQ(store().getIntegerForKey(keys::kScoreMode2), kChainOf334Score);
  EXPECT_EQ(store().getIntegerForKey(keys::kMode2Combo), 3) << "the timed mode's end keeps the running combo";
}

TEST_F(TimedTest, OnceTheCounterShowsZeroNoMoveStartsAndPauseIsRefused) {
  startOn(kQuiet);
  nudge();
  settle();
  step(60.0f - 0.5f);
  ASSERT_EQ(counter(), "0");
  Picture before = layer_->picture();
  nudge();
  step(0.2f);
  EXPECT_EQ(layer_->picture(), before) << "the board takes no swipe";
  layer_->gamePause();
  director().dispatchBackKey();
  EXPECT_FALSE(director().isPaused());
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kPauseTag), nullptr);
  step(1.0f);
  EXPECT_EQ(counter(), "0") << "the second after the last still shows 0";
  EXPECT_TRUE(endBoardShown());
}

// ---------------------------------------------------------------- moves mode

TEST_F(MovesTest, TheCounterStartsAt100AndOnlyAcceptedMovesUseIt) {
  startOn(kQuiet);
  EXPECT_EQ(counter(), "100");
  EXPECT_EQ(hudLimit(), "100");
  swipe(3, 0, Pig::kLeft);  // away from the alpha piece
  step(0.2f);
  EXPECT_EQ(counter(), "100");
  EXPECT_EQ(hudLimit(), "100");
  nudge();
  EXPECT_EQ(counter(), "99") << "paid in the frame of the accepted swipe, before the slide ends";
  EXPECT_EQ(hudLimit(), "99");
  step(0.2f);
  EXPECT_EQ(counter(), "99") << "paid once";
  EXPECT_EQ(hudLimit(), "99");
}

TEST_F(MovesTest, TheLastMoveThatClearsNothingEndsTheGameAtOnce) {
  startOn(kQuiet);
  swipeRunOfThree(kRefillAfterRun);
  settle();
  ASSERT_EQ(layer_->getCombo(), 1);
  layer_->setMovesLeft(1);
  layer_->setPicture(kQuiet);
  nudge();
  step(0.1f + 1.0f / 60);
  EXPECT_TRUE(endBoardShown());
  EXPECT_EQ(store().getIntegerForKey(keys::kMode3Combo), 1) << "the combo is stored before the end";
  EXPECT_EQ(store().getIntegerForKey(keys::kScoreMode3), 150);
}

TEST_F(MovesTest, TheLastMovesChainScoresEveryStepAndItsComboIsNotStored) {
  startOn(kQuiet);
  layer_->setMovesLeft(1);
  swipeRunOfThree(kChainOf334);
  step(kChainLastRefill + 0.25f);
  EXPECT_EQ(layer_->getScore(), kChainOf334Score);
  EXPECT_FALSE(endBoardShown());
  step(0.1f);
  EXPECT_TRUE(endBoardShown()) << "0.3 s after the final refill";
  EXPECT_EQ(store().getIntegerForKey(keys::kScoreMode3), kChainOf334Score);
  EXPECT_EQ(store().getIntegerForKey(keys::kMode3Combo), 0);
}

TEST_F(MovesTest, ASwipeJustBeforeTheEndStartsItAtOnceAndTheEndRunsOnce) {
  startOn(kQuiet);
  layer_->setMovesLeft(1);
  swipeRunOfThree(kRefillAfterRun);
  step(0.1f + 1.0f + 0.1f);  // the last refill came at 1.1 s; the end follows at 1.4 s
  ASSERT_FALSE(layer_->isBusy());
  ASSERT_FALSE(endBoardShown());
  layer_->setPicture(kQuiet);
  soundsPlayed();
  nudge();
  EXPECT_TRUE(endBoardShown()) << "a swipe with no move left ends the game";
  EXPECT_EQ(counter(), "0");
  step(0.5f + 0.5f + 1.6f + 0.5f);
  std::vector<std::string> sounds = soundsPlayed();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "timeup.wav"), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pig_clear_more.m4a"), 1) << "the board ran off once";
  EXPECT_EQ(director().sceneStackDepth(), 2u) << "one result screen over the game";
  EXPECT_EQ(resultScreens(), 1);
}

TEST_F(MovesTest, PauseIsRefusedOnceNoMoveIsLeft) {
  startOn(kQuiet);
  layer_->setMovesLeft(1);
  nudge();
  layer_->gamePause();
  director().dispatchBackKey();
  EXPECT_FALSE(director().isPaused());
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kPauseTag), nullptr);
}

TEST_F(MovesTest, ALevelsBoughtContinueDoesNotCarryIntoTheGame) {
  store().setIntegerForKey(keys::kGoOn, 1);
  startOn(kQuiet);
  EXPECT_EQ(store().getIntegerForKey(keys::kGoOn), 0);
  EXPECT_EQ(counter(), "100");
}

// ---------------------------------------------------------------- both modes

TYPED_TEST(BothScoreModesTest, AChainOf334Scores1050AndOnlyAMoveThatClearsNothingStoresTheCombo) {
  this->startOn(kQuiet);
  this->swipeRunOfThree(kChainOf334);
  this->settle();
  EXPECT_EQ(this->layer_->getScore(), kChainOf334Score);
  EXPECT_EQ(this->store().getIntegerForKey(this->comboKey()), 0) << "not stored while the combo runs";
  this->layer_->setPicture(kQuiet);
  this->nudge();
  this->step(0.2f);
  EXPECT_EQ(this->store().getIntegerForKey(this->comboKey()), 3);
  EXPECT_EQ(this->layer_->getCombo(), 0);

  // A lower combo leaves the stored one.
  this->swipeRunOfThree(kRefillAfterRun);
  this->settle();
  this->layer_->setPicture(kQuiet);
  this->nudge();
  this->step(0.2f);
  EXPECT_EQ(this->store().getIntegerForKey(this->comboKey()), 3);
}

TYPED_TEST(BothScoreModesTest, TheEndStoresTheResultAndRaisesTheBestOnlyWhenStrictlyHigher) {
  const bool timed = std::is_same_v<TypeParam, GameMode2>;
  const char* scoreKey = timed ? keys::kScoreMode2 : keys::kScoreMode3;
  const char* bestKey = timed ? keys::kMode2Best : keys::kMode3Best;
  const char* newBestKey = timed ? keys::kNewBest2 : keys::kNewBest3;
  struct Case {
    int bestBefore;
    int bestAfter;
    bool newBest;
  };
  for (const Case& c : {Case{0, 150, true}, Case{149, 150, true}, Case{150, 150, false}, Case{151, 151, false}}) {
    SCOPED_TRACE("best before " + std::to_string(c.bestBefore));
    this->store().setIntegerForKey(bestKey, c.bestBefore);
    this->store().setBoolForKey(newBestKey, false);
    this->store().setBoolForKey("props2", true);
    this->startOn(kQuiet);
    this->swipeRunOfThree(kRefillAfterRun);
    this->settle();
    this->layer_->gameOver();
    EXPECT_EQ(this->store().getIntegerForKey(scoreKey), 150);
    EXPECT_EQ(this->store().getIntegerForKey(bestKey), c.bestAfter);
    EXPECT_EQ(this->store().getBoolForKey(newBestKey), c.newBest);
    EXPECT_EQ(this->store().getIntegerForKey("red_count"), 3) << "the run of three was red";
    EXPECT_EQ(this->store().getIntegerForKey("blue_count"), 0);
    for (int booster = 1; booster <= 3; ++booster) EXPECT_FALSE(this->store().getBoolForKey(keys::props(booster)));
    this->director().reset();
  }
}

TYPED_TEST(BothScoreModesTest, ChosenBoostersLieBelowTheTopRow) {
  this->store().setBoolForKey("props1", true);
  this->store().setBoolForKey("props2", true);
  this->store().setBoolForKey("props3", true);
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    engine::Random::shared().seed(seed);
    this->startOn({});
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      std::string top = this->cell(x, PigContainer::kRows - 1);
      EXPECT_TRUE(top != "S" && top != "M" && top != "X") << "seed " << seed << ": " << top << " in the top row";
    }
    EXPECT_EQ(this->countCells("S") + this->countCells("M") + this->countCells("X"), 3);
    this->director().reset();
  }
}

TYPED_TEST(BothScoreModesTest, TheEndBoardRunsTheBoardOffAndPushesTheResultScreen) {
  this->startOn(kQuiet);
  this->layer_->gameOver();
  this->layer_->gameOver();  // asked twice: the end runs once
  ASSERT_TRUE(this->endBoardShown());
  auto* sign = this->layer_->getChildByTag(GameMode1::kEndTipTag)->getChildren().front();
  std::string wanted = std::is_same_v<TypeParam, GameMode2> ? "shijiandao.png" : "yidongjieshu.png";
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(sign)->getDisplayName(), wanted);
  this->step(1.05f);
  EXPECT_FALSE(this->endBoardShown());
  EXPECT_EQ(this->countCells("."), PigContainer::kColumns * PigContainer::kRows) << "every piece ran off";
  this->step(1.6f);
  EXPECT_EQ(this->director().sceneStackDepth(), 2u);
  EXPECT_EQ(this->resultScreens(), 1);
}

}  // namespace
