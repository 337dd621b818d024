// A simple bot plays levels of every kind through the real game: every game
// it plays, won or lost, must end in the won screen or the continue offer with
// no problem logged. (That each level can be won is proved by the recorded
// winning games; how often, by the level lab's quick check.)

#include "game_fixture.h"
#include "level_bot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace testing_support {
namespace {

// Seeds past the ones the level report plays first.
constexpr int kFirstSeed = 8;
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

// A player who swipes the moment the lock opens on a still board gets a level
// that runs to its end like any other: one level of each kind of board.
using LevelWinnableFastPlay = LevelPlay;

TEST_F(LevelWinnableFastPlay, EveryKindOfLevelRunsToTheEnd) {
  // Fences, a white pig, count pigs, a booster target, bound pigs, white and count pigs, a timed mix.
  const int levels[] = {7, 10, 11, 14, 18, 19, 20};
  LevelBot fast(0.0);
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    playOnce(level, seedFor(level, kFirstSeed), fast);
  }
}

}  // namespace
}  // namespace testing_support
