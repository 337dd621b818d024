// Every level can be won: each has a recorded winning game (seed and timed
// actions, made by the level lab's expert) that is played again here through
// the real game and must still win. The full measurement is a lab run.

#include "game_fixture.h"
#include "tools/levels/LabGame.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/Play.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using levellab::Action;
using levellab::TimedAction;

constexpr int kLevels = 120;
constexpr const char* kRecordings = SNOUTDASH_TEST_DATA "/level_games.txt";

struct Recording {
  uint32_t seed = 0;
  std::vector<TimedAction> actions;
};

const std::map<int, Recording>& recordings() {
  static const std::map<int, Recording> all = [] {
    std::map<int, Recording> read;
    std::ifstream in(kRecordings);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      int level = 0;
      Recording recording;
      if (levellab::parseRecording(line, level, recording.seed, recording.actions)) read[level] = recording;
    }
    return read;
  }();
  return all;
}

class LevelReplay : public GameTest {
 protected:
  /// Plays the recorded game of `level` again; empty when it wins, otherwise what went wrong, naming the level.
  std::string replay(int level) {
    auto found = recordings().find(level);
    if (found == recordings().end()) return "level " + std::to_string(level) + ": no recorded game";
    std::string problem;
    levellab::GameRecord game = levellab::replayGame(game_, level, found->second.seed, found->second.actions, problem);
    if (game.won) return "";
    std::ostringstream text;
    text << "level " << level << ": the recorded game (seed " << found->second.seed
         << ") no longer wins: " << (game.judged ? "lost" : "not judged") << ", score " << game.score;
    if (!game.unmet.empty()) text << ", not met: " << game.unmet;
    if (!problem.empty()) text << ", " << problem;
    return text.str();
  }

  levellab::LabGame game_;
};

class LevelReplayTest : public LevelReplay, public ::testing::WithParamInterface<int> {};

TEST_P(LevelReplayTest, RecordedGameWins) {
  int level = GetParam();
  EXPECT_EQ(replay(level), "");
  // The null host answers host calls with a problem line; anything else is a fault.
  for (const std::string& line : problems_) {
    if (line.rfind("jni:", 0) != 0) ADD_FAILURE() << "level " << level << ": " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelReplayTest, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "level" + std::to_string(info.param);
                         });

TEST_F(LevelReplay, AnEditedLevelThatNoLongerWinsIsNamed) {
  // Level 2 asks for red pigs; asking for far more than one game clears breaks its recorded win.
  engine::ValueMap level = engine::readPlistFile("level2.plist").asValueMap();
  engine::ValueMap target = level["target"].asValueMap();
  target["red"] = 500;
  level["target"] = target;
  useLevel(2, engine::Value(level));
  std::string failure = replay(2);
  EXPECT_NE(failure.find("level 2:"), std::string::npos) << failure;
  EXPECT_NE(failure.find("not met: red"), std::string::npos) << failure;
}

TEST_F(LevelReplay, AnActionTheGameRefusesIsNamed) {
  // A swipe of a piece that is not in the alpha piece's line, on the first frame the board is still.
  const std::vector<TimedAction> actions = {{200, {Action::Kind::Swipe, 0, 7, levellab::kDown}}};
  std::string problem;
  levellab::GameRecord game = levellab::replayGame(game_, 1, 1, actions, problem);
  EXPECT_FALSE(game.won);
  EXPECT_EQ(problem, "action 1 at frame 200 was not taken by the game");
}

TEST(LevelRecording, RoundTripAndMalformedLines) {
  levellab::GameRecord game;
  game.level = 37;
  game.seed = 37004;
  game.actions = {{61, {Action::Kind::Swipe, 2, 0, levellab::kRight}}, {140, {Action::Kind::Tap, 3, 4, 0}}};
  std::string line = levellab::formatRecording(game);
  EXPECT_EQ(line, "37 37004 61:s2034 140:t34");
  int level = 0;
  uint32_t seed = 0;
  std::vector<TimedAction> actions;
  ASSERT_TRUE(levellab::parseRecording(line, level, seed, actions));
  EXPECT_EQ(level, 37);
  EXPECT_EQ(seed, 37004u);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].frame, 61);
  EXPECT_EQ(actions[0].action.direction, levellab::kRight);
  EXPECT_EQ(actions[1].action.kind, Action::Kind::Tap);
  for (const char* bad : {"", "x 1", "5 1 61", "5 1 61:s20", "5 1 61:s2099", "5 1 61:q20", "5 1 a:t20", "5 1 61:t2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(levellab::parseRecording(bad, level, seed, actions));
  }
}

TEST(LevelFileCheck, NamesTheFileAndTheKeyTheGameWouldRefuse) {
  using engine::Value;
  using engine::ValueMap;
  auto level = [](ValueMap alpha, bool mode = true, bool target = true) {
    ValueMap root{{"alpha", Value(std::move(alpha))}};
    if (mode) root["mode"] = Value(ValueMap{{"move", 20}});
    if (target) root["target"] = Value(ValueMap{{"score", 100}});
    return Value(root);
  };
  struct Case {
    const char* what;
    Value file;
    std::string problem;
  };
  const Case cases[] = {
      {"playable", level({{"x", 5}, {"y", 0}}), ""},
      {"no mode", level({{"x", 5}, {"y", 0}}, false), "level9.plist: no \"mode\""},
      {"no target", level({{"x", 5}, {"y", 0}}, true, false), "level9.plist: no \"target\""},
      {"no alpha", Value(ValueMap{{"mode", Value(ValueMap{})}, {"target", Value(ValueMap{})}}),
       "level9.plist: no \"alpha\""},
      {"alpha right of the board", level({{"x", 6}, {"y", 0}}), "level9.plist: \"alpha\" (6, 0) is off the board"},
      {"alpha below the board", level({{"x", 0}, {"y", -1}}), "level9.plist: \"alpha\" (0, -1) is off the board"},
      {"missing file", Value(), "level9.plist: missing, unreadable or not a dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(levellab::levelFileProblem("level9.plist", c.file), c.problem);
  }
}

}  // namespace
}  // namespace testing_support
