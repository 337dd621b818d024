// The settings screen: the two switches, the links, the tutorial and the way back.

#include "GameConfig.h"
#include "HelpLayer.h"
#include "SettingLayer.h"
#include "SoundSwitches.h"
#include "engine/runtime/Device.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Recording.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The helpers share settings_, the layer most recently opened. A test stores its switches or sets
// the language first, then calls open(), and only then reads pictures() or presses anything,
// because pictures() follows that pointer without a null check.
class SettingLayerTest : public testing_support::ScreenTest {
 protected:
  // The director is reset first, while what the base fixture set up is still in place.
  void TearDown() override {
    director().reset();
    ScreenTest::TearDown();
  }

  // Clearing the log last drops whatever building and starting the screen recorded, so events()
  // reports only what the test itself triggers. Calling it again replaces settings_ with a new
  // layer.
  SettingLayer* open() {
    settings_ = SettingLayer::create();
    runLayer(settings_);
    engine::EventLog::shared().clear();
    return settings_;
  }

  /// The normal and the pressed picture of the switch in menu `menuTag`.
  std::pair<std::string, std::string> pictures(int menuTag, int itemTag) const {
    engine::Node* menu = settings_->getChildByTag(menuTag);
    auto* item = menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(itemTag)) : nullptr;
    if (!item) return {"<none>", "<none>"};
    auto name = [](engine::Node* image) {
      auto* sprite = dynamic_cast<engine::Sprite*>(image);
      return sprite ? sprite->getDisplayName() : std::string("<none>");
    };
    return {name(item->getNormalImage()), name(item->getSelectedImage())};
  }

  // Taking the events also empties the log, including events of other kinds. Each call therefore
  // covers only what happened since the last one: after a "stop" has been read, the next press
  // gives just {"play"}.
  std::vector<std::string> events(const char* kind, const char* field) {
    std::vector<std::string> found;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == kind) found.push_back(event.fields[field]);
    }
    return found;
  }

  SettingLayer* settings_ = nullptr;
};

TEST_F(SettingLayerTest, TheSoundSwitchShowsAndFlipsTheSavedSwitch) {
  store().setBoolForKey("sound", false);
  open();
  using Pictures = std::pair<std::string, std::string>;
  EXPECT_EQ(pictures(SoundSwitches::kSoundMenuTag, SoundSwitches::kSoundItemTag), Pictures("sound2.png", "sound2.png"));
  settings_->soundPressed();
  EXPECT_TRUE(store().getBoolForKey("sound"));
  // Only the normal picture follows the switch.
  EXPECT_EQ(pictures(SoundSwitches::kSoundMenuTag, SoundSwitches::kSoundItemTag), Pictures("sound1.png", "sound2.png"));
  settings_->soundPressed();
  EXPECT_FALSE(store().getBoolForKey("sound"));
  EXPECT_EQ(pictures(SoundSwitches::kSoundMenuTag, SoundSwitches::kSoundItemTag).first, "sound2.png");
  // No events were taken since open(), so this covers both presses: the sound switch must leave
  // the music alone in either direction.
  EXPECT_TRUE(events("music", "action").empty());
}

TEST_F(SettingLayerTest, TheMusicSwitchStopsAndStartsTheMusic) {
  store().setBoolForKey("music", true);
  open();
  EXPECT_EQ(pictures(SoundSwitches::kMusicMenuTag, SoundSwitches::kMusicItemTag).first, "music1.png");
  // The switch is a real button 50 points right of the sound switch.
  engine::Size win = director().getWinSize();
  // With the spacing of 50 the tap lands at x = 75, 20 points short of the window's full height.
  // It goes through touch handling, unlike the direct musicPressed() call below.
  tap(25 + SoundSwitches::kSpacing, win.height - 20);
  EXPECT_FALSE(store().getBoolForKey("music"));
  EXPECT_EQ(events("music", "action"), std::vector<std::string>{"stop"});
  EXPECT_EQ(pictures(SoundSwitches::kMusicMenuTag, SoundSwitches::kMusicItemTag).first, "music2.png");
  settings_->musicPressed();
  EXPECT_TRUE(store().getBoolForKey("music"));
  EXPECT_EQ(events("music", "action"), std::vector<std::string>{"play"});
  EXPECT_EQ(pictures(SoundSwitches::kMusicMenuTag, SoundSwitches::kMusicItemTag).first, "music1.png");
}

