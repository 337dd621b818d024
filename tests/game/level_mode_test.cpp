// What only the level mode's game layer does: bound pigs, stones, count and
// white pigs, booster targets, the end of a level (stars, best score, the
// continue offer, the wash), timed levels and level files.

#include "GameLoseLayer.h"
#include "GameTipLayer.h"
#include "GameWinLayer.h"
#include "LevelTarget.h"
#include "MoveHint.h"
#include "RetryLayer.h"
#include "board_fixture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "level_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing_support::kBoxedInBySwipe;
using testing_support::kQuiet;
using testing_support::kRefillAfterRun;
using testing_support::kRunOfThree;
using testing_support::Picture;
using testing_support::withRows;

using LevelModeTest = testing_support::BoardTest;

// Each clear takes one binding off the three pigs, and they leave on the clear after the last
// binding is gone. So roped pigs need two clears and chained pigs three. The clears pay 150, 300
// and 450 as the combo grows, which adds up to 450 for the roped run and 900 for the chained one.
TEST_F(LevelModeTest, BoundPigsLoseABindingPerClearAndCountOnlyWhenTheyLeave) {
  struct Case {
    const char* bound;  // the three pigs of the run
    int clears;
    int score;
    const char* particle;
  };
  const Case cases[] = {{"r", 2, 450, "chain1.plist"}, {"r#", 3, 900, "chain2.plist"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    std::string b = c.bound;
    start(level(20, {{"score", 100000}, {"red", 3}}),
          withRows({{4, b + " P G P G P"}, {3, "A " + b + " " + b + " B Y B"}, {0, "G P G P G P"}}));
    // Fixes the colours of the refill, so that no further run forms by chance and changes the
    // expected score.
    layer_->refillColours = kRefillAfterRun;
    // Swaps the pig at 0,4 with the alpha piece below it, which completes the run in row 3.
    swipe(0, 4, Pig::kDown);
    // The slide takes 0.1 s and the first clear comes at its end, so 0.15 s shows the board after
    // one clear and before the next.
    step(0.15f);
    EXPECT_EQ(layer_->getScore(), 150);
    std::string after = c.clears == 2 ? "R~" : "r";
    EXPECT_EQ(cell(0, 3), after);
    EXPECT_EQ(cell(2, 3), after);
    // A chained pig is still roped after one clear and keeps its binding sprite, while a roped pig
    // is free and has lost it.
    EXPECT_EQ(pigAt(1, 3)->getChildByTag(Pig::kBindingTag) != nullptr, c.clears == 3);
    EXPECT_EQ(particles(), std::vector<std::string>(3, c.particle));
    EXPECT_EQ(layer_->getTarget()->red, 3) << "a pig that only loses a binding is not counted";
    settle();
    EXPECT_EQ(layer_->getScore(), c.score);
    EXPECT_EQ(layer_->getTarget()->red, 0);
    EXPECT_EQ(layer_->getCombo(), c.clears);
    // Ends this case's scene before the next case starts its own level.
    director().reset();
  }
}

TEST_F(LevelModeTest, AStoneIsHitOncePerQueuedNeighbourAndItsLastHitEmptiesTheCell) {
  // An L of five reds; the stone in its inner corner touches two of them.
  struct Case {
    char corner;
    const char* cornerAfter;
    std::vector<std::string> particles;
  };
  // The corner stone touches the reds at 0,4 and 1,3, so it takes two hits and goes from 3 to 1.
  // The stone below touches only 1,3. The order of the particles follows the hits: 0,4 hits the
  // corner, then 1,3 hits the stone below and the corner again. A corner stone of 1 is gone after
  // the first hit, so the second adds no particle.
  const Case cases[] = {{'3', "1", {"Stone3.plist", "Stone1.plist", "Stone2.plist"}},
                        {'1', ".", {"Stone1.plist", "Stone1.plist"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("corner stone ") + c.corner);
    start(level(20, {{"score", 100000}}), withRows({{5, "R B Y B Y B"},
                                                    {4, std::string("R ") + c.corner + " G P G P"},
                                                    {3, "R R R B Y B"},
                                                    {2, "G 1 G P G P"}}));
    // The picture already holds the run, so a move elsewhere is enough to have it found and
    // cleared.
    nudge();
    step(0.15f);
    EXPECT_EQ(cell(1, 4), c.cornerAfter);
    if (auto* stone = dynamic_cast<Stone*>(at(1, 4))) {
      EXPECT_EQ(stone->getDisplayName(), "stone1.png");
    }
    EXPECT_EQ(cell(1, 2), ".") << "the stone below took its last hit";
    EXPECT_EQ(particles(), c.particles);
    settle();
    EXPECT_NE(pigAt(1, 2), nullptr) << "the emptied cell is filled again";
    director().reset();
  }
}

TEST_F(LevelModeTest, CountPigsTickOnEverySwipeAndPetrifyWhenTheyRunOut) {
  start(level(20, {{"score", 100000}}), withRows({{5, "Y B R2 B Y B"}}));
  // Pins down that the tick belongs to an accepted move and not to the touch itself.
  swipe(2, 0, Pig::kLeft);  // refused: no tick
  step(0.2f);
  EXPECT_EQ(cell(2, 5), "R2");
  nudge();
  step(0.2f);
  EXPECT_EQ(cell(2, 5), "R1");
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(pigAt(2, 5)->getChildByTag(Pig::kNoseTag))->getDisplayName(), "bizi1.png");
  nudge();
  step(0.2f);
  // The count ran from 1 to 0. The petrified pig now carries the fence tag, so code that goes by
  // tags takes it for a fence, and it is no longer counted among the count pigs.
  EXPECT_EQ(cell(2, 5), "Z");
  EXPECT_EQ(at(2, 5)->getTag(), Fence::kTagBase);
  EXPECT_EQ(layer_->countPigsOnBoard(), 0);
}

TEST_F(LevelModeTest, ALevelStartsWithTwoCountPigsAndTheRefillBringsTheRest) {
  ValueMap file = level(20, {{"score", 100000}});
  file["count_pig"] = 3;
  start(file);
  // The colours of the count pigs are not fixed, so all five are added up. Each starts at 15.
  EXPECT_EQ(countCells("R15") + countCells("Y15") + countCells("B15") + countCells("G15") + countCells("P15"), 2);
  EXPECT_EQ(layer_->countPigsToAdd(), 1);

  // One of two count pigs is cleared: the refill brings the third.
  layer_->setPicture(withRows({{6, "G P G P G15 P"}, {4, "R15 P G P G P"}, {3, "A R R B Y B"}, {0, "G P G P G P"}}));
  layer_->refillColours = {0, 5, 4};  // the level's own rule for the first refilled cell
  swipe(0, 4, Pig::kDown);
  settle();
  EXPECT_EQ(cell(4, 6), "G14") << "the survivor ticked with the move";
  int fresh = 0;
  for (const char* c : {"R15", "Y15", "B15", "G15", "P15"}) fresh += countCells(c);
  EXPECT_EQ(fresh, 1) << "the first refilled pig became the new count pig";
  // Leaves out the colour letter and compares the count alone. The new pig arrives after the
  // move's tick, so it still shows 15 while the survivor shows 14.
  EXPECT_EQ(cell(0, 7).substr(1), "15");
  EXPECT_EQ(layer_->countPigsToAdd(), 0);
}

TEST_F(LevelModeTest, AWhitePigThatFallsIntoRowZeroIsCollectedAfterTheRunAways) {
  start(level(20, {{"score", 100000}, {"white", 2}}), withRows({{1, "Y W Y B Y B"}, {0, "R R R P Y A"}}));
  // Four cells are refilled: three from the run and one that the collected white pig leaves
  // behind.
  layer_->refillColours = {4, 5, 4, 3};
  nudge();
  step(0.15f);
  EXPECT_EQ(layer_->getScore(), 150);
  // The white pig has landed by now but is not yet collected, and the lock must hold over this
  // gap. Otherwise a swipe could move the pig before it is counted.
  step(1.0f);
  EXPECT_EQ(cell(1, 0), "W") << "the white pig fell into row 0";
  EXPECT_EQ(layer_->getTarget()->white, 2);
  EXPECT_TRUE(layer_->isBusy());
  step(0.5f);
  EXPECT_EQ(layer_->getTarget()->white, 1) << "collected 0.2 s after the run-aways";
  EXPECT_EQ(layer_->whitePigsOnList(), 0);
  settle();
  EXPECT_NE(cell(1, 0), "W");
  EXPECT_NE(cell(1, 0), ".");
  EXPECT_EQ(layer_->getScore(), 150) << "a white pig scores nothing";
}

TEST_F(LevelModeTest, AWhitePigSlidIntoRowZeroKeepsTheLockUntilItsRefillSettles) {
  start(level(20, {{"score", 100000}, {"white", 1}}), withRows({{1, "Y B Y B Y W"}}));
  // The white pig changes places with the alpha piece and so reaches row 0 by a slide, not a fall.
  // It is collected as soon as the slide ends.
  swipe(5, 1, Pig::kDown);
  step(0.15f);
  EXPECT_EQ(layer_->getTarget()->white, 0);
  EXPECT_TRUE(layer_->getTarget()->whiteDone);
  EXPECT_TRUE(layer_->isBusy()) << "the refill of the white pig's cell is still to come";
  nudge();
  step(0.2f);
  // Of the 20 moves only the first swipe is taken off; the nudge made under the lock costs
  // nothing.
  EXPECT_EQ(counter(), "19") << "no move is taken while the lock holds";
  settle();
  EXPECT_EQ(cell(5, 0), "A") << "the alpha piece fell into the emptied cell";
}

TEST_F(LevelModeTest, ALevelWithAWhitePigStartsWithItInRowSix) {
  ValueMap file = level(20, {{"score", 100000}, {"white", 2}});
  file["white_pig"] = 3;  // more than one still places one
  start(file);
  EXPECT_EQ(countCells("W"), 1);
  EXPECT_EQ(layer_->whitePigsOnList(), 1);
  // The row is fixed but the column is not, so the white pig has to be searched for.
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    if (cell(x, 6) != "W") continue;
    EXPECT_EQ(pigAt(x, 6)->getDisplayName(), "pig6.png");
    EXPECT_EQ(pigAt(x, 6)->getDelegate(), layer_);
  }
}

