// The board's rules over a game layer: moves, scoring and combos, cascades,
// the free booster, the flying pig, boosters and the input lock. The fixture
// runs over each mode's game layer; a mode's own rules are pinned in its own
// tests (the level mode's: level_mode_test.cpp; the score modes':
// score_modes_test.cpp).

#include "GameMode1.h"
#include "GameMode2.h"
#include "GameMode3.h"
#include "ModeSettings.h"
#include "PauseLayer.h"
#include "StoreKeys.h"
#include "board_fixture.h"
#include "engine/base/Array.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::kBoxedInBySwipe;
using testing_support::kQuiet;
using testing_support::kRefillAfterRun;
using testing_support::kRunOfThree;
using testing_support::Picture;
using testing_support::withRows;

// Drives a real game layer: a test draws the board with start or setPicture, acts through a swipe,
// a nudge or a direct propsEffect call, and moves time on with step, frame or settle. It then
// reads back cells, score, sounds and the lock. Time passes only when a test asks for it, so each
// check sees a chosen moment of a slide, clear or refill. The base depends on Mode, so inherited
// names need this-> or TestFixture:: to be found.
template <typename Mode>
class BoardRulesTest : public testing_support::ModeBoardTest<Mode> {};

using GameLayers = ::testing::Types<GameMode1, GameMode2, GameMode3>;
// Each TYPED_TEST below runs once per listed layer, so an expectation must hold in all three modes
// or branch on the layer's settings or clock.
TYPED_TEST_SUITE(BoardRulesTest, GameLayers);

TYPED_TEST(BoardRulesTest, AMoveNeedsTheAlphaPieceAheadWithNoHoleOrObstacleBefore) {
  // Pictures list rows from the top down, so the first string is y = 7 and the last y = 0. Here
  // the alpha piece "A" is at (3, 3), with a fence at (1, 3), a stone at (3, 5) and a hole at (3,
  // 1).
  this->start(TestFixture::level(20, {{"score", 100}}), {"Y B Y B Y B", "G P G P G P", "Y B Y 1 Y B", "G P G P G P",
                                                         "Y F Y A Y B", "G P G P G P", "Y B Y . Y B", "W r# M B R B"});
  struct Case {
    int x, y, direction;
    bool movable;
    const char* why;
  };
  const Case cases[] = {
      {2, 3, Pig::kRight, true, "next to the alpha piece"},
      {0, 3, Pig::kRight, false, "a fence between"},
      {5, 3, Pig::kLeft, true, "the fence lies beyond the alpha piece"},
      {3, 6, Pig::kDown, false, "a stone between"},
      {3, 2, Pig::kUp, true, "the stone lies beyond the alpha piece"},
      {3, 0, Pig::kUp, false, "a hole between"},
      {2, 3, Pig::kLeft, false, "away from the alpha piece"},
      {0, 0, Pig::kRight, false, "no alpha piece in the line"},
      {3, 7, Pig::kUp, false, "at the edge"},
  };
  // Only the cells between the swiped piece and the alpha piece count. From (3, 2) upward the
  // alpha piece comes before the stone, so the move is allowed; from (3, 6) downward the stone
  // comes first, so it is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(this->layer_->isMovable(c.direction, c.x, c.y), c.movable);
  }
}

TYPED_TEST(BoardRulesTest, AnAlphaPieceBoxedInWithMovesOrSecondsLeftEndsTheGameWithNoMoveLeft) {
  // A score mode's board has no obstacles to box it in; drawn here, it ends the same way.
  this->start(TestFixture::level(20, {{"score", 100000}}), kBoxedInBySwipe);
  this->swipe(5, 1, Pig::kDown);
  this->step(0.2f);
  EXPECT_EQ(this->cell(5, 0), "Z");
  // Modes count either moves or seconds, so one of the two must be left. This shows that the game
  // ended for want of a move and not because its limit ran out.
  EXPECT_TRUE(this->layer_->getMovesLeft() > 0 || this->layer_->getSecondsLeft() > 0);
  EXPECT_EQ(testing_support::endTipSign(*this->layer_), "nomoveleft.png");
}

