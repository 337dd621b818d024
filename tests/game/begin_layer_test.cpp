// The start dialog over the map: prices, booster toggles, stars and best
// score, the layout file by frame size.

#include "BeginLayer.h"
#include "PropsButton.h"
#include "ScreenKit.h"
#include "engine/data/PlistReader.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScreenTest;

// Opens the dialog over a bare layer and works it through taps, as a player would. The helpers
// find its parts by tag on the sliding board, so they depend on that nesting: dialog, board, then
// slot or menu, then the button as first child.
class BeginLayerTest : public ScreenTest {
 protected:
  BeginLayer* openDialog() {
    auto* holder = engine::Layer::create();
    runLayer(holder);
    BeginLayer* dialog = BeginLayer::create();
    holder->addChild(dialog);
    step(0.6f);  // slid in
    return dialog;
  }

  // Boosters count from 1 and slot tags from kFirstSlotTag, hence the - 1: booster 3 is at
  // kFirstSlotTag + 2. The result is null if the slot's first child is not a PropsButton.
  PropsButton* toggle(BeginLayer* dialog, int booster) {
    engine::Node* board = dialog->getChildByTag(BeginLayer::kSlidingLayerTag);
    engine::Node* slot = board->getChildByTag(BeginLayer::kFirstSlotTag + booster - 1);
    return dynamic_cast<PropsButton*>(slot->getChildren().front());
  }

  void play(BeginLayer* dialog) {
    tapOn(dialog->getChildByTag(BeginLayer::kSlidingLayerTag)
              ->getChildByTag(BeginLayer::kPlayMenuTag)
              ->getChildren()
              .front());
    // Lets a scene change asked for by the tap take place before the caller looks at the running
    // screen.
    frame();
  }
};