TEST_F(LevelModeTest, AWhitePigSlidingIntoRowZeroIsCollectedWhenItsSlideEnds) {
  // The run-aways of a booster's clear each look for white pigs 0.2 s after
  // they end; a swipe made just after the lock opened is still sliding then.
  start(level(20, {{"score", 100000}, {"white", 2}}), withRows({{1, "Y B Y B Y W"}, {0, "S P G P R A"}}));
  layer_->refillColours = {2, 4, 3, 5};
  layer_->propsEffect(at(0, 0)->getTag(), at(0, 0));
  // Runs frame by frame to stop right when the lock opens, since the timing below depends on it.
  // The limit of 3 s keeps a lock that stays shut from hanging the test.
  for (float t = 0; t < 3.0f && layer_->isBusy(); t += testing_support::kFrame) frame();
  ASSERT_FALSE(layer_->isBusy());
  // The next slide lasts from about 0.13 s to 0.23 s after the lock opens, so the check at 0.2 s
  // meets the white pig while it is still moving.
  step(0.13f);
  swipe(5, 1, Pig::kDown);
  ASSERT_TRUE(layer_->isBusy());
  step(0.15f);
  EXPECT_EQ(counter(), "19") << "the slide ended as a move";
  EXPECT_EQ(layer_->getTarget()->white, 1);
  settle();
  EXPECT_EQ(cell(5, 0), "A") << "the alpha piece fell into the emptied cell";
  nudge();
  settle();
  EXPECT_EQ(counter(), "18");
  // After all that, no cell may be empty and no piece may rest off its cell's centre, as would
  // happen if a slide and a collection worked on the same piece.
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      SCOPED_TRACE(cell(x, y) + " at " + std::to_string(x) + "," + std::to_string(y));
      ASSERT_NE(at(x, y), nullptr);
      EXPECT_EQ(at(x, y)->getPosition(), layer_->cellCentre(x, y));
    }
  }
}