TYPED_TEST(BoardRulesTest, ARefusedSwipePlaysTheTouchSoundAndChangesNothing) {
  this->start(TestFixture::level(20, {{"score", 100}}), kQuiet);
  this->swipe(2, 0, Pig::kLeft);
  this->step(0.2f);
  std::vector<std::string> touchSound{"pig_touch.m4a"};
  // Whether a refusal is heard is a mode setting, so the expected list is either the one sound or
  // empty. soundsPlayed empties the log as it reads it, so it is called once here.
  EXPECT_EQ(this->soundsPlayed(), this->layer_->settings().refusedMoveSound ? touchSound : std::vector<std::string>{});
  EXPECT_EQ(this->layer_->picture(), kQuiet);
  this->expectMovesUsed(0);
  EXPECT_FALSE(this->layer_->isBusy());
}

TYPED_TEST(BoardRulesTest, ASwipeSlidesTheChainToTheAlphaPieceAndTheAlphaPieceTakesItsCell) {
  // Row 1 has five pieces and then the alpha piece in column 5. The swipe from column 0 shifts all
  // five one cell right, and the alpha piece jumps to column 0.
  this->start(TestFixture::level(20, {{"score", 100}}), withRows({{1, "W r# M B R A"}, {0, "G P G P G P"}}));
  this->swipe(0, 1, Pig::kRight);
  // The grid already holds the alpha piece at (0, 1), so this swipe points toward it. It is the
  // lock that must refuse it, as the unchanged picture and the single used move below confirm.
  this->swipe(1, 1, Pig::kLeft);  // during the slide: ignored
  Picture moved = withRows({{1, "A W r# M B R"}, {0, "G P G P G P"}});
  EXPECT_EQ(this->layer_->picture(), moved) << "the grid holds the final cells at once";
  EXPECT_TRUE(this->layer_->isBusy());
  this->step(0.1f);
  this->frame();
  EXPECT_EQ(this->layer_->picture(), moved);
  EXPECT_FALSE(this->layer_->isBusy()) << "a move without a run opens the lock at once";
  this->expectMovesUsed(1);
  EXPECT_EQ(this->soundsPlayed(), std::vector<std::string>{"pig_move.ogg"});
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    SCOPED_TRACE("column " + std::to_string(x));
    // The grid changed as soon as the swipe was made, so it says nothing about the slide. Only the
    // node positions show that each piece arrived at its cell.
    EXPECT_EQ(this->at(x, 1)->getPosition(), this->layer_->cellCentre(x, 1));
  }
  // This pig came from column 1. Its own stored column must follow the grid, or the two would
  // disagree about where it is.
  EXPECT_EQ(this->pigAt(2, 1)->getX(), 2);
  EXPECT_EQ(this->pigAt(2, 1)->getLevel(), Pig::kChained) << "a chained pig slides like any other";
}

TYPED_TEST(BoardRulesTest, TheComboRunsAcrossMovesThatClearAndFallsBackOnOneThatDoesNot) {
  this->start(TestFixture::level(20, {{"score", 100000}}));
  struct Move {
    Picture picture;
    std::deque<int> refill;
    int gain;
    int sign;  // the combo sign's number, 0 for none
  };
  const Picture runOfFive = withRows({{4, "G P R P G P"}, {3, "R R A R R B"}, {0, "G P G P G P"}});
  // Each gain is pieces times 50 times the combo: 3 x 50 x 1 = 150, 3 x 50 x 2 = 300 and 5 x 50 x
  // 3 = 750. The first clear shows no sign. The run of five lists only four refill colours,
  // because the free booster takes the fifth empty cell.
  const Move moves[] = {
      {kRunOfThree, kRefillAfterRun, 150, 0},
      {kRunOfThree, kRefillAfterRun, 300, 2},
      {runOfFive, {4, 5, 4, 5}, 750, 3},
  };
  int score = 0;
  for (const Move& move : moves) {
    SCOPED_TRACE("a clear worth " + std::to_string(move.gain));
    this->layer_->setPicture(move.picture);
    this->layer_->refillColours = move.refill;
    // Finds the column where a piece lies in row 4 right above the alpha piece in row 3: column 0
    // for the run of three, column 2 for the run of five. The swipe drops that piece into the gap
    // and completes the run. It also moves the alpha piece up to row 4, so the condition does not
    // match a second time.
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      if (this->at(x, 4) && this->at(x, 3) && this->at(x, 3)->getTag() == GameMode1::kAlphaTag)
        this->swipe(x, 4, Pig::kDown);
    }
    // This covers the 0.1 s slide and the scoring of the clear but stops before the refill, while
    // the combo sign can still be read.
    this->step(0.15f);
    score += move.gain;
    EXPECT_EQ(this->layer_->getScore(), score);
    EXPECT_EQ(this->hud()->getScore(), score) << "the HUD counts up to the score";
    EXPECT_EQ(this->comboSign(), move.sign);
    // The refill must be over and the lock open before the next picture is drawn and swiped; a
    // swipe during the lock would be ignored and break the combo count.
    this->settle();
  }
  // setPicture replaced the whole board before the last move, so this count covers only the run of
  // five.
  EXPECT_EQ(this->countCells("S"), 1) << "the run of five dropped a free booster";

  // A move that clears nothing ends the combo; the next run starts from 150 again.
  this->layer_->setPicture(kQuiet);
  this->nudge();
  this->settle();
  EXPECT_EQ(this->layer_->getCombo(), 0);
  this->layer_->setPicture(kRunOfThree);
  this->layer_->refillColours = kRefillAfterRun;
  this->swipe(0, 4, Pig::kDown);
  this->step(0.15f);
  EXPECT_EQ(this->layer_->getScore(), score + 150);
}

