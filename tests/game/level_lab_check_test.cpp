// How hard every level is, checked quickly: the level lab's three players play
// the first few seeds of every level (the same games the level report played
// first) and their wins must agree with the report's measured win rates
// (tests/data/level_rates.csv, written by the report). A change to the rules
// or to a level that moves its difficulty fails here, naming the level.
//
// The tolerance comes from the binomial spread of a handful of games: a
// level fails when one player's count of wins as far from its rate as the one
// seen has a probability below 1 in 10,000, or when the three players' wins
// together lie more than 3.5 standard deviations from what their rates
// expect; a group of ten fails when one player's total does. The seeds are
// fixed, so the outcome is the same on every machine.

#include "game_fixture.h"
#include "tools/levels/LabGame.h"
#include "tools/levels/Play.h"
#include "tools/levels/Players.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

constexpr int kLevels = 120;
constexpr int kGroup = 10;
constexpr int kSeedsPerPlayer = 16;
constexpr double kTail = 1e-4;
constexpr double kSigmas = 3.5;
constexpr const char* kRates = SNOUTDASH_TEST_DATA "/level_rates.csv";
const char* const kPlayers[] = {"casual", "expert", "novice"};

struct Measured {
  int games = 0;
  int wins = 0;
};

/// The report's counts by level and player.
const std::map<std::pair<int, std::string>, Measured>& reportRates() {
  static const std::map<std::pair<int, std::string>, Measured> all = [] {
    std::map<std::pair<int, std::string>, Measured> read;
    std::ifstream in(kRates);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#' || line.rfind("level,", 0) == 0) continue;
      std::istringstream fields(line);
      std::string level, player, games, wins;
      if (std::getline(fields, level, ',') && std::getline(fields, player, ',') && std::getline(fields, games, ',') &&
          std::getline(fields, wins, ',')) {
        read[{std::stoi(level), player}] = Measured{std::stoi(games), std::stoi(wins)};
      }
    }
    return read;
  }();
  return all;
}

/// A measured rate kept off 0 and 1, so that one game against a rate of 200 in 200 is not impossible.
double rateOf(const Measured& measured) { return (measured.wins + 0.5) / (measured.games + 1.0); }

/// P(X <= k) and P(X >= k) for X ~ Binomial(n, p).
std::pair<double, double> tails(int k, int n, double p) {
  double below = 0, above = 0;
  for (int i = 0; i <= n; ++i) {
    double mass = std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * std::log(p) +
                           (n - i) * std::log(1.0 - p));
    if (i <= k) below += mass;
    if (i >= k) above += mass;
  }
  return {below, above};
}

TEST(LevelLabCheckTolerance, FollowsTheBinomialSpread) {
  // 8 games at a rate of 0.9: 3 wins (p 4e-4) still pass, 2 wins (p 2e-5) fail.
  EXPECT_NEAR(tails(3, 8, 0.9).first, 0.000432, 0.00001);
  EXPECT_NEAR(tails(2, 8, 0.9).first, 0.0000234, 0.000001);
  // At a rate of one half every count of 8 is likely enough.
  EXPECT_NEAR(tails(0, 8, 0.5).first, 1.0 / 256, 1e-9);
  EXPECT_NEAR(tails(8, 8, 0.5).second, 1.0 / 256, 1e-9);
  // Both tails hold the observed count itself.
  auto [below, above] = tails(4, 8, 0.3);
  EXPECT_GT(below + above, 1.0);
}

class LevelLabCheck : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelLabCheck, WinRatesAgreeWithTheReport) {
  ASSERT_FALSE(reportRates().empty()) << "no rates in " << kRates;
  const int first = GetParam();
  levellab::LabGame game;
  struct Tally {
    double wins = 0, expected = 0, variance = 0;
    void add(int won, double p) {
      wins += won;
      expected += kSeedsPerPlayer * p;
      variance += kSeedsPerPlayer * p * (1 - p);
    }
    bool within() const { return std::abs(wins - expected) <= kSigmas * std::sqrt(variance) + 0.5; }
  };
  std::map<std::string, Tally> groupOf;
  for (int level = first; level < first + kGroup; ++level) {
    Tally all;
    std::string seen;
    for (const char* name : kPlayers) {
      auto found = reportRates().find({level, name});
      ASSERT_NE(found, reportRates().end()) << "level " << level << ": no report rate for the " << name << " player";
      auto player = levellab::makePlayer(name);
      ASSERT_TRUE(player);
      int wins = 0;
      for (int index = 0; index < kSeedsPerPlayer; ++index) {
        uint32_t seed = levellab::seedFor(level, index);
        levellab::GameRecord played = levellab::playGame(game, level, seed, *player);
        EXPECT_TRUE(played.judged) << "level " << level << ", seed " << seed << ": the " << name
                                   << " player's game did not end";
        wins += played.won;
      }
      double p = rateOf(found->second);
      auto [below, above] = tails(wins, kSeedsPerPlayer, p);
      EXPECT_GE(std::min(below, above), kTail)
          << "level " << level << ": the " << name << " player won " << wins << " of " << kSeedsPerPlayer
          << " games; the report measured " << found->second.wins << " of " << found->second.games;
      all.add(wins, p);
      groupOf[name].add(wins, p);
      seen += " " + std::string(name) + " " + std::to_string(wins) + "/" + std::to_string(kSeedsPerPlayer) +
              " (report " + std::to_string(found->second.wins) + "/" + std::to_string(found->second.games) + ")";
    }
    EXPECT_TRUE(all.within()) << "level " << level << ": the players won " << all.wins
                              << " games, the report's rates expect " << all.expected << ":" << seen;
  }
  for (const auto& [name, tally] : groupOf) {
    EXPECT_TRUE(tally.within()) << "levels " << first << "-" << first + kGroup - 1 << ": the " << name << " player won "
                                << tally.wins << " games, the report's rates expect " << tally.expected;
  }
  // The null host answers host calls with a problem line; anything else is a fault.
  for (const std::string& line : problems_) {
    if (line.rfind("jni:", 0) != 0) ADD_FAILURE() << line;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelLabCheck, ::testing::Range(1, kLevels + 1, kGroup),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "levels" + std::to_string(info.param) + "to" +
                                  std::to_string(info.param + kGroup - 1);
                         });

}  // namespace
}  // namespace testing_support
