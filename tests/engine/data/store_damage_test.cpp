// A store file damaged on disk costs at most the last save; one that cannot be
// read is left as it is and the store refuses to start over it.

#include "data_test_support.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace {

using data_test::ProblemLog;
using data_test::TempDir;
using engine::KeyValueStore;

using State = std::map<std::string, std::variant<bool, int32_t, float>>;

// A first launch's keys, then what one level won changes.
const State kFirstLaunch = {
    {"rl_data_file", true},
    {"music", true},
    {"sound", true},
    {"first", true},
    {"AD", 4},
    {"coin", 10},
    {"level", 1},
    {"current_level", 1},
    {"week_0", false},
    {"shoud_update", false},
    {"week_01", false},
    {"shoud_update1", false},
    {"offset", 0.0f},
    {"max_offset", 0.0f},
    {"best_score_1", 0},
    {"star_1", 0},
};
// Has the same keys as kFirstLaunch, so only the values tell which of the two saves a store has
// loaded.
const State kLevelWon = {
    {"rl_data_file", true},
    {"music", true},
    {"sound", true},
    {"first", false},
    {"AD", 5},
    {"coin", 13},
    {"level", 2},
    {"current_level", 2},
    {"week_0", false},
    {"shoud_update", false},
    {"week_01", false},
    {"shoud_update1", false},
    {"offset", 37.5f},
    {"max_offset", 120.25f},
    {"best_score_1", 4350},
    {"star_1", 2},
};

