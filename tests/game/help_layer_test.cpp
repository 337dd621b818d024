// The tutorial's pages: captions, the demonstration that runs, the page
// pictures, the links, and the way back.

#include "DemoPlayer.h"
#include "GameConfig.h"
#include "GameMode1.h"
#include "HelpLayer.h"
#include "ScreenFlow.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Recording.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for the tutorial's cases. The accessors below read the tutorial through `help_`, so a
// case sets it first, by open() or from the running layer. The using declarations make the base's
// members public because the lambdas in the case table reach them through a HelpLayerTest&, and a
// test body, being a derived class, may not use protected members that way.
class HelpLayerTest : public testing_support::ScreenTest {
 public:
  using ScreenTest::frame;
  using ScreenTest::runningLayer;
  using ScreenTest::show;
  using ScreenTest::store;

  /// The first press of a mode button on a fresh install's main menu.
  void firstPressOf(const std::string& modeButton) {
    // Set on each call, since several table cases share one store and an earlier one may have
    // changed it.
    store().setBoolForKey("first", true);
    show(ScreenFlow::build(Screen::kMainMenu));
    // The button is known by the frame its normal image shows. If nothing matches, nothing is
    // tapped and the assertion at the end fails.
    for (engine::Node* node : findAll(director().getRunningScene(), [&](engine::Node* n) {
           auto* item = dynamic_cast<engine::MenuItemSprite*>(n);
           auto* face = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
           return face && face->getDisplayName() == modeButton;
         })) {
      tapOn(node);
    }
    frame();
    // A fatal assertion in a helper leaves only the helper, so the calling test has to check for
    // the tutorial itself.
    ASSERT_EQ(runningScreen(), "HelpLayer");
  }
  engine::Node* nextButton() const {
    return help_->getChildByTag(HelpLayer::kPanelTag)->getChildByTag(HelpLayer::kNextMenuTag);
  }
  engine::Menu* finishButton() const {
    return dynamic_cast<engine::Menu*>(
        help_->getChildByTag(HelpLayer::kPanelTag)->getChildByTag(HelpLayer::kFinishMenuTag));
  }
  static engine::Node* itemOf(engine::Menu* menu) { return menu ? menu->getChildren().front() : nullptr; }

 protected:
  // The scenes go first, while what the base fixture set up still stands.
  void TearDown() override {
    director().reset();
    ScreenTest::TearDown();
  }

  HelpLayer* open() {
    help_ = HelpLayer::create();
    runLayer(help_);
    return help_;
  }

  std::string caption() const {
    auto* panel = help_->getChildByTag(HelpLayer::kPanelTag);
    auto* sprite = dynamic_cast<engine::Sprite*>(panel->getChildByTag(HelpLayer::kCaptionTag));
    return sprite ? sprite->getDisplayName() : "<none>";
  }
  engine::Node* area() const { return help_->getChildByTag(HelpLayer::kAreaTag); }
  // Null on a page without a demonstration; the paging test relies on that.
  engine::Node* batch() const { return area()->getChildByTag(DemoPlayer::kBatchTag); }

  /// The links the game asked the host to open since the last call.
  std::vector<std::string> linksOpened() {
    // take() hands over events of every kind, so those that are not openUrl calls are dropped here
    // too.
    std::vector<std::string> links;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == "host" && event.fields["call"] == "openUrl") links.push_back(event.fields["text"]);
    }
    return links;
  }

  // A plain pointer that keeps nothing alive: set it again after each director reset.
  HelpLayer* help_ = nullptr;
};

