// A whole moves-mode game over the control protocol, the way a tester's
// script would play it: from the main menu to the lobby, 100 moves chosen by
// a small greedy bot that reads the board from the scene tree, the result
// screen, retry, and the lobby's table with the new best in it.

#include "ControlClient.h"
#include "SceneTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using e2e::centreOfFrame;
using e2e::kPixelsPerPoint;
using e2e::walk;
using nlohmann::json;

constexpr int kColumns = 6, kRows = 8;
constexpr float kBoardLeft = 48, kBoardBottom = 60, kPitch = 45;
constexpr int kAlphaTag = 38;
constexpr int kBatchTag = 30;
constexpr int kCounterTag = 700;
constexpr int kMoves = 100;
constexpr const char* kPlayerName = "我";
// The table's row labels, and the player's own row's rank and best labels.
constexpr int kRowNameTag = 123, kRowScoreTag = 100;
constexpr int kMyRankTag = 12, kMyBestTag = 11;

using Grid = std::array<std::array<int, kRows>, kColumns>;

struct Swipe {
  int x, y, dx, dy;
};

const json* childWithTag(const json& node, int tag) {
  for (const json& child : node["children"]) {
    if (child["tag"] == tag) return &child;
  }
  return nullptr;
}

const json* findByClass(const json& node, const std::string& className) {
  const json* found = nullptr;
  walk(node, [&](const json& n) {
    if (!found && n.value("class", "") == className) found = &n;
  });
  return found;
}

/// The board as the tree shows it, or nullopt while a piece is off its cell or a cell is empty.
std::optional<Grid> stillBoard(const json& layer) {
  Grid grid{};
  int pieces = 0;
  auto place = [&](const json& node) {
    float fx = (node["pos"][0].get<float>() - kBoardLeft) / kPitch;
    float fy = (node["pos"][1].get<float>() - kBoardBottom) / kPitch;
    int x = static_cast<int>(std::lround(fx)), y = static_cast<int>(std::lround(fy));
    if (std::abs(fx - x) > 0.02f || std::abs(fy - y) > 0.02f || x < 0 || x >= kColumns || y < 0 || y >= kRows)
      return false;
    grid[x][y] = node["tag"].get<int>();
    ++pieces;
    return true;
  };
  const json* alpha = childWithTag(layer, kAlphaTag);
  const json* batch = childWithTag(layer, kBatchTag);
  if (!alpha || !batch || !place(*alpha)) return std::nullopt;
  for (const json& piece : (*batch)["children"]) {
    if (!place(piece)) return std::nullopt;
  }
  if (pieces != kColumns * kRows) return std::nullopt;
  return grid;
}

/// Cells in runs of three or more pigs of one colour.
int runCells(const Grid& grid) {
  std::array<std::array<bool, kRows>, kColumns> marked{};
  auto run = [&](int x, int y, int dx, int dy) {
    int tag = grid[x][y];
    if (tag < 1 || tag > 5 || grid[x + dx][y + dy] != tag || grid[x + 2 * dx][y + 2 * dy] != tag) return;
    for (int i = 0; i < 3; ++i) marked[x + i * dx][y + i * dy] = true;
  };
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x + 2 < kColumns; ++x) run(x, y, 1, 0);
  }
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y + 2 < kRows; ++y) run(x, y, 0, 1);
  }
  int count = 0;
  for (const auto& column : marked) {
    for (bool cell : column) count += cell;
  }
  return count;
}

/// The swipes along the alpha piece's row or column (on a full board without obstacles every one may slide).
std::vector<Swipe> swipesOf(const Grid& grid) {
  int ax = 0, ay = 0;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      if (grid[x][y] == kAlphaTag) ax = x, ay = y;
    }
  }
  std::vector<Swipe> swipes;
  for (int x = 0; x < kColumns; ++x) {
    if (x != ax) swipes.push_back({x, ay, x < ax ? 1 : -1, 0});
  }
  for (int y = 0; y < kRows; ++y) {
    if (y != ay) swipes.push_back({ax, y, 0, y < ay ? 1 : -1});
  }
  return swipes;
}

