// The level's result screens: won, the continue offer and the failed screen.

#include "GameLoseLayer.h"
#include "GameMode1.h"
#include "GameWinLayer.h"
#include "Pig.h"
#include "PigContainer.h"
#include "RetryLayer.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ScreenTest;

// Drives the won screen through the store: a test writes progress and score, builds the screen,
// then reads back coins, stars, flags and the calls sent outside. Building the screen already does
// the booking, so many tests check the store without pressing a button. The presses are different:
// they count only after the stars have been shown, hence the step of about two seconds before
// them. Keys that win() doesn't write keep their values from one win to the next, and several
// tests rely on that.
class WonScreenTest : public ScreenTest {
 protected:
  GameWinLayer* win(int level, int currentLevel, int score) {
    director().reset();
    store().setIntegerForKey("level", level);
    store().setIntegerForKey("current_level", currentLevel);
    store().setIntegerForKey("current_score", score);
    // Empties the record of outside calls, so that a test sees only what building this screen
    // sends.
    outsideCalls();
    show(GameWinLayer::scene());
    return runningLayer<GameWinLayer>();
  }
  // The key press alone isn't enough: the frame after it lets a change of screen take effect
  // before the test asks which one is running.
  void pressBack() {
    director().dispatchBackKey();
    frame();
  }
};

// Coins go from 10 to 12 and the newest level from 10 to 11. The second win replays level 10 with
// 11 as the newest; coin and bonus_level carry over, so a second grant would show as 14 coins.
TEST_F(WonScreenTest, TheNewestTenthLevelGrantsItsBonusOnce) {
  store().setIntegerForKey("coin", 10);
  GameWinLayer* screen = win(10, 10, 5000);
  EXPECT_EQ(store().getIntegerForKey("bonus_level"), 10);
  EXPECT_EQ(store().getIntegerForKey("coin"), 12);
  EXPECT_TRUE(contains(outsideCalls(), "Level_10"));
  EXPECT_TRUE(store().getBoolForKey("level_pass_10"));
  EXPECT_EQ(store().getIntegerForKey("level"), 11);
  EXPECT_NE(screen->getChildByTag(GameWinLayer::kBonusTag), nullptr);

  screen = win(11, 10, 5000);
  EXPECT_EQ(store().getIntegerForKey("coin"), 12);
  EXPECT_EQ(store().getIntegerForKey("level"), 11);
  EXPECT_EQ(screen->getChildByTag(GameWinLayer::kBonusTag), nullptr);
  EXPECT_FALSE(contains(outsideCalls(), "Level_10"));
}

// With 23 as the newest level and 5 as the one played, the pass flag goes to 23. Leaving the
// screen then looks at the level after the one played, 5 + 1 = 6: move is set only while
// level_pass_6 is not.
TEST_F(WonScreenTest, ReplayingAnOldLevelPassesTheNewestNotTheReplayed) {
  GameWinLayer* screen = win(23, 5, 5000);
  (void)screen;
  EXPECT_TRUE(store().getBoolForKey("level_pass_23"));
  EXPECT_FALSE(store().getBoolForKey("level_pass_5"));
  EXPECT_EQ(store().getIntegerForKey("level"), 23);
  EXPECT_EQ(store().getIntegerForKey("bonus_level"), 0);
  step(2.1f);
  pressBack();
  EXPECT_EQ(runningScreen(), "MapScene");
  EXPECT_TRUE(store().getBoolForKey("move")) << "level 6 was never passed";

  // Cleared by hand because win() leaves it alone; the true from the first half would otherwise
  // still be there.
  store().setBoolForKey("move", false);
  store().setBoolForKey("level_pass_6", true);
  win(23, 5, 5000);
  step(2.1f);
  pressBack();
  EXPECT_FALSE(store().getBoolForKey("move"));
}

// Level 120 has no successor, so the newest level stays at 120 instead of rising to 121. The panel
// then lacks the menu at kButtonsTag and carries one under the next tag.
TEST_F(WonScreenTest, TheLastLevelReportsContinuesAndOffersNoNextLevel) {
  store().setIntegerForKey("GOON", 50);
  GameWinLayer* screen = win(120, 120, 50000);
  std::vector<std::string> calls = outsideCalls();
  EXPECT_TRUE(contains(calls, "Level_120"));
  EXPECT_TRUE(contains(calls, "Level_GoOn_1-50"));
  EXPECT_EQ(store().getIntegerForKey("level"), 120);
  engine::Node* panel = screen->getChildByTag(GameWinLayer::kPanelTag);
  EXPECT_EQ(panel->getChildByTag(GameWinLayer::kButtonsTag), nullptr);
  EXPECT_NE(panel->getChildByTag(GameWinLayer::kButtonsTag + 1), nullptr);
}

