// The level mode from a fresh start, over the control protocol: splash, main
// menu, the tutorial pushed on the first press, the chooser, the map, the start
// dialog, a won level 1, and back on the map the marker walks to level 2,
// whose start dialog opens.

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr float kPixelsPerPoint = 720.0f / 320.0f;  // the default frame, 720 x 1280
constexpr float kWinWidth = 320, kWinHeight = 320.0f * 1280 / 720;
constexpr float kBoardLeft = 48, kBoardBottom = 60, kPitch = 45;
constexpr int kAlphaTag = 38, kBatchTag = 30;
constexpr int kColumns = 6, kRows = 8;
constexpr int kMoveBudget = 20;

const json* find(const json& node, const std::function<bool(const json&)>& accept) {
  if (accept(node)) return &node;
  for (const json& child : node["children"]) {
    if (const json* found = find(child, accept)) return found;
  }
  return nullptr;
}

const json* byClass(const json& root, const std::string& name) {
  return find(root, [&](const json& n) { return n.value("class", "") == name; });
}

const json* byFrame(const json& root, const std::string& frame) {
  return find(root, [&](const json& n) { return n.value("frame", "") == frame; });
}

/// The button whose picture at rest is `frame`.
const json* buttonShowing(const json& root, const std::string& frame) {
  return find(root, [&](const json& n) {
    for (const json& child : n["children"]) {
      if (child.value("frame", "") == frame && n.value("class", "") == "MenuItemSprite") return true;
    }
    return false;
  });
}

/// The node's anchor in design points (the inspector reports window pixels).
std::array<float, 2> pointOf(const json& node) {
  return {node["world"][0].get<float>() / kPixelsPerPoint, node["world"][1].get<float>() / kPixelsPerPoint};
}

/// The level board as the inspector shows it: colour codes by cell, 0 for empty, -1 for the alpha piece.
struct Board {
  std::array<std::array<int, kRows>, kColumns> tag{};
  int gapX = -1, gapY = -1;
};

std::optional<Board> readBoard(const json& layer) {
  Board board;
  auto cell = [](const json& node, int& x, int& y) {
    x = static_cast<int>(std::lround((node["pos"][0].get<float>() - kBoardLeft) / kPitch));
    y = static_cast<int>(std::lround((node["pos"][1].get<float>() - kBoardBottom) / kPitch));
    return x >= 0 && x < kColumns && y >= 0 && y < kRows;
  };
  for (const json& child : layer["children"]) {
    if (child["tag"] == kAlphaTag && cell(child, board.gapX, board.gapY)) board.tag[board.gapX][board.gapY] = -1;
    if (child["tag"] != kBatchTag) continue;
    for (const json& piece : child["children"]) {
      int x, y;
      if (cell(piece, x, y)) board.tag[x][y] = piece["tag"].get<int>();
    }
  }
  if (board.gapX < 0) return std::nullopt;
  return board;
}

/// Cells in runs of three or more colour pigs.
int clearedBy(const Board& board) {
  std::array<std::array<bool, kRows>, kColumns> hit{};
  auto colour = [&](int x, int y) {
    int t = board.tag[x][y];
    return t >= 1 && t <= 5 ? t : 0;
  };
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x + 2 < kColumns; ++x) {
      if (colour(x, y) && colour(x, y) == colour(x + 1, y) && colour(x, y) == colour(x + 2, y)) {
        hit[x][y] = hit[x + 1][y] = hit[x + 2][y] = true;
      }
    }
  }
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y + 2 < kRows; ++y) {
      if (colour(x, y) && colour(x, y) == colour(x, y + 1) && colour(x, y) == colour(x, y + 2)) {
        hit[x][y] = hit[x][y + 1] = hit[x][y + 2] = true;
      }
    }
  }
  int count = 0;
  for (auto& column : hit) {
    for (bool h : column) count += h;
  }
  return count;
}

