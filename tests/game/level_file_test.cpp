// Malformed level files: each is either refused with one line naming the file
// and the key, or played to its end (won or lost, never endless).

#include "GameMode1.h"
#include "LevelFile.h"
#include "game_fixture.h"
#include "level_bot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing_support::GameTest;

constexpr int kLevel = 900;
// The tests search the logged lines for this name, so it must change together with kLevel. Level
// 900 lies past the 120 shipped levels and so replaces none of them.
constexpr const char* kFile = "level900.plist";
constexpr double kBotReactionSeconds = 0.1;
constexpr int kLastLevel = 120;

/// Three moves to score far more than anyone can: a level that ends lost on its third move.
ValueMap sound() {
  // A time of 0 leaves the three moves as the only limit. The alpha piece stands in a corner: x 5
  // is the last of six columns and y 0 the lowest row. Each case edits a fresh copy, so no edit
  // reaches the next case.
  return ValueMap{{"mode", ValueMap{{"move", 3}, {"time", 0}}},
                  {"alpha", ValueMap{{"x", 5}, {"y", 0}}},
                  {"target", ValueMap{{"score", 1000000}}}};
}

Value cell(int x, int y) { return ValueMap{{"x", x}, {"y", y}}; }

// Repeats one position. On a fixed cell at most one piece finds room, while x -1 stands for no
// column and asks for a free cell anywhere.
Value cells(int count, int x, int y) { return ValueVector(static_cast<size_t>(count), cell(x, y)); }

struct Case {
  const char* name;
  std::function<void(ValueMap&)> change;
  const char* refusedFor;  // the key the refusal names; null when the level must play to its end
};