// Zero has a bucket of its own, and each later bucket includes its upper bound: 50 still belongs
// to 1-50, while 51 opens 51-100. Everything above 500 shares the last one.
TEST_F(WonScreenTest, ContinuesAreReportedInBucketsOfFifty) {
  struct Case {
    int continues;
    const char* event;
  };
  const Case cases[] = {{0, "Level_GoOn_0"},         {1, "Level_GoOn_1-50"},     {50, "Level_GoOn_1-50"},
                        {51, "Level_GoOn_51-100"},   {100, "Level_GoOn_51-100"}, {451, "Level_GoOn_451-500"},
                        {500, "Level_GoOn_451-500"}, {501, "Level_GoOn_500+"}};
  for (const Case& c : cases) EXPECT_EQ(GameWinLayer::goOnBucket(c.continues), c.event) << c.continues;
}

TEST_F(WonScreenTest, StarsAppearOneByOneAndAreStoredOnlyWhenHigher) {
  // Level 1: 1400, 4500, 7500. Two stars over an earlier three.
  store().setIntegerForKey("star_1", 3);
  // 5000 lies between 4500 and 7500, which makes two stars.
  GameWinLayer* screen = win(2, 1, 5000);
  EXPECT_EQ(store().getIntegerForKey("star_1"), 3);
  engine::Node* frame = screen->getChildByTag(GameWinLayer::kPanelTag)->getChildByTag(GameWinLayer::kStarFrameTag);
  ASSERT_EQ(frame->getChildrenCount(), 2u);
  EXPECT_EQ(frame->getChildren()[0]->getOpacity(), 0);
  // Drops the sounds heard so far, so the check below counts one sound for each star and nothing
  // from the opening.
  soundsPlayed();
  step(0.55f);
  EXPECT_EQ(frame->getChildren()[0]->getOpacity(), 255);
  EXPECT_EQ(frame->getChildren()[1]->getOpacity(), 0);
  step(0.5f);
  EXPECT_EQ(frame->getChildren()[1]->getOpacity(), 255);
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"pig_clear.m4a", "pig_clear.m4a"}));

  // The other direction: an earlier single star is raised to two by the same score.
  store().setIntegerForKey("star_1", 1);
  win(2, 1, 5000);
  EXPECT_EQ(store().getIntegerForKey("star_1"), 2);
}

TEST_F(WonScreenTest, TheButtonsAnswerOnlyOnceTheStarsHaveBeenShown) {
  GameWinLayer* screen = win(2, 1, 9000);  // three stars: ready after 2 seconds
  step(1.0f);
  // One second in, the back key, share and next level must all be ignored; the screen stays and
  // nothing is shared.
  pressBack();
  screen->sharePressed();
  screen->nextLevel();
  EXPECT_EQ(runningScreen(), "GameWinLayer");
  EXPECT_FALSE(contains(outsideCalls(), "host:share"));
  step(1.1f);
  EXPECT_TRUE(screen->isReady());
  screen->sharePressed();
  EXPECT_TRUE(contains(outsideCalls(), "host:share"));
  screen->nextLevel();
  // Both calls come before the next frame, while the won screen is still running. If the second
  // counted, current_level would end at 3.
  screen->nextLevel();  // a second press does nothing
  frame();
  EXPECT_EQ(runningScreen(), "MapScene");
  EXPECT_EQ(store().getIntegerForKey("current_level"), 2) << "the next level, once";
  // The map has used the flags by now; it opens level 2's dialog.
  step(3.5f);
  EXPECT_NE(director().getRunningScene()->mainLayer()->getChildByTag(222), nullptr);
}

// Checks the store before the map is built, since the map uses these flags up. The level played
// moves from 10 to 11, while start_level 7 fits the newest level: 61 is the first of the seventh
// ten.
TEST_F(WonScreenTest, NextLevelLeavesTheFlagsTheMapReads) {
  GameWinLayer* screen = win(61, 10, 9000);
  step(2.1f);
  screen->nextLevel();
  EXPECT_EQ(store().getIntegerForKey("current_level"), 11);
  EXPECT_TRUE(store().getBoolForKey("win_next"));
  EXPECT_TRUE(store().getBoolForKey("next_press"));
  EXPECT_TRUE(store().getBoolForKey("move"));
  EXPECT_EQ(store().getIntegerForKey("start_level"), 7);
  EXPECT_TRUE(store().getBoolForKey("unlock_map"));
}

