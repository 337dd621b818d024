/*
 * Checks the labels, star hint and target icons shown during a level. Each test describes a small
 * level to hudFor(), which stores it, takes hold of the target checklist and puts the HUD on
 * screen. The test then feeds in scores, seconds or met targets and reads the result back by tag.
 * For targets the order counts: the checklist in target_ is changed first, then the HUD is told to
 * show it.
 */
#include "GameTipLayer.h"
#include "LevelTarget.h"
#include "MoveLimit.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class HudTest : public testing_support::GameTest {
 protected:
  GameTipLayer* hudFor(ValueMap mode, ValueMap goals) {
    ValueMap level{{"mode", mode}, {"alpha", ValueMap{{"x", 5}, {"y", 0}}}, {"target", goals}};
    useLevel(42, Value(level));
    // target_ owns the checklist from here and deletes it in TearDown(). Call hudFor() once in a
    // test: reset() with the pointer it already holds would delete the object and keep the
    // pointer.
    target_.reset(LevelTarget::sharedInstance());
    Value limit(mode);
    // The moves tests give no "time", which has to read as 0 here to choose moves. {"move", 20}
    // gives 20 moves and {"time", 60} gives 60 seconds; a positive time wins over moves.
    int seconds = limit.at("time").asInt();
    GameTipLayer* hud = GameTipLayer::create(
        Value(goals), seconds > 0 ? MoveLimit::seconds(seconds) : MoveLimit::moves(limit.at("move").asInt()));
    runLayer(hud);
    return hud;
  }
  void TearDown() override {
    // The HUD goes first, while the checklist it shows still exists.
    director().reset();
    target_.reset();
    testing_support::GameTest::TearDown();
  }
  static std::string text(engine::Node* parent, int tag) {
    auto* label = parent ? dynamic_cast<engine::LabelAtlas*>(parent->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<none>";
  }
  std::unique_ptr<LevelTarget> target_;
};

TEST_F(HudTest, AMovesLevelShowsItsMovesAndNoCountdown) {
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}});
  EXPECT_EQ(text(hud, GameTipLayer::kMovesLabelTag), "20");
  EXPECT_EQ(hud->getChildByTag(GameTipLayer::kSecondsLabelTag), nullptr);
  EXPECT_EQ(text(hud, GameTipLayer::kStarScoreTag), "500");
}

TEST_F(HudTest, TheScoreCountsUpFiftyPointsEveryThirtiethOfASecond) {
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}});
  hud->setScore(1000);
  hud->updateScore();
  // 15 steps of 50 points make 750, still short of the 1000 that was set.
  step(0.5f);  // 15 steps
  EXPECT_EQ(text(hud, GameTipLayer::kScoreLabelTag), "750");
  // Six more steps would reach 1050, so the count has to stop at the score itself.
  step(0.2f);
  EXPECT_EQ(text(hud, GameTipLayer::kScoreLabelTag), "1000");
  step(0.5f);
  EXPECT_EQ(text(hud, GameTipLayer::kScoreLabelTag), "1000");
}

TEST_F(HudTest, TheStarHintShowsTheNextThresholdAndGoesWhenAllAreEarned) {
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}, {"score1", 1000}, {"score2", 2000}});
  // The star index counts from 0 and the picture from 1, so index 2 shows "tipxing3.png".
  hud->updateStar(2, "2000");
  auto* star = dynamic_cast<engine::Sprite*>(hud->getChildByTag(GameTipLayer::kStarTag));
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getDisplayName(), "tipxing3.png");
  EXPECT_EQ(text(hud, GameTipLayer::kStarScoreTag), "2000");
  // Index -1 stands for no star left: picture and number both go.
  hud->updateStar(-1, "");
  EXPECT_EQ(hud->getChildByTag(GameTipLayer::kStarTag), nullptr);
  EXPECT_EQ(hud->getChildByTag(GameTipLayer::kStarScoreTag), nullptr);
}

