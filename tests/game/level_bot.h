#pragma once

// A bot that plays one level of the level mode headless, through the real
// game: the shipped level file, the real `GameMode1` as the running scene,
// swipes and booster taps through the touch dispatcher, time through engine
// frames. It plays until the level is judged: the won screen replaces the
// scene, or the continue offer is pushed over it.
//
// Each turn it lists the legal swipes (pieces in the alpha piece's row or
// column that may slide toward it) and takes the one whose slide makes the
// most useful runs: pigs of colours the level still needs, a clear big enough
// to drop a free booster when a booster target is open, a one-colour clear for
// an amount target, count pigs before they petrify, stones cracked; with a
// white pig to bring down, clears below it, or slides that take the alpha piece
// below it and the pig down. A swipe that makes no run is worth what it sets
// up for the next swipe; one that leads back to a board seen since the last
// clear is avoided. It looks no further: the refill is unknown to it. It taps
// a booster piece when the level has an open target for that booster.
//
// It acts on a still, unlocked board after a pause of about a player's pace
// (one second by default), so a timed level gives it about the moves a player
// gets; and the board is then fully quiet, as it is for a player.
//
// Needs an open store and the game's content on the search path (GameTest).

#include "Direction.h"
#include "GameLoseLayer.h"
#include "GameMode1.h"
#include "GameWinLayer.h"
#include "LevelTarget.h"
#include "Pig.h"
#include "PigContainer.h"
#include "Props.h"
#include "RetryLayer.h"
#include "StoreKeys.h"
#include "bot_hands.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

/// The level failed screen lies over the level layer: a declined continue, or
/// a level that no continue could help.
inline bool showsFailedScreen(const engine::Node& layer) {
  for (engine::Node* child : layer.getChildren()) {
    if (dynamic_cast<RetryLayer*>(child)) return true;
  }
  return false;
}

/// How a level played by the bot ended.
struct LevelOutcome {
  bool won = false;   // the won screen replaced the level
  bool lost = false;  // the continue offer was pushed over it, or the failed screen added
  int score = 0;
  int stars = 0;          // as stored for the level after the game
  int movesUsed = 0;      // swipes the game took
  int boostersFired = 0;  // booster pieces used up by a tap
  int ignoredSwipes = 0;  // legal swipes the touch path did not turn into a move
  double seconds = 0;     // simulated time until the level was judged
  std::string unmet;      // the targets not met when the level ended, e.g. "white 1 combo"
};

class LevelBot : BotHands {
 public:
  /// How long the bot looks at a still, unlocked board before it acts (seconds).
  static constexpr double kReactionSeconds = 1.0;

  explicit LevelBot(double reactionSeconds = kReactionSeconds) : reactionSeconds_(reactionSeconds) {}

  /// Plays level `level` from a game random source seeded with `seed`; the
  /// same seed plays the same game.
  LevelOutcome play(int level, uint32_t seed) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setIntegerForKey(keys::kCurrentLevel, level);
    // Plain play: no bought boosters, no continue pending.
    for (int booster = 1; booster <= kBoosterCount; ++booster) store.setBoolForKey(keys::props(booster), false);
    store.setIntegerForKey(keys::kGoOn, 0);
    store.setIntegerForKey(keys::kNoGoOn, 0);
    // Stars never go down once stored: start from none, so the outcome shows this game's.
    store.setIntegerForKey(keys::starNum(level), 0);
    engine::Random::shared().seed(seed);
    ties_.seed(seed);
    seen_.clear();
    scoreSeen_ = -1;

    LevelOutcome outcome;
    // Held so that the layer can still be read after the level has been judged.
    engine::RefPtr<engine::Scene> scene(GameMode1::scene());
    if (!scene) {
      ADD_FAILURE() << "level " << level << " cannot be played";
      return outcome;
    }
    auto* layer = dynamic_cast<GameMode1*>(scene->mainLayer());
    if (!layer) {
      ADD_FAILURE() << "level " << level << " has no level layer";
      return outcome;
    }
    director.runWithScene(scene.get());
    director.mainLoop(kFrame);

    // A level that is still not judged by then has hung.
    double limit = kLimitSlackSeconds +
                   (layer->isTimed() ? layer->getSecondsLeft() : layer->getMovesLeft() * kSecondsPerMoveLimit);
    double readyFor = 0;
    while (director.getRunningScene() == scene.get() && !showsFailedScreen(*layer) && outcome.seconds < limit) {
      bool ready = !layer->isBusy() && hasTimeOrMovesLeft(*layer) && isStill(*layer);
      readyFor = ready ? readyFor + kFrame : 0;
      if (ready && readyFor >= reactionSeconds_) {
        act(*layer, outcome);
        readyFor = 0;
      }
      director.mainLoop(kFrame);
      outcome.seconds += kFrame;
    }

