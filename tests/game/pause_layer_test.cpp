// The pause screen over each game mode: what it shows, and resume, retry,
// menu, the tutorial and the switches.

#include "PauseLayer.h"
#include "ScreenKit.h"
#include "SoundSwitches.h"
#include "board_fixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Menu.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::BoardTest;

/// A quiet board with the red pig beside the alpha piece in the bottom right corner.
const testing_support::Picture kQuiet = {"Y B Y B Y B", "G P G P G P", "Y B Y B Y B", "G P G P G P",
                                         "Y B Y B Y B", "G P G P G P", "Y B Y B Y B", "G P G P R A"};

// Levels are paused on a real board through gamePause; the score modes put the pause screen on a
// plain layer. Most tests call the button handlers directly, because they are about what a button
// does and not about where it is.
class PauseLayerTest : public BoardTest {
 protected:
  void TearDown() override { BoardTest::TearDown(); }

  /// A timed level whose clock runs: one move made and settled.
  void startTimedLevel(int seconds) {
    store().setIntegerForKey("mode", 1);
    start(level(0, {{"score", 100}}, seconds), kQuiet);
    // A limit in seconds does not count before the first move, so without this swipe the tests
    // that compare seconds would pass on a clock that never ran.
    swipe(4, 0, Pig::kRight);
    settle();
  }

  /// Runs the level up to the frame before its clock's next tick.
  void waitUntilATickIsDue() {
    int seconds = layer_->getSecondsLeft();
    // Running until the seconds change finds the moment of a tick, with 120 frames as the upper
    // bound. A tick comes every 60 frames, so after 59 more the very next frame is due to bring
    // one.
    for (int f = 0; f < 120 && layer_->getSecondsLeft() == seconds; ++f) frame();
    seconds = layer_->getSecondsLeft();
    step(59 * testing_support::kFrame);
    // A failed assert leaves only this helper; the test that called it carries on.
    ASSERT_EQ(layer_->getSecondsLeft(), seconds);
  }

  // Null when no pause screen is up, which is also how the tests check that it has gone.
  PauseLayer* pauseScreen() const { return dynamic_cast<PauseLayer*>(layer_->getChildByTag(PauseLayer::kTag)); }

  /// A pause screen over a plain layer, as a score mode's game would add it.
  PauseLayer* pauseOverScoreMode(int mode) {
    // The mode has to be stored before the pause screen is created, since its picture depends on
    // it.
    store().setIntegerForKey("mode", mode);
    engine::Layer* game = engine::Layer::create();
    runLayer(game);
    PauseLayer* pause = PauseLayer::create();
    game->addChild(pause, 10, PauseLayer::kTag);
    return pause;
  }

  // Looks at direct children only, so pictures inside menu items or checklist rows are not listed
  // for the panel.
  static std::vector<std::string> framesOn(engine::Node* parent) {
    std::vector<std::string> frames;
    for (engine::Node* child : parent->getChildren()) {
      if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) frames.push_back(sprite->getDisplayName());
    }
    return frames;
  }

  // The tests expect pictures ending in "_en", so the device has to report English for as long as
  // the fixture lives.
  testing_support::EnglishDevice english_;
};

TEST_F(PauseLayerTest, ALevelWithTwoOfThreeTargetsMetShowsThoseRadiosFilled) {
  store().setIntegerForKey("mode", 1);
  start(level(20, {{"score", 100}, {"red", 5}, {"combo", 3}}), kQuiet);
  // The targets are marked as met by hand, without playing for them. This has to happen before
  // gamePause, because the rows are built with the pause screen.
  layer_->getTarget()->scoreDone = true;
  layer_->getTarget()->redDone = true;
  layer_->gamePause();
  ASSERT_NE(pauseScreen(), nullptr);
  engine::Node* panel = pauseScreen()->getChildByTag(PauseLayer::kPanelTag);
  ASSERT_NE(panel, nullptr);
  std::vector<engine::Vec2> places = kit::checklistPlaces("Pause_Position.plist");
  // The loop below reads three places by index, so a shorter list has to stop the test here.
  ASSERT_GE(places.size(), 3u);
  const char* rowIcons[] = {"score_tip.png", "tip1.png", "targetcombo.png"};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // Rows carry consecutive tags from the first one on, so the tag after the third row must be
    // unused.
    engine::Node* line = pauseScreen()->getChildByTag(kit::kChecklistRowTag + row);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getPosition().x, places[row].x);
    EXPECT_EQ(line->getPosition().y, places[row].y);
    std::vector<std::string> shown = framesOn(line);
    EXPECT_NE(std::find(shown.begin(), shown.end(), rowIcons[row]), shown.end());
    bool filled = std::find(shown.begin(), shown.end(), "target_radio_f.png") != shown.end();
    EXPECT_EQ(filled, row < 2) << "score and red are met, combo is not";
  }
  EXPECT_EQ(pauseScreen()->getChildByTag(kit::kChecklistRowTag + 3), nullptr) << "score, red and combo rows only";
  std::vector<std::string> frames = framesOn(panel);
  EXPECT_NE(std::find(frames.begin(), frames.end(), "target_tip.png"), frames.end());
  // The text ".p" matches both ".png" and ".plist", so a problem line that names a picture or a
  // position file fails the test.
  for (const std::string& problem : problems_) EXPECT_EQ(problem.find(".p"), std::string::npos) << problem;
}

