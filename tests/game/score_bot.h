#pragma once

// A bot that plays one game of a score mode headless, through the real game:
// the mode's scene from the screen flow as the running scene, swipes through
// the touch dispatcher, time through engine frames. It plays until the
// result screen is pushed over the game, and reads the result the game
// stored.
//
// It acts on a still, unlocked board after a pause of a player's pace. A
// careful player takes the swipe that clears the most pigs (the refill is
// unknown to it); with none that clears, the swipe that sets up the best
// clear for the next one. A beginner takes any legal swipe. Ties and the
// beginner's choice come from the bot's own draw, so the game's random
// stream stays the game's.
//
// Needs an open store and the game's content on the search path. Used by the
// tests, the roster calibration and the whole-game benchmark (no GoogleTest).

#include "Direction.h"
#include "GameMode1.h"
#include "Mode2OverLayer.h"
#include "Pig.h"
#include "PigContainer.h"
#include "ScreenFlow.h"
#include "StoreKeys.h"
#include "bot_hands.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace testing_support {

/// How a score game played by the bot ended.
struct ScoreOutcome {
  bool finished = false;  // the result screen was pushed
  int score = 0;          // as stored by the game
  int moves = 0;          // swipes the game took
  double seconds = 0;     // simulated time until the result screen
};

class ScoreBot : BotHands {
 public:
  enum class Skill { kCareful, kBeginner };

  static constexpr float kFrame = 1.0f / 60.0f;

  ScoreBot(Skill skill, double reactionSeconds) : skill_(skill), reactionSeconds_(reactionSeconds) {}

  /// Plays a game of `mode` (`Screen::kTimedGame` or `Screen::kMovesGame`) from a
  /// game random source seeded with `seed`; the same seed plays the same game.
  ScoreOutcome play(Screen mode, uint32_t seed) {
    engine::Director& director = engine::Director::shared();
    director.reset();
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (int booster = 1; booster <= 3; ++booster) store.setBoolForKey(keys::props(booster), false);
    const bool timed = mode == Screen::kTimedGame;
    store.setIntegerForKey(keys::kMode, timed ? 2 : 3);
    engine::Random::shared().seed(seed);
    ties_.seed(seed);

    ScoreOutcome outcome;
    engine::RefPtr<engine::Scene> scene(ScreenFlow::build(mode));
    auto* layer = scene ? dynamic_cast<GameMode1*>(scene->mainLayer()) : nullptr;
    if (!layer) return outcome;
    director.runWithScene(scene.get());
    director.mainLoop(kFrame);

    double readyFor = 0;
    while (outcome.seconds < kLimitSeconds) {
      engine::Scene* running = director.getRunningScene();
      if (running && dynamic_cast<Mode2OverLayer*>(running->mainLayer())) {
        outcome.finished = true;
        break;
      }
      bool ready = !layer->isBusy() && hasTimeOrMovesLeft(*layer) && isStill(*layer);
      readyFor = ready ? readyFor + kFrame : 0;
      if (ready && readyFor >= reactionSeconds_) {
        if (act(*layer)) ++outcome.moves;
        readyFor = 0;
      }
      director.mainLoop(kFrame);
      outcome.seconds += kFrame;
    }
    outcome.score = store.getIntegerForKey(timed ? keys::kScoreMode2 : keys::kScoreMode3);
    director.reset();
    return outcome;
  }

 private:
  static constexpr double kLimitSeconds = 600.0;
  static constexpr int kColumns = PigContainer::kColumns;
  static constexpr int kRows = PigContainer::kRows;
  static constexpr double kSetUpWeight = 0.5;

  using Grid = std::array<std::array<int, kRows>, kColumns>;
  using Move = BotMove;

  static auto tagsIn(const Grid& grid) {
    return [&grid](int x, int y) { return grid[x][y]; };
  }

  static Grid gridOf(const PigContainer& board) {
    Grid grid{};
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        engine::Node* piece = board.objectAtIndex(x, y);
        grid[x][y] = piece ? piece->getTag() : PigContainer::kNoPiece;
      }
    }
    return grid;
  }

  /// The swipes toward the alpha piece along its row and column that the board's rule allows.
  static std::vector<Move> legalMoves(const Grid& grid) {
    std::vector<Move> moves;
    int ax = -1, ay = -1;
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        if (grid[x][y] == PigContainer::kAlphaTag) {
          ax = x;
          ay = y;
        }
      }
    }
    if (ax < 0) return moves;
    auto consider = [&](int x, int y, int direction) {
      int tag = grid[x][y];
      if (tag < 1 || tag > PigContainer::kLastFallingTag) return;
      if (PigContainer::canSlide(tagsIn(grid), *directionOf(direction), x, y)) moves.push_back({x, y, direction});
    };
    for (int x = 0; x < kColumns; ++x) {
      if (x != ax) consider(x, ay, x < ax ? Pig::kRight : Pig::kLeft);
    }
    for (int y = 0; y < kRows; ++y) {
      if (y != ay) consider(ax, y, y < ay ? Pig::kUp : Pig::kDown);
    }
    return moves;
  }

  static Grid slid(Grid grid, const Move& move) {
    Direction direction = *directionOf(move.direction);
    CellStep step = stepOf(direction);
    std::vector<PigContainer::Cell> chain = PigContainer::slideChain(tagsIn(grid), direction, move.x, move.y);
    for (auto cell = chain.rbegin(); cell != chain.rend(); ++cell) {
      grid[cell->first + step.dx][cell->second + step.dy] = grid[cell->first][cell->second];
    }
    grid[move.x][move.y] = PigContainer::kAlphaTag;
    return grid;
  }

  /// Pigs the board would queue for clearing on `grid`.
  static int queued(const Grid& grid) {
    std::array<std::array<bool, kRows>, kColumns> marked{};
    auto triple = [&](PigContainer::Cell a, PigContainer::Cell b, PigContainer::Cell c) {
      auto tag = [&grid](PigContainer::Cell cell) { return grid[cell.first][cell.second]; };
      if (!PigContainer::isRun(tag(a), tag(b), tag(c))) return;
      for (PigContainer::Cell cell : {a, b, c}) marked[cell.first][cell.second] = true;
    };
    PigContainer::forEachRowTriple(triple);
    PigContainer::forEachColumnTriple(triple);
    int count = 0;
    for (const auto& column : marked) count += static_cast<int>(std::count(column.begin(), column.end(), true));
    return count;
  }

  double worth(const Grid& grid, const Move& move) const {
    Grid after = slid(grid, move);
    double value = queued(after);
    if (value > 0) return value;
    double next = 0;
    for (const Move& then : legalMoves(after)) next = std::max(next, static_cast<double>(queued(slid(after, then))));
    return kSetUpWeight * next;
  }

  /// Makes one swipe; true when the game took it.
  bool act(GameMode1& layer) {
    Grid grid = gridOf(*layer.getBoard());
    std::vector<Move> legal = legalMoves(grid);
    if (legal.empty()) return false;
    std::vector<size_t> chosen;
    if (skill_ == Skill::kBeginner) {
      for (size_t i = 0; i < legal.size(); ++i) chosen.push_back(i);
    } else {
      std::vector<double> values;
      for (const Move& move : legal) values.push_back(worth(grid, move));
      double best = *std::max_element(values.begin(), values.end());
      for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == best) chosen.push_back(i);
      }
    }
    swipe(layer, legal[chosen[ties_() % chosen.size()]]);
    return layer.isBusy();
  }

  Skill skill_;
  double reactionSeconds_;
  std::mt19937 ties_;
};

}  // namespace testing_support