    engine::Scene* now = director.getRunningScene();
    engine::Node* shown = now && now != scene.get() ? now->mainLayer() : nullptr;
    outcome.won = dynamic_cast<GameWinLayer*>(shown) != nullptr;
    outcome.lost = dynamic_cast<GameLoseLayer*>(shown) != nullptr || showsFailedScreen(*layer);
    outcome.score = layer->getScore();
    outcome.unmet = unmetTargets(layer->getTarget());
    outcome.stars = store.getIntegerForKey(keys::starNum(level));
    // The layer goes with the scene, and its level target with it, before the next level starts.
    director.reset();
    return outcome;
  }

 private:
  static constexpr double kLimitSlackSeconds = 120.0;
  static constexpr double kSecondsPerMoveLimit = 30.0;
  static constexpr int kColumns = PigContainer::kColumns;
  static constexpr int kRows = PigContainer::kRows;
  static constexpr int kBoosterCount = 3;
  static constexpr size_t kFifthQueued = 4;
  static constexpr size_t kBonusForSize = 7;
  static constexpr size_t kBonusForMatchedFifth = 4;

  // Weights of what a swipe achieves (per pig, row or stone).
  static constexpr double kPerQueuedPiece = 1.0;
  static constexpr double kPerNeededColourPig = 3.0;
  static constexpr double kAmountMet = 12.0;
  // Pigs of the amount colour cleared in too small a clear are gone for the big one.
  static constexpr double kPerSpentAmountPig = -0.5;
  static constexpr double kBoosterDropForTarget = 10.0;
  static constexpr double kBoosterDrop = 2.0;
  static constexpr int kWhiteUnitsPerRow = 3;
  static constexpr double kPerWhiteUnit = 2.0;
  static constexpr double kRepeatPenalty = 6.0;
  static constexpr double kPerCountPig = 3.0;
  static constexpr double kPerStoneHit = 1.0;
  static constexpr double kSetUpWeight = 0.5;

  struct Cell {
    int tag = PigContainer::kNoPiece;
    int level = 0;
    int step = 0;
  };
  using Grid = std::array<std::array<Cell, kRows>, kColumns>;
  using Tags = std::array<int, kColumns * kRows>;

  using Move = BotMove;

  /// What the level still asks for, read from its target before each turn.
  struct Needs {
    std::array<bool, Pig::kColourCount + 1> colour{};
    int amountColour = 0;
    int amountNumber = 0;
    bool booster = false;
    bool white = false;
  };

  static bool slides(int tag) { return tag >= 1 && tag <= PigContainer::kLastFallingTag; }

  /// The grid as the board's own queries read it.
  static auto tagsIn(const Grid& grid) {
    return [&grid](int x, int y) { return grid[x][y].tag; };
  }

  static Grid gridOf(const PigContainer& board) {
    Grid grid{};
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        engine::Node* piece = board.objectAtIndex(x, y);
        if (!piece) continue;
        grid[x][y].tag = piece->getTag();
        if (auto* pig = dynamic_cast<Pig*>(piece)) {
          grid[x][y].level = pig->getLevel();
          grid[x][y].step = pig->getStep();
        }
      }
    }
    return grid;
  }

  static Tags tagsOf(const Grid& grid) {
    Tags tags{};
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) tags[static_cast<size_t>(x * kRows + y)] = grid[x][y].tag;
    }
    return tags;
  }

  /// The targets not met, with what is left of those that count down ("white 1 combo").
  static std::string unmetTargets(const LevelTarget* target) {
    if (!target) return "all";
    struct Flag {
      bool done;
      const char* name;
      int left;
    };
    const Flag flags[] = {{target->redDone, "red", target->red},
                          {target->yellowDone, "yellow", target->yellow},
                          {target->blueDone, "blue", target->blue},
                          {target->greenDone, "green", target->green},
                          {target->pinkDone, "pink", target->pink},
                          {target->whiteDone, "white", target->white},
                          {target->comboDone, "combo", 0},
                          {target->amountDone, "amount", 0},
                          {target->scoreDone, "score", target->score},
                          {target->props1Done, "props1", target->props1},
                          {target->props2Done, "props2", target->props2},
                          {target->props3Done, "props3", target->props3}};
    std::string unmet;
    for (const Flag& flag : flags) {
      if (flag.done) continue;
      if (!unmet.empty()) unmet += ' ';
      unmet += flag.name;
      if (flag.left > 0) unmet += ' ' + std::to_string(flag.left);
    }
    return unmet;
  }

  static Needs needsOf(const LevelTarget* target) {
    Needs needs;
    if (!target) return needs;
    needs.colour[1] = !target->redDone;
    needs.colour[2] = !target->yellowDone;
    needs.colour[3] = !target->blueDone;
    needs.colour[4] = !target->greenDone;
    needs.colour[5] = !target->pinkDone;
    if (!target->amountDone) {
      needs.amountColour = target->amountColor;
      needs.amountNumber = target->amountNumber;
    }
    needs.booster = !target->props1Done || !target->props2Done || !target->props3Done;
    needs.white = !target->whiteDone;
    return needs;
  }

  /// The swipes toward the alpha piece along its row and column (legality not yet checked).
  static std::vector<Move> candidates(const Grid& grid) {
    std::vector<Move> moves;
    int ax = -1, ay = -1;
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        if (grid[x][y].tag == PigContainer::kAlphaTag) {
          ax = x;
          ay = y;
        }
      }
    }
    if (ax < 0) return moves;
    for (int x = 0; x < kColumns; ++x) {
      if (x != ax && slides(grid[x][ay].tag)) moves.push_back({x, ay, x < ax ? Pig::kRight : Pig::kLeft});
    }
    for (int y = 0; y < kRows; ++y) {
      if (y != ay && slides(grid[ax][y].tag)) moves.push_back({ax, y, y < ay ? Pig::kUp : Pig::kDown});
    }
    return moves;
  }

  /// The board's own rule, on an imagined grid.
  static bool movable(const Grid& grid, const Move& move) {
    return PigContainer::canSlide(tagsIn(grid), *directionOf(move.direction), move.x, move.y);
  }

  /// The grid after the swipe: the board's slide chain moves one cell, the alpha piece takes the swiped cell.
  static Grid slid(Grid grid, const Move& move) {
    Direction direction = *directionOf(move.direction);
    CellStep step = stepOf(direction);
    std::vector<PigContainer::Cell> chain = PigContainer::slideChain(tagsIn(grid), direction, move.x, move.y);
    for (auto cell = chain.rbegin(); cell != chain.rend(); ++cell) {
      grid[cell->first + step.dx][cell->second + step.dy] = grid[cell->first][cell->second];
    }
    grid[move.x][move.y] = Cell{PigContainer::kAlphaTag, 0, 0};
    return grid;
  }

  /// The cells of the runs in the order the game queues them: rows, then columns.
  static std::vector<std::pair<int, int>> queued(const Grid& grid) {
    std::vector<std::pair<int, int>> queue;
    auto triple = [&](PigContainer::Cell a, PigContainer::Cell b, PigContainer::Cell c) {
      auto tag = [&grid](PigContainer::Cell cell) { return grid[cell.first][cell.second].tag; };
      if (!PigContainer::isRun(tag(a), tag(b), tag(c))) return;
      for (PigContainer::Cell cell : {a, b, c}) {
        if (std::find(queue.begin(), queue.end(), cell) == queue.end()) queue.push_back(cell);
      }
    };
    PigContainer::forEachRowTriple(triple);
    PigContainer::forEachColumnTriple(triple);
    return queue;
  }

  /// How far the white pigs are from being collected, in the bot's plan:
  /// three units a row (a clear below drops a pig, or a slide down: the
  /// alpha piece gets below the pig in two swipes, the third brings it down
  /// a row), less one for each of those two swipes already made. `queue` is
  /// the clear about to happen: what it takes from below a piece lets it fall.
  static int whiteDistance(const Grid& grid, const std::vector<std::pair<int, int>>& queue) {
    auto fall = [&](int x, int y) {
      int rows = 0;
      for (auto [qx, qy] : queue) rows += qx == x && qy < y && grid[qx][qy].level <= Pig::kFreed;
      return rows;
    };
    int ax = -1, ay = kRows;
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        if (grid[x][y].tag == PigContainer::kAlphaTag) {
          ax = x;
          ay = y - fall(x, y);
        }
      }
    }
    int distance = 0;
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        if (grid[x][y].tag != Pig::kWhite) continue;
        int row = y - fall(x, y);
        if (row <= 0) continue;  // collected
        int alphaSteps = ax == x && ay < row ? 0 : ay < row ? 1 : 2;
        distance += kWhiteUnitsPerRow * row + alphaSteps;
      }
    }
    return distance;
  }

  /// How much the swipe does for the level; `after` is the grid it leaves.
  static double worth(const Grid& before, const Grid& after, const Needs& needs) {
    std::vector<std::pair<int, int>> queue = queued(after);
    double value = 0;
    if (needs.white) value += kPerWhiteUnit * (whiteDistance(before, {}) - whiteDistance(after, queue));
    if (queue.empty()) return value;
    int amount = 0;
    for (auto [x, y] : queue) {
      const Cell& cell = after[x][y];
      value += kPerQueuedPiece;
      bool leaves = cell.level <= Pig::kFreed;
      if (leaves && needs.colour[static_cast<size_t>(cell.tag)]) value += kPerNeededColourPig;
      if (leaves && cell.tag == needs.amountColour) ++amount;
      if (cell.step > 0) value += kPerCountPig;
      const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : around) {
        int nx = x + d[0], ny = y + d[1];
        if (PigContainer::isOnBoard(nx, ny) && PigContainer::isBreakable(after[nx][ny].tag)) value += kPerStoneHit;
      }
    }
    if (needs.amountNumber > 0) value += amount >= needs.amountNumber ? kAmountMet : amount * kPerSpentAmountPig;
    bool drop = queue.size() > kBonusForSize || (queue.size() > kBonusForMatchedFifth &&
                                                 after[queue[0].first][queue[0].second].tag ==
                                                     after[queue[kFifthQueued].first][queue[kFifthQueued].second].tag);
    if (drop) value += needs.booster ? kBoosterDropForTarget : kBoosterDrop;
    return value;
  }

  /// The best value a legal swipe from `grid` has.
  static double bestNext(const Grid& grid, const Needs& needs) {
    double best = 0;
    for (const Move& move : candidates(grid)) {
      if (movable(grid, move)) best = std::max(best, worth(grid, slid(grid, move), needs));
    }
    return best;
  }

  void act(GameMode1& layer, LevelOutcome& outcome) {
    if (tapBooster(layer, outcome)) return;
    const PigContainer& board = *layer.getBoard();
    Grid grid = gridOf(board);
    Needs needs = needsOf(layer.getTarget());
    std::vector<Move> legal;
    std::vector<double> values;
    for (const Move& move : candidates(grid)) {
      if (!dynamic_cast<Pig*>(board.objectAtIndex(move.x, move.y))) continue;
      if (!layer.isMovable(move.direction, move.x, move.y)) continue;
      legal.push_back(move);
      values.push_back(worth(grid, slid(grid, move), needs));
    }
    if (legal.empty()) return;
    // Boards met since the last clear: a swipe back to one of them goes round in circles.
    if (layer.getScore() != scoreSeen_) {
      scoreSeen_ = layer.getScore();
      seen_.clear();
    }
    seen_.push_back(tagsOf(grid));
    for (size_t i = 0; i < legal.size(); ++i) {
      Grid next = slid(grid, legal[i]);
      if (!queued(next).empty()) continue;
      // A swipe that clears nothing is worth what it sets up for the next one.
      values[i] += kSetUpWeight * bestNext(next, needs);
      if (std::find(seen_.begin(), seen_.end(), tagsOf(next)) != seen_.end()) values[i] -= kRepeatPenalty;
    }
    // Ties are broken by the bot's own draw, so that the game's random stream stays the game's.
    double best = *std::max_element(values.begin(), values.end());
    std::vector<size_t> top;
    for (size_t i = 0; i < values.size(); ++i) {
      if (values[i] == best) top.push_back(i);
    }
    const Move& move = legal[top[ties_() % top.size()]];
    swipe(layer, move);
    if (!layer.isBusy()) {
      // The touch path did not take a legal swipe: count it and make the move directly.
      ++outcome.ignoredSwipes;
      layer.adjudgePigPoint(board.objectAtIndex(move.x, move.y), move.direction);
    }
    if (layer.isBusy()) ++outcome.movesUsed;
  }

  /// Taps a booster piece whose booster the level's target still asks for.
  bool tapBooster(GameMode1& layer, LevelOutcome& outcome) {
    const LevelTarget* target = layer.getTarget();
    if (!target) return false;
    const std::array<bool, kBoosterCount> open = {!target->props1Done, !target->props2Done, !target->props3Done};
    const PigContainer& board = *layer.getBoard();
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        engine::Node* piece = board.objectAtIndex(x, y);
        int number = piece ? piece->getTag() - Props::kTagBase : 0;
        if (number < Props::kSquare || number > Props::kCross || !open[static_cast<size_t>(number - 1)]) continue;
        engine::Vec2 at = layer.cellCentre(x, y);
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
        if (board.objectAtIndex(x, y) != piece) {
          ++outcome.boostersFired;
          return true;
        }
      }
    }
    return false;
  }

  double reactionSeconds_;
  std::mt19937 ties_;
  std::vector<Tags> seen_;
  int scoreSeen_ = -1;
};

}  // namespace testing_support
