// Score games played whole by a bot through the real touch path: a careful
// game reaches the weekly tables and a beginner's stays well below them, with
// the shipped rosters. The disabled calibration prints the figures that the
// roster tool's scores are set from.

#include "score_bot.h"

#include "ScreenFlow.h"
#include "WeeklyBoard.h"
#include "engine/data/PlistReader.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using testing_support::ScoreBot;
using testing_support::ScoreOutcome;

class ScoreBotTest : public testing_support::GameTest {
 protected:
  void TearDown() override {
    director().reset();
    GameTest::TearDown();
  }

  /// The best rank (nearest the top) that `best` gets on any day of the week.
  static int bestRankOfWeek(const WeeklyBoardKind& kind, int best) {
    engine::Value week = engine::readPlistFile("BoardWeek.plist");
    engine::Value roster = engine::readPlistFile(kind.rosterFile);
    int rank = 0;
    for (int day = 1; day <= 7; ++day) {
      int today = WeeklyTable::build(week, roster, day, best, kind.gapDivisor).rank;
      rank = day == 1 ? today : std::min(rank, today);
    }
    return rank;
  }

  /// The worst rank that `best` gets on any day of the week.
  static int worstRankOfWeek(const WeeklyBoardKind& kind, int best) {
    engine::Value week = engine::readPlistFile("BoardWeek.plist");
    engine::Value roster = engine::readPlistFile(kind.rosterFile);
    int rank = 0;
    for (int day = 1; day <= 7; ++day)
      rank = std::max(rank, WeeklyTable::build(week, roster, day, best, kind.gapDivisor).rank);
    return rank;
  }
};

// A careful player (0.6 s to look at a still board) and a beginner (random legal swipes at 1.5 s).
constexpr double kCarefulReaction = 0.6;
constexpr double kBeginnerReaction = 1.5;

TEST_F(ScoreBotTest, ACarefulGameReachesTheTableAndABeginnersStaysBelowIt) {
  struct Case {
    Screen mode;
    WeeklyBoardKind kind;
  };
  constexpr uint32_t kGames = 4;
  for (const Case& c :
       {Case{Screen::kTimedGame, WeeklyBoardKind::timed()}, Case{Screen::kMovesGame, WeeklyBoardKind::moves()}}) {
    SCOPED_TRACE(ScreenFlow::nameOf(c.mode));
    int strongest = 0;
    for (uint32_t seed = 1; seed <= kGames; ++seed) {
      ScoreOutcome careful = ScoreBot(ScoreBot::Skill::kCareful, kCarefulReaction).play(c.mode, seed);
      ScoreOutcome beginner = ScoreBot(ScoreBot::Skill::kBeginner, kBeginnerReaction).play(c.mode, seed);
      ASSERT_TRUE(careful.finished);
      ASSERT_TRUE(beginner.finished);
      if (c.mode == Screen::kMovesGame) {
        EXPECT_EQ(careful.moves, 100);
        EXPECT_EQ(beginner.moves, 100);
      }
      strongest = std::max(strongest, careful.score);
      EXPECT_GT(bestRankOfWeek(c.kind, beginner.score), 10) << "a beginner's game of " << beginner.score;
    }
    EXPECT_LE(worstRankOfWeek(c.kind, strongest), 10) << "the strongest of the careful games, " << strongest;
  }
}

}  // namespace
