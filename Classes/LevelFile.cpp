/*
 * Turns a level's plist into a dictionary whose known scalars are integers and decides whether the
 * level can be played. `load` reads the file and passes its root through `withCheckedTypes`, where
 * `TypeCheck` rewrites a copy of the map and gathers the faults. `unplayableBecause` then judges
 * that result and gives the first reason against it. The two steps depend on each other: the
 * rewriting leaves a non-dictionary root, wrongly typed required keys and oversized limits
 * untouched, so that the second step can still refuse them. The only state kept between calls is
 * the set of problem lines already told.
 */
#include "LevelFile.h"

#include "PigContainer.h"
#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/FileProblems.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <span>

std::string LevelFile::nameFor(int level) { return "level" + std::to_string(level) + ".plist"; }

namespace {

constexpr const char* kScalarTargets[] = {"red",           "yellow",       "blue",   "green",  "pink",
                                          "white",         "combo",        "props1", "props2", "props3",
                                          "amount_number", "amount_color", "score",  "score1", "score2"};
constexpr const char* kPlacedLists[] = {"fence", "stone_1", "stone_2", "stone_3"};
// For these lists only the container is checked; their elements pass through unread, unlike those
// of `kPlacedLists`.
constexpr const char* kCountedLists[] = {"chain_pig", "rope_pig"};
constexpr const char* kLimits[] = {"time", "move"};
constexpr const char* kCoordinates[] = {"x", "y"};
// Values the game reads into 32-bit integers lie below 2^31 in size.
constexpr double kInt32Bound = 2147483648.0;

// A limit too large for a 32-bit integer, read either way.
bool beyondInt32(const engine::Value& value) {
  // The round trip through 32 bits exposes a lost high part: 4294967297 comes back as 1. The size
  // test on the double counts exactly -2147483648 as beyond, and `withCheckedTypes` uses the same
  // test to leave a limit alone.
  const int64_t wide = value.asInt64();
  const double number = value.asDouble();
  return wide != static_cast<int32_t>(wide) || (std::isfinite(number) && std::fabs(number) >= kInt32Bound);
}

// Accepts optional white space, one optional sign, at least one digit and optional white space: "
// -12 " passes, while "+", "1.5", "12a" and "12 3" do not. The size of the number is not judged
// here.
bool isWholeNumberText(const std::string& text) {
  size_t i = text.find_first_not_of(" \t\n\r");
  // Empty or blank text must leave here, because the next line indexes `text` with `i`.
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  return digits > 0 && text.find_first_not_of(" \t\n\r", i) == std::string::npos;
}

// Gives a phrase that fits after "is " in a problem line; the quotes tell the text "12" from the
// number 12.
std::string shown(const engine::Value& value) {
  if (value.isString()) return "the text \"" + value.asString() + "\"";
  if (value.isNumber()) return value.asString();
  return "a " + std::string(engine::typeName(value.type()));
}

// One scalar as the game reads it, and what was wrong with it ("" when nothing).
engine::Value checkedInteger(const engine::Value& value, std::string& problem) {
  switch (value.type()) {
    case engine::Value::Type::Integer:
    case engine::Value::Type::Real: {
      const double number = value.asDouble();
      // This has to come before the other tests: infinity would pass for a number beyond the
      // range, and NaN, which differs even from itself, for a fraction.
      if (value.type() == engine::Value::Type::Real && !std::isfinite(number)) {
        problem = "is " + shown(value) + ", read as 0";
        return engine::Value(0);
      }
      // The range is lopsided as in a 32-bit integer: -2147483648 is accepted, 2147483648 is not.
      if (number >= kInt32Bound || number < -kInt32Bound) {
        problem = "is " + shown(value) + ", beyond the 32-bit range, read as " + std::to_string(value.asInt());
        return engine::Value(value.asInt());
      }
      // A fraction is only noted; it then shares the return below with whole numbers.
      if (value.type() == engine::Value::Type::Real && number != std::trunc(number)) {
        problem = "is " + shown(value) + ", not a whole number, read as " + std::to_string(value.asInt());
      }
      return engine::Value(value.asInt());
    }
    case engine::Value::Type::String:
      // Numeric text is turned into a 64-bit integer and sent through once more, so the range test
      // above covers it too. A problem found there shows the bare number, not the quoted text.
      if (isWholeNumberText(value.asString())) return checkedInteger(engine::Value(value.asInt64()), problem);
      problem = "is " + shown(value) + ", not a number, read as " + std::to_string(value.asInt());
      return engine::Value(value.asInt());
    default:
      problem = "is " + shown(value) + ", not a number, read as 0";
      return engine::Value(0);
  }
}

/// Checks and rewrites the known keys of one level file, noting each fault.
class TypeCheck {
 public:
  explicit TypeCheck(engine::FileProblems& problems) : problems_(problems) {}

