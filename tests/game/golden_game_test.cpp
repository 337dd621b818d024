// A seeded, scripted game reduced to one number: any change to the board rules
// (run order, scoring, gravity, refill, obstacles) changes it.

#include "GameMode1.h"
#include "Pig.h"
#include "PigContainer.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

constexpr uint32_t kSeed = 20261223;
constexpr int kMoves = 15;
// Update only for an intended change of the rules, after checking the new
// behaviour by other tests; the failure message prints the new value.
constexpr uint64_t kGoldenHash = 0x65f05c5aa5f76cacULL;

constexpr int kRight = 34, kLeft = 35, kUp = 36, kDown = 37;
constexpr int kAlpha = 38;

class GoldenGameTest : public testing_support::GameTest {
 protected:
  static void mix(uint64_t& hash, int64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xff;
      hash *= 0x100000001b3ULL;
    }
  }

  using Tags = std::array<std::array<int, 8>, 6>;

  static bool hasRun(const Tags& tags) {
    auto same = [&tags](int x0, int y0, int dx, int dy) {
      int t = tags[x0][y0];
      return t >= 1 && t <= 5 && tags[x0 + dx][y0 + dy] == t && tags[x0 + 2 * dx][y0 + 2 * dy] == t;
    };
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 8; ++y) {
        if ((x <= 3 && same(x, y, 1, 0)) || (y <= 5 && same(x, y, 0, 1))) return true;
      }
    }
    return false;
  }

  /// The tags after sliding the chain from (x, y) one cell in `direction` into the gap.
  static Tags slid(Tags tags, int x, int y, int direction) {
    int dx = direction == kRight ? 1 : direction == kLeft ? -1 : 0;
    int dy = direction == kUp ? 1 : direction == kDown ? -1 : 0;
    int moving = tags[x][y];
    int cx = x, cy = y;
    while (tags[cx + dx][cy + dy] != kAlpha) {
      std::swap(moving, tags[cx + dx][cy + dy]);
      cx += dx;
      cy += dy;
    }
    tags[cx + dx][cy + dy] = moving;
    tags[x][y] = kAlpha;
    return tags;
  }

  /// A fixed choice among the legal moves: the first, in a fixed scan, whose
  /// slide makes a run; else one picked by the move number, so that the
  /// script wanders over the board instead of rocking one line.
  static bool moveOnce(GameMode1& game, int moveNumber) {
    PigContainer* board = game.getBoard();
    Tags tags{};
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 8; ++y) {
        engine::Node* piece = board->objectAtIndex(x, y);
        tags[x][y] = piece ? piece->getTag() : 0;
      }
    }
    std::vector<std::pair<Pig*, int>> legal;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 6; ++x) {
        auto* pig = dynamic_cast<Pig*>(board->objectAtIndex(x, y));
        if (!pig) continue;
        for (int direction : {kRight, kLeft, kUp, kDown}) {
          if (!game.isMovable(direction, x, y)) continue;
          if (hasRun(slid(tags, x, y, direction))) {
            game.adjudgePigPoint(pig, direction);
            return true;
          }
          legal.emplace_back(pig, direction);
        }
      }
    }
    if (legal.empty()) return false;
    auto [pig, direction] = legal[static_cast<size_t>(moveNumber * 5) % legal.size()];
    game.adjudgePigPoint(pig, direction);
    return true;
  }
};

TEST_F(GoldenGameTest, ASeededScriptedGameAlwaysPlaysTheSame) {
  ValueVector stones{ValueMap{{"x", 1}, {"y", 2}}, ValueMap{{"x", 4}, {"y", 3}}};
  ValueMap level{{"mode", ValueMap{{"move", kMoves}}},
                 {"alpha", ValueMap{{"x", 5}, {"y", 0}}},
                 {"stone_2", stones},
                 {"fence", ValueVector{ValueMap{{"x", 2}, {"y", 5}}}},
                 {"rope_pig", ValueVector{ValueMap{}, ValueMap{}}},
                 {"count_pig", 1},
                 {"target", ValueMap{{"score", 100000}, {"red", 30}}}};
  useLevel(42, Value(level));
  engine::Random::shared().seed(kSeed);
  engine::Scene* scene = GameMode1::scene();
  ASSERT_NE(scene, nullptr);
  director().runWithScene(scene);
  auto* game = dynamic_cast<GameMode1*>(scene->mainLayer());
  ASSERT_NE(game, nullptr);

  uint64_t hash = 0xcbf29ce484222325ULL;
  int moves = 0;
  for (; moves < kMoves && moveOnce(*game, moves); ++moves) {
    step(4.0f);
    mix(hash, game->getScore());
    mix(hash, game->getCombo());
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 8; ++y) {
        engine::Node* piece = game->getBoard()->objectAtIndex(x, y);
        mix(hash, piece ? piece->getTag() : 0);
        if (auto* pig = dynamic_cast<Pig*>(piece)) mix(hash, pig->getLevel() * 100 + pig->getStep());
      }
    }
  }
  EXPECT_EQ(moves, kMoves);
  EXPECT_EQ(hash, kGoldenHash) << "the scripted game now hashes to 0x" << std::hex << hash << " (score " << std::dec
                               << game->getScore() << ")";
}

}  // namespace
