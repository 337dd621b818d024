// The executable's command line outside control mode.

#include "ControlClient.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Starts the real executable as a child process and checks its command line by exit status, by
// what it prints on each stream and by the files it leaves or does not leave. Runs that end by
// themselves go through run(); where a game must stay alive meanwhile, a ControlClient holds it
// and, in control mode, sends it requests. Data folders lie in temporary directories made inside
// each test, so no saved progress passes from one test to the next. In the refusals checked here,
// status 2 stands for arguments that are not accepted, and status 1 for content, a display, a
// folder, a store or an output file that fails.
class CommandLineTest : public ::testing::Test {
 protected:
  // Names the same stderr.txt for each run of a test. A ControlClient that lives alongside a run
  // is therefore given another file, such as first.txt, so that two processes do not share one.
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
  // Each row breaks the command line in one way: an option that does not exist, a value that is
  // not accepted, a value left out, or an option without its partner, as --screenshot without
  // --at.
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},      {"--lang", "fr"},        {"--frame", "720"},
      {"--seed", "-1"},          {"--data-dir"},          {"--host", "getCurrentWeek"},
      {"--screenshot", "x.png"}, {"--screen", "Nowhere"},
  };
  for (const auto& args : cases) {
    // Names the failing row, for instance "--lang fr". The size check keeps args[1] from being
    // read in the row that holds only --data-dir.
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
  // Fatal on purpose: after a failed run there is no picture worth reading, and the log says more
  // than a wrong signature would.
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  std::ifstream file(shot, std::ios::binary);
  // Zero-filled, so a missing or short file gives a plain mismatch below. The array has no
  // terminator, which is why the comparison passes the length 8.
  char signature[8] = {};
  file.read(signature, sizeof(signature));
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(CommandLineTest, ALandscapeFrameShowsThePortraitGameLetterboxed) {
  e2e::TempDir data;
  const std::filesystem::path shot = scratch_.path() / "landscape.png";
  e2e::RunResult result = run({"--headless", "--data-dir", data.path().string(), "--frame", "1280x720", "--screenshot",
                               shot.string(), "--at", "0.5"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The PNG header's width and height, big-endian at bytes 16 and 20: the 2:3 game inside 1280 x 720.
  std::ifstream file(shot, std::ios::binary);
  // The bytes must be unsigned. 480 is stored as 00 00 01 E0, and at() makes it 1 << 8 | 224; as a
  // signed char, E0 would be -32 and its sign bits would spoil the result.
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof(header));
  auto at = [&header](int i) { return header[i] << 24 | header[i + 1] << 16 | header[i + 2] << 8 | header[i + 3]; };
  // The full height of 720 is kept, and two thirds of it is 480, so the picture holds the game's
  // area and not the bars beside it.
  EXPECT_EQ(at(16), 480);
  EXPECT_EQ(at(20), 720);
}

TEST_F(CommandLineTest, TheRealTimeGameEndsOnSigtermWithTheStoreSaved) {
  e2e::TempDir data;
  // No --control here: the client serves only to start the process and to give its pid, exit
  // status and log.
  e2e::ControlClient game(SNOUTDASH_EXE, {"--headless", "--data-dir", data.path().string()},
                          scratch_.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  // Start-up has run once the first-run defaults are on disk.
  const std::filesystem::path saved = data.path() / "snoutdash_store.plist";
  // Polls every 10 ms, for about 5 seconds at most, so a quick start is not held up and a stuck
  // one fails at the assertion below.
  for (int i = 0; i < 500 && !std::filesystem::exists(saved); ++i) usleep(10'000);
  ASSERT_TRUE(std::filesystem::exists(saved));
  usleep(200'000);
  // A result of 0 says only that the signal was sent. By default SIGTERM ends a process without
  // running its own code, so the zero exit status below is what shows an orderly end.
  ASSERT_EQ(kill(game.pid(), SIGTERM), 0);
  EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
  std::ifstream file(saved);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("<key>AD</key>"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("<key>current_level</key>"), std::string::npos) << text.str();
}

TEST_F(CommandLineTest, ALevelWithoutAPlayableFileIsRefusedAndNothingIsSaved) {
  for (const char* level : {"121", "999"}) {
    SCOPED_TRACE(level);
    e2e::TempDir data;
    // The folder is a child that does not exist yet, whereas the TempDir itself does. Its absence
    // afterwards proves that the level was refused before any data folder was made.
    const std::filesystem::path folder = data.path() / "save";
    e2e::RunResult result = run({"--headless", "--data-dir", folder.string(), "--level", level});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(std::string("--level ") + level + ": the level cannot be played"), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

TEST_F(CommandLineTest, MissingContentSaysWhereItLookedAndFails) {
  e2e::TempDir empty;
  // Two different causes must give the same message: a folder that exists but is empty, and a path
  // that does not exist at all.
  for (const std::filesystem::path& folder : {empty.path(), empty.path() / "nowhere"}) {
    SCOPED_TRACE(folder.string());
    e2e::TempDir data;
    e2e::RunResult result = run({"--headless", "--data-dir", data.path().string(), "--resources", folder.string(),
                                 "--screenshot", (scratch_.path() / "none.png").string(), "--at", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no game content in \"" + folder.string() + "\""), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "none.png"));
  }
}

TEST_F(CommandLineTest, AWindowWithoutADisplaySuggestsHeadlessAndFails) {
  // The child inherits this process's environment, so the variables have to go before run(). They
  // stay unset for the rest of this process.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
  e2e::TempDir data;
  e2e::RunResult result = run({"--data-dir", data.path().string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no display found"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--headless"), std::string::npos) << result.err;
}

TEST_F(CommandLineTest, ASecondGameOnTheSameDataFolderStopsBeforeTouchingIt) {
  e2e::TempDir data;
  e2e::ControlClient first(SNOUTDASH_EXE, e2e::controlArgs(data.path()), scratch_.path() / "first.txt");
  ASSERT_TRUE(first.started());
  // A value the test can recognise later: if a refused second game had replaced the store, 4200
  // would not come back at the end.
  ASSERT_EQ(first.ask({{"op", "store"}, {"set", "best_score_1"}, {"type", "int"}, {"value", 4200}})["ok"], true);

  // Both ways of starting are tried while the first game still holds the folder, since each must
  // respect the lock.
  for (const auto& mode : std::vector<std::vector<std::string>>{
           e2e::controlArgs(data.path()),
           {"--headless", "--data-dir", data.path().string(), "--screenshot", "x.png", "--at", "0"}}) {
    e2e::RunResult second = run(mode);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("already running with the data folder \"" + data.path().string() + "\""),
              std::string::npos)
        << second.err;
  }
  // The first game has to be over before the third one starts, or that one would be refused just
  // as the two above were.
  ASSERT_EQ(first.ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(first.exitStatus(), 0);

  // The first game's progress survived, and the folder is free again.
  e2e::ControlClient later(SNOUTDASH_EXE, e2e::controlArgs(data.path()), scratch_.path() / "later.txt");
  EXPECT_EQ(later.ask({{"op", "store"}, {"get", "best_score_1"}, {"type", "int"}})["value"], 4200);
}

TEST_F(CommandLineTest, AScreenshotThatCannotBeWrittenFailsAndSaysWhy) {
  e2e::TempDir data;
  // On Linux /dev/full opens normally and then fails each write with ENOSPC. The error therefore
  // appears while the picture is written, not when its file is opened.
  e2e::RunResult result =
      run({"--headless", "--data-dir", data.path().string(), "--screenshot", "/dev/full", "--at", "0.1"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("/dev/full"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(std::strerror(ENOSPC)), std::string::npos) << result.err;

  // The run above has ended, so its data folder can be used again. In control mode the same
  // failure must come back as an answer instead of ending the game.
  e2e::ControlClient game(SNOUTDASH_EXE, e2e::controlArgs(data.path()), scratch_.path() / "control.txt");
  nlohmann::json answer = game.ask({{"op", "screenshot"}, {"path", "/dev/full"}});
  EXPECT_EQ(answer["ok"], false) << game.lastAnswer();
  EXPECT_NE(answer.value("error", "").find(std::strerror(ENOSPC)), std::string::npos) << game.lastAnswer();
}

TEST_F(CommandLineTest, AStoreThatCannotBeReadStopsTheStartAndChangesNothing) {
  e2e::TempDir data;
  // Reading the process's own memory at address 0 fails with an I/O error, even for root.
  const std::filesystem::path store = data.path() / "snoutdash_store.plist";
  std::filesystem::create_symlink("/proc/self/mem", store);
  for (const auto& mode : std::vector<std::vector<std::string>>{
           e2e::controlArgs(data.path()),
           {"--headless", "--data-dir", data.path().string(), "--screenshot", "x.png", "--at", "0"}}) {
    e2e::RunResult result = run(mode);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(store.string()), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(std::strerror(EIO)), std::string::npos) << result.err;
  }
  // is_symlink looks at the link itself and does not follow it, so a store replaced by an ordinary
  // file would be caught here.
  EXPECT_TRUE(std::filesystem::is_symlink(store)) << "left where it was";
  for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
    const std::string name = entry.path().filename().string();
    // Only the link made above and the lock file may be present; a new store, a backup or a
    // temporary file would fail the test.
    EXPECT_TRUE(name == "snoutdash_store.plist" || name == "snoutdash.lock") << name << " was made";
  }
}

TEST_F(CommandLineTest, ADataFolderThatCannotBeMadeIsNamedWithTheCause) {
  const std::filesystem::path file = scratch_.path() / "a-file";
  std::ofstream(file) << "not a folder";
  // A path below an ordinary file cannot be created, even by root, and the system reports ENOTDIR
  // for it.
  const std::filesystem::path folder = file / "sub";
  e2e::RunResult result = run({"--headless", "--control", "--data-dir", folder.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the folder \"" + folder.string() + "\" cannot be made: " + std::strerror(ENOTDIR)),
            std::string::npos)
      << result.err;
  // The message must name the folder that failed. Mention of the lock file would mean that the
  // game had gone on to use a folder it could not make.
  EXPECT_EQ(result.err.find("snoutdash.lock"), std::string::npos) << result.err;
}

TEST_F(CommandLineTest, ATakenDataFolderIsRefusedBeforeAnyWindowOpens) {
  e2e::TempDir data;
  e2e::ControlClient first(SNOUTDASH_EXE, e2e::controlArgs(data.path()), scratch_.path() / "first.txt");
  // A step of zero seconds leaves the game time alone, but its answer shows that the first game is
  // up before the second one is started.
  ASSERT_EQ(first.ask({{"op", "step"}, {"seconds", 0}})["ok"], true);
  // Without a display a window cannot open; the refusal comes first, so no window was tried.
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
  e2e::RunResult second = run({"--data-dir", data.path().string()});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("no display found"), std::string::npos) << second.err;
}

TEST_F(CommandLineTest, ALinkOpenedWithoutAWindowIsRecordedAndNoBrowserStarts) {
  // A browser launcher of our own, first on the path, leaves a mark if anything starts it.
  const std::filesystem::path bin = scratch_.path() / "bin";
  const std::filesystem::path mark = scratch_.path() / "browser-started";
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
  // The script needs the execute permission, or a search of the path would pass over it and the
  // test would prove nothing.
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Must come before the game starts, because a child gets its copy of the environment at that
  // moment.
  setenv("PATH", (bin.string() + ":" + (path ? path : "")).c_str(), 1);

  e2e::TempDir data;
  std::vector<std::string> args = e2e::controlArgs(data.path());
  args.insert(args.end(), {"--screen", "SettingLayer"});
  e2e::ControlClient game(SNOUTDASH_EXE, args, scratch_.path() / "game.txt");
  ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  // Takes away the events of the start, so the list read after the tap holds only what came later.
  game.ask({{"op", "events"}});
  // The settings' first link button, a third of the way across and up the 320 x 569 screen.
  ASSERT_EQ(game.ask({{"op", "tap"}, {"x", 320.0 / 3}, {"y", 569.0 / 3}})["ok"], true);
  ASSERT_EQ(game.ask({{"op", "step"}, {"seconds", 0.5}})["ok"], true);
  bool recorded = false;
  const nlohmann::json events = game.ask({{"op", "events"}});
  for (const auto& event : events["events"]) {
    // The default "" lets events without a "call" field pass as no match.
    recorded = recorded || (event.value("kind", "") == "host" && event.value("call", "") == "openUrl");
  }
  EXPECT_TRUE(recorded) << "the link is recorded as a host call: " << events.dump();
  ASSERT_EQ(game.ask({{"op", "quit"}})["ok"], true);
  EXPECT_EQ(game.exitStatus(), 0);
  if (path) setenv("PATH", path, 1);
  // Looked for after the game has ended, so a launcher started at any point in the run has had
  // time to leave its mark.
  EXPECT_FALSE(std::filesystem::exists(mark)) << "a browser was started";
}

}  // namespace