// Each value holds one of the three types, so one branch matches and the key is stored with the
// setter of that type.
void write(KeyValueStore& store, const State& state) {
  for (const auto& [key, value] : state) {
    if (const bool* b = std::get_if<bool>(&value)) store.setBoolForKey(key, *b);
    if (const int32_t* i = std::get_if<int32_t>(&value)) store.setIntegerForKey(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.setFloatForKey(key, *f);
  }
}

// Compares sizes first, so a store with extra keys fails as well as one with too few. hasKey is
// asked before the getters because the states contain zeros and false, which a default for an
// absent key could match.
bool holds(const KeyValueStore& store, const State& state) {
  if (store.keys().size() != state.size()) return false;
  for (const auto& [key, value] : state) {
    if (!store.hasKey(key)) return false;
    if (const bool* b = std::get_if<bool>(&value); b && store.getBoolForKey(key) != *b) return false;
    if (const int32_t* i = std::get_if<int32_t>(&value); i && store.getIntegerForKey(key) != *i) return false;
    if (const float* f = std::get_if<float>(&value); f && store.getFloatForKey(key) != *f) return false;
  }
  return true;
}

/// The two files of a store that saved the first launch, then the level won.
struct SavedFiles {
  std::string current;
  std::string lastGood;
};

// Two flushes are needed: the second makes the level won the current file and leaves the first
// launch as the last good one. The contents are returned as bytes because the folder goes with
// dir. A file that could not be read comes back empty, which the callers can check.
SavedFiles saveBoth() {
  TempDir dir;
  KeyValueStore store;
  EXPECT_TRUE(store.open(dir.path()));
  write(store, kFirstLaunch);
  store.flush();
  write(store, kLevelWon);
  store.flush();
  return {engine::FileUtils::readFileAt(store.filePath()).value_or(""),
          engine::FileUtils::readFileAt(store.lastGoodPath()).value_or("")};
}

// kept, lastSave and beyond add up to cases; unlogged is counted across them.
struct Tally {
  int cases = 0;
  int kept = 0;      // every value of the last save
  int lastSave = 0;  // the state one save older, with a line saying so
  int beyond = 0;    // anything else: more than the last save lost
  int unlogged = 0;  // a value changed with nothing logged
};

// Uses a fresh folder and store for each case, since opening a damaged file may rename it. The log
// is set up before open so that it hears the lines open writes. The result of open is not needed,
// as the loaded values decide the count.
void tallyOne(const std::string& current, const std::string& lastGood, Tally& tally) {
  TempDir dir;
  dir.write(KeyValueStore::kFileName, current);
  dir.write(KeyValueStore::kLastGoodFileName, lastGood);
  ProblemLog log;
  KeyValueStore store;
  store.open(dir.path());
  ++tally.cases;
  if (holds(store, kLevelWon)) {
    ++tally.kept;
  } else if (holds(store, kFirstLaunch)) {
    ++tally.lastSave;
  } else {
    ++tally.beyond;
  }
  // Loading the older save is acceptable only with a line about it, so both lastSave and beyond
  // count here when the log is empty.
  if (!holds(store, kLevelWon) && log.lines.empty()) ++tally.unlogged;
}

TEST(StoreDamage, ATruncatedOrChangedFileCostsAtMostTheLastSave) {
  const SavedFiles saved = saveBoth();
  ASSERT_FALSE(saved.current.empty());
  ASSERT_FALSE(saved.lastGood.empty());

  Tally truncated, changed;
  // Runs from an empty file to one byte short of the whole; the full length is left out because it
  // is undamaged.
  for (size_t length = 0; length < saved.current.size(); ++length) {
    tallyOne(saved.current.substr(0, length), saved.lastGood, truncated);
  }
  for (size_t at = 0; at < saved.current.size(); ++at) {
    std::string damaged = saved.current;
    // Flipping the lowest bit changes every byte, often into something that still parses: the
    // digit '4' becomes '5'. Such a file reads as a valid store with a wrong number, so parsing
    // alone would not notice the damage.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    tallyOne(damaged, saved.lastGood, changed);
  }
  std::printf("store damage: %-22s %5s %6s %10s %8s %9s\n", "case", "cases", "kept", "last save", "beyond", "unlogged");
  for (const auto& [name, tally] : {std::pair{"truncations", truncated}, std::pair{"single-byte changes", changed}}) {
    std::printf("store damage: %-22s %5d %6d %10d %8d %9d\n", name, tally.cases, tally.kept, tally.lastSave,
                tally.beyond, tally.unlogged);
  }
  // The split between kept and lastSave is printed but not checked, because damage that leaves
  // every value intact may count as kept.
  EXPECT_EQ(truncated.beyond, 0);
  EXPECT_EQ(changed.beyond, 0);
  EXPECT_EQ(truncated.unlogged, 0);
  EXPECT_EQ(changed.unlogged, 0);
}

TEST(StoreDamage, ADamagedFileIsSetAsideAndTheLastGoodOneLoadedWithALine) {
  const SavedFiles saved = saveBoth();
  TempDir dir;
  std::string file = dir.write(KeyValueStore::kFileName, saved.current.substr(0, saved.current.size() / 2));
  dir.write(KeyValueStore::kLastGoodFileName, saved.lastGood);
  ProblemLog log;
  {
    // The inner scope ends the store before its file is read back. The damaged file has been moved
    // to the .corrupt-1 name by then, so a file found under the old name was written by the store.
    KeyValueStore store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(holds(store, kFirstLaunch));
    EXPECT_TRUE(log.exactlyOneNaming("loaded the last good store"));
    EXPECT_TRUE(std::filesystem::exists(file + ".corrupt-1"));
  }
  // The recovered state is the current file again after the next save, even with no change.
  std::optional<std::string> rewritten = engine::FileUtils::readFileAt(file);
  ASSERT_TRUE(rewritten.has_value());
  KeyValueStore again;
  again.open(dir.path());
  EXPECT_TRUE(holds(again, kFirstLaunch));
}

TEST(StoreDamage, BothFilesDamagedStartsEmptyAndKeepsThemAside) {
  TempDir dir;
  // One file is a plist cut short and the other no plist at all. Damage does not make open fail:
  // it returns true with no keys, logs one line for both files, and keeps their exact contents
  // under .corrupt-1.
  std::string file = dir.write(KeyValueStore::kFileName, "<plist><dict><key>coin</key>");
  std::string lastGood = dir.write(KeyValueStore::kLastGoodFileName, "not a store");
  ProblemLog log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(dir.path()));
  EXPECT_TRUE(store.keys().empty());
  EXPECT_TRUE(log.exactlyOneNaming("starting empty"));
  EXPECT_EQ(engine::FileUtils::readFileAt(file + ".corrupt-1"), "<plist><dict><key>coin</key>");
  EXPECT_EQ(engine::FileUtils::readFileAt(lastGood + ".corrupt-1"), "not a store");
}

