// The board engine's cost, headless: one move resolved until the board is
// still, on a level with obstacles (rope and count pigs, cracked stones), as
// engine work per simulated second, with the heap allocations of its frames:
// moves that clear (slide, clears, cascades, refill) and moves that clear
// nothing (the slide alone). Only the move is timed; finding it is not. And a
// whole 20-move level played by the level bot of the tests (clearing moves,
// set-ups), wall time.

#include "AllocationCounter.h"
#include "GameMode1.h"
#include "Pig.h"
#include "PigContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/SmallObjectPool.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "game/level_bot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBenchLevel = 990;
constexpr int kObstacleLevel = 107;  // its obstacles, with moves without end
constexpr int kEndlessMoves = 1000000;
constexpr int kBotLevelMoves = 20;
constexpr float kMoveLimitSeconds = 60.0f;
constexpr int kDirections[] = {Pig::kRight, Pig::kLeft, Pig::kUp, Pig::kDown};
constexpr double kMillisecondsPerSecond = 1000.0;

using Tags = std::array<std::array<int, PigContainer::kRows>, PigContainer::kColumns>;

/// A fresh engine with the game's content and a store in a temporary folder.
class Stage {
 public:
  Stage() {
    engine::setLogToStderr(false);
    folder_ = std::filesystem::temp_directory_path() / ("snoutdash-board-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "content");
    engine::KeyValueStore::shared().open(folder_.string());
    engine::FileUtils::shared().setSearchPaths(
        {(folder_ / "content").string(), SNOUTDASH_SOURCE_RESOURCES, SNOUTDASH_RESOURCES});
    engine::Director::shared().reset();
    engine::Services::reset();
    engine::Random::shared().seed(1);
  }
  ~Stage() {
    engine::Director::shared().reset();
    engine::KeyValueStore::shared().close();
    std::filesystem::remove_all(folder_);
  }

  /// Writes a moves level on the obstacles of a shipped level and makes it the current one.
  void useObstacleLevel(int moves) {
    engine::ValueMap level = engine::readDictionaryFile("level" + std::to_string(kObstacleLevel) + ".plist");
    level["mode"] = engine::Value(engine::ValueMap{{"move", moves}, {"time", 0}});
    writeLevel(level);
  }

  /// Writes a moves level and makes it the current one.
  void useLevel(int moves) {
    engine::ValueMap level{{"mode", engine::ValueMap{{"move", moves}, {"time", 0}}},
                           {"alpha", engine::ValueMap{{"x", 5}, {"y", 0}}},
                           {"target", engine::ValueMap{{"score", 100}, {"score1", 2000}, {"score2", 5000}}}};
    writeLevel(level);
  }

  GameMode1* play();

 private:
  void writeLevel(const engine::ValueMap& level) {
    engine::writePlistFile((folder_ / "content" / ("level" + std::to_string(kBenchLevel) + ".plist")).string(),
                           engine::Value(level));
    engine::KeyValueStore::shared().setIntegerForKey("current_level", kBenchLevel);
  }

  std::filesystem::path folder_;
};

/// Runs a new level as the scene; the returned layer lives as long as the scene.
GameMode1* Stage::play() {
  engine::Director::shared().reset();
  engine::Scene* scene = GameMode1::scene();
  engine::Director::shared().runWithScene(scene);
  engine::Director::shared().mainLoop(kFrame);
  return dynamic_cast<GameMode1*>(scene->mainLayer());
}

Tags tagsOf(const PigContainer& board) {
  Tags tags{};
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board.objectAtIndex(x, y);
      tags[x][y] = piece ? piece->getTag() : 0;
    }
  }
  return tags;
}

bool hasRun(const Tags& tags) {
  auto same = [&](int x0, int y0, int x1, int y1, int x2, int y2) {
    int t = tags[x0][y0];
    return t >= 1 && t <= PigContainer::kLastColourTag && t == tags[x1][y1] && t == tags[x2][y2];
  };
  for (int y = 0; y < PigContainer::kRows; ++y) {
    for (int x = 0; x + 2 < PigContainer::kColumns; ++x) {
      if (same(x, y, x + 1, y, x + 2, y)) return true;
    }
  }
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y + 2 < PigContainer::kRows; ++y) {
      if (same(x, y, x, y + 1, x, y + 2)) return true;
    }
  }
  return false;
}

