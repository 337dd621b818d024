// The tutorial's pages: captions, the demonstration that runs, the page
// pictures, the links, and the way back.

#include "DemoPlayer.h"
#include "GameConfig.h"
#include "HelpLayer.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Recording.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HelpLayerTest : public testing_support::ScreenTest {
 protected:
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
  engine::Node* batch() const { return area()->getChildByTag(DemoPlayer::kBatchTag); }

  /// The links the game asked the host to open since the last call.
  std::vector<std::string> linksOpened() {
    std::vector<std::string> links;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == "host" && event.fields["call"] == "openUrl") links.push_back(event.fields["text"]);
    }
    return links;
  }

  HelpLayer* help_ = nullptr;
};

TEST_F(HelpLayerTest, SevenPressesGoRoundThePagesBackToTheFirstDemonstration) {
  open();
  EXPECT_EQ(caption(), "bangzhu1.png");
  ASSERT_NE(batch(), nullptr);
  EXPECT_NE(batch()->getChildByTag(1000), nullptr) << "demonstration 1 runs on page 1";
  const char* pictures[] = {nullptr, nullptr, nullptr, nullptr, "daoju_en.png", "mubiao_en.png", nullptr};
  for (int press = 1; press <= HelpLayer::kPages; ++press) {
    help_->nextPressed();
    int page = press % HelpLayer::kPages;
    SCOPED_TRACE("page " + std::to_string(page + 1));
    EXPECT_EQ(help_->getPage(), page);
    EXPECT_EQ(caption(), "bangzhu" + std::to_string(page + 1) + ".png");
    auto* picture = dynamic_cast<engine::Sprite*>(help_->getChildByTag(HelpLayer::kPageTag));
    if (pictures[page]) {
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->getDisplayName(), pictures[page]);
    }
    bool demonstrates = page < 4;
    EXPECT_EQ(batch() != nullptr, demonstrates);
  }
  // Page 1 again, and its demonstration plays its round once more.
  EXPECT_EQ(help_->getChildByTag(HelpLayer::kPageTag), nullptr);
  engine::Node* red = batch()->getChildByTag(1000);
  ASSERT_NE(red, nullptr);
  engine::Vec2 before = red->getPosition();
  step(2.0f);
  EXPECT_NEAR(red->getPositionX(), before.x - 48, 0.5f);
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(HelpLayerTest, NextInTheMiddleOfARoundLeavesNothingOfTheOldDemonstration) {
  open();
  step(2.2f);  // the three reds are running off
  ASSERT_GT(area()->getChildrenCount(), 2u) << "the run-off effects are in the area";
  help_->nextPressed();
  // Only the new board and its finger (tag 500).
  ASSERT_EQ(area()->getChildrenCount(), 2u);
  EXPECT_NE(area()->getChildByTag(500), nullptr);
  EXPECT_EQ(batch()->getChildByTag(1000), nullptr);
  EXPECT_NE(batch()->getChildByTag(603), nullptr);
  // Nothing of page 1's round comes back later: no round of it restarts.
  step(3.5f);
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
    step(30.0f);
    EXPECT_EQ(area()->getChildrenCount() + batch()->getChildrenCount(), early);
  }
}

TEST_F(HelpLayerTest, TheLastPageOpensTheVideoChannelsAndPageOneTakesTheButtonsAway) {
  open();
  for (int press = 0; press < 6; ++press) help_->nextPressed();
  auto* links = help_->getChildByTag(HelpLayer::kPageTag);
  ASSERT_NE(links, nullptr);
  ASSERT_EQ(links->getChildrenCount(), 2u);
  linksOpened();
  engine::Size win = director().getWinSize();
  tap(win.width / 2 - 50, win.height / 2);
  step(0.5f);  // a second press a moment later, not a double tap
  tap(win.width / 2 + 50, win.height / 2);
  EXPECT_EQ(linksOpened(),
            (std::vector<std::string>{GameConfig::shared().youtubeLink, GameConfig::shared().youkuLink}));
  help_->nextPressed();
  EXPECT_EQ(help_->getChildByTag(HelpLayer::kPageTag), nullptr);
  EXPECT_EQ(caption(), "bangzhu1.png");
}

TEST_F(HelpLayerTest, AnotherLanguageShowsTheChinesePictures) {
  engine::Device::setLanguage(engine::LanguageType::Other);
  open();
  for (int press = 0; press < 4; ++press) help_->nextPressed();
  auto* picture = dynamic_cast<engine::Sprite*>(help_->getChildByTag(HelpLayer::kPageTag));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getDisplayName(), "daoju_cn.png");
  EXPECT_EQ(caption(), "bangzhu5.png");
  EXPECT_TRUE(problems_.empty()) << problems_.front() << " (the Chinese caption sheet lacks a frame?)";
}

TEST_F(HelpLayerTest, TheBackKeyAndTheBackButtonPopTheTutorial) {
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    director().reset();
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
