// The executable's command line outside control mode.

#include "ControlClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  e2e::RunResult run(const std::vector<std::string>& args) {
    return e2e::runToEnd(SNOUTDASH_EXE, args, scratch_.path() / "stderr.txt");
  }
  e2e::TempDir scratch_;
};

TEST_F(CommandLineTest, HelpListsTheOptionsAndExitsWithZero) {
  e2e::RunResult result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  for (const char* option : {"--headless", "--control", "--data-dir", "--resources", "--lang", "--frame", "--seed",
                             "--screenshot", "--at", "--host", "--level", "--screen"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
}

TEST_F(CommandLineTest, BadOptionsExitWithTwoAndSayWhy) {
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},      {"--lang", "fr"},        {"--frame", "720"},
      {"--seed", "-1"},          {"--data-dir"},          {"--host", "getCurrentWeek"},
      {"--screenshot", "x.png"}, {"--screen", "Nowhere"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    e2e::RunResult result = run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("snoutdash: "), std::string::npos) << result.err;
  }
}

TEST_F(CommandLineTest, ScreenshotAtAGameTimeWritesAPngAndExits) {
  e2e::TempDir data;
  const std::filesystem::path shot = scratch_.path() / "at.png";
  e2e::RunResult result = run({"--headless", "--data-dir", data.path().string(), "--seed", "1", "--frame", "360x640",
                               "--screenshot", shot.string(), "--at", "0.5"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  std::ifstream file(shot, std::ios::binary);
  char signature[8] = {};
  file.read(signature, sizeof(signature));
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