TEST_F(LevelModeTest, EveryFifteenthMoveLetsTheNextRefillDropAWhitePig) {
  start(level(30, {{"score", 100000}, {"white", 3}}), kQuiet);
  // The flag must stay down before each of the 15 moves and go up after the last. The 0.2 s lets a
  // slide end before the next nudge, which would otherwise be ignored.
  for (int move = 1; move <= 15; ++move) {
    EXPECT_FALSE(layer_->whiteDropDue()) << "before move " << move;
    nudge();
    step(0.2f);
  }
  EXPECT_TRUE(layer_->whiteDropDue());
  // Quiet moves bring no refill, so the white pig that is due needs a run to be cleared before it
  // has a cell to drop into.
  layer_->setPicture(withRows({{3, "R R R B Y B"}}));
  layer_->refillColours = {0, 5, 4};
  nudge();
  step(0.1f + 1.05f);
  EXPECT_EQ(countCells("W"), 1);
  EXPECT_EQ(cell(0, 7), "W") << "the first refilled cell";
  EXPECT_EQ(pigAt(0, 7)->getDisplayName(), "pig6.png");
  // The drop uses up the flag, so one round of fifteen moves gives one white pig.
  EXPECT_FALSE(layer_->whiteDropDue());
  EXPECT_EQ(layer_->whitePigsOnList(), 1);
}