TEST_F(WonScreenTest, TheAdvertisementSpacingRunsAcrossTheResultScreens) {
  store().setIntegerForKey("AD", 8);
  // The count is tested before it is advanced: 8 shows an advertisement and leaves 9, and the next
  // win finds 9, shows none and leaves 10.
  win(2, 1, 5000);
  EXPECT_TRUE(contains(outsideCalls(), "host:showAD"));
  EXPECT_EQ(store().getIntegerForKey("AD"), 9);
  win(2, 1, 5000);
  EXPECT_FALSE(contains(outsideCalls(), "host:showAD"));
  EXPECT_EQ(store().getIntegerForKey("AD"), 10);

  // The continue offer advances it without showing; the failed screen shows it without advancing.
  director().reset();
  // Starting at 3, the offer moves the count to 4, and the failed screen finds that 4 and shows.
  store().setIntegerForKey("AD", 3);
  show(GameLoseLayer::scene());
  EXPECT_EQ(store().getIntegerForKey("AD"), 4);
  EXPECT_FALSE(contains(outsideCalls(), "host:showAD"));
  auto* holder = engine::Layer::create();
  runLayer(holder);
  holder->addChild(RetryLayer::create());
  EXPECT_TRUE(contains(outsideCalls(), "host:showAD"));
  EXPECT_EQ(store().getIntegerForKey("AD"), 4);
}

class FailedScreensTest : public ScreenTest {
 protected:
  /// A level whose game layer runs under a pushed continue offer.
  GameMode1* levelUnderTheOffer() {
    engine::Scene* level = GameMode1::scene();
    EXPECT_NE(level, nullptr);
    show(level);
    // Fetched before the push, because afterwards the running layer is the offer.
    auto* layer = runningLayer<GameMode1>();
    ScreenFlow::push(Screen::kContinueOffer);  // what the level does when it is lost
    frame();
    EXPECT_EQ(runningScreen(), "GameLoseLayer");
    return layer;
  }
  // Looked up anew on each call, so it is of use only while the offer is the running screen.
  GameLoseLayer* offer() { return runningLayer<GameLoseLayer>(); }
  void press(int menuTag) {
    tapOn(offer()->getChildByTag(menuTag)->getChildren().front());
    frame();
  }
  // Boosters count from 1 and their slots have consecutive tags: booster 3 is at kFirstSlotTag +
  // 2.
  void choose(int booster) {
    tapOn(offer()->getChildByTag(GameLoseLayer::kFirstSlotTag + booster - 1)->getChildren().front());
  }
};

// Five coins for the continue and three for boosters 1 and 3 together make 8. With 7 the press is
// refused whole: no coin is taken and the offer stays. The chosen boosters survive the refusal, so
// the second press costs 8 without choosing again.
TEST_F(FailedScreensTest, AContinueCostsFiveCoinsPlusTheBoosters) {
  store().setIntegerForKey("coin", 7);
  // Holds a reference to the level, which is still used after the offer has gone.
  engine::RefPtr<GameMode1> level(levelUnderTheOffer());
  choose(1);
  choose(3);
  press(GameLoseLayer::kContinueMenuTag);
  EXPECT_EQ(runningScreen(), "GameLoseLayer") << "8 coins needed";
  EXPECT_EQ(store().getIntegerForKey("coin"), 7);
  EXPECT_NE(offer()->getChildByTag(kit::kCoinTipTag), nullptr);

  store().setIntegerForKey("coin", 8);
  outsideCalls();
  step(0.5f);  // the refused press was a moment ago
  press(GameLoseLayer::kContinueMenuTag);
  EXPECT_EQ(store().getIntegerForKey("coin"), 0);
  EXPECT_EQ(store().getIntegerForKey("GOON"), 1);
  EXPECT_TRUE(contains(outsideCalls(), "Level_Goon"));
  frame();
  EXPECT_EQ(runningScreen(), "GameMode1");
  // Back in the level: the continue shows as five moves on the alpha piece, the boosters are on the board.
  auto* counter = dynamic_cast<engine::LabelAtlas*>(
      level->getChildByTag(GameMode1::kAlphaTag)->getChildByTag(GameMode1::kCounterTag));
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->getString(), "5");
  EXPECT_EQ(store().getIntegerForKey("go_on"), 1);

  // The next move grants the five moves (here on top of the level's own, as the offer came early).
  const int movesBefore = level->getMovesLeft();
  engine::Vec2 gap = level->getChildByTag(GameMode1::kAlphaTag)->getPosition();
  // Turns the alpha piece's position into a cell: cells are 45 apart, the first centred at (48,
  // 60), and adding 0.5 rounds to the nearest. An x of 138 gives 90 / 45 = 2, column 2.
  int gapX = static_cast<int>((gap.x - 48) / 45 + 0.5f), gapY = static_cast<int>((gap.y - 60) / 45 + 0.5f);
  // Takes the left neighbour, or the right one in column 0, so the cell is always on the board.
  // The pig is then moved towards the gap.
  int fromX = gapX > 0 ? gapX - 1 : gapX + 1;
  engine::Node* pig = level->getBoard()->objectAtIndex(fromX, gapY);
  ASSERT_NE(pig, nullptr);
  level->adjudgePigPoint(pig, fromX < gapX ? Pig::kRight : Pig::kLeft);
  step(3.0f);
  EXPECT_EQ(store().getIntegerForKey("go_on"), 0);
  // Five granted and one spent by the move itself: 20 before would be 24 now.
  EXPECT_EQ(level->getMovesLeft(), movesBefore + 5 - 1);
}