/// The tags after sliding the line from (x, y) in `direction` into the alpha piece.
Tags slid(Tags tags, int x, int y, int direction) {
  int dx = direction == Pig::kRight ? 1 : direction == Pig::kLeft ? -1 : 0;
  int dy = direction == Pig::kUp ? 1 : direction == Pig::kDown ? -1 : 0;
  int moving = tags[x][y];
  int cx = x, cy = y;
  while (tags[cx + dx][cy + dy] != PigContainer::kAlphaTag) {
    int next = tags[cx + dx][cy + dy];
    tags[cx + dx][cy + dy] = moving;
    moving = next;
    cx += dx;
    cy += dy;
  }
  tags[cx + dx][cy + dy] = moving;
  tags[x][y] = PigContainer::kAlphaTag;
  return tags;
}

struct Swipe {
  Pig* pig = nullptr;
  int direction = 0;
  bool makesRun = false;
};

/// A valid swipe that makes a run (`clearing`) or one that makes none; no pig when the board has none.
Swipe chooseSwipe(GameMode1& layer, bool clearing) {
  const PigContainer& board = *layer.getBoard();
  Tags tags = tagsOf(board);
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      auto* pig = dynamic_cast<Pig*>(board.objectAtIndex(x, y));
      if (!pig) continue;
      for (int direction : kDirections) {
        if (!layer.isMovable(direction, x, y)) continue;
        if (hasRun(slid(tags, x, y, direction)) == clearing) return {pig, direction, clearing};
      }
    }
  }
  return {};
}

/// Allocations of the frames of the moves, from the heap and from the
/// engine's pool of actions: how many frames made none of either, and the
/// most one frame made of each.
struct FrameAllocations {
  long frames = 0;
  long quiet = 0;
  unsigned long most = 0, mostPooled = 0;
  void add(unsigned long count, unsigned long pooled) {
    ++frames;
    quiet += count == 0 && pooled == 0;
    most = std::max(most, count);
    mostPooled = std::max(mostPooled, pooled);
  }
};

/// Runs frames until the input lock opens; returns the simulated seconds.
double runUntilStill(GameMode1& layer, FrameAllocations& allocations) {
  double simulated = 0;
  while (layer.isBusy() && simulated < kMoveLimitSeconds) {
    const unsigned long before = bench::allocationCount();
    const unsigned long pooledBefore = engine::SmallObjectPool::handedOut();
    engine::Director::shared().mainLoop(kFrame);
    allocations.add(bench::allocationCount() - before, engine::SmallObjectPool::handedOut() - pooledBefore);
    simulated += kFrame;
  }
  return simulated;
}

/// One move resolved until the board is still; the argument says whether the moves clear (1) or not (0).
void BM_MoveToSettledBoard(benchmark::State& state) {
  const bool clearing = state.range(0) != 0;
  Stage stage;
  stage.useObstacleLevel(kEndlessMoves);
  GameMode1* layer = stage.play();
  double simulated = 0;
  double working = 0;
  long moves = 0, levels = 1;
  FrameAllocations allocations;
  for (auto _ : state) {
    Swipe swipe = chooseSwipe(*layer, clearing);
    // A board without such a move: new levels, untimed like the search, until one has one.
    while (!swipe.pig) {
      layer = stage.play();
      ++levels;
      swipe = chooseSwipe(*layer, clearing);
    }
    auto begin = std::chrono::steady_clock::now();
    layer->adjudgePigPoint(swipe.pig, swipe.direction);
    simulated += runUntilStill(*layer, allocations);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetIterationTime(seconds);
    working += seconds;
    ++moves;
  }
  state.counters["sim_s_per_move"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["work_ms_per_sim_s"] = simulated > 0 ? working * kMillisecondsPerSecond / simulated : 0;
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["levels_played"] = static_cast<double>(levels);
  // A frame of a cascade allocates only when the game starts something new in it.
  state.counters["frames_without_allocation_pct"] =
      allocations.frames > 0 ? 100.0 * static_cast<double>(allocations.quiet) / static_cast<double>(allocations.frames)
                             : 0;
  state.counters["most_allocations_in_a_frame"] = static_cast<double>(allocations.most);
  state.counters["most_pooled_in_a_frame"] = static_cast<double>(allocations.mostPooled);
}
BENCHMARK(BM_MoveToSettledBoard)->ArgName("clearing")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BotPlaysATwentyMoveLevel(benchmark::State& state) {
  Stage stage;
  stage.useLevel(kBotLevelMoves);
  // No pause before each move: the bot acts as soon as the board is still.
  testing_support::LevelBot bot(0.0);
  double simulated = 0;
  long moves = 0, score = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    testing_support::LevelOutcome outcome = bot.play(kBenchLevel, seed++);
    simulated += outcome.seconds;
    moves += outcome.movesUsed;
    score += outcome.score;
  }
  state.counters["sim_s_per_level"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["moves_per_level"] =
      benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
  // Every cleared pig scores: a bot that never clears would show 0 here.
  state.counters["score_per_level"] =
      benchmark::Counter(static_cast<double>(score), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotPlaysATwentyMoveLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