TEST_F(HelpLayerTest, SixPressesShowEveryPageAndOnTheLastNextGivesWayToFinish) {
  open();
  EXPECT_EQ(caption(), "bangzhu1.png");
  ASSERT_NE(batch(), nullptr);
  engine::Node* red = batch()->getChildByTag(1000);
  ASSERT_NE(red, nullptr) << "demonstration 1 runs on page 1";
  engine::Vec2 before = red->getPosition();
  // Two seconds in, the round of 3 s has not restarted, and piece 1000 has made its slide of one
  // cell, 48 points to the left, between 1.5 and 2 s.
  step(2.0f);
  EXPECT_NEAR(red->getPositionX(), before.x - 48, 0.5f);
  // Indexed by page from 0. A null entry means that the picture is not checked, not that the page
  // has none: the last page holds the links under the same tag.
  const char* pictures[] = {nullptr, nullptr, nullptr, nullptr, "daoju_en.png", "mubiao_en.png", nullptr};
  for (int page = 1; page < HelpLayer::kPages; ++page) {
    help_->nextPressed();
    SCOPED_TRACE("page " + std::to_string(page + 1));
    EXPECT_EQ(help_->getPage(), page);
    EXPECT_EQ(caption(), "bangzhu" + std::to_string(page + 1) + ".png");
    auto* picture = dynamic_cast<engine::Sprite*>(help_->getChildByTag(HelpLayer::kPageTag));
    if (pictures[page]) {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getDisplayName(), pictures[page]);
    }
    // Pages 0 to 3 have a board. From page 4 on the batch must be gone, which also catches one
    // left over from the page before.
    bool demonstrates = page < 4;
    EXPECT_EQ(batch() != nullptr, demonstrates);
    const bool last = page == HelpLayer::kPages - 1;
    EXPECT_EQ(nextButton()->isVisible(), !last);
    EXPECT_EQ(finishButton()->isVisible(), last);
  }
  EXPECT_EQ(showing(finishButton(), "finish1.png").size(), 1u);
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(HelpLayerTest, FinishingEntersTheModeChosenOrReturnsWhereTheTutorialWasOpened) {
  // `open` must leave the tutorial running; the other fields are the screen, the scene depth and
  // the stored mode expected after finishing. A depth of 1 shows that the tutorial was replaced or
  // popped, not buried under a new scene.
  const struct {
    const char* from;
    std::function<void(HelpLayerTest&)> open;
    const char* after;
    size_t depth;
    int mode;
  } cases[] = {
      {"the first press of levels", [](HelpLayerTest& t) { t.firstPressOf("mode1.png"); }, "MapChooseScene", 1, 1},
      {"the first press of timed", [](HelpLayerTest& t) { t.firstPressOf("mode2.png"); }, "TopTenLayer", 1, 2},
      {"the first press of moves", [](HelpLayerTest& t) { t.firstPressOf("mode3.png"); }, "TopTenLayer", 1, 3},
      {"the settings",
       [](HelpLayerTest& t) {
         t.show(ScreenFlow::build(Screen::kSettings));
         ScreenFlow::push(Screen::kHelp);
         t.frame();
       },
       "SettingLayer", 1, 0},
      {"the pause screen",
       [](HelpLayerTest& t) {
         // This case enters the level without the main menu, so it stores the mode itself.
         t.store().setIntegerForKey("mode", 1);
         t.show(ScreenFlow::build(Screen::kLevel));
         t.runningLayer<GameMode1>()->gamePause();
         ScreenFlow::push(Screen::kHelp);
         t.frame();
       },
       "GameMode1", 1, 1},
  };
  // The pause case has to stay last: the checks after the loop look at the game it leaves running.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    director().reset();
    // Without this the settings case, which expects 0, would read the 3 left by the moves case.
    store().setIntegerForKey("mode", 0);
    c.open(*this);
    help_ = runningLayer<HelpLayer>();
    ASSERT_NE(help_, nullptr);
    for (int press = 1; press < HelpLayer::kPages; ++press) help_->nextPressed();
    step(1.0f);  // the player reads the last page
    engine::Node* finish = itemOf(finishButton());
    // A tap takes world coordinates, while the item's position is relative to its menu. This press
    // goes through touch, unlike the direct nextPressed() calls above.
    engine::Vec2 at = finish->convertToWorldSpace(finish->getAnchorPointInPoints());
    tap(at.x, at.y);
    frame();
    EXPECT_EQ(runningScreen(), c.after);
    EXPECT_EQ(director().sceneStackDepth(), c.depth);
    EXPECT_EQ(store().getIntegerForKey("mode"), c.mode);
  }
  // Back on the pause screen, the game stands still under it.
  EXPECT_NE(runningLayer<GameMode1>()->getChildByTag(GameMode1::kPauseTag), nullptr);
  EXPECT_TRUE(director().isPaused());
}