/// The board after the swipe: every piece from the swiped one to the alpha
/// piece moves one cell on, and the alpha piece takes the swiped cell.
Grid slid(Grid grid, const Swipe& s) {
  int x = s.x, y = s.y;
  while (grid[x + s.dx][y + s.dy] != kAlphaTag) x += s.dx, y += s.dy;
  for (int cx = x + s.dx, cy = y + s.dy; cx != s.x || cy != s.y; cx -= s.dx, cy -= s.dy)
    grid[cx][cy] = grid[cx - s.dx][cy - s.dy];
  grid[s.x][s.y] = kAlphaTag;
  return grid;
}

/// The swipe that clears the most pigs; with none that clears, one that sets
/// up the biggest clear next. Ties are drawn, so the bot never goes to and fro.
Swipe bestSwipe(const Grid& grid, std::mt19937& draw) {
  std::vector<Swipe> best;
  double bestValue = -1;
  for (const Swipe& s : swipesOf(grid)) {
    Grid after = slid(grid, s);
    double value = runCells(after);
    if (value == 0) {
      for (const Swipe& next : swipesOf(after)) value = std::max(value, 0.5 * runCells(slid(after, next)));
    }
    if (value > bestValue) best.clear(), bestValue = value;
    if (value == bestValue) best.push_back(s);
  }
  return best[draw() % best.size()];
}

std::string counterOf(const json& layer) {
  const json* alpha = childWithTag(layer, kAlphaTag);
  const json* label = alpha ? childWithTag(*alpha, kCounterTag) : nullptr;
  return label ? label->value("text", "") : "";
}

class ScoreModePlayTest : public ::testing::Test {
 protected:
  json tree() { return game_->ask({{"op", "tree"}}); }
  void step(double seconds) { game_->ask({{"op", "step"}, {"seconds", seconds}}); }
  void tapFrame(const std::string& frame) {
    std::optional<json> at = centreOfFrame(tree()["root"], frame);
    ASSERT_TRUE(at) << "no " << frame << " on the screen";
    ASSERT_EQ(game_->ask({{"op", "tap"}, {"x", (*at)[0]}, {"y", (*at)[1]}})["ok"], true);
    step(0.5);
  }
  int storedInt(const std::string& key) {
    return game_->ask({{"op", "store"}, {"get", key}, {"type", "int"}})["value"].get<int>();
  }

  e2e::TempDir data_, scratch_;
  std::unique_ptr<e2e::ControlClient> game_;
};

