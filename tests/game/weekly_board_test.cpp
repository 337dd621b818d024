/*
 * Checks how WeeklyTable::build turns a week, a roster, a day, the player's best score and a
 * divisor into ranked rows. The first four tests feed it small made-up data, in which day d starts
 * at roster entry d, so the expected names and ranks can be worked out by hand. The last runs the
 * same call on the shipped plist files for both board kinds. A best of 0 keeps the player off the
 * table and leaves the day's own rows.
 */
#include "WeeklyBoard.h"
#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// The score is stored as text, so build has to parse it, and a test can pass one that is no
// number.
Value player(const std::string& name, const std::string& score) {
  ValueMap row;
  row["name"] = Value(name);
  row["score"] = Value(score);
  return row;
}

/// A roster of `count` players whose scores fall by 100 from 5000: "p1" 5000, "p2" 4900, …
Value roster(int count) {
  ValueVector rows;
  for (int i = 1; i <= count; ++i) {
    rows.push_back(player("p" + std::to_string(i), std::to_string(5100 - 100 * i)));
  }
  return rows;
}

/// A week whose every day names the roster entries `first`, `first + 1`, … as texts.
Value week(int first, int perDay = WeeklyTable::kRows) {
  ValueVector days;
  for (int d = 0; d < 7; ++d) {
    ValueVector day;
    // `d` counts from 0 and days from 1, so day 3 of week(1) starts at 1 + 2 and names entries 3
    // to 12.
    for (int i = 0; i < perDay; ++i) day.emplace_back(std::to_string(first + d + i));
    days.emplace_back(std::move(day));
  }
  return days;
}

std::vector<std::string> names(const WeeklyTable& table) {
  std::vector<std::string> out;
  for (const auto& row : table.rows) out.push_back(row.name);
  return out;
}

/// Counts the problem lines logged while it lives.
struct ProblemCounter {
  ProblemCounter() {
    // The sink keeps this object's address, so the counter must not be copied or moved while the
    // sink is registered.
    id = engine::addLogSink([this](engine::LogLevel level, std::string_view) {
      if (level == engine::LogLevel::Problem) ++count;
    });
  }
  ~ProblemCounter() { engine::removeLogSink(id); }
  int id = 0;
  int count = 0;
};

}  // namespace

// Day 3 names p3..p12: scores 4800 down to 3900.
TEST(WeeklyBoardTest, MergesTheBestAndRanksThePlayer) {
  struct Case {
    int best;
    int divisor;
    // For a best below the table the division drops its remainder: 45 / 20 is 2 and 45 / 50 is 0,
    // hence 13 and 11.
    int rank;
    int playerRow;  // -1: not on the table
  } cases[] = {
      {0, 20, 0, -1},      // no best yet: the day's ten, rank 0
      {3855, 20, 13, -1},  // 45 below the tenth: 10 + 45 / 20 + 1
      {3855, 50, 11, -1},  // the moves mode's divisor: 10 + 45 / 50 + 1
      {9000, 20, 1, 0},    // above everyone: first, the former tenth gone
      {3900, 20, 10, 9},   // equal to the tenth, below the ninth: takes the tenth's place
      {4400, 20, 5, 4},    // equal to row 4: inserted above it
      {4450, 50, 5, 4},    // between rows 3 and 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("best " + std::to_string(c.best) + " divisor " + std::to_string(c.divisor));
    WeeklyTable table = WeeklyTable::build(week(1), roster(40), 3, c.best, c.divisor);
    // ASSERT, because the lines below index into the rows.
    ASSERT_EQ(table.rows.size(), 10u);
    EXPECT_EQ(table.rank, c.rank);
    if (c.playerRow < 0) {
      EXPECT_EQ(table.rows.front().name, "p3");
      EXPECT_EQ(table.rows.back().name, "p12");
      continue;
    }
    EXPECT_EQ(table.rows[c.playerRow], (WeeklyRow{WeeklyTable::kPlayerName, std::to_string(c.best)}));
    // The inserted player pushes p12 out, which leaves p11 last, unless the player took the tenth
    // place itself.
    EXPECT_EQ(names(table).back(), c.playerRow == 9 ? WeeklyTable::kPlayerName : "p11");
  }
}