TEST_F(HelpLayerTest, NextInTheMiddleOfARoundLeavesNothingOfTheOldDemonstration) {
  open();
  step(2.2f);  // the three reds are running off
  // A board and its finger alone make two children, so anything above that is an effect begun when
  // the run cleared at 2 s.
  ASSERT_GT(area()->getChildrenCount(), 2u) << "the run-off effects are in the area";
  help_->nextPressed();
  // Only the new board and its finger (tag 500).
  ASSERT_EQ(area()->getChildrenCount(), 2u);
  EXPECT_NE(area()->getChildByTag(500), nullptr);
  EXPECT_EQ(batch()->getChildByTag(1000), nullptr);
  EXPECT_NE(batch()->getChildByTag(603), nullptr);
  // Nothing of page 1's round comes back later: no round of it restarts.
  step(3.5f);
  // The wait is longer than page 1's round of 3 s, so a restart still pending would have brought
  // its pieces back by now.
  EXPECT_EQ(batch()->getChildByTag(1000), nullptr);
  EXPECT_EQ(area()->getChildByTag(703), nullptr);
}

TEST_F(HelpLayerTest, APageLeftOpenGathersNothingRoundAfterRound) {
  open();
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    if (page > 0) help_->nextPressed();
    // The same moment of two rounds 30 s apart (rounds last 2.5, 3 or 5 s), while the calls' effects play.
    step(5.0f + 1.7f);
    size_t early = area()->getChildrenCount() + batch()->getChildrenCount();
    // 30 s is 12, 10 or 6 whole rounds. On the 2.5 s page, 6.7 s and 36.7 s both lie 1.7 s into a
    // round, so even one node left behind per round makes the counts differ.
    step(30.0f);
    EXPECT_EQ(area()->getChildrenCount() + batch()->getChildrenCount(), early);
  }
}

TEST_F(HelpLayerTest, TheLastPageOpensTheVideoChannels) {
  open();
  for (int press = 0; press < 6; ++press) help_->nextPressed();
  auto* links = help_->getChildByTag(HelpLayer::kPageTag);
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->getChildrenCount(), 2u);
  // Empties the log, so that only links opened by the two taps are compared below.
  linksOpened();
  engine::Size win = director().getWinSize();
  tap(win.width / 2 - 50, win.height / 2);
  step(0.5f);  // a second press a moment later, not a double tap
  tap(win.width / 2 + 50, win.height / 2);
  EXPECT_EQ(linksOpened(),
            (std::vector<std::string>{GameConfig::shared().youtubeLink, GameConfig::shared().youkuLink}));
}

TEST_F(HelpLayerTest, AnotherLanguageShowsTheChinesePictures) {
  // Set before the layer is created, so that its captions and pictures are all chosen under this
  // language.
  engine::Device::setLanguage(engine::LanguageType::Other);
  open();
  for (int press = 0; press < 4; ++press) help_->nextPressed();
  auto* picture = dynamic_cast<engine::Sprite*>(help_->getChildByTag(HelpLayer::kPageTag));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getDisplayName(), "daoju_cn.png");
  // The caption's frame name is the same in both languages, so it cannot tell them apart; only the
  // page picture's name does.
  EXPECT_EQ(caption(), "bangzhu5.png");
  EXPECT_TRUE(problems_.empty()) << problems_.front() << " (the Chinese caption sheet lacks a frame?)";
}

TEST_F(HelpLayerTest, TheBackKeyAndTheBackButtonPopTheTutorial) {
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    director().reset();
    // A scene underneath gives the pop somewhere to return to, and its identity is what the last
    // check compares.
    engine::Scene* below = engine::Scene::create();
    below->addChild(engine::Layer::create());
    director().runWithScene(below);
    help_ = HelpLayer::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(help_);
    director().pushScene(scene);
    frame();
    ASSERT_EQ(director().getRunningScene(), scene);
    if (key) {
      director().dispatchBackKey();
    } else {
      help_->back();
    }
    frame();
    EXPECT_EQ(director().getRunningScene(), below);
  }
}

}  // namespace