TEST_F(ScoreModePlayTest, AMovesGameFromTheMenuToTheLobbysTable) {
  std::vector<std::string> args = e2e::controlArgs(data_.path());
  args.insert(args.end(), {"--host", "getWeekDay=1"});
  game_ = std::make_unique<e2e::ControlClient>(SNOUTDASH_EXE, args, scratch_.path() / "stderr.txt");
  ASSERT_TRUE(game_->started());
  // Past the tutorial that the first press of a mode button shows.
  game_->ask({{"op", "store"}, {"set", "first"}, {"type", "bool"}, {"value", false}});
  step(4.0);  // the splash, then the menu fades in
  ASSERT_EQ(tree()["scene"], "MainMenu");

  tapFrame("mode3.png");
  ASSERT_EQ(tree()["scene"], "TopTenLayer");
  EXPECT_EQ(storedInt("mode"), 3);
  tapFrame("play1_en.png");
  ASSERT_EQ(tree()["scene"], "GameMode3");

  int moves = 0;
  std::mt19937 draw(1);
  for (int look = 0; look < 40 * kMoves && moves < kMoves; ++look) {
    json now = tree();
    ASSERT_EQ(now["scene"], "GameMode3");
    const json* layer = findByClass(now["root"], "GameMode3");
    ASSERT_NE(layer, nullptr);
    std::optional<Grid> grid = stillBoard(*layer);
    if (!grid || runCells(*grid) > 0) {
      step(0.25);
      continue;
    }
    Swipe s = bestSwipe(*grid, draw);
    json from = json::array({kBoardLeft + kPitch * s.x, kBoardBottom + kPitch * s.y});
    json to = json::array({from[0].get<float>() + 20 * s.dx, from[1].get<float>() + 20 * s.dy});
    ASSERT_EQ(game_->ask({{"op", "swipe"}, {"from", from}, {"to", to}})["ok"], true);
    step(0.2);
    json after = tree();
    const json* played = findByClass(after["root"], "GameMode3");
    if (played && counterOf(*played) == std::to_string(kMoves - moves - 1)) {
      ++moves;
    } else if (after["scene"] != "GameMode3") {
      break;
    }
  }
  EXPECT_EQ(moves, kMoves);

  std::string scene;
  for (int i = 0; i < 40 && scene != "Mode2OverLayer"; ++i) {
    step(0.5);
    scene = tree()["scene"];
  }
  ASSERT_EQ(scene, "Mode2OverLayer");
  int score = storedInt("score_mode3");
  int best = storedInt("mode3_best");
  EXPECT_GT(score, 0);
  EXPECT_EQ(best, score) << "the first game sets the best";

  tapFrame("button_retry1.png");
  json lobby = tree();
  ASSERT_EQ(lobby["scene"], "TopTenLayer");
  EXPECT_EQ(lobby["depth"], 1) << "the finished game is gone";

  // The player's row and, when the best made the table, the player's line in
  // it: the table shows five lines at a time, so it is dragged up to see the rest.
  std::string playerLine, rankShown, bestShown;
  auto readLobby = [&](const json& root) {
    walk(root, [&](const json& n) {
      if (n.value("frame", "") == "mytop_en.png") {
        rankShown = childWithTag(n, kMyRankTag) ? childWithTag(n, kMyRankTag)->value("text", "") : "";
        bestShown = childWithTag(n, kMyBestTag) ? childWithTag(n, kMyBestTag)->value("text", "") : "";
      }
      const json* name = childWithTag(n, kRowNameTag);
      if (n.value("class", "") != "TableViewCell" || !name || name->value("text", "") != kPlayerName) return;
      const json* shown = childWithTag(n, kRowScoreTag);
      EXPECT_EQ(shown ? shown->value("text", "") : "", std::to_string(best));
      for (const json& child : n["children"]) {
        if (child.value("class", "") == "LabelTTF" && child["tag"] != kRowNameTag && child["tag"] != kRowScoreTag)
          playerLine = child.value("text", "");
      }
    });
  };
  readLobby(lobby["root"]);
  const json* table = findByClass(lobby["root"], "TableView");
  ASSERT_NE(table, nullptr);
  float tableX = (*table)["world"][0].get<float>() / kPixelsPerPoint + (*table)["size"][0].get<float>() / 2;
  float tableY = (*table)["world"][1].get<float>() / kPixelsPerPoint + (*table)["size"][1].get<float>() / 4;
  for (int drag = 0; drag < 3 && playerLine.empty(); ++drag) {
    game_->ask({{"op", "swipe"}, {"from", json::array({tableX, tableY})}, {"to", json::array({tableX, tableY + 90})}});
    step(0.5);
    readLobby(tree()["root"]);
  }
  EXPECT_EQ(bestShown, std::to_string(best));
  ASSERT_FALSE(rankShown.empty());
  ASSERT_LE(std::stoi(rankShown), 10) << "a careful 100-move game of " << score << " makes the table";
  EXPECT_EQ(playerLine, rankShown) << "the new best stands in the table at the player's rank";
  RecordProperty("score", score);
  RecordProperty("rank", rankShown);
  EXPECT_EQ(game_->ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(game_->exitStatus(), 0);
}

}  // namespace