TEST_F(SettingLayerTest, EachLinkButtonOpensItsConfiguredPage) {
  open();
  const GameConfig& config = GameConfig::shared();
  engine::Size win = director().getWinSize();
  float w = win.width, h = win.height;
  struct Case {
    const char* name;
    engine::Vec2 at;
    std::string link;
  };
  // Positions are fractions of the window, so they scale with it: at 320 x 480 the first tap falls
  // near (107, 160) and the last at (240, 96).
  const Case cases[] = {{"first video channel", {w / 3, h / 3}, config.youkuLink},
                        {"second video channel", {2 * w / 3, h / 3}, config.youtubeLink},
                        {"social page", {w / 4, h / 5}, config.facebookLink},
                        {"first microblog", {w / 2, h / 5}, config.twitterLink},
                        {"second microblog", {3 * w / 4, h / 5}, config.weiboLink}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    step(0.5f);  // one press after another, not a burst
    tap(c.at.x, c.at.y);
    // Comparing the whole list also catches a tap that opens nothing or opens two pages.
    EXPECT_EQ(events("host", "text"), std::vector<std::string>{c.link});
  }
  settings_->morePressed();
  EXPECT_EQ(events("host", "text"), std::vector<std::string>{config.moreGamesLink});
  int linkMenus = 0;
  // Each match adds 1. Only direct children are visited, so a menu with the same tag deeper in the
  // tree is not counted.
  for (engine::Node* child : settings_->getChildren()) linkMenus += child->getTag() == SettingLayer::kLinkMenuTag;
  EXPECT_EQ(linkMenus, 5) << "the back button's menu, tag 806 too, sits on the panel";
}

TEST_F(SettingLayerTest, TheCreditsShowTheConfiguredLinesInTheDevicesLanguage) {
  struct Case {
    engine::LanguageType language;
    const char* heading;
    const char* firstLine;
  };
  for (const Case& c : {Case{engine::LanguageType::English, "CREDITS:", "Game design: Snoutdash Studio"},
                        Case{engine::LanguageType::Chinese, "制作人员：", "游戏设计：Snoutdash 工作室"}}) {
    SCOPED_TRACE(c.heading);
    engine::Device::setLanguage(c.language);
    open();
    std::vector<std::string> texts;
    // Labels are collected in child order, and the indexes below rely on it: version line,
    // heading, then the credit lines.
    for (engine::Node* child : settings_->getChildren()) {
      if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) texts.push_back(label->getString());
    }
    // Stops here on a wrong count, before texts[0] to texts[2] are read.
    ASSERT_EQ(texts.size(), 2u + GameConfig::kCreditLines);
    EXPECT_EQ(texts[0], GameConfig::shared().versionLine);
    EXPECT_EQ(texts[1], c.heading);
    EXPECT_EQ(texts[2], c.firstLine);
    for (const std::string& line : texts) EXPECT_FALSE(line.empty());
  }
  engine::Device::setLanguage(engine::LanguageType::English);
}

TEST_F(SettingLayerTest, TheTutorialIsPushedOverTheSettings) {
  open();
  engine::Scene* settingsScene = director().getRunningScene();
  settings_->helpPressed();
  frame();
  EXPECT_EQ(runningScreen(), "HelpLayer");
  director().dispatchBackKey();
  frame();
  // Comparing pointers shows that the same settings scene came back, not a newly built one.
  EXPECT_EQ(director().getRunningScene(), settingsScene);
}

TEST_F(SettingLayerTest, TheBackKeyAndTheBackButtonLeadToTheMainMenu) {
  for (bool key : {true, false}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    // The second pass starts without the menu scene and the problems left by the first.
    director().reset();
    problems_.clear();
    open();
    if (key) {
      director().dispatchBackKey();
    } else {
      settings_->backPressed();
    }
    frame();
    // Asks for the running screen itself; a logged request for the menu would not be enough.
    EXPECT_EQ(runningScreen(), "MainMenu");
  }
}

}  // namespace