TEST_F(LevelModeTest, ACrossTakesOneBindingOffAChainedPigAndHitsNoStone) {
  start(level(20, {{"score", 100000}, {"props3", 1}}), withRows({{3, "Y r# X B 2 B"}}));
  // Fires the booster directly, without a tap. The chained pig and the stone both stand in its
  // row, so the two outcomes come from the same blast.
  layer_->propsEffect(at(2, 3)->getTag(), at(2, 3));
  EXPECT_EQ(cell(1, 3), "r") << "chained became roped";
  EXPECT_EQ(cell(4, 3), "2") << "boosters do not crack stones";
  EXPECT_TRUE(layer_->getTarget()->props3Done);
  settle();
}

TEST_F(LevelModeTest, AClearThatOnlyLoosensBindingsOpensTheLockWhenTheBoardSettles) {
  // Nothing runs away after this clear, so the settle itself must open the lock.
  start(level(20, {{"score", 100000}}), withRows({{1, "r# b Y B Y B"}, {0, "S g G P R A"}}));
  // The three neighbours, one of them diagonal, are all bound. Each loses one binding and stays,
  // so there is no run-away whose end could open the lock.
  layer_->propsEffect(at(0, 0)->getTag(), at(0, 0));
  EXPECT_EQ(cell(1, 0), "G~");
  EXPECT_EQ(cell(0, 1), "r");
  EXPECT_EQ(cell(1, 1), "B~");
  EXPECT_TRUE(layer_->isBusy());
  step(1.1f);
  EXPECT_FALSE(layer_->isBusy());
  EXPECT_EQ(cell(0, 0), "r") << "the pig above fell into the booster's cell";
}

TEST_F(LevelModeTest, ATapFiresABoosterButNotWhileTheBoardIsBusy) {
  start(level(20, {{"score", 100000}, {"props1", 1}}), withRows({{1, "Y B Y B Y B"}, {0, "S P G P R A"}}));
  nudge();  // the board is busy for the slide
  engine::Vec2 booster = layer_->cellCentre(0, 0);
  tap(booster.x, booster.y);
  EXPECT_EQ(cell(0, 0), "S") << "ignored while busy";
  step(0.2f);
  tap(booster.x, booster.y);
  // The clear happens within the tap itself, so no time has to pass before the cell is read. The
  // three pigs around the corner give the 150 points.
  EXPECT_EQ(cell(0, 0), ".");
  EXPECT_EQ(layer_->getScore(), 150);
  EXPECT_TRUE(layer_->getTarget()->props1Done);
  EXPECT_EQ(counter(), "19") << "only the nudge was a move";
}

TEST_F(LevelModeTest, TheLastMoveEndsTheLevelOnlyAfterItsCascadeSettles) {
  // The roped run clears twice: at the slide's end and 1.4 s later; the board settles at 2.5 s.
  start(level(1, {{"score", 100}, {"score1", 300}, {"score2", 1000}}),
        withRows({{4, "r P G P G P"}, {3, "A r r B Y B"}, {0, "G P G P G P"}}));
  layer_->refillColours = kRefillAfterRun;
  swipe(0, 4, Pig::kDown);
  step(0.15f);
  EXPECT_EQ(counter(), "0");
  EXPECT_EQ(childrenTagged(GameMode1::kBanTag), 1) << "no move can start now";
  // This is 2.75 s after the swipe. The board settles at 2.5 s and the tip is due 0.4 s later, at
  // 2.9 s, so it must be absent here and present after the next 0.25 s.
  step(2.6f);
  EXPECT_EQ(layer_->getScore(), 450);
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr) << "0.4 s after the settle, not before";
  step(0.25f);
  ASSERT_NE(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr);
  EXPECT_EQ(soundsPlayed().back(), "timeup.wav");
  director().dispatchBackKey();
  EXPECT_FALSE(director().isPaused()) << "no pause without moves left";

  step(1.05f);  // the tip grows and holds, then the level is judged: won
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr);
  EXPECT_EQ(store().getIntegerForKey("current_score"), 450);
  EXPECT_EQ(store().getIntegerForKey("best_score_900"), 450);
  EXPECT_TRUE(store().getBoolForKey("new_best"));
  // 450 points pass score1 at 300 but not score2 at 1000, which gives two stars.
  EXPECT_EQ(store().getIntegerForKey("star_num900"), 2);
  // 48 is the whole board, six columns by eight rows, the alpha piece included.
  EXPECT_EQ(countCells("."), 48) << "every piece ran away";
  step(1.7f);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(dynamic_cast<GameWinLayer*>(director().getRunningScene()->mainLayer()), nullptr);
}

