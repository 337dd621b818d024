// The QA shortcuts over the control protocol: a screen opened by `--screen`
// or a level opened by `--level` finds in the store what the normal way to it
// leaves there, so it behaves as it does after the menu, the chooser or the lobby.

#include "ControlClient.h"
#include "SceneTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::centreOfFrame;
using e2e::walk;
using nlohmann::json;

constexpr int kAlphaTag = 38;

bool shows(const json& root, const std::string& frame) {
  bool found = false;
  walk(root, [&](const json& node) { found = found || node.value("frame", "") == frame; });
  return found;
}

class ShortcutTest : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& shortcut) {
    std::vector<std::string> args = e2e::controlArgs(data_.path());
    args.insert(args.end(), {"--lang", "en"});
    args.insert(args.end(), shortcut.begin(), shortcut.end());
    game_ = std::make_unique<e2e::ControlClient>(SNOUTDASH_EXE, args, scratch_.path() / "stderr.txt");
    ASSERT_TRUE(game_->started());
  }
  json tree() { return game_->ask({{"op", "tree"}}); }
  void step(double seconds) { ASSERT_EQ(game_->ask({{"op", "step"}, {"seconds", seconds}})["ok"], true); }
  int storedInt(const std::string& key) {
    return game_->ask({{"op", "store"}, {"get", key}, {"type", "int"}})["value"].get<int>();
  }
  void tapFrame(const std::string& frame) {
    std::optional<json> at = centreOfFrame(tree()["root"], frame);
    ASSERT_TRUE(at) << "no " << frame << " on the screen";
    ASSERT_EQ(game_->ask({{"op", "tap"}, {"x", (*at)[0]}, {"y", (*at)[1]}})["ok"], true);
    step(0.5);
  }
  /// The back key in a game: its pause screen.
  json pause() {
    EXPECT_EQ(game_->ask({{"op", "key"}, {"key", "back"}})["ok"], true);
    EXPECT_EQ(game_->ask({{"op", "step"}, {"seconds", 0.1}})["ok"], true);
    return tree();
  }
  /// A level's pause screen reminds of the level and its targets, not of a score mode.
  static void expectALevelsPause(const json& shown) {
    EXPECT_TRUE(shows(shown["root"], "level_tip_en.png"));
    EXPECT_TRUE(shows(shown["root"], "target_tip.png"));
    EXPECT_FALSE(shows(shown["root"], "puzzle_en.png"));
    EXPECT_FALSE(shows(shown["root"], "rush_en.png"));
  }

  e2e::TempDir data_, scratch_;
  std::unique_ptr<e2e::ControlClient> game_;
};

TEST_F(ShortcutTest, EveryScreenOpensWithTheModeItsWayStores) {
  const struct {
    const char* screen;
    int mode;  // 0: the way there stores none (a fresh install has none)
  } cases[] = {
      {"MainMenu", 0},  {"MapChooseScene", 1}, {"MapScene", 1},     {"TopTenLayer", 2},
      {"GameMode2", 2}, {"GameMode3", 3},      {"SettingLayer", 0}, {"HelpLayer", 0},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    e2e::TempDir fresh;
    std::vector<std::string> args = e2e::controlArgs(fresh.path());
    args.insert(args.end(), {"--screen", c.screen});
    e2e::ControlClient game(SNOUTDASH_EXE, args, scratch_.path() / "stderr.txt");
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 0.1}})["ok"], true);
    EXPECT_EQ(game.ask({{"op", "tree"}})["scene"], c.screen);
    EXPECT_EQ(game.ask({{"op", "store"}, {"get", "mode"}, {"type", "int"}})["value"], c.mode);
  }
}

TEST_F(ShortcutTest, ALevelOpenedByNumberIsALevelOfTheLevelMode) {
  start({"--level", "3"});
  step(0.5);
  ASSERT_EQ(tree()["scene"], "GameMode1");
  EXPECT_EQ(storedInt("mode"), 1);
  EXPECT_EQ(storedInt("current_level"), 3);
  EXPECT_EQ(storedInt("start_level"), 1) << "the map part that holds level 3";
  expectALevelsPause(pause());
}

TEST_F(ShortcutTest, ALevelPlayedFromTheMapOpenedDirectlyIsALevelOfTheLevelMode) {
  start({"--screen", "MapScene"});
  step(1.5);  // the clouds part
  tapFrame("shitou2.png");
  ASSERT_TRUE(shows(tree()["root"], "play1.png")) << "the start dialog of level 1";
  tapFrame("play1.png");
  ASSERT_EQ(tree()["scene"], "GameMode1");
  expectALevelsPause(pause());
}

TEST_F(ShortcutTest, ATimedGameOpenedDirectlyEndsOnTheTimedResult) {
  start({"--screen", "GameMode2"});
  step(0.5);
  json game = tree();
  ASSERT_EQ(game["scene"], "GameMode2");
  // The clock starts at the first move: the pig left or right of the alpha piece slides into it.
  std::optional<json> alpha;
  walk(game["root"], [&](const json& node) {
    if (!alpha && node["tag"] == kAlphaTag) alpha = node["pos"];
  });
  ASSERT_TRUE(alpha);
  const float ax = (*alpha)[0].get<float>(), ay = (*alpha)[1].get<float>();
  const float side = ax > 100 ? -45.0f : 45.0f;
  ASSERT_EQ(game_->ask({{"op", "swipe"}, {"from", {ax + side, ay}}, {"to", {ax + side / 3, ay}}})["ok"], true);
  step(75);
  json result = tree();
  ASSERT_EQ(result["scene"], "Mode2OverLayer");
  EXPECT_TRUE(shows(result["root"], "rush_en.png"));
  EXPECT_FALSE(shows(result["root"], "puzzle_en.png"));
}

}  // namespace