struct Swipe {
  int x, y;  // the pig swiped
  int dx, dy;
};

/// The slide toward the gap that clears most, as a player reading the board would pick.
std::optional<Swipe> bestSwipe(const Board& board) {
  std::optional<Swipe> best;
  int bestCleared = -1;
  auto consider = [&](int x, int y, int dx, int dy) {
    Board after = board;
    // Every pig from (x, y) up to the gap moves one cell toward it; the gap takes (x, y).
    for (int cx = board.gapX, cy = board.gapY; cx != x || cy != y; cx -= dx, cy -= dy) {
      after.tag[cx][cy] = board.tag[cx - dx][cy - dy];
    }
    after.tag[x][y] = -1;
    int cleared = clearedBy(after);
    if (cleared > bestCleared) {
      bestCleared = cleared;
      best = Swipe{x, y, dx, dy};
    }
  };
  for (int x = 0; x < kColumns; ++x) {
    if (x != board.gapX && board.tag[x][board.gapY] > 0) consider(x, board.gapY, x < board.gapX ? 1 : -1, 0);
  }
  for (int y = 0; y < kRows; ++y) {
    if (y != board.gapY && board.tag[board.gapX][y] > 0) consider(board.gapX, y, 0, y < board.gapY ? 1 : -1);
  }
  return best;
}

class LevelModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<e2e::ControlClient>(SNOUTDASH_EXE, e2e::controlArgs(data_.path()),
                                                 scratch_.path() / "stderr.txt");
    ASSERT_TRUE(game_->started());
  }

  json tree() { return game_->ask({{"op", "tree"}}); }
  std::string scene() { return tree().value("scene", ""); }
  void step(double seconds) { ASSERT_EQ(game_->ask({{"op", "step"}, {"seconds", seconds}})["ok"], true); }
  void tapAt(float x, float y) { ASSERT_EQ(game_->ask({{"op", "tap"}, {"x", x}, {"y", y}})["ok"], true); }
  void tapOn(const json* node) {
    ASSERT_NE(node, nullptr);
    auto at = pointOf(*node);
    tapAt(at[0], at[1]);
  }
  template <typename T>
  T stored(const std::string& key, const std::string& type) {
    return game_->ask({{"op", "store"}, {"get", key}, {"type", type}})["value"].get<T>();
  }
  int storedInt(const std::string& key) { return stored<int>(key, "int"); }
  bool storedBool(const std::string& key) { return stored<bool>(key, "bool"); }

  /// Plays the running level with the best visible slide each turn until it is judged.
  std::string playLevel() {
    for (int move = 0; move < 3 * kMoveBudget; ++move) {
      json now = tree();
      if (now["scene"] != "GameMode1") return now["scene"];
      const json* layer = byClass(now["root"], "GameMode1");
      if (!layer) return "no level layer";
      std::optional<Board> board = readBoard(*layer);
      std::optional<Swipe> swipe = board ? bestSwipe(*board) : std::nullopt;
      if (swipe) {
        float fromX = kBoardLeft + kPitch * swipe->x, fromY = kBoardBottom + kPitch * swipe->y;
        json from = json::array({fromX, fromY});
        json to = json::array({fromX + swipe->dx * kPitch / 2, fromY + swipe->dy * kPitch / 2});
        game_->ask({{"op", "swipe"}, {"from", from}, {"to", to}});
      }
      step(3.0);
    }
    for (int i = 0; i < 20 && scene() == "GameMode1"; ++i) step(1.0);
    return scene();
  }

  e2e::TempDir data_, scratch_;
  std::unique_ptr<e2e::ControlClient> game_;
};

