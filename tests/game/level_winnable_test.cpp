// Every one of the first levels can be won: a simple bot, playing through the
// real game, wins each of them with at least one of a few fixed seeds. Every
// game it plays, won or lost, must end in the won screen or the continue offer
// with no problem logged.

#include "game_fixture.h"
#include "level_bot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace testing_support {
namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr int kSeedsPerLevel = 8;
constexpr uint32_t kSeedsOfLevel = 1000;
constexpr const char* kNoHostLine = "jni:";

uint32_t seedFor(int level, int attempt) {
  return static_cast<uint32_t>(level) * kSeedsOfLevel + static_cast<uint32_t>(attempt);
}

std::string describe(uint32_t seed, const LevelOutcome& outcome) {
  std::ostringstream text;
  text << "seed " << seed << ": "
       << (outcome.won    ? "won"
           : outcome.lost ? "lost"
                          : "not judged")
       << ", score " << outcome.score << ", " << outcome.stars << " stars, " << outcome.movesUsed << " moves, "
       << outcome.boostersFired << " boosters, " << outcome.seconds << " s";
  if (!outcome.unmet.empty()) text << ", not met: " << outcome.unmet;
  return text.str();
}

class LevelPlay : public GameTest {
 protected:
  /// Plays one game and checks what every game must show, won or lost.
  LevelOutcome playOnce(int level, uint32_t seed, LevelBot& bot) {
    LevelOutcome outcome = bot.play(level, seed);
    SCOPED_TRACE(describe(seed, outcome));
    EXPECT_TRUE(outcome.won || outcome.lost) << "the level was not judged in time";
    EXPECT_EQ(outcome.ignoredSwipes, 0) << "legal swipes were ignored by the touch path";
    if (outcome.won) {
      EXPECT_GE(outcome.stars, 1) << "a won level earns a star";
    }
    // The null host answers every host call with a problem line; anything else is a fault.
    for (const std::string& line : problems_) {
      if (line.rfind(kNoHostLine, 0) != 0) ADD_FAILURE() << line;
    }
    problems_.clear();
    return outcome;
  }

  LevelBot bot_;
};

class LevelWinnableTest : public LevelPlay, public ::testing::WithParamInterface<int> {};

TEST_P(LevelWinnableTest, SomeSeedWins) {
  int level = GetParam();
  std::string games;
  bool won = false;
  for (int attempt = 0; attempt < kSeedsPerLevel && !won; ++attempt) {
    uint32_t seed = seedFor(level, attempt);
    LevelOutcome outcome = playOnce(level, seed, bot_);
    games += describe(seed, outcome) + "\n";
    won = outcome.won;
    if (won) {
      RecordProperty("winning_seed", static_cast<int>(seed));
      RecordProperty("score", outcome.score);
      RecordProperty("stars", outcome.stars);
    }
    RecordProperty("games", attempt + 1);
  }
  EXPECT_TRUE(won) << "level " << level << " was won by no seed:\n" << games;
}

// A player who swipes the moment the lock opens on a still board gets a level
// that runs to its end like any other: one level of each kind of board.
using LevelWinnableFastPlay = LevelPlay;

TEST_F(LevelWinnableFastPlay, EveryKindOfLevelRunsToTheEnd) {
  // Fences, a white pig, count pigs, a booster target, bound pigs, white and count pigs, a timed mix.
  const int levels[] = {7, 10, 11, 14, 18, 19, 20};
  LevelBot fast(0.0);
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    playOnce(level, seedFor(level, kSeedsPerLevel), fast);
  }
}

// Every seed of every level, for tuning the levels: run with --gtest_also_run_disabled_tests.
TEST_P(LevelWinnableTest, DISABLED_WinRate) {
  int level = GetParam();
  int wins = 0, stars = 0;
  std::string games;
  for (int attempt = 0; attempt < kSeedsPerLevel; ++attempt) {
    uint32_t seed = seedFor(level, attempt);
    LevelOutcome outcome = playOnce(level, seed, bot_);
    games += "  " + describe(seed, outcome) + "\n";
    wins += outcome.won;
    stars += outcome.won ? outcome.stars : 0;
  }
  RecordProperty("wins", wins);
  std::printf("level %d: %d/%d won, %d stars\n%s", level, wins, kSeedsPerLevel, stars, games.c_str());
}

INSTANTIATE_TEST_SUITE_P(LevelWinnable, LevelWinnableTest, ::testing::Range(kFirstLevel, kLastLevel + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace testing_support