// This plist carries no checksum, so there is nothing to compare. It must load without a problem
// line and must not be treated as damaged.
TEST(StoreDamage, AFileFromBeforeChecksumsLoadsAsItIs) {
  TempDir dir;
  dir.write(KeyValueStore::kFileName,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "  <key>coin</key>\n  <integer>42</integer>\n</dict>\n</plist>\n");
  ProblemLog log;
  KeyValueStore store;
  EXPECT_TRUE(store.open(dir.path()));
  EXPECT_EQ(store.getIntegerForKey("coin"), 42);
  EXPECT_TRUE(log.lines.empty());
}

// Reading the process's own memory at address 0 fails with an I/O error, for root too.
constexpr const char* kUnreadableFile = "/proc/self/mem";

TEST(StoreDamage, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
  for (const char* name : {KeyValueStore::kFileName.data(), KeyValueStore::kLastGoodFileName.data()}) {
    SCOPED_TRACE(name);
    TempDir dir;
    // The store turns to the last good file only when the current one is of no use, so a damaged
    // current file has to be there for the second name to be reached.
    if (std::string(name) == KeyValueStore::kLastGoodFileName) dir.write(KeyValueStore::kFileName, "damaged");
    std::filesystem::create_symlink(kUnreadableFile, dir.file(name));
    ProblemLog log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(dir.path()));
    // The reason must name the path and carry the system's text for the error, here EIO.
    EXPECT_NE(store.unreadableReason().find(dir.file(name)), std::string::npos) << store.unreadableReason();
    EXPECT_NE(store.unreadableReason().find(std::strerror(EIO)), std::string::npos) << store.unreadableReason();
    // A set, a flush and a close are the moments when the store could write. None of them may
    // replace the link or add a file.
    store.setIntegerForKey("coin", 99);
    store.flush();
    store.close();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(name)));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    // The folder holds just the link in the first round, and the link plus the damaged current
    // file in the second. That damaged file is not set aside either, since the store refused to
    // start.
    EXPECT_EQ(files, std::string(name) == KeyValueStore::kFileName ? 1 : 2) << "nothing moved, nothing written";
  }
}

TEST(StoreDamage, AFileWithoutReadPermissionStopsTheStore) {
  TempDir dir;
  // mkdtemp creates the folder with mode 0700, so it is opened to others below. Otherwise the
  // unprivileged child would be stopped at the folder and not at the file.
  std::string file = dir.write(KeyValueStore::kFileName, "<plist><dict/></plist>");
  ::chmod(file.c_str(), 0);
  ::chmod(dir.path().c_str(), 0755);
  // Root reads every file, so the store is opened by an unprivileged child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status: 0 when the store refused and named EACCES, 1 when
  // it did not, 3 when it could not give up root. _Exit skips destructors, so the child does not
  // delete the folder the parent still uses.
  if (child == 0) {
    engine::setLogToStderr(false);
    // The group is changed first, because after setuid the process no longer has the right to
    // change it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
    KeyValueStore store;
    bool opened = store.open(dir.path());
    bool named = store.unreadableReason().find(std::strerror(EACCES)) != std::string::npos;
    std::_Exit(!opened && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The exit status is meaningful only if the child ended by itself and not through a signal.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no unprivileged user to open the store as";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "permission denied must stop the store";
  // A file without read permission is not a damaged one, so it must not have been set aside.
  EXPECT_EQ(engine::FileUtils::readFileAt(file + ".corrupt-1"), std::nullopt);
}

TEST(StoreDamage, AKeyIsAtMostAKilobyte) {
  TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path()));
  ProblemLog log;
  // The limit is inclusive: a key of 1024 bytes is stored, and one byte more is refused with one
  // problem line and leaves no entry behind.
  const std::string longest(KeyValueStore::kMaxKeyBytes, 'k');
  EXPECT_TRUE(store.setIntegerForKey(longest, 1));
  EXPECT_FALSE(store.setIntegerForKey(longest + "k", 1));
  EXPECT_TRUE(log.exactlyOneNaming("longer than 1024 bytes"));
  EXPECT_FALSE(store.hasKey(longest + "k"));
}

}  // namespace
