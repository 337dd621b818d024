/*
 * Builds the ranked table for one day of the week. The day's entry is a list of 1-based positions
 * in the roster; rowsOfDay turns it into display rows and, in step with them, numeric scores.
 * build then compares the player's best with those scores and either computes a rank below the
 * table or inserts the player's row. Both rely on the day listing its rows from highest score to
 * lowest, as nothing here sorts them.
 */
#include "WeeklyBoard.h"

#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/Value.h"

#include <charconv>
#include <optional>

namespace {

constexpr int kDaysPerWeek = 7;

/// The whole number a text or number holds, if it holds one.
std::optional<long long> wholeNumber(const engine::Value& value) {
  if (value.type() == engine::Value::Type::Integer) return value.asInt64();
  if (!value.isString()) return std::nullopt;
  std::string text = value.asString();
  long long number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits with an optional minus: "12a" stops early and gives nothing, as
  // do an empty text and a number too large for long long.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

/// The roster rows that the day's entry names, in its order, at most ten.
std::vector<WeeklyRow> rowsOfDay(const engine::Value& week, const engine::Value& roster, int weekDay,
                                 std::vector<long long>& scores) {
  std::vector<WeeklyRow> rows;
  if (weekDay < 1 || weekDay > kDaysPerWeek || !week.isArray() || week.size() < static_cast<size_t>(weekDay)) {
    engine::logProblem("weekly table: no board for week day " + std::to_string(weekDay));
    return rows;
  }
  const engine::Value& day = week.at(static_cast<size_t>(weekDay - 1));
  size_t count = day.isArray() ? day.size() : 0;
  // A short day is only logged; the rows it does have are still used.
  if (count < static_cast<size_t>(WeeklyTable::kRows)) {
    engine::logProblem("weekly table: week day " + std::to_string(weekDay) + " names " + std::to_string(count) +
                       " rows instead of " + std::to_string(WeeklyTable::kRows));
  }
  bool badRow = false;
  // A skipped entry takes no place, so in a day of more than ten a later entry can fill it.
  for (size_t i = 0; i < count && rows.size() < static_cast<size_t>(WeeklyTable::kRows); ++i) {
    std::optional<long long> index = wholeNumber(day.at(i));
    if (!index || *index < 1 || !roster.isArray() || *index > static_cast<long long>(roster.size())) {
      badRow = true;
      continue;
    }
    const engine::Value& entry = roster.at(static_cast<size_t>(*index - 1));
    std::optional<long long> score = wholeNumber(entry.at("score"));
    if (!score) {
      badRow = true;
      continue;
    }
    rows.push_back({entry.at("name").asString(), entry.at("score").asString()});
    scores.push_back(*score);
  }
  if (badRow) {
    engine::logProblem("weekly table: week day " + std::to_string(weekDay) +
                       " names roster rows that are missing or have no whole-number score; they are left out");
  }
  return rows;
}

}  // namespace

WeeklyBoardKind WeeklyBoardKind::timed() { return {"BoardList.plist", keys::kMode2Best, 20}; }
WeeklyBoardKind WeeklyBoardKind::moves() { return {"BoardList2.plist", keys::kMode3Best, 50}; }

WeeklyTable WeeklyTable::build(const engine::Value& week, const engine::Value& roster, int weekDay, int best,
                               int gapDivisor) {
  WeeklyTable table;
  std::vector<long long> scores;
  table.rows = rowsOfDay(week, roster, weekDay, scores);
  const bool full = table.rows.size() == static_cast<size_t>(kRows);

  // A player below a full table stays off it; the rank counts on past the tenth row.
  if (full && scores.back() > best) {
    // With a tenth score of 500, a best of 300 and a divisor of 20, the rank is 10 + 200 / 20 + 1
    // = 21; a gap smaller than the divisor gives 11.
    table.rank = best == 0 ? 0 : kRows + static_cast<int>((scores.back() - best) / gapDivisor) + 1;
    return table;
  }
  if (!full && best == 0) return table;  // no best yet: nothing to merge
  // The tenth row makes room for the player, and its score goes too, so that positions in both
  // lists still match.
  if (full) {
    table.rows.pop_back();
    scores.pop_back();
  }
  // The player goes above the first row whose score is at most the best.
  WeeklyRow player{kPlayerName, std::to_string(best)};
  // Scores 900, 700, 500 and a best of 700 stop at index 1, so the player ranks second, above the
  // equal row.
  size_t at = 0;
  while (at < scores.size() && scores[at] > best) ++at;
  table.rows.insert(table.rows.begin() + static_cast<long>(at), player);
  table.rank = static_cast<int>(at) + 1;
  return table;
}