TYPED_TEST(BoardRulesTest, BigClearsDropAFreeBoosterInTheFirstEmptyCellOfTheRefill) {
  struct Case {
    const char* name;
    std::map<int, std::string> rows;
    bool booster;
    int x, y;  // where it lands
  };
  // The landing cell is the lowest gap in column 0 once the pieces above have dropped. Two runs
  // take two pieces from that column, leaving rows 6 and 7 empty, so the booster lands at (0, 6).
  // The flat run of five takes one, giving (0, 7), and the L takes three, giving (0, 5). Six pigs
  // in two runs of three earn nothing, though five in one shape do.
  const Case cases[] = {
      {"8 pigs in two runs", {{5, "R R R R Y B"}, {3, "B B B B Y B"}}, true, 0, 6},
      {"6 pigs of two colours", {{5, "R R R B Y B"}, {3, "B B B Y R Y"}}, false, 0, 0},
      {"a run of five", {{3, "R R R R R B"}}, true, 0, 7},
      {"an L of five", {{5, "R B Y B Y B"}, {4, "R P G P G P"}, {3, "R R R B Y B"}}, true, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->start(TestFixture::level(20, {{"score", 100000}}), withRows(c.rows));
    // The runs are already drawn in place but are cleared only after a move, so a move elsewhere
    // sets them off.
    this->nudge();
    this->step(0.1f + 1.05f);  // the slide, the clear, and the refill that follows it
    EXPECT_EQ(this->countCells("S"), c.booster ? 1 : 0);
    if (c.booster) {
      EXPECT_EQ(this->cell(c.x, c.y), "S");
      auto* booster = dynamic_cast<Props*>(this->at(c.x, c.y));
      ASSERT_NE(booster, nullptr);
      EXPECT_EQ(booster->getDisplayName(), "prop_1.png");
    }
    this->director().reset();
  }
}

TYPED_TEST(BoardRulesTest, AClearOfFiveSendsTheFlyingPigFlappingAcross) {
  this->start(TestFixture::level(20, {{"score", 100000}}), withRows({{3, "R R R R R B"}}));
  this->nudge();
  // The slide takes 0.1 s; the two extra frames let the clear run and put the flying pig on the
  // layer.
  this->step(0.1f + 2 * testing_support::kFrame);
  engine::Sprite* fly = nullptr;
  for (engine::Node* child : this->layer_->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    if (sprite && sprite->getDisplayName().rfind("pigfly", 0) == 0) fly = sprite;
  }
  ASSERT_NE(fly, nullptr);
  // The layer drops the sprite when its flight ends. This reference keeps it alive so that
  // getParent can still be read afterwards.
  engine::RefPtr<engine::Sprite> keep(fly);
  ASSERT_FALSE(fly->getChildren().empty());
  EXPECT_EQ(dynamic_cast<engine::LabelAtlas*>(fly->getChildren()[0])->getString(), "5") << "the size of the clear";
  std::vector<std::string> frames;
  // The name is read before each step, so the four samples are 0.1 s apart, one for each wing
  // picture. The loop uses 0.4 s and the 1.2 s after it goes past the end of the flight.
  for (int i = 0; i < 4; ++i) {
    frames.push_back(fly->getDisplayName());
    this->step(0.1f);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"pigfly1.png", "pigfly2.png", "pigfly3.png", "pigfly4.png"}));
  this->step(1.2f);
  EXPECT_EQ(fly->getParent(), nullptr) << "gone after its 1.5 s flight";
  // Only problem lines that name a pigfly picture count here, which catches a flapping frame that
  // could not be found.
  for (const std::string& line : this->problems_) EXPECT_EQ(line.find("pigfly"), std::string::npos) << line;
}