TEST_F(LevelModeTest, ALaterWinKeepsTheBetterStarsAndBestScore) {
  // Stores results that 150 points cannot beat: they reach the target of 100 but stay below
  // score1, so this win is worth fewer than three stars.
  store().setIntegerForKey("star_num900", 3);
  store().setIntegerForKey("best_score_900", 5000);
  start(level(1, {{"score", 100}, {"score1", 300}, {"score2", 1000}}), kRunOfThree);
  layer_->refillColours = kRefillAfterRun;
  swipe(0, 4, Pig::kDown);
  step(4.0f);
  EXPECT_EQ(store().getIntegerForKey("current_score"), 150);
  EXPECT_EQ(store().getIntegerForKey("star_num900"), 3);
  EXPECT_EQ(store().getIntegerForKey("best_score_900"), 5000);
  EXPECT_FALSE(store().getBoolForKey("new_best"));
}

TEST_F(LevelModeTest, ALostLevelOffersTheContinueAndAContinueLiftsEveryBlocker) {
  start(level(1, {{"score", 100000}}), kQuiet);
  nudge();
  step(0.2f);
  EXPECT_NE(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr) << "a last move without a run ends at once";
  step(1.1f);
  // The offer is pushed on top of the game, which stays alive below it and can be continued.
  ASSERT_EQ(director().sceneStackDepth(), 2u);
  EXPECT_NE(dynamic_cast<GameLoseLayer*>(director().getRunningScene()->mainLayer()), nullptr);
  EXPECT_GE(childrenTagged(GameMode1::kBanTag), 2);

  // The offer's answer travels through the store: the game looks for the key once its scene is
  // running again. Setting it by hand and popping the scene stands for the player's yes.
  store().setIntegerForKey("go_on", 1);
  director().popScene();
  frame();
  // The last move and the end of the level each put up a blocker. One left behind would keep the
  // five new moves from being made.
  EXPECT_EQ(childrenTagged(GameMode1::kBanTag), 0);
  EXPECT_EQ(counter(), "5");
  nudge();
  step(0.2f);
  EXPECT_EQ(counter(), "4") << "five more moves, one used";
  // The answer is cleared once used, so it cannot continue a later level as well.
  EXPECT_EQ(store().getIntegerForKey("go_on"), 0);
  EXPECT_EQ(layer_->getMovesLeft(), 4);
}

TEST_F(LevelModeTest, NoHintPulsesUnderTheContinueOfferOrTheFailedScreen) {
  start(level(1, {{"score", 100000}}), kRunOfThree);
  // Leaves a run on the board that could still be made, so there is something a hint could point
  // at.
  swipe(1, 3, Pig::kLeft);  // the last move, and it clears nothing
  step(1.4f);
  ASSERT_EQ(director().sceneStackDepth(), 2u);
  step(6.0f);
  // Counts the pieces that carry the pulse action. The null test comes first because cells may be
  // empty, and each piece adds 0 or 1.
  auto pulses = [this] {
    int n = 0;
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      for (int y = 0; y < PigContainer::kRows; ++y)
        n += at(x, y) && at(x, y)->getActionByTag(MoveHint::kPulseActionTag);
    }
    return n;
  };
  EXPECT_EQ(pulses(), 0);
  store().setIntegerForKey("no_go_on", 1);
  director().popScene();
  step(6.0f);
  EXPECT_EQ(pulses(), 0) << "the wash and the failed screen";
}