// The boundary case: exactly five coins are enough and leave zero.
TEST_F(FailedScreensTest, APlainContinueCostsExactlyFive) {
  store().setIntegerForKey("coin", 5);
  levelUnderTheOffer();
  press(GameLoseLayer::kContinueMenuTag);
  EXPECT_EQ(store().getIntegerForKey("coin"), 0);
  EXPECT_EQ(store().getIntegerForKey("GOON"), 1);
}

TEST_F(FailedScreensTest, EndPlaysTheWaveThenTheFailedScreenLeadsBackToTheMap) {
  engine::RefPtr<GameMode1> level(levelUnderTheOffer());
  choose(2);
  press(GameLoseLayer::kEndMenuTag);
  frame();
  EXPECT_EQ(runningScreen(), "GameMode1");
  // Declining also drops the booster chosen on the offer.
  EXPECT_FALSE(store().getBoolForKey("props2"));
  EXPECT_EQ(store().getIntegerForKey("no_go_on"), 0) << "the level has taken the answer";
  // Lets the wave run out; the failed screen is looked for among the level's children only after
  // it.
  step(5.2f);
  RetryLayer* failed = nullptr;
  for (engine::Node* child : level->getChildren()) {
    if (auto* r = dynamic_cast<RetryLayer*>(child)) failed = r;
  }
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(showing(failed, "shibai_en.png").size(), 1u);
  EXPECT_EQ(showing(failed, "target_radio.png").size(), 1u) << "level 1 has only its score target";
  EXPECT_TRUE(showing(failed, "target_radio_f.png").empty());
  tapOn(failed->getChildByTag(RetryLayer::kPanelTag)->getChildByTag(RetryLayer::kRetryMenuTag)->getChildren().front());
  frame();
  EXPECT_EQ(runningScreen(), "MapScene");
  EXPECT_NE(director().getRunningScene()->mainLayer()->getChildByTag(222), nullptr) << "retry reopens the dialog";
}

TEST_F(FailedScreensTest, TheOfferShowsWhatAContinueGives) {
  levelUnderTheOffer();
  engine::Node* panel = offer()->getChildByTag(GameLoseLayer::kPanelTag);
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel->getChildByTag(GameLoseLayer::kOfferTag))->getDisplayName(),
            "continuestep.png");
  director().reset();
  engine::Value timed = engine::readPlistFile("level1.plist");
  engine::ValueMap root = timed.asValueMap();
  // Replaces the whole mode entry, turning level 1 from a level of moves into one of 60 seconds.
  // It has to be in place before the offer is built.
  root["mode"] = engine::ValueMap{{"move", 0}, {"time", 60}};
  useLevel(1, engine::Value(root));
  show(GameLoseLayer::scene());
  panel = offer()->getChildByTag(GameLoseLayer::kPanelTag);
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel->getChildByTag(GameLoseLayer::kOfferTag))->getDisplayName(),
            "continuetime.png");
}

TEST_F(FailedScreensTest, EveryLevelScreenBuildsWithoutMissingContentInBothLanguages) {
  for (auto language : {engine::LanguageType::English, engine::LanguageType::Chinese}) {
    engine::Device::setLanguage(language);
    for (Screen screen :
         {Screen::kMainMenu, Screen::kMapChooser, Screen::kMap, Screen::kLevelWon, Screen::kContinueOffer}) {
      director().reset();
      store().setIntegerForKey("current_score", 9000);
      store().setBoolForKey("new_best", true);
      show(ScreenFlow::build(screen));
      step(0.1f);
    }
    for (Overlay overlay : {Overlay::kStartDialog, Overlay::kLevelFailed}) {
      director().reset();
      auto* holder = engine::Layer::create();
      runLayer(holder);
      holder->addChild(ScreenFlow::makeOverlay(overlay));
      step(0.1f);
    }
  }
  // The null host lacks every method; anything else is missing content.
  std::vector<std::string> missing;
  for (const std::string& line : problems_) {
    // Keeps the lines that do not start with "jni:".
    if (line.rfind("jni:", 0) != 0) missing.push_back(line);
  }
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " problems, the first: " << missing.front();
}

}  // namespace
