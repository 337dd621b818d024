// A control session as a whole: bad lines, the end of a session, saved state, determinism.

#include "ControlClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Each test drives a real game process through start() and judges it by its answers, its exit
// status and what a later launch finds in the store. data_ outlives the clients within one test,
// so a second start() reads what the first session saved, while another test begins with an empty
// directory.
class SessionTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no game is launched without a data
  // directory.
  void SetUp() override { ASSERT_FALSE(data_.path().empty()); }

  std::unique_ptr<e2e::ControlClient> start() {
    // The counter goes up before use, so the first launch logs to stderr1.txt and the second to
    // stderr2.txt, and a relaunch keeps the earlier log.
    auto client = std::make_unique<e2e::ControlClient>(SNOUTDASH_EXE, e2e::controlArgs(data_.path()),
                                                       scratch_.path() / ("stderr" + std::to_string(++runs_) + ".txt"));
    // A function that returns a value cannot use ASSERT_TRUE, so a failed start is recorded here
    // and the test carries on.
    EXPECT_TRUE(client->started());
    return client;
  }

  e2e::TempDir data_;
  e2e::TempDir scratch_;
  int runs_ = 0;
};

TEST_F(SessionTest, BadLinesAnswerErrorsAndTheGameGoesOn) {
  auto client = start();
  // Kept as raw text because a json value could not hold the malformed entries, such as the
  // unclosed object or the bytes that are not UTF-8.
  const std::vector<std::string> bad = {
      "this is not json",
      "{\"op\":\"step\"",
      "[\"step\"]",
      "{\"seconds\":1}",
      "{\"op\":\"dance\"}",
      "{\"op\":\"step\",\"seconds\":-2}",
      "{\"op\":\"touch\",\"phase\":\"began\"}",
      "{\"op\":\"swipe\",\"from\":[0,0]}",
      "{\"op\":\"key\",\"key\":\"menu\"}",
      "{\"op\":\"app\",\"event\":\"suspend\"}",
      "{\"op\":\"store\",\"get\":\"coin\",\"type\":\"string\"}",
      "{\"op\":\"store\",\"set\":\"coin\",\"type\":\"int\",\"value\":\"ten\"}",
      "{\"op\":\"host\",\"answer\":\"getCurrentWeek\"}",
      "{\"op\":\"screenshot\",\"path\":\"\"}",
      "{\"op\":\"log\",\"text\":\"\xff\xfe\"}",
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    json answer = client->askLine(line);
    ASSERT_TRUE(answer.is_object()) << client->lastAnswer();
    EXPECT_EQ(answer["ok"], false);
    EXPECT_TRUE(answer["error"].is_string());
  }
  // Whole objects are compared, so an extra key fails too; 0.25 is exact in binary and needs no
  // tolerance.
  EXPECT_EQ(client->ask({{"op", "step"}, {"seconds", 0.25}}), json({{"ok", true}, {"time", 0.25}}));
  EXPECT_EQ(client->ask({{"op", "quit"}}), json({{"ok", true}}));
  EXPECT_EQ(client->exitStatus(), 0) << client->stderrText();
}

TEST_F(SessionTest, QuitSavesTheStoreForTheNextLaunch) {
  {
    auto client = start();
    EXPECT_EQ(client->ask({{"op", "store"}, {"set", "e2e_coins"}, {"type", "int"}, {"value", 77}})["ok"], true);
    EXPECT_EQ(client->ask({{"op", "quit"}})["ok"], true);
    EXPECT_EQ(client->exitStatus(), 0) << client->stderrText();
  }
  EXPECT_TRUE(std::filesystem::exists(data_.path() / "snoutdash_store.plist"));
  // The first client went out of scope with the block above, so two games never share data_ at
  // once.
  auto again = start();
  EXPECT_EQ(again->ask({{"op", "store"}, {"get", "e2e_coins"}, {"type", "int"}})["value"], 77);
}