TEST_F(HudTest, AScoreGainShowsTheNextStarStillToEarn) {
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}, {"score1", 1000}, {"score2", 2000}});
  // The same pointer is read after each of the next two gains, so the HUD has to change this
  // sprite in place, not make a new one. It must not be read after the last gain, which removes
  // it.
  auto* star = dynamic_cast<engine::Sprite*>(hud->getChildByTag(GameTipLayer::kStarTag));
  ASSERT_NE(star, nullptr);
  // The total comes first, then the gain: 400, then 400 + 800 = 1200, then 1200 + 800 = 2000.
  hud->scoreGained(400, 400);
  EXPECT_EQ(star->getDisplayName(), "tipxing1.png") << "no star earned yet";
  EXPECT_EQ(text(hud, GameTipLayer::kStarScoreTag), "500");
  hud->scoreGained(1200, 800);  // past "score" and "score1" at once
  EXPECT_EQ(star->getDisplayName(), "tipxing3.png");
  EXPECT_EQ(text(hud, GameTipLayer::kStarScoreTag), "2000");
  // Exactly 2000 is enough: a threshold is earned when reached, not only when passed.
  hud->scoreGained(2000, 800);
  EXPECT_EQ(hud->getChildByTag(GameTipLayer::kStarTag), nullptr) << "every star earned";
}

TEST_F(HudTest, ATimedLevelShowsTheSecondsTheGameLayerCounts) {
  GameTipLayer* hud = hudFor({{"time", 60}}, {{"score", 500}});
  EXPECT_EQ(text(hud, GameTipLayer::kSecondsLabelTag), "60");
  EXPECT_EQ(hud->getChildByTag(GameTipLayer::kMovesLabelTag), nullptr);
  step(2.0f);
  EXPECT_EQ(text(hud, GameTipLayer::kSecondsLabelTag), "60") << "the HUD keeps no clock of its own";
  hud->showLimit(57);
  EXPECT_EQ(text(hud, GameTipLayer::kSecondsLabelTag), "57");
}

TEST_F(HudTest, TargetsTakeLayoutPlacesInChecklistOrderAndLeaveWhenMet) {
  ValueVector places{ValueMap{{"x", 10}, {"y", 0}}, ValueMap{{"x", 60}, {"y", 0}}};
  // Two places for three targets with icons. The file is written before hudFor(), so that the HUD
  // made there lays out its row from it.
  engine::writePlistFile((contentDir_ / "Tip_Position.plist").string(), Value(places));
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}, {"combo", 3}, {"blue", 2}, {"red", 1}});
  engine::Node* row = hud->getChildByTag(GameTipLayer::kTargetRowTag);
  ASSERT_NE(row, nullptr);
  // red and blue come before combo in the checklist: combo finds no place left.
  ASSERT_NE(row->getChildByTag(14), nullptr);
  EXPECT_EQ(row->getChildByTag(14)->getPosition(), engine::Vec2(10, 0));
  ASSERT_NE(row->getChildByTag(16), nullptr);
  EXPECT_EQ(row->getChildByTag(16)->getPosition(), engine::Vec2(60, 0));
  EXPECT_EQ(row->getChildByTag(22), nullptr);
  // The target left without a place is reported, not dropped silently.
  EXPECT_FALSE(problems_.empty());

  // One red and one blue are counted off: red goes from 1 to 0 and its icon leaves, blue goes from
  // 2 to 1 and stays. A single updateColors() on the HUD shows both.
  target_->updateColors(1);
  target_->updateColors(3);
  hud->updateColors();
  EXPECT_EQ(row->getChildByTag(14), nullptr);
  EXPECT_EQ(text(row, 4), "1");
}

TEST_F(HudTest, BoosterTargetsCountDownOnTheirLabel) {
  GameTipLayer* hud = hudFor({{"move", 20}}, {{"score", 500}, {"props3", 3}});
  engine::Node* row = hud->getChildByTag(GameTipLayer::kTargetRowTag);
  // Each turn takes one off the goal of 3, and the third, after the loop, meets it and removes the
  // icon.
  for (const char* expected : {"2", "1"}) {
    target_->updateProps(1, 3);
    hud->updateProps(3);
    EXPECT_EQ(text(row, 10), expected);
  }
  target_->updateProps(1, 3);
  hud->updateProps(3);
  EXPECT_EQ(row->getChildByTag(23), nullptr);
}

}  // namespace
