// Every button pressed twice in one frame and once more 0.05 s later: a
// button that pays, counts, sends or changes the screen acts once for the
// burst; toggles and page turns count every press.

#include "GameMode1.h"
#include "HelpLayer.h"
#include "LevelEnter.h"
#include "MapScene.h"
#include "PropsButton.h"
#include "RetryLayer.h"
#include "ScreenFlow.h"
#include "engine/scene/Menu.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenTest;

class PressTwiceTest;

/// One button: how to open its screen, where the button is, and what one press leaves.
struct Button {
  const char* name;
  std::function<void(PressTwiceTest&)> open;
  /// The points pressed in the first frame (twice the button, or two buttons of one screen).
  std::function<std::vector<engine::Vec2>(PressTwiceTest&)> presses;
  std::function<void(PressTwiceTest&)> check;
};
void PrintTo(const Button& button, std::ostream* out) { *out << button.name; }

class PressTwiceTest : public ScreenTest, public ::testing::WithParamInterface<Button> {
 public:
  using ScreenTest::director;
  using ScreenTest::findAll;
  using ScreenTest::frame;
  using ScreenTest::runningLayer;
  using ScreenTest::step;
  using ScreenTest::store;
  using ScreenTest::tap;

  void SetUp() override {
    ScreenTest::SetUp();
    store().setIntegerForKey("AD", 5);  // no advertisement in the way
  }

  // --- opening the screens -------------------------------------------------------

  void open(Screen screen) { show(ScreenFlow::build(screen)); }
  /// The level map once its clouds have parted.
  MapScene* openMap() {
    open(Screen::kMap);
    step(1.5f);
    return runningLayer<MapScene>();
  }
  /// The start dialog over the map, slid in.
  void openStartDialog() {
    openMap()->showEnterLayer();
    step(0.6f);
  }
  GameMode1* openLevel() {
    store().setIntegerForKey("mode", 1);
    open(Screen::kLevel);
    return runningLayer<GameMode1>();
  }
  void openContinueOffer() {
    openLevel();
    ScreenFlow::push(Screen::kContinueOffer);
    frame();
  }
  void openFailedScreen() { openLevel()->addChild(ScreenFlow::makeOverlay(Overlay::kLevelFailed), 10); }
  void openWonScreen() {
    store().setIntegerForKey("current_score", 2000);
    open(Screen::kLevelWon);
    step(2.1f);  // the stars have been shown
  }
  void openPause() {
    openLevel()->gamePause();
    frame();
  }
  void openResult(int mode) {
    store().setIntegerForKey("mode", mode);
    open(Screen::kScoreResult);
  }
  void openLobby(int mode) {
    store().setIntegerForKey("mode", mode);
    open(Screen::kLobby);
  }
  void openTutorialOverSettings() {
    open(Screen::kSettings);
    ScreenFlow::push(Screen::kHelp);
    frame();
  }

  // --- finding what to press --------------------------------------------------------

  engine::Node* stage() { return director().getRunningScene(); }

  /// The centre of the one enabled button on the stage whose picture at rest is `frame`.
  engine::Vec2 button(const std::string& frame) {
    std::vector<engine::Node*> found = findAll(stage(), [&](engine::Node* node) {
      auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
      auto* face = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
      return face && face->getDisplayName() == frame;
    });
    EXPECT_EQ(found.size(), 1u) << frame;
    return found.empty() ? engine::Vec2{} : centreOf(found.front());
  }
  engine::Vec2 booster(int type) {
    std::vector<engine::Node*> found = findAll(stage(), [&](engine::Node* node) {
      auto* toggle = dynamic_cast<PropsButton*>(node);
      return toggle && toggle->getDisplayName() == "props" + std::to_string(type) + ".png";
    });
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? engine::Vec2{} : centreOf(found.front());
  }
  engine::Vec2 levelNode(int level) {
    std::vector<engine::Node*> found = findAll(stage(), [&](engine::Node* node) {
      auto* enter = dynamic_cast<LevelEnter*>(node);
      return enter && enter->getLevel() == level;
    });
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? engine::Vec2{} : centreOf(found.front());
  }
  engine::Vec2 chooserPart(int tag) { return centreOf(runningLayer<engine::Layer>()->getChildByTag(tag)); }
  static engine::Vec2 centreOf(engine::Node* node) { return node->convertToWorldSpace(node->getAnchorPointInPoints()); }
  static std::vector<engine::Vec2> twice(engine::Vec2 at) { return {at, at}; }