  // The scalar keys `present` of the dictionary `holder` (named `where`) where they are there,
  // and the keys `required`, read as 0 where they are missing.
  engine::Value scalars(const engine::Value& holder, const std::string& where, std::span<const char* const> present,
                        std::span<const char* const> required) {
    // `map` is a copy, so `holder` stays as it was. Keys in neither list are carried over
    // unchanged. Callers make sure that `holder` is a dictionary.
    engine::ValueMap map = holder.asValueMap();
    for (const char* key : present) {
      auto it = map.find(key);
      if (it != map.end()) it->second = integer(it->second, where + "\"" + key + "\"");
    }
    // Passing the same keys in both lists checks those that exist and fills in the others: an
    // "alpha" with only "x" gains "y" as 0.
    for (const char* key : required) {
      if (map.find(key) == map.end()) {
        // `where` ends with a space, which gives lines such as "alpha" "y" is missing, read as 0.
        note(where + "\"" + key + "\" is missing, read as 0");
        map.emplace(key, engine::Value(0));
      }
    }
    return engine::Value(std::move(map));
  }

  engine::Value integer(const engine::Value& value, const std::string& name) {
    // `checkedInteger` writes to `problem` only on a fault, so it must start empty for the test
    // below to mean anything.
    std::string problem;
    engine::Value checked = checkedInteger(value, problem);
    if (!problem.empty()) note(name + " " + problem);
    return checked;
  }

  // A list of cells: elements that are not dictionaries are left out, their "x" and "y" checked.
  engine::Value cells(const engine::Value& list, const std::string& key) {
    if (!list.isArray()) {
      note("\"" + key + "\" is " + shown(list) + ", not an array, read as empty");
      return engine::Value(engine::ValueVector{});
    }
    engine::ValueVector kept;
    const engine::ValueVector& entries = list.asValueVector();
    for (size_t i = 0; i < entries.size(); ++i) {
      // `i` counts positions in the file, not in `kept`, so the number still points at the right
      // element after earlier ones were left out.
      const std::string where = "\"" + key + "\" element " + std::to_string(i) + " ";
      if (!entries[i].isDictionary()) {
        note(where + "is " + shown(entries[i]) + ", not a dictionary, left out");
        continue;
      }
      kept.push_back(scalars(entries[i], where, kCoordinates, kCoordinates));
    }
    return engine::Value(std::move(kept));
  }

  void note(const std::string& problem) { problems_.add(problem); }

 private:
  engine::FileProblems& problems_;
};

}  // namespace

