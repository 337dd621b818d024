// Whole score-mode games, headless, wall time: a 100-move game and a
// 60-second game, each played to its result screen by the seeded score bot
// through the real touch path (a careful player's pace, so the games are what
// a player makes of them: most moves clear, cascades run, the combo climbs).

#include "ScreenFlow.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/services/Services.h"
#include "score_bot.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double kCarefulReaction = 0.6;

/// A fresh engine with the game's content and a store in a temporary folder.
class Stage {
 public:
  Stage() {
    engine::setLogToStderr(false);
    folder_ = std::filesystem::temp_directory_path() / ("snoutdash-score-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    engine::KeyValueStore::shared().open(folder_.string());
    engine::FileUtils::shared().setSearchPaths({SNOUTDASH_SOURCE_RESOURCES, SNOUTDASH_RESOURCES});
    engine::Director::shared().reset();
    engine::Services::reset();
  }
  ~Stage() {
    engine::Director::shared().reset();
    engine::KeyValueStore::shared().close();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

void playWholeGames(benchmark::State& state, Screen mode) {
  Stage stage;
  testing_support::ScoreBot bot(testing_support::ScoreBot::Skill::kCareful, kCarefulReaction);
  uint32_t seed = 1;
  double score = 0, moves = 0, simulated = 0;
  for (auto _ : state) {
    testing_support::ScoreOutcome outcome = bot.play(mode, seed++);
    if (!outcome.finished) state.SkipWithError("the game did not reach its result screen");
    score += outcome.score;
    moves += outcome.moves;
    simulated += outcome.seconds;
  }
  state.counters["score"] = benchmark::Counter(score, benchmark::Counter::kAvgIterations);
  state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

void BM_WholeMovesGame(benchmark::State& state) { playWholeGames(state, Screen::kMovesGame); }
void BM_WholeTimedGame(benchmark::State& state) { playWholeGames(state, Screen::kTimedGame); }

BENCHMARK(BM_WholeMovesGame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeTimedGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