TEST(WeeklyBoardTest, EachDayShowsItsOwnBoard) {
  EXPECT_EQ(names(WeeklyTable::build(week(1), roster(40), 1, 0, 20)).front(), "p1");
  EXPECT_EQ(names(WeeklyTable::build(week(1), roster(40), 7, 0, 20)).front(), "p7");
}

TEST(WeeklyBoardTest, BadContentShowsWhatItCanWithOneLine) {
  Value badScore = roster(40);
  ValueVector rows = badScore.asValueVector();
  // This replaces p5, one of the ten that day 1 names, so nine rows are left.
  rows[4] = player("odd", "lots");
  struct Case {
    const char* what;
    Value week;
    Value roster;
    int day;
    size_t rows;
  } cases[] = {
      {"day 0", week(1), roster(40), 0, 0},
      {"day 8", week(1), roster(40), 8, 0},
      {"a day of six", week(1, 6), roster(40), 2, 6},
      {"indices past the roster", week(1), roster(8), 1, 8},
      {"a score that is no number", week(1), Value(rows), 1, 9},
      {"no week file", Value(), roster(40), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProblemCounter problems;
    WeeklyTable table = WeeklyTable::build(c.week, c.roster, c.day, 0, 20);
    EXPECT_EQ(table.rows.size(), c.rows);
    EXPECT_EQ(table.rank, 0);
    // One line however many entries fail: a roster of eight leaves day 1 without entries 9 and 10.
    EXPECT_EQ(problems.count, 1);
  }
}

TEST(WeeklyBoardTest, AShortTableTakesThePlayerInWithoutDroppingARow) {
  // Day 1 of six runs from 5000 to 4500; 4750 goes in below p3's 4800, at row 3, and six rows
  // become seven.
  WeeklyTable table = WeeklyTable::build(week(1, 6), roster(40), 1, 4750, 20);
  ASSERT_EQ(table.rows.size(), 7u);
  EXPECT_EQ(table.rank, 4);
  EXPECT_EQ(table.rows[3].name, WeeklyTable::kPlayerName);
}

TEST(WeeklyBoardTest, TheShippedBoardsShowTenRowsBestFirstOnEveryDay) {
  Value weekFile = engine::readPlistFile(std::string(SNOUTDASH_SOURCE_RESOURCES) + "/BoardWeek.plist");
  for (const WeeklyBoardKind& kind : {WeeklyBoardKind::timed(), WeeklyBoardKind::moves()}) {
    Value rosterFile = engine::readPlistFile(std::string(SNOUTDASH_SOURCE_RESOURCES) + "/" + kind.rosterFile);
    EXPECT_GE(rosterFile.size(), 40u) << kind.rosterFile;
    // Started anew for each kind, so a timed board is not compared with a moves board.
    std::vector<std::vector<std::string>> boards;
    for (int day = 1; day <= 7; ++day) {
      SCOPED_TRACE(std::string(kind.rosterFile) + " day " + std::to_string(day));
      WeeklyTable table = WeeklyTable::build(weekFile, rosterFile, day, 0, kind.gapDivisor);
      ASSERT_EQ(table.rows.size(), 10u);
      for (size_t i = 1; i < table.rows.size(); ++i) {
        EXPECT_GE(std::stoll(table.rows[i - 1].score), std::stoll(table.rows[i].score));
      }
      boards.push_back(names(table));
    }
    // Sorting brings equal boards side by side, since adjacent_find compares neighbours only.
    std::sort(boards.begin(), boards.end());
    EXPECT_TRUE(std::adjacent_find(boards.begin(), boards.end()) == boards.end()) << "two days show one board";
  }
}