  void pressOnce(engine::Vec2 at) {
    touch(engine::TouchPhase::Began, at.x, at.y, 1);
    touch(engine::TouchPhase::Ended, at.x, at.y, 1);
  }

  // --- what happened ------------------------------------------------------------------

  /// How often `name` was sent (an analytics event, or "host:" and a host call).
  int sent(const std::string& name) const {
    int count = 0;
    for (const std::string& call : calls_) count += call == name ? 1 : 0;
    return count;
  }
  int dialogsOnTheMap() {
    auto* map = runningLayer<MapScene>();
    if (!map) return -1;
    int dialogs = 0;
    for (engine::Node* child : map->getChildren()) dialogs += child->getTag() == MapScene::kStartDialogTag ? 1 : 0;
    return dialogs;
  }
  void expectScreen(const std::string& screen, size_t depth) {
    EXPECT_EQ(runningScreen(), screen);
    EXPECT_EQ(director().sceneStackDepth(), depth);
  }

  std::vector<std::string> calls_;
};

TEST_P(PressTwiceTest, TwoPressesInAFrameAndALateOneActAsTheButtonSays) {
  const Button& button = GetParam();
  button.open(*this);
  std::vector<engine::Vec2> first = button.presses(*this);
  ASSERT_FALSE(first.empty());
  outsideCalls();

  // Both fingers lifted before the frame ends, then the same button once more 0.05 s later.
  for (size_t finger = 0; finger < first.size(); ++finger) {
    touch(engine::TouchPhase::Began, first[finger].x, first[finger].y, static_cast<int>(finger) + 1);
    touch(engine::TouchPhase::Ended, first[finger].x, first[finger].y, static_cast<int>(finger) + 1);
  }
  frame();
  step(0.05f);
  pressOnce(first.back());
  frame();
  frame();
  calls_ = outsideCalls();
  button.check(*this);
}

using T = PressTwiceTest;

