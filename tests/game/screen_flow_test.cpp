/*
 * Drives ScreenFlow through the director, checking that a frame lets one scene change through,
 * that a screen opened directly finds its stored values in place, and that entering a mode stores
 * it. Each test puts a scene on the director, asks ScreenFlow for a change and runs a frame to let
 * it take effect. It then reads the running layer's class, the stack depth or the store. The event
 * log and problems_ gather entries as a test runs, so they are emptied just before the part being
 * measured.
 */
#include "ScreenFlow.h"
#include "engine/scene/Menu.h"
#include "engine/services/Recording.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::GameTest;

// Both the item's position and the touch point, so moving the button moves the touches with it.
constexpr engine::Vec2 kButtonAt{160, 200};
constexpr float kButtonSide = 80;

class ScreenFlowTest : public GameTest {
 protected:
  // The recording host goes in after the base set-up and writes host calls to the event log, which
  // is where levelsBuilt() counts them.
  void SetUp() override {
    GameTest::SetUp();
    engine::Services::setHost(std::make_unique<engine::RecordingHost>(nullptr));
    store().setIntegerForKey("current_level", 1);
  }

  /// A scene whose one button runs `leave`, as every screen's buttons lead on.
  static engine::Scene* sceneWithButton(std::function<void()> leave) {
    auto* face = engine::LayerColor::create({255, 255, 255, 255}, kButtonSide, kButtonSide);
    // The callback keeps its own copy of `leave`, because the press comes after this function has
    // returned.
    auto* item = engine::MenuItemSprite::create(face, nullptr, [leave](engine::MenuItem*) { leave(); });
    item->setPosition(kButtonAt);
    auto* layer = engine::Layer::create();
    layer->addChild(engine::Menu::createWithItem(item));
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
  }

  /// Two fingers on the button, both lifted before the frame ends.
  void pressTwiceInOneFrame() {
    // Finger 1 goes down and up before finger 2 touches, so these are two complete presses. With
    // no frame between them, the second arrives while the change asked for by the first is still
    // pending.
    for (int finger : {1, 2}) {
      touch(engine::TouchPhase::Began, kButtonAt.x, kButtonAt.y, finger);
      touch(engine::TouchPhase::Ended, kButtonAt.x, kButtonAt.y, finger);
    }
    frame();
  }

  /// Levels built since the last call: each asks the host to load an advertisement.
  int levelsBuilt() {
    // take() empties the log as it reads it, which is what limits the count to events since the
    // last call.
    int built = 0;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == "host" && event.fields["call"] == "loadAD") ++built;
    }
    return built;
  }

  std::string runningClass() {
    engine::Scene* scene = director().getRunningScene();
    return scene && scene->mainLayer() ? scene->mainLayer()->className() : "";
  }
};

