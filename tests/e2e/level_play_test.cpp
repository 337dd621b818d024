// A whole level played over the control protocol, the way a tester's script would.

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace {

using nlohmann::json;

// Plays level 1 by script, reading the board from the node tree before every move. Each turn finds
// the alpha piece, takes a piece beside it, swipes that piece toward the gap and steps game time,
// until the moves are spent and an end screen appears. cellAt and pointOf convert between points
// and cells in opposite directions, so both depend on the same origin and pitch, with cell (0, 0)
// centred at (48, 60).
constexpr float kBoardLeft = 48, kBoardBottom = 60, kPitch = 45;
constexpr int kAlphaTag = 38;
constexpr int kBatchTag = 30;
constexpr int kLevelOneMoves = 20;

struct Cell {
  int x, y;
  // std::map needs this strict order for its keys: by column first, then by row within a column.
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// Searches depth first and returns a pointer into the given tree, so the caller must keep that
// json alive while using it.
const json* findByClass(const json& node, const std::string& className) {
  if (node.value("class", "") == className) return &node;
  for (const json& child : node["children"]) {
    if (const json* found = findByClass(child, className)) return found;
  }
  return nullptr;
}

// Looks at direct children only and returns the first match.
const json* childWithTag(const json& node, int tag) {
  for (const json& child : node["children"]) {
    if (child["tag"] == tag) return &child;
  }
  return nullptr;
}

// Rounding absorbs small offsets: x = 140 gives (140 - 48) / 45 = 2.04, hence column 2.
Cell cellAt(const json& node) {
  return {static_cast<int>(std::lround((node["pos"][0].get<float>() - kBoardLeft) / kPitch)),
          static_cast<int>(std::lround((node["pos"][1].get<float>() - kBoardBottom) / kPitch))};
}

/// A swipe onto the alpha piece from a movable piece next to it, as a player would make.
std::optional<std::pair<Cell, Cell>> swipeTowardTheGap(const json& layer) {
  const json* alpha = childWithTag(layer, kAlphaTag);
  const json* batch = childWithTag(layer, kBatchTag);
  if (!alpha || !batch) return std::nullopt;
  Cell gap = cellAt(*alpha);
  std::map<Cell, int> tags;
  for (const json& piece : (*batch)["children"]) tags[cellAt(piece)] = piece["tag"].get<int>();
  // Tried in the order left, right, above, below. Neighbours off the board need no range check,
  // because the map holds no piece for them.
  const Cell neighbours[] = {{gap.x - 1, gap.y}, {gap.x + 1, gap.y}, {gap.x, gap.y + 1}, {gap.x, gap.y - 1}};
  for (const Cell& from : neighbours) {
    auto it = tags.find(from);
    // Tags above 10 are passed over as pieces that cannot be swiped.
    if (it != tags.end() && it->second <= 10) return std::make_pair(from, gap);
  }
  return std::nullopt;
}

json pointOf(const Cell& cell) { return json::array({kBoardLeft + kPitch * cell.x, kBoardBottom + kPitch * cell.y}); }

TEST(LevelPlayTest, AScriptPlaysLevelOneToItsEnd) {
  e2e::TempDir data, scratch;
  std::vector<std::string> args = e2e::controlArgs(data.path());
  args.insert(args.end(), {"--level", "1"});
  e2e::ControlClient game(SNOUTDASH_EXE, args, scratch.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  ASSERT_EQ(game.ask({{"op", "tree"}})["scene"], "GameMode1");

  int moves = 0;
  for (int attempt = 0; attempt < 3 * kLevelOneMoves && moves < kLevelOneMoves; ++attempt) {
    json tree = game.ask({{"op", "tree"}});
    if (tree["scene"] != "GameMode1") break;
    const json* layer = findByClass(tree["root"], "GameMode1");
    ASSERT_NE(layer, nullptr);
    auto swipe = swipeTowardTheGap(*layer);
    ASSERT_TRUE(swipe) << "no piece next to the alpha piece";
    // With a piece at (2, 1) and the gap at (3, 1), the points are (138, 105) and (183, 105), so
    // the drag ends at (160.5, 105).
    json from = pointOf(swipe->first), to = pointOf(swipe->second);
    // Half a cell is enough to decide the direction; the rest of the drag is ignored.
    json end =
        json::array({(from[0].get<float>() + to[0].get<float>()) / 2, (from[1].get<float>() + to[1].get<float>()) / 2});
    ASSERT_EQ(game.ask({{"op", "swipe"}, {"from", from}, {"to", end}})["ok"], true);
    ++moves;
    // Game time for the move to play out, so that the next tree is read from a board at rest.
    game.ask({{"op", "step"}, {"seconds", 4.0}});
  }
  EXPECT_EQ(moves, kLevelOneMoves);

  // Out of moves: the end tip, then the won screen or the continue offer.
  std::string scene;
  // Allows up to 20 more game seconds for the level to be judged.
  for (int i = 0; i < 20; ++i) {
    game.ask({{"op", "step"}, {"seconds", 1.0}});
    scene = game.ask({{"op", "tree"}})["scene"];
    if (scene != "GameMode1") break;
  }
  // Either ending passes, since the script takes the first piece it may move and does not look for
  // matches.
  EXPECT_TRUE(scene == "GameWinLayer" || scene == "GameLoseLayer") << scene;
  RecordProperty("ended_on", scene);
  json current = game.ask({{"op", "store"}, {"get", "current_score"}, {"type", "int"}});
  if (scene == "GameWinLayer") {
    EXPECT_GT(current["value"].get<int>(), 0);
  }
  EXPECT_EQ(game.ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(game.exitStatus(), 0);
}

}  // namespace