TEST_F(LevelModeTest, ADeclinedContinueWashesTheBoardAwayAndOffersARetry) {
  start(level(1, {{"score", 100000}}), kQuiet);
  nudge();
  step(1.4f);
  ASSERT_EQ(director().sceneStackDepth(), 2u);
  store().setIntegerForKey("no_go_on", 1);
  director().popScene();
  frame();
  EXPECT_EQ(store().getIntegerForKey("no_go_on"), 0);
  EXPECT_EQ(childrenTagged(GameMode1::kDeclineBanTag), 1);
  std::vector<std::string> sounds = soundsPlayed();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "pig_wash.m4a"), sounds.end());
  step(5.1f);
  EXPECT_TRUE(testing_support::showsFailedScreen(*layer_));
  // The wash moves the pieces 500 down and leaves them there.
  EXPECT_NEAR(at(0, 7)->getPositionY(), layer_->cellCentre(0, 7).y - 500, 0.5f);
}

TEST_F(LevelModeTest, ABoardBoxedInDuringPlayEndsTheLevelWithNoMoveLeftAndNoContinueOffer) {
  store().setBoolForKey("props2", true);
  // The swiped pig is a count pig on its last tick: it turns to stone at 5,0 as it lands and shuts
  // the alpha piece in with nine moves left.
  start(level(10, {{"score", 100000}}), kBoxedInBySwipe);
  swipe(5, 1, Pig::kDown);
  step(0.2f);
  EXPECT_EQ(cell(5, 0), "Z");
  EXPECT_EQ(counter(), "9");
  EXPECT_EQ(testing_support::endTipSign(*layer_), "nomoveleft.png")
      << "the board says why the level ends with moves left";
  director().dispatchBackKey();
  EXPECT_FALSE(director().isPaused()) << "no pause while the level ends";

  step(1.1f);  // the tip grows and holds; the level is lost
  // A depth of 1 means that no offer was pushed over the game.
  EXPECT_EQ(director().sceneStackDepth(), 1u) << "no continue offer: more moves cannot help";
  EXPECT_EQ(childrenTagged(GameMode1::kDeclineBanTag), 1) << "the wash of a declined continue";
  EXPECT_FALSE(store().getBoolForKey("props2")) << "the bought boosters are used up";
  EXPECT_EQ(store().getIntegerForKey("GOON"), 0);
  step(5.1f);
  EXPECT_TRUE(testing_support::showsFailedScreen(*layer_));
}

TEST_F(LevelModeTest, ABoxedInBoardWaitsForItsBoosterAndIsJudgedOnceItIsUsed) {
  // Fences box the alpha piece in; the cross in the top row can still be fired.
  start(level(10, {{"score", 100}}), withRows({{7, "X B Y B Y B"}, {1, "G P G P G F"}, {0, "Y B Y B F A"}}));
  // The alpha piece is shut in from the start, but the level may not end while a booster can still
  // change the board.
  step(2.0f);
  EXPECT_EQ(testing_support::endTipSign(*layer_), "") << "a booster is left to tap";
  engine::Vec2 booster = layer_->cellCentre(0, 7);
  tap(booster.x, booster.y);
  EXPECT_GT(layer_->getScore(), 0);
  settle();
  EXPECT_EQ(testing_support::endTipSign(*layer_), "nomoveleft.png");
  step(1.1f);  // judged like any level's end: the score target is met, so the level is won
  EXPECT_EQ(store().getIntegerForKey("current_score"), layer_->getScore());
  step(1.7f);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(dynamic_cast<GameWinLayer*>(director().getRunningScene()->mainLayer()), nullptr);
}

TEST_F(LevelModeTest, ALastMoveThatBoxesTheBoardInOffersNoContinue) {
  start(level(1, {{"score", 100000}}), kBoxedInBySwipe);
  swipe(5, 1, Pig::kDown);
  step(0.2f);
  // Both reasons hold at once. The sign names the moves, while the boxed-in board still decides
  // that no continue is offered.
  EXPECT_EQ(testing_support::endTipSign(*layer_), "yidongjieshu.png") << "the moves ran out";
  step(1.1f);
  EXPECT_EQ(director().sceneStackDepth(), 1u) << "five more moves could not be used";
  step(5.1f);
  EXPECT_TRUE(testing_support::showsFailedScreen(*layer_));
}