TEST_F(LevelModeTest, FromAFreshStartThroughLevelOneToTheMarkersWalk) {
  // The splash, then the main menu.
  step(1.0);
  EXPECT_EQ(scene(), "Loading");
  step(1.6);
  ASSERT_EQ(scene(), "MainMenu");
  EXPECT_TRUE(storedBool("first"));
  const float modeX = 2 * kWinWidth / 7, levelModeY = 2 * kWinHeight / 5;

  // The first press of the level mode pushes the tutorial; the back key pops it.
  tapAt(modeX, levelModeY);
  step(0.1);
  json shown = tree();
  EXPECT_EQ(shown["depth"], 2) << "the tutorial is pushed over the menu";
  EXPECT_NE(shown["scene"], "MainMenu");
  EXPECT_FALSE(storedBool("first"));
  ASSERT_EQ(game_->ask({{"op", "key"}, {"key", "back"}})["ok"], true);
  step(0.5);
  shown = tree();
  EXPECT_EQ(shown["depth"], 1);
  ASSERT_EQ(shown["scene"], "MainMenu");

  // The level mode: the chooser, then the first part of the map.
  tapAt(modeX, levelModeY);
  step(0.5);
  ASSERT_EQ(scene(), "MapChooseScene");
  EXPECT_EQ(storedInt("mode"), 1);
  tapAt(kWinWidth / 2, 5 * kWinHeight / 8);
  EXPECT_EQ(storedInt("start_level"), 1);
  step(1.2);
  ASSERT_EQ(scene(), "MapScene");
  step(1.5);  // the clouds part

  // Node 1 opens the start dialog; play starts level 1.
  json map = tree();
  const json* first = byFrame(map["root"], "shitou2.png");
  tapOn(first);
  step(0.7);
  map = tree();
  ASSERT_NE(byClass(map["root"], "BeginLayer"), nullptr);
  EXPECT_EQ(storedInt("current_level"), 1);
  const json* play = buttonShowing(map["root"], "play1.png");
  tapOn(play);
  step(0.5);
  ASSERT_EQ(scene(), "GameMode1");
  EXPECT_EQ(storedInt("coin"), 10) << "no booster chosen, nothing paid";

  // Level 1, played to its end, is won.
  std::string ended = playLevel();
  ASSERT_EQ(ended, "GameWinLayer") << "score " << storedInt("current_score");
  EXPECT_EQ(storedInt("level"), 2);
  EXPECT_TRUE(storedBool("level_pass_1"));
  EXPECT_GE(storedInt("star_1"), 1);
  EXPECT_EQ(storedInt("best_score_1"), storedInt("current_score"));

  // Next level: back on the map the marker walks from node 1 to node 2, then level 2's dialog opens.
  step(2.2);
  json won = tree();
  tapOn(buttonShowing(won["root"], "nextlevel1.png"));
  step(0.1);
  ASSERT_EQ(scene(), "MapScene");
  EXPECT_EQ(storedInt("current_level"), 2);
  EXPECT_FALSE(storedBool("win_next")) << "the map has read its flags";
  EXPECT_FALSE(storedBool("move"));
  map = tree();
  const json* marker = byFrame(map["root"], "pighead.png");
  const json* node1 = byFrame(map["root"], "shitou3.png");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(node1, nullptr);
  EXPECT_EQ(pointOf(*marker), pointOf(*node1)) << "the walk starts at the level just won";
  EXPECT_EQ(byClass(map["root"], "BeginLayer"), nullptr);
  step(3.3);
  map = tree();
  marker = byFrame(map["root"], "pighead.png");
  const json* node2 = byFrame(map["root"], "shitou2.png");
  ASSERT_NE(node2, nullptr);
  auto markerAt = pointOf(*marker), nodeAt = pointOf(*node2);
  EXPECT_NEAR(markerAt[0], nodeAt[0], 0.5f);
  EXPECT_NEAR(markerAt[1], nodeAt[1], 0.5f);
  EXPECT_NE(byClass(map["root"], "BeginLayer"), nullptr) << "level 2's start dialog";

  EXPECT_EQ(game_->ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(game_->exitStatus(), 0);
}

}  // namespace