TEST_F(BeginLayerTest, PlayPaysForTheChosenBoostersOrChargesNothing) {
  struct Case {
    const char* name;
    int coins;
    std::vector<int> boosters;
    bool plays;
    // Booster 1 costs 1 coin (3 - 1 = 2) and all three cost 5 together. With 4 coins nothing is
    // taken, not even for the boosters that the coins would cover.
    int coinsAfter;
  };
  const Case cases[] = {{"no booster", 0, {}, true, 0},
                        {"booster 1", 3, {1}, true, 2},
                        {"all three", 5, {1, 2, 3}, true, 0},
                        {"all three with 4 coins", 4, {1, 2, 3}, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    // Set again in each round, before the dialog opens, since the round before may have spent
    // coins.
    store().setIntegerForKey("coin", c.coins);
    BeginLayer* dialog = openDialog();
    for (int booster : c.boosters) tapOn(toggle(dialog, booster));
    // The result is dropped on purpose: reading the calls here clears those made so far, so the
    // later read holds what play caused.
    outsideCalls();
    play(dialog);
    // "Layer" is the bare holder under the dialog, which means that no game was started.
    EXPECT_EQ(runningScreen(), c.plays ? "GameMode1" : "Layer");
    EXPECT_EQ(store().getIntegerForKey("coin"), c.coinsAfter);
    std::vector<std::string> calls = outsideCalls();
    // Each chosen booster is reported, also when play does not proceed.
    bool choseSquare = !c.boosters.empty() && c.boosters.front() == 1;
    EXPECT_EQ(contains(calls, "Square_Challenge"), choseSquare);
    if (!c.plays) {
      EXPECT_NE(dialog->getChildByTag(kit::kCoinTipTag), nullptr) << "the player sees why";
      // A refused play keeps the choices, so the player does not have to pick them again.
      for (int booster : c.boosters) EXPECT_TRUE(store().getBoolForKey("props" + std::to_string(booster)));
    }
  }
}

TEST_F(BeginLayerTest, UnchoosingABoosterCostsNothing) {
  store().setIntegerForKey("coin", 10);
  store().setBoolForKey("props2", true);  // an earlier attempt's choice is forgotten
  BeginLayer* dialog = openDialog();
  EXPECT_FALSE(store().getBoolForKey("props2"));
  tapOn(toggle(dialog, 3));
  EXPECT_TRUE(store().getBoolForKey("props3"));
  // The second tap takes the choice back, so play has nothing to charge and the 10 coins remain.
  tapOn(toggle(dialog, 3));
  EXPECT_FALSE(store().getBoolForKey("props3"));
  play(dialog);
  EXPECT_EQ(store().getIntegerForKey("coin"), 10);
}

TEST_F(BeginLayerTest, StarsAndTheBestLineFollowTheBestScore) {
  struct Case {
    // The first threshold counts when it is met exactly: 1400 earns one star. 5000 lies between
    // the second and the third and earns two, and 9000 passes all three.
    int best;
    std::vector<const char*> stars;
    bool bestLine;
  };
  // Level 1's thresholds: 1400, 4500, 7500.
  const Case cases[] = {{0, {}, false},
                        {1400, {"star_l.png"}, true},
                        {5000, {"star_l.png", "star_r.png"}, true},
                        {9000, {"star_l.png", "star_r.png", "star_i.png"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    director().reset();
    store().setIntegerForKey("best_score_1", c.best);
    BeginLayer* dialog = openDialog();
    engine::Node* frame = dialog->getChildByTag(BeginLayer::kSlidingLayerTag)->getChildByTag(BeginLayer::kStarFrameTag);
    // The count must match exactly, so an unearned star may not be present as a placeholder. It
    // also guards the indexing in the loop below.
    ASSERT_EQ(frame->getChildrenCount(), c.stars.size());
    for (size_t i = 0; i < c.stars.size(); ++i) {
      EXPECT_EQ(dynamic_cast<engine::Sprite*>(frame->getChildren()[i])->getDisplayName(), c.stars[i]);
    }
    // A best score of 0 means there is no result to show, so the line is left out altogether.
    EXPECT_EQ(showing(dialog, "best_score_tip.png").size(), c.bestLine ? 1u : 0u);
    if (c.bestLine) {
      EXPECT_TRUE(contains(texts(dialog), std::to_string(c.best)));
    }
  }
}

TEST_F(BeginLayerTest, TheChecklistLayoutFollowsTheFrameSize) {
  struct Case {
    engine::Size frame;
    const char* file;
  };
  const Case cases[] = {{{480, 856}, "Begin_Position5.plist"},
                        {{600, 976}, "Begin_Position1.plist"},
                        {{1080, 1920}, "Begin_Position.plist"}};
  // Each file puts the score row at its own x.
  float x = 40;
  for (const Case& c : cases) {
    // Each file holds one row, at x = 40, 50 and 60 in table order, so the position of the row
    // reveals which file the dialog read. All three exist before the first dialog opens, so a
    // wrong choice shows as a wrong x.
    engine::writePlistFile((contentDir_ / c.file).string(),
                           engine::Value(engine::ValueVector{engine::ValueMap{{"x", x}, {"y", 200}}}));
    x += 10;
  }
  x = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    director().reset();
    // Set before the dialog is opened, because the frame size decides which layout file it uses.
    director().setFrameSize(c.frame);
    BeginLayer* dialog = openDialog();
    engine::Node* row = dialog->getChildByTag(BeginLayer::kSlidingLayerTag)->getChildByTag(kit::kChecklistRowTag);
    ASSERT_NE(row, nullptr);
    // Exactly one dialog size is tried per round, and x walks through the same values as when the
    // files were written.
    EXPECT_FLOAT_EQ(row->getPositionX(), x);
    x += 10;
  }
}

TEST_F(BeginLayerTest, BackRemovesTheDialogAndLeavesTheCoins) {
  BeginLayer* dialog = openDialog();
  // Taken before the tap and held by a counted reference, because the dialog may be gone
  // afterwards and can no longer be asked for its parent.
  engine::RefPtr<engine::Node> parent(dialog->getParent());
  tapOn(dialog->getChildByTag(BeginLayer::kSlidingLayerTag)
            ->getChildByTag(BeginLayer::kBackMenuTag)
            ->getChildren()
            .front());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // This test sets no coins itself, so 10 is the amount the fixture starts with.
  EXPECT_EQ(store().getIntegerForKey("coin"), 10);
}

}  // namespace
