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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

/// Microseconds on the monotonic clock, which parent and child share.
long long nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// A first launch on `folder` in this (child) process, as the desktop host
/// runs it. Writes to `report` the moment the launch begins and the moment it
/// has returned, its first save done; then lives on until it is killed.
[[noreturn]] void firstLaunch(const std::string& folder, int report) {
  engine::FileUtils::shared().setSearchPaths({SNOUTDASH_RESOURCES});
  auto host = std::make_unique<engine::OverridingHost>(nullptr);
  host->setAnswer("getCurrentWeek", 3);
  engine::Services::setHost(std::move(host));
  KeyValueStore::shared().open(folder);
  // As the desktop host does: the store saves what changed at the end of every frame.
  engine::Director::shared().addEndOfFrameHook([] { KeyValueStore::shared().endOfFrame(); });
  GameApplication app;
  long long moment = nowMicros();
  if (::write(report, &moment, sizeof moment) != sizeof moment) std::_Exit(1);
  app.run();
  moment = nowMicros();
  if (::write(report, &moment, sizeof moment) != sizeof moment) std::_Exit(1);
  for (int frame = 0; frame < kFramesAfterLaunch; ++frame) engine::Director::shared().mainLoop(1.0f / 60.0f);
  for (;;) ::pause();
}

/// A child on a first launch, with the pipe on which it reports its moments.
struct LaunchingChild {
  pid_t pid = -1;
  int moments = -1;

  void kill() {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(moments);
  }
  /// The next moment the child reports, or nullopt when it died first.
  std::optional<long long> next() const {
    long long moment = 0;
    if (::read(moments, &moment, sizeof moment) != sizeof moment) return std::nullopt;
    return moment;
  }
};

LaunchingChild startFirstLaunch(const std::string& folder) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    engine::setLogToStderr(false);
    ::close(pipeEnds[0]);
    firstLaunch(folder, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  return {pid, pipeEnds[0]};
}

TEST(KillTest, AFirstLaunchKilledAtAnyMomentLeavesAFirstRunToRedoOrAWholeOne) {
  const unsigned kSeed = seed();
  const int kTrials = trials();
  std::printf("first-launch kill test: %d trials, seed %u (SNOUTDASH_SEED repeats it)\n", kTrials, kSeed);
  RecordProperty("seed", std::to_string(kSeed));
  std::mt19937 random(kSeed);

  // The kills are aimed at the launch itself, up to and a little past its
  // first save: a few launches run to their end first to tell how long it takes.
  constexpr int kTimedLaunches = 5;
  long long launchMicros = 0;
  for (int i = 0; i < kTimedLaunches; ++i) {
    Folder folder;
    LaunchingChild child = startFirstLaunch(folder.path());
    ASSERT_GT(child.pid, 0);
    std::optional<long long> begun = child.next(), done = child.next();
    child.kill();
    ASSERT_TRUE(begun && done) << "a first launch died on its own";
    launchMicros = std::max(launchMicros, *done - *begun);
  }
  std::printf("first-launch kill test: a launch takes up to %lld us\n", launchMicros);

  int beforeSave = 0, duringSave = 0, whole = 0, broken = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    Folder folder;
    LaunchingChild child = startFirstLaunch(folder.path());
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.next()) << "a first launch died before it began";
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, launchMicros)(random)));
    child.kill();

    // A save cut short leaves its temporary file, which opening the store clears away.
    const std::string store = folder.path() + "/" + std::string(KeyValueStore::kFileName);
    const bool cutShort = std::filesystem::exists(store + ".tmp");
    KeyValueStore disk;
    disk.open(folder.path());
    if (!disk.getBoolForKey("rl_data_file")) {
      ++beforeSave;  // the next launch writes the defaults
      if (cutShort) ++duringSave;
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
  std::printf(
      "first-launch kill test: %d kills: %d in the launch before its first save was on disk (%d while it was being "
      "written), %d after it, %d broken\n",
      kTrials, beforeSave, duringSave, whole, broken);
  EXPECT_EQ(broken, 0) << "seed " << kSeed;
  EXPECT_GT(beforeSave, 0) << "no kill landed in a launch before its first save: the test proved nothing";
}

}  // namespace
