// Malformed level files: each is either refused with one line naming the file
// and the key, or played to its end (won or lost, never endless).

#include "GameMode1.h"
#include "LevelFile.h"
#include "game_fixture.h"
#include "level_bot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing_support::GameTest;

constexpr int kLevel = 900;
constexpr const char* kFile = "level900.plist";
constexpr double kBotReactionSeconds = 0.1;
constexpr int kLastLevel = 120;

/// Three moves to score far more than anyone can: a level that ends lost on its third move.
ValueMap sound() {
  return ValueMap{{"mode", ValueMap{{"move", 3}, {"time", 0}}},
                  {"alpha", ValueMap{{"x", 5}, {"y", 0}}},
                  {"target", ValueMap{{"score", 1000000}}}};
}

Value cell(int x, int y) { return ValueMap{{"x", x}, {"y", y}}; }

Value cells(int count, int x, int y) { return ValueVector(static_cast<size_t>(count), cell(x, y)); }

struct Case {
  const char* name;
  std::function<void(ValueMap&)> change;
  const char* refusedFor;  // the key the refusal names; null when the level must play to its end
};

const Case kCases[] = {
    // Refused: a level that cannot start or could never end.
    {"no mode", [](ValueMap& f) { f.erase("mode"); }, "\"mode\""},
    {"mode is a number", [](ValueMap& f) { f["mode"] = 20; }, "\"mode\""},
    {"mode is text", [](ValueMap& f) { f["mode"] = "move 20"; }, "\"mode\""},
    {"mode is empty", [](ValueMap& f) { f["mode"] = ValueMap{}; }, "\"mode\""},
    {"no moves",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"move", 0}};
     },
     "\"move\" is 0"},
    {"negative moves",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"move", -3}, {"time", 0}};
     },
     "\"move\" is -3"},
    {"moves not a number",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"move", "many"}};
     },
     "\"move\" is 0"},
    {"negative time, no moves",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"time", -10}};
     },
     "\"time\" is -10"},
    {"no alpha", [](ValueMap& f) { f.erase("alpha"); }, "\"alpha\""},
    {"alpha off the board",
     [](ValueMap& f) {
       f["alpha"] = ValueMap{{"x", 6}, {"y", 0}};
     },
     "\"alpha\""},
    {"alpha below the board",
     [](ValueMap& f) {
       f["alpha"] = ValueMap{{"x", 0}, {"y", -1}};
     },
     "\"alpha\""},
    {"no target", [](ValueMap& f) { f.erase("target"); }, "\"target\""},
    // Played to the end: odd but finite.
    {"moves as text",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"move", "2"}};
     },
     nullptr},
    {"timed",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"time", 3}};
     },
     nullptr},
    {"time as text, negative moves",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"time", "2"}, {"move", -1}};
     },
     nullptr},
    {"fences box the alpha piece in",
     [](ValueMap& f) {
       f["fence"] = ValueVector{cell(4, 0), cell(5, 1)};
     },
     nullptr},
    {"timed, fences box the alpha piece in before the clock starts",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"time", 30}};
       f["fence"] = ValueVector{cell(4, 0), cell(5, 1)};
     },
     nullptr},
    {"fence is text", [](ValueMap& f) { f["fence"] = "fence"; }, nullptr},
    {"fences off the board", [](ValueMap& f) { f["fence"] = cells(3, 9, 2); }, nullptr},
    {"random stones", [](ValueMap& f) { f["stone_3"] = cells(12, -1, 0); }, nullptr},
    {"stone entries that are numbers",
     [](ValueMap& f) {
       f["stone_1"] = ValueVector{1, 2, 3};
     },
     nullptr},
    {"target is a number", [](ValueMap& f) { f["target"] = 7; }, nullptr},
    {"alpha is text", [](ValueMap& f) { f["alpha"] = "top"; }, nullptr},
    {"many chained pigs", [](ValueMap& f) { f["chain_pig"] = cells(100, 0, 0); }, nullptr},
    {"negative count pigs", [](ValueMap& f) { f["count_pig"] = -5; }, nullptr},
    {"a thousand count pigs", [](ValueMap& f) { f["count_pig"] = 1000; }, nullptr},
    {"white pig without a white target", [](ValueMap& f) { f["white_pig"] = 1; }, nullptr},
    {"white target of a million",
     [](ValueMap& f) {
       f["target"] = ValueMap{{"white", 1000000}};
     },
     nullptr},
};

class LevelFileTest : public GameTest {};

TEST_F(LevelFileTest, AMalformedLevelIsRefusedByNameOrPlayedToItsEnd) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ValueMap file = sound();
    c.change(file);
    useLevel(kLevel, Value(file));
    problems_.clear();

    if (c.refusedFor) {
      EXPECT_EQ(GameMode1::scene(), nullptr);
      ASSERT_EQ(problems_.size(), 1u) << "one line for the refusal";
      EXPECT_NE(problems_[0].find(kFile), std::string::npos) << problems_[0];
      EXPECT_NE(problems_[0].find(c.refusedFor), std::string::npos) << problems_[0];
      continue;
    }
    testing_support::LevelOutcome outcome = testing_support::LevelBot(kBotReactionSeconds).play(kLevel, 1);
    EXPECT_TRUE(outcome.won || outcome.lost) << "the level was judged after " << outcome.seconds << " s";
  }
}

TEST_F(LevelFileTest, EveryShippedLevelIsPlayable) {
  int shipped = 0;
  for (int level = 1; level <= kLastLevel; ++level) {
    if (engine::FileUtils::shared().fullPathForFilename(LevelFile::nameFor(level)).empty()) continue;
    SCOPED_TRACE(level);
    ++shipped;
    EXPECT_EQ(LevelFile::unplayableBecause(LevelFile::load(level)), "");
  }
  EXPECT_GT(shipped, 0);
}

}  // namespace