// The refusal text is matched as a substring, quotes around the key included, so a row such as
// "\"move\" is 0" pins down the value reported as well as the key. Rows with nullptr must start
// and reach an end.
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
       // Text that holds no number reads as 0, so the refusal names 0 and not the word. The line
       // about the text comes before it, which makes this a case with two lines.
       f["mode"] = ValueMap{{"move", "many"}};
     },
     "\"move\" is 0"},
    {"negative time, no moves",
     [](ValueMap& f) {
       // With no move limit given, the refusal has to name the limit the file does set.
       f["mode"] = ValueMap{{"time", -10}};
     },
     "\"time\" is -10"},
    {"no alpha", [](ValueMap& f) { f.erase("alpha"); }, "\"alpha\""},
    {"alpha off the board",
     [](ValueMap& f) {
       // Column 6 is one past the last column, 5.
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
       // A positive time makes this a timed level, so the negative move count does not get it
       // refused.
       f["mode"] = ValueMap{{"time", "2"}, {"move", -1}};
     },
     nullptr},
    {"fences box the alpha piece in",
     [](ValueMap& f) {
       // From its corner at 5,0 the alpha piece has just these two neighbours, 4,0 and 5,1. With
       // both fenced no move is possible, so the level must end although moves are left.
       f["fence"] = ValueVector{cell(4, 0), cell(5, 1)};
     },
     nullptr},
    {"timed, fences box the alpha piece in before the clock starts",
     [](ValueMap& f) {
       // The clock waits for the first move, and here there can be none. Waiting for the 30
       // seconds to run out would therefore last forever; the level has to end because the board
       // is boxed in.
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
    {"target is a number", [](ValueMap& f) { f["target"] = 7; }, "\"target\" is a integer"},
    {"alpha is text", [](ValueMap& f) { f["alpha"] = "top"; }, "\"alpha\" is a string"},
    {"many chained pigs", [](ValueMap& f) { f["chain_pig"] = cells(100, 0, 0); }, nullptr},
    {"negative count pigs", [](ValueMap& f) { f["count_pig"] = -5; }, nullptr},
    {"a thousand count pigs", [](ValueMap& f) { f["count_pig"] = 1000; }, nullptr},
    {"white pig without a white target", [](ValueMap& f) { f["white_pig"] = 1; }, nullptr},
    {"white target of a million",
     [](ValueMap& f) {
       // Replaces the whole target dictionary, so the score target goes too and white pigs are the
       // one goal. The three moves still bring the level to an end.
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
    // Drops whatever was logged while the level was put in place, so the counts below cover the
    // refusal alone.
    problems_.clear();

    if (c.refusedFor) {
      EXPECT_EQ(GameMode1::scene(), nullptr);
      // The refusal, after at most the one line that names a value read as another type.
      ASSERT_GE(problems_.size(), 1u);
      // A value of the wrong type may add one line before the refusal. That is why the refusal is
      // looked for in the last line, while the file name must be in both.
      ASSERT_LE(problems_.size(), 2u) << problems_[0];
      for (const std::string& line : problems_) EXPECT_NE(line.find(kFile), std::string::npos) << line;
      EXPECT_NE(problems_.back().find(c.refusedFor), std::string::npos) << problems_.back();
      continue;
    }
    testing_support::LevelOutcome outcome = testing_support::LevelBot(kBotReactionSeconds).play(kLevel, 1);
    EXPECT_TRUE(outcome.won || outcome.lost) << "the level was judged after " << outcome.seconds << " s";
  }
}

// A value of another type than the level files' rules give is refused by the
// key's name, or read (as 0, or as its integer part) with one line naming the
// file and the key, and the level plays to its end.
struct TypeCase {
  const char* name;
  std::function<void(ValueMap&)> change;
  const char* named;  // what the one line says
  bool refused;
};

const TypeCase kTypeCases[] = {
    {"alpha as the text \"5,0\"", [](ValueMap& f) { f["alpha"] = "5,0"; }, "\"alpha\" is a string", true},
    {"alpha as an array",
     [](ValueMap& f) {
       f["alpha"] = ValueVector{5, 0};
     },
     "\"alpha\" is a array", true},
    {"target as an array",
     [](ValueMap& f) {
       // The array holds a dictionary that would do as a target on its own; it must be refused all
       // the same and not unwrapped.
       f["target"] = ValueVector{ValueMap{{"score", 10}}};
     },
     "\"target\" is a array", true},
    {"a move limit of 2^62",
     [](ValueMap& f) {
       // 2^62 needs 63 bits and its low 32 bits are all zero. A limit cut to 32 bits would be
       // reported as 0, so the full number in the message shows that the range is checked first.
       f["mode"] = ValueMap{{"move", int64_t{1} << 62}};
     },
     "\"move\" is 4611686018427387904", true},
    {"a move limit of 1e300",
     [](ValueMap& f) {
       f["mode"] = ValueMap{{"move", 1e300}};
     },
     "\"move\" is 1e+300", true},
    {"alpha as an empty dictionary", [](ValueMap& f) { f["alpha"] = ValueMap{}; }, "\"alpha\" \"x\" is missing", false},
    {"alpha with text coordinates",
     [](ValueMap& f) {
       // The coordinate reads as 0, which is still on the board, so the level starts with the
       // alpha piece in column 0 instead of being refused.
       f["alpha"] = ValueMap{{"x", "five"}, {"y", 0}};
     },
     "\"alpha\" \"x\" is the text \"five\"", false},
    {"alpha with an array coordinate",
     [](ValueMap& f) {
       f["alpha"] = ValueMap{{"x", 5}, {"y", ValueVector{0}}};
     },
     "\"alpha\" \"y\" is a array", false},
    {"a fraction of a move limit",
     [](ValueMap& f) {
       // The fraction is cut off, not rounded up: 2.5 gives a level of 2 moves.
       f["mode"] = ValueMap{{"move", 2.5}};
     },
     "\"mode\" \"move\" is 2.5, not a whole number, read as 2", false},
    {"a score target as text",
     [](ValueMap& f) {
       f["target"] = ValueMap{{"score", "lots"}};
     },
     "\"target\" \"score\" is the text \"lots\"", false},
    {"a red target beyond 32 bits",
     [](ValueMap& f) {
       // 1e10 is above 2147483647, the largest 32-bit signed integer.
       f["target"] = ValueMap{{"score", 10}, {"red", 1e10}};
     },
     "\"target\" \"red\" is 1e+10, beyond the 32-bit range", false},
    {"fence as a dictionary",
     [](ValueMap& f) {
       f["fence"] = ValueMap{{"x", 1}, {"y", 1}};
     },
     "\"fence\" is a dict, not an array", false},
    {"a stone with a text coordinate",
     [](ValueMap& f) {
       f["stone_2"] = ValueVector{ValueMap{{"x", "a"}, {"y", 1}}};
     },
     "\"stone_2\" element 0 \"x\" is the text \"a\"", false},
    {"white_pig as a dictionary", [](ValueMap& f) { f["white_pig"] = ValueMap{}; }, "\"white_pig\" is a dict", false},
    {"count_pig as text", [](ValueMap& f) { f["count_pig"] = "two"; }, "\"count_pig\" is the text \"two\"", false},
    {"chain_pig as a number", [](ValueMap& f) { f["chain_pig"] = 5; }, "\"chain_pig\" is 5, not an array", false},
    {"rope_pig as a dictionary", [](ValueMap& f) { f["rope_pig"] = ValueMap{}; }, "\"rope_pig\" is a dict", false},
};

TEST_F(LevelFileTest, AValueOfTheWrongTypeIsRefusedByNameOrReadWithOneLine) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.name);
    ValueMap file = sound();
    c.change(file);
    useLevel(kLevel, Value(file));
    problems_.clear();
    engine::Scene* scene = GameMode1::scene();
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(problems_.empty()) << "nothing was logged";
    EXPECT_NE(problems_.front().find(kFile), std::string::npos) << problems_.front();
    EXPECT_NE(problems_.front().find(c.named), std::string::npos) << problems_.front();
    if (c.refused) {
      EXPECT_EQ(scene, nullptr);
      continue;
    }
    ASSERT_NE(scene, nullptr);
    int aboutTheFile = 0;
    // Only lines with the file's name count, so other messages do not disturb the check. Each
    // comparison adds 0 or 1. The empty alpha dictionary lacks both x and y and must still give a
    // single line.
    for (const std::string& line : problems_) aboutTheFile += line.find(kFile) != std::string::npos;
    EXPECT_EQ(aboutTheFile, 1) << problems_.back();
    testing_support::LevelOutcome outcome = testing_support::LevelBot(kBotReactionSeconds).play(kLevel, 1);
    EXPECT_TRUE(outcome.won || outcome.lost) << "the level was judged after " << outcome.seconds << " s";
  }
}

