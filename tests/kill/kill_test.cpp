// Kill tests: a child process saves, the test kills it with SIGKILL at a random
// moment, and the store it leaves must hold what the child was told was saved.
//
// SNOUTDASH_KILL_TRIALS sets the number of kills per test (default below) and
// SNOUTDASH_SEED the seed of their moments; both are printed, so a failure can
// be repeated. scripts/kill.sh runs any number of trials.

#include "GameApplication.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::KeyValueStore;

constexpr int kDefaultTrials = 300;
constexpr int kKeysPerState = 12;
constexpr int kFramesAfterLaunch = 200;

int trials() {
  const char* given = std::getenv("SNOUTDASH_KILL_TRIALS");
  int n = given ? std::atoi(given) : kDefaultTrials;
  return n > 0 ? n : kDefaultTrials;
}

unsigned seed() {
  const char* given = std::getenv("SNOUTDASH_SEED");
  return given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
}

/// A fresh folder, removed with its contents.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snoutdash-kill-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Runs `child` in a forked process and kills it after `micros` microseconds.
template <typename Child>
void killAfter(int micros, Child child) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::setLogToStderr(false);
    child();
    std::_Exit(0);
  }
  std::this_thread::sleep_for(std::chrono::microseconds(micros));
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
}

// State k: every key holds k, so a mix of two saves shows.
void writeState(KeyValueStore& store, int k) {
  store.setIntegerForKey("k", k);
  for (int i = 0; i < kKeysPerState; ++i) store.setIntegerForKey("key_" + std::to_string(i), k);
}

TEST(KillTest, EverySaveTheStoreAcknowledgedSurvivesAKill) {
  const unsigned kSeed = seed();
  const int kTrials = trials();
  std::printf("kill test: %d trials, seed %u (SNOUTDASH_SEED repeats it)\n", kTrials, kSeed);
  RecordProperty("seed", std::to_string(kSeed));
  std::mt19937 random(kSeed);
  constexpr int kMaxLifeMicros = 20000;

  int lost = 0, torn = 0, acknowledged = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    Folder folder;
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    killAfter(std::uniform_int_distribution<int>(0, kMaxLifeMicros)(random), [&] {
      ::close(acks[0]);
      KeyValueStore store;
      store.open(folder.path());
      for (int k = 1;; ++k) {
        writeState(store, k);
        store.flush();
        // Only now is k acknowledged: the save has returned.
        if (::write(acks[1], &k, sizeof k) != sizeof k) std::_Exit(1);
      }
    });
    ::close(acks[1]);
    int last = 0;
    for (int k = 0; ::read(acks[0], &k, sizeof k) == sizeof k;) last = k;
    ::close(acks[0]);
    acknowledged += last;

    KeyValueStore reopened;
    reopened.open(folder.path());
    int k = reopened.getIntegerForKey("k");
    if (k < last) ++lost;
    for (int i = 0; i < kKeysPerState; ++i) {
      if (reopened.getIntegerForKey("key_" + std::to_string(i)) != k) {
        ++torn;
        break;
      }
    }
    if (k < last) ADD_FAILURE() << "trial " << trial << ": save " << last << " was acknowledged, " << k << " is there";
  }
  std::printf("kill test: %d kills, %d acknowledged saves, %d lost, %d torn\n", kTrials, acknowledged, lost, torn);
  EXPECT_EQ(lost, 0) << "seed " << kSeed;
  EXPECT_EQ(torn, 0) << "seed " << kSeed;
  EXPECT_GT(acknowledged, 0) << "no child ever finished a save: the test proved nothing";
}

TEST(KillTest, AFirstLaunchKilledAtAnyMomentLeavesAFirstRunToRedoOrAWholeOne) {
  const unsigned kSeed = seed();
  const int kTrials = trials();
  std::printf("first-launch kill test: %d trials, seed %u (SNOUTDASH_SEED repeats it)\n", kTrials, kSeed);
  RecordProperty("seed", std::to_string(kSeed));
  std::mt19937 random(kSeed);
  constexpr int kMaxLifeMicros = 15000;

  int redo = 0, whole = 0, broken = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    Folder folder;
    killAfter(std::uniform_int_distribution<int>(0, kMaxLifeMicros)(random), [&] {
      engine::FileUtils::shared().setSearchPaths({SNOUTDASH_RESOURCES});
      auto host = std::make_unique<engine::OverridingHost>(nullptr);
      host->setAnswer("getCurrentWeek", 3);
      engine::Services::setHost(std::move(host));
      KeyValueStore::shared().open(folder.path());
      // As the desktop host does: the store saves what changed at the end of every frame.
      engine::Director::shared().addEndOfFrameHook([] { KeyValueStore::shared().endOfFrame(); });
      GameApplication app;
      app.run();
      for (int frame = 0; frame < kFramesAfterLaunch; ++frame) engine::Director::shared().mainLoop(1.0f / 60.0f);
      // Stay alive until the kill, so that every moment of the launch can be hit.
      for (;;) ::pause();
    });

    KeyValueStore disk;
    disk.open(folder.path());
    if (!disk.getBoolForKey("rl_data_file")) {
      ++redo;  // the next launch writes the defaults
      continue;
    }
    bool complete = disk.getIntegerForKey("level") == 1 && disk.getIntegerForKey("current_level") == 1 &&
                    disk.getIntegerForKey("coin") == 10 && disk.getBoolForKey("sound") && disk.getBoolForKey("music") &&
                    disk.getBoolForKey("first") && disk.hasKey("week_0");
    if (complete) {
      ++whole;
    } else {
      ++broken;
      ADD_FAILURE() << "trial " << trial << ": the first-run marker is saved without its values";
    }
  }
  std::printf("first-launch kill test: %d kills: %d before the first save, %d after it, %d broken\n", kTrials, redo,
              whole, broken);
  EXPECT_EQ(broken, 0) << "seed " << kSeed;
  EXPECT_GT(whole, 0) << "no launch got as far as its first save: the test proved nothing";
}

}  // namespace
