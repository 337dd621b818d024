#pragma once

#include <string>
#include <vector>

namespace engine {
class Value;
}

/// The three points in which the timed-mode and moves-mode weekly tables differ.
struct WeeklyBoardKind {
  const char* rosterFile;  ///< the roster the day's rows are taken from
  const char* bestKey;     ///< the saved best score of the mode
  int gapDivisor;          ///< points per rank below the tenth row for a player off the table

  static WeeklyBoardKind timed();  ///< "BoardList.plist", "mode2_best", 20
  static WeeklyBoardKind moves();  ///< "BoardList2.plist", "mode3_best", 50
};

/// One row of the table, as shown: the texts are the roster's own.
struct WeeklyRow {
  std::string name;
  std::string score;
  bool operator==(const WeeklyRow&) const = default;
};

/// The day's top ten with the player's best merged in, and the player's rank
/// (0 for a player who has no best yet and is not on the table).
struct WeeklyTable {
  static constexpr int kRows = 10;
  static constexpr const char* kPlayerName = "我";

  std::vector<WeeklyRow> rows;
  int rank = 0;

  /// Builds the table of week day `weekDay` (1..7) from the week file's root
  /// (seven lists of 1-based roster indices) and the roster's root (rows with
  /// "name" and a whole-number "score"), merging `best` under `kPlayerName`.
  /// Bad content (a day outside 1..7, a short day, an index outside the roster,
  /// a score that is not a number) leaves those rows out with one log line, so
  /// the table shows what it can.
  static WeeklyTable build(const engine::Value& week, const engine::Value& roster, int weekDay, int best,
                           int gapDivisor);
};
