// The tutorial driven over the control protocol: opened, paged through all
// seven pages with a screenshot of each, and finished: into the mode whose
// button opened it, or back where it was opened.

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kPages = 7;
constexpr int kPanelTag = 150;
constexpr int kCaptionTag = 200;
constexpr int kNextMenuTag = 151;
constexpr int kFinishMenuTag = 152;
constexpr float kDesignWidth = 320;
// The default device frame is 720 pixels wide: window pixels per design point.
constexpr float kPixelsPerPoint = 720 / kDesignWidth;

const json* withTag(const json& node, int tag) {
  if (node.value("tag", -1) == tag) return &node;
  for (const json& child : node["children"]) {
    if (const json* found = withTag(child, tag)) return found;
  }
  return nullptr;
}

const json* showing(const json& node, const std::string& frame) {
  if (node.value("frame", "") == frame) return &node;
  for (const json& child : node["children"]) {
    if (const json* found = showing(child, frame)) return found;
  }
  return nullptr;
}

class TutorialTest : public ::testing::Test {
 protected:
  std::unique_ptr<e2e::ControlClient> start(const std::string& screen) {
    std::vector<std::string> args = e2e::controlArgs(data_.path());
    args.insert(args.end(), {"--screen", screen});
    auto client = std::make_unique<e2e::ControlClient>(SNOUTDASH_EXE, args, scratch_.path() / "stderr.txt");
    EXPECT_TRUE(client->started());
    return client;
  }

  json tree(e2e::ControlClient& game) {
    json answer = game.ask({{"op", "tree"}});
    EXPECT_EQ(answer["ok"], true) << game.lastAnswer();
    return answer;
  }

  void tap(e2e::ControlClient& game, float x, float y) {
    ASSERT_EQ(game.ask({{"op", "tap"}, {"x", x}, {"y", y}})["ok"], true) << game.lastAnswer();
    ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 0.1}})["ok"], true);
  }

  /// The caption frame the tutorial shows, or "" when no tutorial is on top.
  std::string caption(e2e::ControlClient& game) {
    json answer = tree(game);
    const json* node = withTag(answer["root"], kCaptionTag);
    return node ? node->value("frame", "") : "";
  }

  /// Fails on every problem the game logged (a missing file or frame) since the last look.
  void expectNoProblemLogged(e2e::ControlClient& game) {
    json answer = game.ask({{"op", "events"}});
    for (const json& event : answer["events"]) {
      if (event["kind"] == "log") ADD_FAILURE() << event.dump();
    }
  }

  /// Presses next six times, with a screenshot of every page, then the finish
  /// button that takes next's place on page 7.
  void pageThroughEveryPageAndFinish(e2e::ControlClient& game) {
    json answer = tree(game);
    const json* panel = withTag(answer["root"], kPanelTag);
    ASSERT_NE(panel, nullptr) << "no tutorial panel";
    // The next button sits on the panel at half its width and an eighth of its height.
    float scale = 1 / kPixelsPerPoint;
    float left = (*panel)["world"][0].get<float>() * scale - (*panel)["size"][0].get<float>() / 2;
    float bottom = (*panel)["world"][1].get<float>() * scale - (*panel)["size"][1].get<float>() / 2;
    float nextX = left + (*panel)["size"][0].get<float>() / 2;
    float nextY = bottom + (*panel)["size"][1].get<float>() / 8;
    for (int page = 1; page <= kPages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      EXPECT_EQ(caption(game), "bangzhu" + std::to_string(page) + ".png");
      ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 1.2}})["ok"], true);
      std::filesystem::path shot = scratch_.path() / ("page" + std::to_string(page) + ".png");
      ASSERT_EQ(game.ask({{"op", "screenshot"}, {"path", shot.string()}})["ok"], true) << game.lastAnswer();
      EXPECT_GT(std::filesystem::file_size(shot), 1000u);
      if (page == kPages) {
        json last = tree(game);
        EXPECT_FALSE(withTag(last["root"], kNextMenuTag)->value("visible", true));
        EXPECT_TRUE(withTag(last["root"], kFinishMenuTag)->value("visible", false));
        // Finishing may end a session that has nothing under the tutorial: no answer is owed then.
        game.ask({{"op", "tap"}, {"x", nextX}, {"y", nextY}});
        game.ask({{"op", "step"}, {"seconds", 0.1}});
        break;
      }
      tap(game, nextX, nextY);
    }
  }

  e2e::TempDir data_, scratch_;
};

TEST_F(TutorialTest, AFreshInstallsFirstModePressOpensTheTutorialThatLeadsIntoTheMode) {
  auto game = start("MainMenu");
  ASSERT_EQ(game->ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  json menu = tree(*game);
  ASSERT_EQ(menu["scene"], "MainMenu");
  EXPECT_EQ(game->ask({{"op", "store"}, {"get", "first"}, {"type", "bool"}})["value"], true) << "a fresh install";
  // The level mode button of the main menu, where the player sees it.
  const json* levelMode = showing(menu["root"], "mode1.png");
  ASSERT_NE(levelMode, nullptr) << "no level mode button on the main menu";
  tap(*game, (*levelMode)["world"][0].get<float>() / kPixelsPerPoint,
      (*levelMode)["world"][1].get<float>() / kPixelsPerPoint);
  json opened = tree(*game);
  ASSERT_EQ(opened["scene"], "HelpLayer");
  EXPECT_EQ(opened["depth"], 2);
  EXPECT_EQ(game->ask({{"op", "store"}, {"get", "first"}, {"type", "bool"}})["value"], false);
  pageThroughEveryPageAndFinish(*game);
  json chosen = tree(*game);
  EXPECT_EQ(chosen["scene"], "MapChooseScene") << "the mode whose button was pressed";
  EXPECT_EQ(chosen["depth"], 1);
  EXPECT_EQ(game->ask({{"op", "store"}, {"get", "mode"}, {"type", "int"}})["value"], 1);
  expectNoProblemLogged(*game);
}

TEST_F(TutorialTest, TheTutorialOpenedAlonePagesThroughAndFinishingLeavesTheGame) {
  auto game = start("HelpLayer");
  ASSERT_EQ(game->ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  json opened = tree(*game);
  ASSERT_EQ(opened["scene"], "HelpLayer");
  // Nothing lies under a tutorial opened on its own: finishing it ends the session cleanly.
  pageThroughEveryPageAndFinish(*game);
  game->closeInput();
  EXPECT_EQ(game->exitStatus(), std::optional<int>(0));
}

TEST_F(TutorialTest, TheSettingsOpenTheTutorialAndFinishingReturnsToThem) {
  auto game = start("SettingLayer");
  ASSERT_EQ(game->ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  json settings = tree(*game);
  ASSERT_EQ(settings["scene"], "SettingLayer");
  float h = kDesignWidth * 1280 / 720;
  // The tutorial button in the top right corner: 0.7 of the 40-point button.
  tap(*game, kDesignWidth - 30, h - 0.7f * 40 / 2);
  json opened = tree(*game);
  ASSERT_EQ(opened["scene"], "HelpLayer");
  EXPECT_EQ(opened["depth"], 2);
  pageThroughEveryPageAndFinish(*game);
  json back = tree(*game);
  EXPECT_EQ(back["scene"], "SettingLayer");
  EXPECT_EQ(back["depth"], 1);
  expectNoProblemLogged(*game);
}

}  // namespace