engine::Value LevelFile::withCheckedTypes(const engine::Value& root, const std::string& fileName) {
  // A null root from a missing file goes back as it is, and `unplayableBecause` gives the reason.
  if (!root.isDictionary()) return root;
  engine::FileProblems problems("level file \"" + fileName + "\"");
  TypeCheck check(problems);
  engine::ValueMap map = root.asValueMap();
  // `value` refers into `map`, so assigning to it rewrites the entry in place. No key is added or
  // removed during the loop, which keeps the iteration valid.
  for (auto& [key, value] : map) {
    if (key == "mode" && value.isDictionary()) {
      // Out-of-range limits are refused by `unplayableBecause`, so they are kept for it to see.
      engine::ValueMap limits = value.asValueMap();
      for (const char* limit : kLimits) {
        auto it = limits.find(limit);
        // An absent limit is neither added nor noted, since a level may set just one of the two.
        if (it == limits.end()) continue;
        if (it->second.isNumber() || (it->second.isString() && isWholeNumberText(it->second.asString()))) {
          const double number = it->second.asDouble();
          // A "time" of 3000000000 stays as stored. Rewritten to 32 bits it would look like an
          // ordinary limit and get past `beyondInt32`.
          if (std::isfinite(number) && std::fabs(number) >= kInt32Bound) continue;
        }
        it->second = check.integer(it->second, "\"mode\" \"" + std::string(limit) + "\"");
      }
      value = engine::Value(std::move(limits));
    } else if (key == "alpha" && value.isDictionary()) {
      value = check.scalars(value, "\"alpha\" ", kCoordinates, kCoordinates);
    } else if (key == "target" && value.isDictionary()) {
      // No target is required, so absent ones stay absent instead of becoming 0.
      value = check.scalars(value, "\"target\" ", kScalarTargets, {});
    } else if (key == "white_pig" || key == "count_pig") {
      value = check.integer(value, "\"" + key + "\"");
    }
  }
  for (const char* list : kPlacedLists) {
    auto it = map.find(list);
    // `cells` reads the old list by reference but returns a new one, so the entry is overwritten
    // only after the reading is over.
    if (it != map.end()) it->second = check.cells(it->second, list);
  }
  for (const char* list : kCountedLists) {
    auto it = map.find(list);
    if (it != map.end() && !it->second.isArray()) {
      check.note("\"" + std::string(list) + "\" is " + shown(it->second) + ", not an array, read as empty");
      it->second = engine::Value(engine::ValueVector{});
    }
  }
  if (!problems.empty()) {
    // Every screen of a level opens its file again: the same faults are told once.
    static std::set<std::string> told;
    // The first fault and the count stand for the whole set. A file whose faults change in either
    // is told again.
    std::string line = problems.first() + "#" + std::to_string(problems.count());
    if (!told.insert(fileName + "\n" + line).second) problems.clear();
  }
  return engine::Value(std::move(map));
}

engine::Value LevelFile::load(int level) {
  return withCheckedTypes(engine::readPlistFile(nameFor(level)), nameFor(level));
}

int LevelFile::currentLevel() { return engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentLevel); }

engine::Value LevelFile::current() { return load(currentLevel()); }

std::string LevelFile::missingRequiredKey(const engine::Value& level) {
  // A key stored with a null value counts as lacking. With several lacking, this order decides
  // which one is named.
  for (const char* key : {"mode", "alpha", "target"}) {
    if (level.at(key).isNull()) return key;
  }
  return "";
}

std::string LevelFile::unplayableBecause(const engine::Value& level) {
  // The checks build on one another: the keys are looked up only in a dictionary, and limits and
  // cell are read only once their holders are known to be dictionaries.
  if (!level.isDictionary()) return "the file is missing or not a dictionary";
  std::string missing = missingRequiredKey(level);
  if (!missing.empty()) return "it lacks the key \"" + missing + "\"";
  // A level ends when its moves or its seconds run out: without either it would never end.
  for (const char* key : {"mode", "alpha", "target"}) {
    const engine::Value& value = level.at(key);
    if (!value.isDictionary()) {
      return "\"" + std::string(key) + "\" is a " + std::string(engine::typeName(value.type())) + ", not a dictionary";
    }
  }
  const engine::Value& mode = level.at("mode");
  for (const char* limit : kLimits) {
    // This must precede the `asInt` calls below, which could not show that a limit was too large.
    if (beyondInt32(mode.at(limit))) {
      return "\"mode\" \"" + std::string(limit) + "\" is " + mode.at(limit).asString() +
             ", beyond the 32-bit range of a limit";
    }
  }
  int time = mode.at("time").asInt();
  int move = mode.at("move").asInt();
  // One limit above 0 is enough: "time" 0 with "move" 20 passes, "time" -5 with "move" 0 does not.
  if (time <= 0 && move <= 0) {
    return "\"mode\" sets no limit: \"time\" is " + std::to_string(time) + " and \"move\" is " + std::to_string(move);
  }
  const engine::Value& alpha = level.at("alpha");
  if (!PigContainer::isOnBoard(alpha.at("x").asInt(), alpha.at("y").asInt())) {
    return "\"alpha\" is not a cell of the board";
  }
  return "";
}

std::string LevelFile::unplayableBecause(int level) {
  std::string reason = unplayableBecause(load(level));
  // The file name is added only to a real reason, so an empty result still means playable.
  return reason.empty() ? reason : nameFor(level) + ": " + reason;
}

bool LevelFile::isPlayable(const engine::Value& level, const std::string& fileName) {
  std::string why = unplayableBecause(level);
  if (why.empty()) return true;
  // Unlike the type problems, this line is logged at every call that fails.
  engine::logProblem(fileName + ": the level cannot be played: " + why);
  return false;
}