TEST_F(PauseLayerTest, TheScoreModesShowTheirPictureAndTipAndNoChecklist) {
  struct Case {
    int mode;
    const char* picture;
  };
  for (const Case& c : {Case{2, "rush_en.png"}, Case{3, "puzzle_en.png"}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    director().reset();
    PauseLayer* pause = pauseOverScoreMode(c.mode);
    engine::Node* panel = pause->getChildByTag(PauseLayer::kPanelTag);
    std::vector<std::string> frames = framesOn(panel);
    EXPECT_NE(std::find(frames.begin(), frames.end(), c.picture), frames.end());
    EXPECT_NE(std::find(frames.begin(), frames.end(), "pause_tip_en.png"), frames.end());
    EXPECT_EQ(pause->getChildByTag(kit::kChecklistRowTag), nullptr);
    EXPECT_EQ(std::find(frames.begin(), frames.end(), "target_tip.png"), frames.end());
  }
}

TEST_F(PauseLayerTest, ResumeTakesThePauseScreenAwayAndTheClockRunsOn) {
  startTimedLevel(10);
  int seconds = layer_->getSecondsLeft();
  layer_->gamePause();
  // On a running clock 2.5 seconds would bring at least two ticks, so equal seconds show that it
  // stood still.
  step(2.5f);
  EXPECT_EQ(layer_->getSecondsLeft(), seconds);
  pauseScreen()->gameBack();
  // No frame is run first: gameBack removes the screen within the call.
  EXPECT_EQ(pauseScreen(), nullptr);
  EXPECT_FALSE(director().isPaused());
  step(1.1f);
  EXPECT_LT(layer_->getSecondsLeft(), seconds);
}

TEST_F(PauseLayerTest, TheGameStandsStillUnderThePauseScreenBeforeAndAfterTheTutorial) {
  startTimedLevel(10);
  int seconds = layer_->getSecondsLeft();
  // Kept to show that the tutorial gives back this very scene and not a newly built game.
  engine::Scene* game = director().getRunningScene();
  layer_->gamePause();
  step(2.0f);
  EXPECT_EQ(layer_->getSecondsLeft(), seconds);

  pauseScreen()->helpPressed();
  frame();
  ASSERT_EQ(testing_support::runningScreen(), "HelpLayer");
  // The pause belongs to the director and would freeze the tutorial too. It is lifted while the
  // tutorial is on top and has to be set again on the way back, or the game would run under the
  // pause screen.
  EXPECT_FALSE(director().isPaused()) << "the demonstrations run";
  step(2.0f);
  EXPECT_EQ(layer_->getSecondsLeft(), seconds);

  director().dispatchBackKey();
  frame();
  ASSERT_EQ(director().getRunningScene(), game);
  ASSERT_NE(pauseScreen(), nullptr);
  EXPECT_TRUE(director().isPaused());
  step(3.0f);
  EXPECT_EQ(layer_->getSecondsLeft(), seconds) << "the clock ran under the pause screen after the tutorial";

  pauseScreen()->gameBack();
  step(1.1f);
  EXPECT_LT(layer_->getSecondsLeft(), seconds);
}

TEST_F(PauseLayerTest, NoTickOfTheClockSlipsThroughWhileTheTutorialOpens) {
  startTimedLevel(10);
  // Opening the tutorial lifts the pause while the game is still on stage until the next frame.
  // With a tick due in exactly that frame, a clock left running would lose a second here.
  waitUntilATickIsDue();
  int seconds = layer_->getSecondsLeft();
  layer_->gamePause();
  pauseScreen()->helpPressed();
  frame();  // the frame in which the tutorial takes the stage
  ASSERT_EQ(testing_support::runningScreen(), "HelpLayer");
  EXPECT_EQ(layer_->getSecondsLeft(), seconds);
}

TEST_F(PauseLayerTest, RetryMenuAndResumeHandOverAsTheyShould) {
  struct Case {
    const char* name;
    int mode;
    void (PauseLayer::*press)();
    const char* next;  // null: back into the game
    int adRise;
    bool retry;
  };
  // Both retry and menu leave the game, but only retry raises "AD" by one, from 3 to 4, and sets
  // "retry" for the next screen. Resume changes none of the stored values.
  const Case cases[] = {{"level retry", 1, &PauseLayer::gameRetry, "MapScene", 1, true},
                        {"level menu", 1, &PauseLayer::gameMenu, "MainMenu", 0, false},
                        {"level resume", 1, &PauseLayer::gameBack, nullptr, 0, false},
                        {"timed retry", 2, &PauseLayer::gameRetry, "TopTenLayer", 1, true},
                        {"moves retry", 3, &PauseLayer::gameRetry, "TopTenLayer", 1, true},
                        {"moves menu", 3, &PauseLayer::gameMenu, "MainMenu", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    director().reset();
    problems_.clear();
    PauseLayer* pause = nullptr;
    // Holds the left game after its scene is gone, so that its clock can still be read. It stays
    // empty for the score modes, which have no such game.
    engine::RefPtr<GameMode1> game;
    if (c.mode == 1) {
      startTimedLevel(10);
      game = layer_;
      // Puts a tick into the frame in which the scenes swap, the one most likely to let the left
      // game count once more.
      waitUntilATickIsDue();
      layer_->gamePause();
      pause = pauseScreen();
    } else {
      pause = pauseOverScoreMode(c.mode);
    }
    ASSERT_NE(pause, nullptr);
    // A continue bought and not used, two boosters bought.
    store().setIntegerForKey("AD", 3);
    store().setBoolForKey("retry", false);
    store().setIntegerForKey("go_on", 1);
    store().setBoolForKey("props1", true);
    store().setBoolForKey("props3", true);
    int seconds = game ? game->getSecondsLeft() : 0;
    bool leaves = c.next != nullptr;
    (pause->*c.press)();
    // The next screen reads "retry" as it opens (the map reopens the start dialog).
    const bool retryHandedOver = store().getBoolForKey("retry");
    frame();  // the frame in which the scenes swap
    if (game && leaves) {
      EXPECT_EQ(game->getSecondsLeft(), seconds) << "the left game ticked once more";
    }
    EXPECT_EQ(store().getIntegerForKey("AD"), 3 + c.adRise);
    EXPECT_EQ(retryHandedOver, c.retry);
    // Leaving gives up what was bought for this game: the unused continue goes back to 0 and the
    // boosters are cleared. Resuming keeps them, as the game goes on.
    EXPECT_EQ(store().getIntegerForKey("go_on"), leaves ? 0 : 1);
    EXPECT_EQ(store().getBoolForKey("props1"), !leaves);
    EXPECT_EQ(store().getBoolForKey("props3"), !leaves);
    if (leaves) {
      EXPECT_EQ(testing_support::runningScreen(), c.next);
      if (game) {
        // Nothing of the left game ticks, ends or moves any more.
        step(3.0f);
        EXPECT_EQ(game->getSecondsLeft(), seconds);
        EXPECT_EQ(game->getChildByTag(GameMode1::kEndTipTag), nullptr);
      }
    } else {
      EXPECT_FALSE(director().isPaused());
    }
  }
}

TEST_F(PauseLayerTest, MusicToggledTwicePlaysAgain) {
  store().setBoolForKey("music", true);
  PauseLayer* pause = pauseOverScoreMode(2);
  // Drops the events recorded while the screen was opened, so that the list below holds just those
  // of the two presses.
  engine::EventLog::shared().clear();
  pause->musicPressed();
  EXPECT_FALSE(store().getBoolForKey("music"));
  pause->musicPressed();
  EXPECT_TRUE(store().getBoolForKey("music"));
  std::vector<std::string> actions;
  // Other kinds of event may be recorded by the presses as well, so only the music ones are
  // compared, in their order.
  for (auto& event : engine::EventLog::shared().take()) {
    if (event.kind == "music") actions.push_back(event.fields["action"]);
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"stop", "play"}));
  engine::Node* menu = pause->getChildByTag(SoundSwitches::kMusicMenuTag);
  auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(SoundSwitches::kMusicItemTag));
  ASSERT_NE(item, nullptr);
  // After two presses the button must show the picture for music on again, in step with the stored
  // switch.
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getDisplayName(), "music1.png");
  // The sound switch of the pause screen is the same piece.
  store().setBoolForKey("sound", true);
  pause->soundPressed();
  EXPECT_FALSE(store().getBoolForKey("sound"));
}

}  // namespace

namespace {

TEST_F(PauseLayerTest, ComingBackFromTheTutorialPlacesNoBoosterAgain) {
  store().setIntegerForKey("mode", 1);
  store().setBoolForKey("props1", true);
  start(level(20, {{"score", 100}}));
  auto boosters = [this] {
    int n = 0;
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      // An empty cell gives null and is skipped before its tag is read. The tag is the base plus
      // 1, matching the "props1" bought above.
      for (int y = 0; y < PigContainer::kRows; ++y) n += at(x, y) && at(x, y)->getTag() == Props::kTagBase + 1;
    }
    return n;
  };
  ASSERT_EQ(boosters(), 1);
  layer_->gamePause();
  // The game's scene leaves the stage and comes back. If boosters were placed each time it
  // appears, the count after the return would be 2.
  pauseScreen()->helpPressed();
  frame();
  director().dispatchBackKey();
  frame();
  EXPECT_EQ(boosters(), 1) << "the booster bought for the level is placed once";
}

}  // namespace