TEST_F(LevelModeTest, ATimedLevelCountsFromItsFirstMoveAndFinishesItsCascadeFirst) {
  // Three clears of a chained run: at 0.1 s, 1.5 s and 2.9 s; the board settles at 3.9 s.
  start(level(0, {{"score", 100}}, 2), withRows({{4, "r# P G P G P"}, {3, "A r# r# B Y B"}, {0, "G P G P G P"}}));
  // The level has no moves and 2 seconds, and a positive time is what makes it timed.
  EXPECT_TRUE(layer_->isTimed());
  step(3.0f);
  EXPECT_EQ(counter(), "2") << "the clock waits for the first move";
  layer_->refillColours = kRefillAfterRun;
  swipe(0, 4, Pig::kDown);
  step(1.02f);
  EXPECT_EQ(counter(), "1");
  auto* seconds = dynamic_cast<engine::LabelAtlas*>(hud()->getChildByTag(GameTipLayer::kSecondsLabelTag));
  ASSERT_NE(seconds, nullptr);
  EXPECT_EQ(seconds->getString(), "1") << "the HUD shows the one clock the level counts";
  step(1.0f);
  EXPECT_EQ(counter(), "0");
  EXPECT_GE(childrenTagged(GameMode1::kBanTag), 1);
  // This is 4.12 s after the swipe. The tip is due at 4.3 s, 0.4 s after the settle, so it is
  // still missing here and shown after the next 0.3 s.
  step(2.1f);  // the time ran out at 3 s; the cascade settles at 3.9 s and is still for 0.4 s
  EXPECT_EQ(layer_->getScore(), 900);
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr);
  step(0.3f);
  EXPECT_NE(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr);
  std::vector<std::string> sounds = soundsPlayed();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "timeup.wav"), sounds.end());
}

TEST_F(LevelModeTest, AMoveMadeAsTheLockOpensHasItsCascadeFinishedBeforeTheTimeEnds) {
  start(level(0, {{"score", 100}}, 3), kQuiet);
  nudge();  // the clock starts: 2 s left at 1 s, 1 at 2 s, 0 at 3 s, up at 4 s
  step(1.6f);
  layer_->setPicture(kRunOfThree);
  layer_->refillColours = kRefillAfterRun;
  swipe(0, 4, Pig::kDown);  // clears at 1.7 s, settles at 2.7 s, opens at 2.9 s
  // Keeps the time since the nudge that started the clock, so the later steps can aim at fixed
  // moments on it.
  float t = 1.6f;
  for (; t < 3.0f && layer_->isBusy(); t += testing_support::kFrame) frame();
  ASSERT_FALSE(layer_->isBusy());
  ASSERT_EQ(layer_->getSecondsLeft(), 1);
  // At once a roped run: it clears at 3.0 s and, after the refill, again at 4.4 s.
  layer_->setPicture(withRows({{4, "r P G P G P"}, {3, "A r r B Y B"}, {0, "G P G P G P"}}));
  layer_->refillColours = kRefillAfterRun;
  swipe(0, 4, Pig::kDown);
  // Goes to 4.2 s on that clock: past the end of the time at 4 s but before the second clear at
  // 4.4 s.
  step(4.2f - t);
  EXPECT_EQ(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr) << "the time is up but the cascade still runs";
  step(1.9f);
  // The second move goes on with the combo of the first, so its two clears pay 300 and 450 and do
  // not start again at 150.
  EXPECT_EQ(layer_->getScore(), 150 + 300 + 450);
  EXPECT_NE(layer_->getChildByTag(GameMode1::kEndTipTag), nullptr);
}

TEST_F(LevelModeTest, ALevelWithoutPositiveSecondsIsAMovesLevelOnTheHudToo) {
  start(level(20, {{"score", 100}}, -5), kQuiet);
  EXPECT_FALSE(layer_->isTimed());
  EXPECT_EQ(counter(), "20");
  EXPECT_EQ(hud()->getChildByTag(GameTipLayer::kSecondsLabelTag), nullptr);
  auto* moves = dynamic_cast<engine::LabelAtlas*>(hud()->getChildByTag(GameTipLayer::kMovesLabelTag));
  ASSERT_NE(moves, nullptr);
  nudge();
  step(0.2f);
  EXPECT_EQ(moves->getString(), "19") << "the HUD counts the moves the level counts";
}

TEST_F(LevelModeTest, ATimedLevelRefusesABoosterOnceTheTimeIsUp) {
  start(level(0, {{"score", 100}}, 1), withRows({{1, "Y B Y B Y B"}, {0, "S P G P R A"}}));
  nudge();
  // The counter reaches 0 after 1 s and the time is up one second later, at 2 s.
  step(2.2f);
  EXPECT_LE(layer_->getSecondsLeft(), 0);
  // Calls the booster's own entry point, so the refusal is checked there and not just in the
  // handling of taps.
  layer_->propsEffect(at(0, 0)->getTag(), at(0, 0));
  EXPECT_EQ(cell(0, 0), "S");
}