TEST_F(SessionTest, EndOfInputSavesAndExitsWithZero) {
  {
    auto client = start();
    // No frame runs after the set, so only the end of the session can have saved it.
    EXPECT_EQ(client->ask({{"op", "store"}, {"set", "e2e_seen"}, {"type", "bool"}, {"value", true}})["ok"], true);
    client->closeInput();
    EXPECT_EQ(client->readLine(), std::nullopt);
    EXPECT_EQ(client->exitStatus(), 0) << client->stderrText();
  }
  auto again = start();
  EXPECT_EQ(again->ask({{"op", "store"}, {"get", "e2e_seen"}, {"type", "bool"}})["value"], true);
}

TEST_F(SessionTest, ASignalSavesWhatWasAcknowledgedAndExitsWithZero) {
  // The signal's own number is the stored value, so every round expects a different one: if SIGINT
  // saved nothing, the relaunch would read SIGTERM's 15 instead of 2.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    {
      auto client = start();
      // No frame runs after the set, so only the way the game ends can have saved it.
      ASSERT_EQ(client->ask({{"op", "store"}, {"set", "e2e_signal"}, {"type", "int"}, {"value", signal}})["ok"], true);
      ASSERT_EQ(kill(client->pid(), signal), 0);
      EXPECT_EQ(client->readLine(), std::nullopt);
      EXPECT_EQ(client->exitStatus(), 0) << client->stderrText();
    }
    auto again = start();
    EXPECT_EQ(again->ask({{"op", "store"}, {"get", "e2e_signal"}, {"type", "int"}})["value"], signal);
  }
}

TEST_F(SessionTest, TheBackKeyOnTheMainMenuAnswersSavesAndEndsTheGame) {
  {
    auto client = start();
    // The splash gives way to the main menu after 1.5 s and a 1 s fade.
    ASSERT_EQ(client->ask({{"op", "step"}, {"seconds", 3}})["ok"], true);
    // The 3 s step covers the 2.5 s of splash and fade. The scene matters because the back key
    // inside a game opens the pause screen instead.
    ASSERT_EQ(client->ask({{"op", "tree"}})["scene"], "MainMenu");
    ASSERT_EQ(client->ask({{"op", "store"}, {"set", "e2e_left"}, {"type", "int"}, {"value", 12}})["ok"], true);
    EXPECT_EQ(client->ask({{"op", "key"}, {"key", "back"}}), json({{"ok", true}}));
    EXPECT_EQ(client->readLine(), std::nullopt) << "the game answers nothing more";
    EXPECT_EQ(client->exitStatus(), 0) << client->stderrText();
  }
  auto again = start();
  EXPECT_EQ(again->ask({{"op", "store"}, {"get", "e2e_left"}, {"type", "int"}})["value"], 12);
}

TEST_F(SessionTest, SameSeedAndRequestsGiveTheSameGame) {
  const std::vector<json> script = {
      {{"op", "step"}, {"seconds", 1}},
      {{"op", "tap"}, {"x", 160}, {"y", 240}},
      {{"op", "swipe"}, {"from", {53, 284}}, {"to", {120, 300}}},
      {{"op", "step"}, {"seconds", 2}},
      {{"op", "tree"}},
  };
  std::vector<std::string> trees;
  for (int run = 0; run < 2; ++run) {
    // Each run gets its own empty directory instead of data_, otherwise the second would start
    // from the store the first left behind.
    e2e::TempDir data;
    e2e::ControlClient client(SNOUTDASH_EXE, e2e::controlArgs(data.path()),
                              scratch_.path() / ("det" + std::to_string(run) + ".txt"));
    ASSERT_TRUE(client.started());
    json last;
    // Only the last answer, the scene tree, is kept for the comparison.
    for (const json& request : script) last = client.ask(request);
    ASSERT_EQ(last["ok"], true) << client.lastAnswer();
    // nlohmann's json sorts object keys by default, so equal trees give equal text.
    trees.push_back(last.dump());
  }
  EXPECT_EQ(trees[0], trees[1]);
}

}  // namespace