TEST_F(LevelFileTest, NumbersStoredAsTextAreReadWithoutAWord) {
  ValueMap file = sound();
  // A leading space and, below, a plus sign are accepted in text, and 0.0 passes as a whole
  // number. None of these may log a line.
  file["alpha"] = ValueMap{{"x", "3"}, {"y", " 2"}};
  file["mode"] = ValueMap{{"move", "+3"}, {"time", 0.0}};
  useLevel(kLevel, Value(file));
  problems_.clear();
  Value read = LevelFile::load(kLevel);
  EXPECT_EQ(read.at("alpha").at("x"), Value(3));
  EXPECT_EQ(read.at("alpha").at("y"), Value(2));
  EXPECT_EQ(read.at("mode").at("move"), Value(3));
  // The message after << is evaluated only when the check fails, so front() is not called on the
  // empty vector.
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(LevelFileTest, ThousandsOfFaultyFencesLeaveAFewLines) {
  ValueMap file = sound();
  // Of 128000 fences on one cell, 127999 find it taken. Three get a line each, which leaves the
  // 127996 counted in one further line.
  file["fence"] = cells(128000, 2, 3);  // one fits, every other finds its cell taken
  ValueVector faulty(1000, Value("not a cell"));
  file["stone_1"] = faulty;
  useLevel(kLevel, Value(file));
  problems_.clear();
  ASSERT_NE(GameMode1::scene(), nullptr);
  // Five lines are accounted for: one for the stones, three for single fences and one with the
  // fences' count. The limit leaves room for one more.
  EXPECT_LE(problems_.size(), 6u);
  bool counted = false;
  for (const std::string& line : problems_) counted = counted || line.find("127996 more problems") != std::string::npos;
  EXPECT_TRUE(counted) << "the fences beyond the first three are counted in one line";
  // The faulty stones share one line: the first is described and the other 999 are counted. It
  // comes first, before the lines about fences that found no room.
  EXPECT_NE(problems_.front().find("(and 999 more problems)"), std::string::npos) << problems_.front();
}

TEST_F(LevelFileTest, AllOneHundredAndTwentyLevelsShipAndArePlayable) {
  std::vector<int> missing;
  for (int level = 1; level <= kLastLevel; ++level) {
    SCOPED_TRACE(level);
    // A missing file is collected instead of loaded, so the check after the loop can list the
    // absent levels together.
    if (engine::FileUtils::shared().fullPathForFilename(LevelFile::nameFor(level)).empty()) {
      missing.push_back(level);
      continue;
    }
    // An empty reason means the level can start. No game is played here; this checks the files
    // alone.
    EXPECT_EQ(LevelFile::unplayableBecause(LevelFile::load(level)), "");
  }
  EXPECT_EQ(missing, std::vector<int>{}) << "these levels have no level file";
}

}  // namespace