TEST_F(LevelModeTest, ALevelThatCannotBePlayedIsRefusedAndChangesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> drop;  // keys left out; empty with `missing` for no file at all
    bool missing;
    const char* logged;
  };
  const Case cases[] = {{"no level file", {}, true, "level901.plist"},
                        {"no mode", {"mode"}, false, "\"mode\""},
                        {"no alpha", {"alpha"}, false, "\"alpha\""},
                        {"no target", {"target"}, false, "\"target\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.missing) {
      // No file was put in place for level 901, so choosing it as the current level gives the case
      // without a file.
      store().setIntegerForKey("current_level", 901);
    } else {
      ValueMap file = level(20, {{"score", 100}});
      for (const std::string& key : c.drop) file.erase(key);
      useLevel(kLevel, Value(file));
    }
    // Writes out the changes made by the setup, so that a later unsaved change can only come from
    // the refused level.
    store().flush();
    problems_.clear();
    EXPECT_EQ(GameMode1::create(), nullptr);
    EXPECT_EQ(GameMode1::scene(), nullptr);
    EXPECT_FALSE(store().hasUnsavedChanges()) << "the store is untouched";
    // A refused level may not leave the shared target behind, where the next level would find it.
    EXPECT_FALSE(LevelTarget::hasInstance());
    bool named = false;
    for (const std::string& line : problems_) {
      named = named || (line.find(c.missing ? "level901.plist" : "level900.plist") != std::string::npos &&
                        line.find(c.logged) != std::string::npos);
    }
    EXPECT_TRUE(named) << "a log line names the file and the key";
  }
}

TEST_F(LevelModeTest, PlacementsThatFindNoRoomAreLoggedAndTheLevelStillStarts) {
  ValueVector fences;
  auto entry = [](int x, int y) {
    ValueMap cell;
    cell["x"] = Value(x);
    cell["y"] = Value(y);
    return Value(std::move(cell));
  };
  // 50 fences for any free cell and six for the top row make 56, but 47 cells are free beside the
  // alpha piece. So 9 find no room, and nothing is left for the pieces asked for below.
  for (int i = 0; i < 50; ++i) fences.push_back(entry(-1, 0));
  for (int x = 0; x < PigContainer::kColumns; ++x) fences.push_back(entry(x, 7));
  ValueMap file = level(20, {{"score", 100}});
  file["fence"] = fences;
  file["white_pig"] = 1;
  file["count_pig"] = 2;
  // The one element asks for one chained pig even though its dictionary is empty.
  file["chain_pig"] = ValueVector{ValueMap{}};
  store().setBoolForKey("props1", true);
  start(file);
  EXPECT_EQ(countCells("F"), 47) << "every cell but the alpha piece's";
  int unplaced = 0;
  bool counted = false;
  for (const std::string& line : problems_) {
    unplaced += line.find("not placed") != std::string::npos;
    counted = counted || line.find("6 more problems") != std::string::npos;
  }
  // Of the 9 fences, 3 lines and one that counts the other 6; the white pig, a count pig, a chained pig, the booster.
  EXPECT_EQ(unplaced, 3 + 1 + 1 + 1 + 1);
  EXPECT_TRUE(counted);
}

TEST_F(LevelModeTest, ANewLevelStartsFromFullTargetsWhileAnOlderOneStillExists) {
  start(level(20, {{"score", 100}, {"red", 3}}));
  // Holds the old layer beyond its scene, so that both levels exist at once.
  engine::RefPtr<GameMode1> older(layer_);
  // Changes the old level's target, so that a count carried over into the new level would show.
  older->getTarget()->updateColors(1);
  engine::RefPtr<GameMode1> newer(GameMode1::create());
  ASSERT_TRUE(newer);
  EXPECT_EQ(newer->getTarget()->red, 3);
  // There is one shared target. The new level replaces it, and the old level must then answer null
  // and not point at a target that is gone.
  EXPECT_EQ(older->getTarget(), nullptr);
  director().reset();
  // Gives up the last hold on the old level. Its end must leave the shared target alone, because
  // that now belongs to the new one.
  older.reset();
  EXPECT_EQ(newer->getTarget(), LevelTarget::sharedInstance());
}

}  // namespace