const Button kButtons[] = {
    // The start dialog over the map: play pays for the chosen booster and starts the level.
    {"StartDialogPlay", [](T& t) { t.openStartDialog(); },
     [](T& t) {
       t.tap(t.booster(1).x, t.booster(1).y);
       t.frame();
       return T::twice(t.button("play1.png"));
     },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 9);
       EXPECT_EQ(t.sent("Square_Challenge"), 1);
       t.expectScreen("GameMode1", 1);
     }},
    {"StartDialogBack", [](T& t) { t.openStartDialog(); }, [](T& t) { return T::twice(t.button("back1.png")); },
     [](T& t) {
       EXPECT_EQ(t.dialogsOnTheMap(), 0);
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 10);
       t.expectScreen("MapScene", 1);
     }},
    // The continue offer: one continue costs five coins and counts once.
    {"ContinueOfferContinue", [](T& t) { t.openContinueOffer(); },
     [](T& t) { return T::twice(t.button("continue.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 5);
       EXPECT_EQ(t.store().getIntegerForKey("GOON"), 1);
       EXPECT_EQ(t.sent("Level_Goon"), 1);
       EXPECT_EQ(t.store().getIntegerForKey("go_on"), 1);
       t.expectScreen("GameMode1", 1);
     }},
    // Continue and end in one frame: the continue bought is the answer, not a declined level.
    {"ContinueOfferContinueThenEnd", [](T& t) { t.openContinueOffer(); },
     [](T& t) {
       return std::vector<engine::Vec2>{t.button("continue.png"), t.button("end.png")};
     },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 5);
       EXPECT_EQ(t.store().getIntegerForKey("go_on"), 1);
       t.expectScreen("GameMode1", 1);
       t.step(6.0f);
       EXPECT_TRUE(T::findAll(t.stage(), [](engine::Node* node) { return dynamic_cast<RetryLayer*>(node); }).empty())
           << "a bought continue does not end the level";
     }},
    {"ContinueOfferEnd", [](T& t) { t.openContinueOffer(); }, [](T& t) { return T::twice(t.button("end.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 10);
       EXPECT_EQ(t.store().getIntegerForKey("GOON"), 0);
       t.expectScreen("GameMode1", 1);
     }},
    // The level failed screen.
    {"FailedRetry", [](T& t) { t.openFailedScreen(); }, [](T& t) { return T::twice(t.button("retry1_en.png")); },
     [](T& t) {
       t.expectScreen("MapScene", 1);
       EXPECT_EQ(t.dialogsOnTheMap(), 1);
       EXPECT_FALSE(t.store().getBoolForKey("retry"));
     }},
    {"FailedBack", [](T& t) { t.openFailedScreen(); }, [](T& t) { return T::twice(t.button("back1.png")); },
     [](T& t) {
       t.expectScreen("MapScene", 1);
       EXPECT_EQ(t.dialogsOnTheMap(), 0);
     }},
    // The level won screen: next level is one level on.
    {"WonNextLevel", [](T& t) { t.openWonScreen(); }, [](T& t) { return T::twice(t.button("nextlevel1.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("current_level"), 2);
       t.expectScreen("MapScene", 1);
     }},
    {"WonBack", [](T& t) { t.openWonScreen(); }, [](T& t) { return T::twice(t.button("back1.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("current_level"), 1);
       t.expectScreen("MapScene", 1);
     }},
    {"WonShare", [](T& t) { t.openWonScreen(); }, [](T& t) { return T::twice(t.button("share1.png")); },
     [](T& t) {
       EXPECT_EQ(t.sent("host:share"), 1);
       t.expectScreen("GameWinLayer", 1);
     }},
    // The pause screen over a level.
    {"PauseRetry", [](T& t) { t.openPause(); }, [](T& t) { return T::twice(t.button("button_retry1.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("AD"), 6);
       t.expectScreen("MapScene", 1);
       EXPECT_EQ(t.dialogsOnTheMap(), 1);
     }},
    {"PauseMenu", [](T& t) { t.openPause(); }, [](T& t) { return T::twice(t.button("button_menu1.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("AD"), 5);
       t.expectScreen("MainMenu", 1);
     }},
    {"PauseResume", [](T& t) { t.openPause(); }, [](T& t) { return T::twice(t.button("button_back1.png")); },
     [](T& t) {
       t.expectScreen("GameMode1", 1);
       EXPECT_EQ(t.runningLayer<GameMode1>()->getChildByTag(GameMode1::kPauseTag), nullptr);
       EXPECT_FALSE(t.director().isPaused());
     }},
    {"PauseHelp", [](T& t) { t.openPause(); }, [](T& t) { return T::twice(t.button("help1.png")); },
     [](T& t) { t.expectScreen("HelpLayer", 2); }},
    // The score-mode result screen.
    {"ResultRetry", [](T& t) { t.openResult(2); }, [](T& t) { return T::twice(t.button("button_retry1.png")); },
     [](T& t) { t.expectScreen("TopTenLayer", 1); }},
    {"ResultMenu", [](T& t) { t.openResult(3); }, [](T& t) { return T::twice(t.button("button_menu1.png")); },
     [](T& t) { t.expectScreen("MainMenu", 1); }},
    {"ResultShare", [](T& t) { t.openResult(2); }, [](T& t) { return T::twice(t.button("button_share1.png")); },
     [](T& t) {
       EXPECT_EQ(t.sent("host:share"), 1);
       t.expectScreen("Mode2OverLayer", 1);
     }},
    // The lobby: play pays for the chosen booster and sends its one event.
    {"LobbyPlay", [](T& t) { t.openLobby(2); },
     [](T& t) {
       t.tap(t.booster(1).x, t.booster(1).y);
       t.frame();
       return T::twice(t.button("play1_en.png"));
     },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("coin"), 9);
       EXPECT_EQ(t.sent("Square_Dash"), 1);
       t.expectScreen("GameMode2", 1);
     }},
    {"LobbyBack", [](T& t) { t.openLobby(3); }, [](T& t) { return T::twice(t.button("back1.png")); },
     [](T& t) { t.expectScreen("MainMenu", 1); }},
    // The settings.
    {"SettingsHelp", [](T& t) { t.open(Screen::kSettings); }, [](T& t) { return T::twice(t.button("help1.png")); },
     [](T& t) { t.expectScreen("HelpLayer", 2); }},
    {"SettingsBack", [](T& t) { t.open(Screen::kSettings); }, [](T& t) { return T::twice(t.button("back_1.png")); },
     [](T& t) { t.expectScreen("MainMenu", 1); }},
    {"SettingsLink", [](T& t) { t.open(Screen::kSettings); }, [](T& t) { return T::twice(t.button("youtube1.png")); },
     [](T& t) {
       EXPECT_EQ(t.sent("host:openUrl"), 1);
       t.expectScreen("SettingLayer", 1);
     }},
    // The tutorial over the settings.
    {"TutorialBack", [](T& t) { t.openTutorialOverSettings(); }, [](T& t) { return T::twice(t.button("back1.png")); },
     [](T& t) { t.expectScreen("SettingLayer", 1); }},
    // The tutorial's finish on its last page returns once: the settings stay.
    {"TutorialFinish",
     [](T& t) {
       t.openTutorialOverSettings();
       for (int page = 1; page < HelpLayer::kPages; ++page) t.runningLayer<HelpLayer>()->nextPressed();
     },
     [](T& t) { return T::twice(t.button("finish1.png")); }, [](T& t) { t.expectScreen("SettingLayer", 1); }},
    // The map chooser: the first part, then the map 1.1 s later.
    {"ChooserFirstPart", [](T& t) { t.open(Screen::kMapChooser); }, [](T& t) { return T::twice(t.chooserPart(1001)); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("start_level"), 1);
       t.step(1.2f);
       t.expectScreen("MapScene", 1);
     }},
    // A level node opens one start dialog.
    {"MapNode", [](T& t) { t.openMap(); }, [](T& t) { return T::twice(t.levelNode(1)); },
     [](T& t) {
       EXPECT_EQ(t.dialogsOnTheMap(), 1);
       EXPECT_EQ(t.store().getIntegerForKey("current_level"), 1);
     }},
    {"MapBack", [](T& t) { t.openMap(); }, [](T& t) { return T::twice(t.button("back_menu1.png")); },
     [](T& t) { t.expectScreen("MainMenu", 1); }},
    // The main menu.
    {"MenuLevels", [](T& t) { t.open(Screen::kMainMenu); }, [](T& t) { return T::twice(t.button("mode1.png")); },
     [](T& t) {
       EXPECT_EQ(t.store().getIntegerForKey("mode"), 1);
       t.expectScreen("MapChooseScene", 1);
     }},
    {"MenuTimedOnFirstRun",
     [](T& t) {
       t.store().setBoolForKey("first", true);
       t.open(Screen::kMainMenu);
     },
     [](T& t) { return T::twice(t.button("mode2.png")); },
     [](T& t) {
       EXPECT_FALSE(t.store().getBoolForKey("first"));
       t.expectScreen("HelpLayer", 2);
     }},
    {"MenuSettings", [](T& t) { t.open(Screen::kMainMenu); }, [](T& t) { return T::twice(t.button("setting.png")); },
     [](T& t) { t.expectScreen("SettingLayer", 1); }},

    // Every press counts: three presses leave a switch or a booster choice turned, three pages on.
    {"PauseSoundSwitch", [](T& t) { t.openPause(); }, [](T& t) { return T::twice(t.button("sound1.png")); },
     [](T& t) {
       EXPECT_FALSE(t.store().getBoolForKey("sound"));
       t.expectScreen("GameMode1", 1);
     }},
    {"SettingsMusicSwitch",
     [](T& t) {
       t.store().setBoolForKey("music", true);
       t.open(Screen::kSettings);
     },
     [](T& t) { return T::twice(t.button("music1.png")); },
     [](T& t) { EXPECT_FALSE(t.store().getBoolForKey("music")); }},
    {"LobbyBoosterChoice", [](T& t) { t.openLobby(2); }, [](T& t) { return T::twice(t.booster(2)); },
     [](T& t) { EXPECT_TRUE(t.store().getBoolForKey("props2")); }},
    {"StartDialogBoosterChoice", [](T& t) { t.openStartDialog(); }, [](T& t) { return T::twice(t.booster(3)); },
     [](T& t) { EXPECT_TRUE(t.store().getBoolForKey("props3")); }},
    {"TutorialNext", [](T& t) { t.openTutorialOverSettings(); }, [](T& t) { return T::twice(t.button("next1.png")); },
     [](T& t) {
       EXPECT_EQ(t.runningLayer<HelpLayer>()->getPage(), 3);
       t.expectScreen("HelpLayer", 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryButton, PressTwiceTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<Button>& info) { return std::string(info.param.name); });

}  // namespace