TEST_F(ScreenFlowTest, AScreenLeavesOnceHoweverManyTouchesReachItsButtonInAFrame) {
  const struct {
    const char* label;
    bool overALevel;  // the button's scene is pushed over a level game
    std::function<void()> leave;
    // Scenes on the stack after the frame: replacing keeps 1, popping from 2 and replacing the
    // level beneath gives 1, and pushing onto 1 gives 2.
    size_t depth;
  } cases[] = {
      {"replace", false, [] { ScreenFlow::replaceWith(Screen::kLevel); }, 1},
      {"pop then replace", true, [] { ScreenFlow::popAndReplaceWith(Screen::kLevel); }, 1},
      {"push", false, [] { ScreenFlow::push(Screen::kLevel); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    director().reset();
    if (c.overALevel) {
      director().runWithScene(ScreenFlow::build(Screen::kLevel));
      director().pushScene(sceneWithButton(c.leave));
    } else {
      director().runWithScene(sceneWithButton(c.leave));
    }
    frame();
    // Called only to empty the log. In the pop case the level under the button has already asked
    // for its advertisement, and would make the count below 2 instead of 1.
    levelsBuilt();
    problems_.clear();

    pressTwiceInOneFrame();
    // Depth alone would miss a double replace, since replacing twice still leaves one scene; the
    // number of levels built shows it.
    EXPECT_EQ(levelsBuilt(), 1) << "the second touch builds nothing";
    EXPECT_EQ(runningClass(), "GameMode1");
    EXPECT_EQ(director().sceneStackDepth(), c.depth);
    EXPECT_FALSE(director().hasEnded());
    std::erase_if(problems_, [](const std::string& line) { return line.starts_with("jni:"); });  // no real host here
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(problems_.empty()) << problems_.front();
  }
}

// The first accepted change blocks push and pop until a frame has run. The depth of 2 near the end
// is the level plus one offer, so the refused push left nothing behind.
TEST_F(ScreenFlowTest, TheNextFrameMayLeaveAgain) {
  director().runWithScene(sceneWithButton([] {}));
  EXPECT_TRUE(ScreenFlow::replaceWith(Screen::kLevel));
  EXPECT_TRUE(ScreenFlow::isLeaving());
  EXPECT_FALSE(ScreenFlow::push(Screen::kContinueOffer));
  EXPECT_FALSE(ScreenFlow::pop());
  frame();
  EXPECT_FALSE(ScreenFlow::isLeaving());
  EXPECT_TRUE(ScreenFlow::push(Screen::kContinueOffer));
  frame();
  EXPECT_EQ(director().sceneStackDepth(), 2u);
  EXPECT_TRUE(ScreenFlow::pop());
  frame();
  EXPECT_EQ(runningClass(), "GameMode1");
}

TEST_F(ScreenFlowTest, AScreenOpenedDirectlyFindsWhatTheWayThereStores) {
  // The loop resets the director but not the store, so values carry over from row to row. A row
  // must set whatever its outcome depends on.
  const struct {
    const char* label;
    Screen screen;
    std::vector<std::pair<const char*, int>> before;  // ints; booleans as 0 and 1
    std::vector<std::pair<const char*, int>> after;
  } cases[] = {
      {"the map, second part open",
       Screen::kMap,
       {{"level", 75}, {"unlock_map", 1}, {"mode", 3}},
       {{"mode", 1}, {"start_level", 7}}},
      {"the map, second part closed",
       Screen::kMap,
       {{"level", 75}, {"unlock_map", 0}, {"start_level", 7}},
       {{"mode", 1}, {"start_level", 1}, {"no_move", 1}}},
      {"a level of the second part",
       Screen::kLevel,
       {{"level", 75}, {"current_level", 70}, {"props1", 1}},
       {{"mode", 1}, {"start_level", 7}, {"props1", 0}}},
      {"the chooser", Screen::kMapChooser, {{"mode", 2}}, {{"mode", 1}}},
      {"the lobby after a moves game", Screen::kLobby, {{"mode", 3}}, {{"mode", 3}}},
      {"the lobby after a level", Screen::kLobby, {{"mode", 1}}, {{"mode", 2}}},
      {"a moves game", Screen::kMovesGame, {{"mode", 1}, {"props2", 1}}, {{"mode", 3}, {"props2", 0}}},
      {"the settings", Screen::kSettings, {{"mode", 3}}, {{"mode", 3}}},
  };
  // Keys listed here are written and read as booleans, all others as integers. A boolean key added
  // to the table must be added here too.
  const std::string booleans[] = {"unlock_map", "no_move", "props1", "props2"};
  auto isBool = [&](const std::string& key) {
    return std::find(std::begin(booleans), std::end(booleans), key) != std::end(booleans);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    director().reset();
    director().runWithScene(sceneWithButton([] {}));
    for (const auto& [key, value] : c.before) {
      if (isBool(key)) {
        store().setBoolForKey(key, value != 0);
      } else {
        store().setIntegerForKey(key, value);
      }
    }
    ASSERT_TRUE(ScreenFlow::openDirectly(c.screen));
    frame();
    EXPECT_EQ(runningClass(), ScreenFlow::nameOf(c.screen));
    for (const auto& [key, value] : c.after) {
      SCOPED_TRACE(key);
      EXPECT_EQ(isBool(key) ? int(store().getBoolForKey(key)) : store().getIntegerForKey(key), value);
    }
  }
}

// Modes 2 and 3 open the same screen, so only the stored mode tells them apart.
TEST_F(ScreenFlowTest, EnteringAModeStoresItAndOpensItsFirstScreen) {
  const struct {
    int mode;
    const char* screen;
  } cases[] = {{1, "MapChooseScene"}, {2, "TopTenLayer"}, {3, "TopTenLayer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    director().reset();
    director().runWithScene(sceneWithButton([] {}));
    ASSERT_TRUE(ScreenFlow::enterMode(c.mode));
    frame();
    EXPECT_EQ(runningClass(), c.screen);
    EXPECT_EQ(store().getIntegerForKey("mode"), c.mode);
  }
  // Cleared so that the single line counted below is the refusal of mode 4. The store still holds
  // 3 from the last case, which shows that a refused mode is not written.
  problems_.clear();
  EXPECT_FALSE(ScreenFlow::enterMode(4));
  EXPECT_EQ(store().getIntegerForKey("mode"), 3);
  EXPECT_EQ(problems_.size(), 1u);
}

}  // namespace