TYPED_TEST(BoardRulesTest, BoostersClearTheirAreaWithoutCostingAMove) {
  struct Case {
    const char* name;
    Picture picture;
    int bx, by;
    int cleared;  // pieces queued
    std::vector<std::pair<int, int>> emptied;
  };
  // The booster itself is not counted, and obstacles and the alpha piece are spared. In the corner
  // three neighbours lie on the board, worth 150. Beside the fence, five neighbours less the fence
  // and the alpha piece also leave three. The cross takes seven other cells of column 2 and three
  // of row 3, skipping "W" and "F", so 10 pieces score 500.
  const Case cases[] = {
      {"square in a corner", withRows({{1, "Y B Y B Y B"}, {0, "S P G P R A"}}), 0, 0, 3, {{1, 0}, {0, 1}, {1, 1}}},
      {"square beside a fence and the alpha piece",
       withRows({{1, "Y B Y B F B"}, {0, "G P G P S A"}}),
       4,
       0,
       3,
       {{3, 0}, {3, 1}, {5, 1}}},
      {"cross", withRows({{3, "Y W X B F B"}}), 2, 3, 10, {{0, 3}, {3, 3}, {5, 3}, {2, 0}, {2, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->start(TestFixture::level(20, {{"score", 100000}, {"props1", 2}, {"props3", 2}}), c.picture);
    this->layer_->propsEffect(this->at(c.bx, c.by)->getTag(), this->at(c.bx, c.by));
    EXPECT_EQ(this->cell(c.bx, c.by), ".") << "the booster is used up";
    // No time has passed since propsEffect, so the cells are read as holes before the refill can
    // cover them.
    for (auto [x, y] : c.emptied) EXPECT_EQ(this->cell(x, y), ".") << x << "," << y;
    EXPECT_EQ(this->layer_->getScore(), c.cleared * 50);
    this->expectMovesUsed(0);
    this->settle();
    EXPECT_EQ(this->countCells("S"), 0) << "a booster's clear earns no free booster";
    EXPECT_EQ(this->countCells("."), 0);
    this->director().reset();
  }
}

TYPED_TEST(BoardRulesTest, AMagicBoosterClearsEveryPigOfOneColour) {
  this->start(TestFixture::level(20, {{"score", 100000}, {"props2", 1}}), withRows({{2, "G P M P G P"}}));
  std::map<std::string, int> before;
  // The test does not know beforehand which colour the booster will take, so it counts each one
  // first and then looks for the one that has dropped to zero.
  for (const char* colour : {"Y", "B", "G", "P", "R"}) before[colour] = this->countCells(colour);
  this->layer_->propsEffect(this->at(2, 2)->getTag(), this->at(2, 2));
  int vanished = 0;
  std::string colour;
  for (auto& [name, count] : before) {
    // A colour that was not on the board at the start also counts zero now; the check on the old
    // count keeps it from being taken for the cleared one.
    if (this->countCells(name) == 0 && count > 0) {
      colour = name;
      vanished = count;
    } else {
      EXPECT_EQ(this->countCells(name), count) << name;
    }
  }
  ASSERT_FALSE(colour.empty()) << "one colour is gone";
  EXPECT_EQ(this->layer_->getScore(), vanished * 50);
}

TYPED_TEST(BoardRulesTest, AMagicBoosterThatFindsNothingOpensTheLockAndIsUsedUp) {
  // There is no colour pig anywhere, so no clear follows that could open the lock later. The
  // booster has to open it itself, and at once, or the board would stay blocked.
  this->start(TestFixture::level(20, {{"score", 100000}}),
              {"W F W F W F", "F W F W F W", "W F W F W F", "F W F W F W", "W F W F W F", "F W F W F W", "W F W F W F",
               "F 1 M 2 F A"});
  this->layer_->propsEffect(this->at(2, 0)->getTag(), this->at(2, 0));
  EXPECT_FALSE(this->layer_->isBusy());
  EXPECT_EQ(this->cell(2, 0), ".");
  EXPECT_EQ(this->layer_->getScore(), 0);
  EXPECT_EQ(this->layer_->getCombo(), 0);
}

TYPED_TEST(BoardRulesTest, SelectedBoostersReplaceColourPigsWhenTheLevelEnters) {
  // The selection is read from the store when the layer enters, so it must be set before start.
  // The second booster is left unselected, which is why no "M" may appear.
  this->store().setBoolForKey("props1", true);
  this->store().setBoolForKey("props3", true);
  this->start(TestFixture::level(20, {{"score", 100000}}));
  EXPECT_EQ(this->countCells("S"), 1);
  EXPECT_EQ(this->countCells("M"), 0);
  EXPECT_EQ(this->countCells("X"), 1);
}

TYPED_TEST(BoardRulesTest, ABoosterPlacedOnReturningToTheLevelTakesNoPigThatIsSliding) {
  // Leaving the level mid-slide (the pause screen's help) and coming back
  // places the selected boosters again; the only colour pig is the sliding one.
  this->store().setBoolForKey("props1", true);
  this->start(TestFixture::level(20, {{"score", 100000}}),
              {"W F W F W F", "F W F W F W", "W F W F W F", "F W F W F W", "W F W F W F", "F W F W F W", "W F W F W F",
               "F Z F Z R A"});
  this->swipe(4, 0, Pig::kRight);
  // Pushing and popping a scene, with a frame after each, makes the layer leave and enter again
  // while the 0.1 s slide is unfinished. If placement took the sliding pig, (5, 0) would not read
  // "R" below.
  this->director().pushScene(engine::Scene::create());
  this->frame();
  this->director().popScene();
  this->frame();
  this->step(0.2f);
  EXPECT_EQ(this->cell(5, 0), "R") << "the slide ended";
  EXPECT_EQ(this->cell(4, 0), "A");
  EXPECT_FALSE(this->layer_->isBusy());
  this->expectMovesUsed(1);
}

TYPED_TEST(BoardRulesTest, TheLockOpensWhenTheRunAwaysEndOrWhenTheBoardIsStill) {
  this->start(TestFixture::level(20, {{"score", 100000}}), kRunOfThree);
  this->layer_->refillColours = kRefillAfterRun;
  this->swipe(0, 4, Pig::kDown);
  // Stops at 1.2 s, between the refill and the end of the run-aways, the one stretch where the two
  // kinds of mode differ.
  this->step(1.2f);
  // The refill came at 1.1 s; the run-aways end at 1.3 s.
  if (!this->layer_->settings().lockOpensAfterRunAways) {
    EXPECT_FALSE(this->layer_->isBusy()) << "the board is still: the lock is open";
    // A nudge that makes the layer busy again proves that the open lock really accepts a move.
    this->nudge();
    EXPECT_TRUE(this->layer_->isBusy());
    return;
  }
  EXPECT_TRUE(this->layer_->isBusy()) << "the run-aways are still running";
  this->nudge();
  // From 1.2 s this reaches 1.35 s, just past the end of the run-aways. Had the nudge during the
  // lock been accepted, two moves would be used by now.
  this->step(0.15f);
  EXPECT_FALSE(this->layer_->isBusy());
  this->expectMovesUsed(1);  // the swipe during the lock was ignored
  this->nudge();
  EXPECT_TRUE(this->layer_->isBusy());
  this->step(0.2f);
  this->expectMovesUsed(2);
}

TYPED_TEST(BoardRulesTest, APieceSwipedWhileItStillFallsEndsOnItsNewCell) {
  // The lock opens when the run-aways end (1.2 s after the clear), while the
  // refill that came at 1.0 s still falls for 0.1 s.
  this->start(TestFixture::level(20, {{"score", 100000}}), kRunOfThree);
  this->layer_->refillColours = kRefillAfterRun;
  this->swipe(0, 4, Pig::kDown);
  this->step(0.1f + 1.22f);
  ASSERT_FALSE(this->layer_->isBusy());
  Pig* falling = this->pigAt(0, 7);
  ASSERT_NE(falling, nullptr);
  ASSERT_GT(falling->getPositionY(), this->layer_->cellCentre(0, 7).y) << "the refilled pig is still on its way down";
  // The touch starts where the pig is drawn and not at its cell's centre, since the two differ
  // while it falls.
  engine::Vec2 from = falling->getPosition();
  this->touch(engine::TouchPhase::Began, from.x, from.y);
  this->touch(engine::TouchPhase::Moved, from.x, from.y - 20);
  this->touch(engine::TouchPhase::Ended, from.x, from.y - 20);
  ASSERT_EQ(this->pigAt(0, 6), falling) << "the swipe took it toward the alpha piece";
  // The swipe gave the pig a new cell, (0, 6), in the middle of its fall toward (0, 7). Once all
  // is still, every node must stand at the centre of its grid cell, so a leftover fall must not
  // pull it back.
  this->settle();
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      SCOPED_TRACE(this->cell(x, y) + " at " + std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(this->at(x, y)->getPosition(), this->layer_->cellCentre(x, y));
    }
  }
}

TYPED_TEST(BoardRulesTest, TheBackKeyPausesAndResumesWhileMovesAreLeft) {
  this->start(TestFixture::level(20, {{"score", 100}}), kQuiet);
  // The same key opens and closes the pause layer. The second press must still arrive while the
  // director is paused, or the player could not resume this way.
  this->director().dispatchBackKey();
  EXPECT_TRUE(this->director().isPaused());
  EXPECT_NE(dynamic_cast<PauseLayer*>(this->layer_->getChildByTag(GameMode1::kPauseTag)), nullptr);
  this->director().dispatchBackKey();
  EXPECT_FALSE(this->director().isPaused());
  EXPECT_EQ(this->layer_->getChildByTag(GameMode1::kPauseTag), nullptr);
}

/// A mode that plays without level files: the timed score mode's settings on the shared rules.
class PlainBoardLayer : public GameMode1 {
 public:
  ENGINE_CREATE_FUNC(PlainBoardLayer)

 private:
  // The constructor is private, so a layer is made through create. The settings go to the base
  // class, which runs the shared rules with them.
  PlainBoardLayer() : GameMode1(ModeSettings::timed()) {}
};

using PlainBoardTest = testing_support::GameTest;

TEST_F(PlainBoardTest, AModeWithoutLevelFilesBuildsAPlainBoardAndPlaysIt) {
  store().setIntegerForKey(keys::kCurrentLevel, 901);  // no such level file
  // A fixed seed gives the same random board on each run.
  engine::Random::shared().seed(5);
  engine::RefPtr<PlainBoardLayer> layer(PlainBoardLayer::create());
  ASSERT_TRUE(layer);
  runLayer(layer.get());
  EXPECT_EQ(layer->getTarget(), nullptr);
  EXPECT_EQ(layer->getChildByTag(GameMode1::kHudTag), nullptr) << "the mode brings its own HUD";
  EXPECT_EQ(layer->getSecondsLeft(), 60);
  PigContainer& board = *layer->getBoard();
  ASSERT_NE(board.objectAtIndex(5, 0), nullptr);
  EXPECT_EQ(board.objectAtIndex(5, 0)->getTag(), GameMode1::kAlphaTag);
  // The two checks put any run they find into the clear queue, so an empty queue afterwards means
  // that the starting board has none.
  board.checkRows();
  board.checkColumns();
  EXPECT_EQ(board.getClearQueue()->count(), 0u) << "no run is left on the starting board";
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board.objectAtIndex(x, y);
      ASSERT_NE(piece, nullptr);
      EXPECT_TRUE(piece->getTag() <= PigContainer::kLastColourTag || piece->getTag() == GameMode1::kAlphaTag);
    }
  }

  // Empties the sound log, so that the next call reports only what the refused swipe caused.
  soundsPlayed();
  // The alpha piece is at (5, 0), so row 1 has none to move toward and the swipe is refused. The
  // next one, from (4, 0) to the right, has it as its neighbour and is accepted.
  layer->adjudgePigPoint(board.objectAtIndex(5, 1), Pig::kLeft);
  EXPECT_TRUE(soundsPlayed().empty()) << "a refused swipe is silent here";
  layer->adjudgePigPoint(board.objectAtIndex(4, 0), Pig::kRight);
  EXPECT_TRUE(layer->isBusy());
  step(2.0f);
  EXPECT_LT(layer->getSecondsLeft(), 60) << "the first move started the clock";
  director().reset();
}

}  // namespace
