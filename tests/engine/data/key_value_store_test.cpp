/*
 * Checks that KeyValueStore keeps typed values in a property list file and gets them back whole.
 * Setting a value changes memory; endOfFrame(), flush() or the destructor then writes the file if
 * something has changed. The tests cover types, key rules, merging with an existing file, and
 * damaged files and folders that cannot be written. The last test kills a child process while it
 * is saving and checks that the file still holds one complete state. ProblemLog is used throughout
 * to check that a problem is reported once and that normal use is silent.
 */
#include "data_test_support.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/data/Value.h"
#include "engine/data/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using data_test::ProblemLog;
using data_test::TempDir;
using engine::KeyValueStore;
using engine::Value;

std::string storeFile(const TempDir& dir) { return dir.file(KeyValueStore::kFileName); }

TEST(KeyValueStore, NeverWrittenKeysReadTheirDefaults) {
  ProblemLog log;
  TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path()));
  EXPECT_FALSE(store.getBoolForKey("music"));
  EXPECT_EQ(store.getIntegerForKey("best_score_7"), 0);
  EXPECT_EQ(store.getFloatForKey("offset"), 0.0f);
  EXPECT_TRUE(store.getBoolForKey("music", true));
  EXPECT_EQ(store.getIntegerForKey("coin", 10), 10);
  EXPECT_EQ(store.getFloatForKey("offset", -1.5f), -1.5f);
  EXPECT_FALSE(store.hasKey("music"));
  store.endOfFrame();
  store.flush();
  EXPECT_EQ(store.saveCount(), 0) << "nothing to save";
  EXPECT_FALSE(std::filesystem::exists(storeFile(dir)));
  EXPECT_TRUE(log.lines.empty());
}

TEST(KeyValueStore, ValuesSurviveAcrossInstancesWithTheirTypes) {
  ProblemLog log;
  TempDir dir;
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  {
    KeyValueStore store;
    // Neither folder exists yet, so the store has to create both.
    ASSERT_TRUE(store.open(dir.path() + "/nested/folder"));
    store.setBoolForKey("music", true);
    store.setBoolForKey("sound", false);
    store.setIntegerForKey("coin", 10);
    store.setIntegerForKey("low", std::numeric_limits<int32_t>::min());
    store.setIntegerForKey("high", std::numeric_limits<int32_t>::max());
    store.setFloatForKey("offset", 0.1f);
    store.setFloatForKey("max_offset", -1234.5678f);
    // The smallest positive float, which would come back as zero or another value if the text form
    // lost precision.
    store.setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    store.setFloatForKey("nan", kNan);
    store.setIntegerForKey("key <&> \"odd\"", 3);
  }  // the destructor saves

  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path() + "/nested/folder/"));
  EXPECT_TRUE(store.hasKey("sound"));
  EXPECT_TRUE(store.getBoolForKey("music"));
  // The default is true here, so a false answer proves that the value was stored and not merely
  // missing.
  EXPECT_FALSE(store.getBoolForKey("sound", true));
  EXPECT_EQ(store.getIntegerForKey("coin"), 10);
  EXPECT_EQ(store.getIntegerForKey("low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.getIntegerForKey("high"), std::numeric_limits<int32_t>::max());
  const std::pair<const char*, float> floats[] = {
      {"offset", 0.1f}, {"max_offset", -1234.5678f}, {"tiny", std::numeric_limits<float>::denorm_min()}};
  for (const auto& [key, expected] : floats) {
    SCOPED_TRACE(key);
    // Comparing bits demands an exact round trip. NaN is checked separately because it does not
    // equal itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloatForKey(key)), std::bit_cast<uint32_t>(expected)) << "exactly";
  }
  EXPECT_TRUE(std::isnan(store.getFloatForKey("nan")));
  EXPECT_EQ(store.getIntegerForKey("key <&> \"odd\""), 3);

  // The file is a plain typed property list that other tools can read.
  engine::ValueMap file = engine::readDictionaryFile(store.filePath());
  EXPECT_EQ(file["music"], Value(true));
  EXPECT_EQ(file["coin"], Value(10));
  EXPECT_EQ(file["offset"].type(), Value::Type::Real);
  // The text is the short decimal that reads back as the same float, not the longer expansion of
  // its binary value.
  EXPECT_NE(engine::FileUtils::readFileAt(store.filePath())->find("<real>0.1</real>"), std::string::npos);
  EXPECT_TRUE(log.lines.empty());
}

// Keys that differ only where XML could not hold them would come back as one
// key, or as a third; such keys are refused, and every other key stays itself.
TEST(KeyValueStore, EveryKeyStaysDistinctThroughASaveAndALoad) {
  using namespace std::string_literals;
  ProblemLog log;
  TempDir dir;
  // Some literals are split because a hex escape takes in every hex digit that follows, so the b
  // would become part of it. The s suffix keeps the characters after an embedded NUL.
  const std::string refused[] = {
      "a\x01"
      "b"s,
      "a\x02"
      "b"s,
      "\x1f"s,
      "nul\0inside"s,
      "esc\x1b[0m"s,
      "\xEF\xBF\xBF"s};
  const std::string kept[] = {"plain",
                              "tab\there",
                              "line\nfeed",
                              "cr\rhere",
                              "<&> \"'",
                              "\xC3\xA9\xE4\xB8\xAD",
                              " ",
                              "",
                              "a\xEF\xBF\xBD"
                              "b"};
  {
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.path()));
    for (const std::string& key : refused) {
      SCOPED_TRACE(engine::printable(key));
      // Cleared for each key, so that one refusal has to produce exactly one line.
      log.lines.clear();
      store.setIntegerForKey(key, 1);
      EXPECT_FALSE(store.hasKey(key));
      EXPECT_TRUE(log.exactlyOneNaming("refused"));
    }
    log.lines.clear();
    int n = 0;
    // The keys are numbered from 1 in table order and read back in the same order. If two keys
    // merged in the file, or one came back altered, its number would be wrong or missing.
    for (const std::string& key : kept) EXPECT_TRUE(store.setIntegerForKey(key, ++n)) << engine::printable(key);
  }
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path()));
  int n = 0;
  for (const std::string& key : kept) EXPECT_EQ(store.getIntegerForKey(key), ++n) << engine::printable(key);
  for (const std::string& key : refused) EXPECT_FALSE(store.hasKey(key)) << engine::printable(key);
  // This covers the reload too: opening a file the store wrote itself must report nothing.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  // xmlTextProblem() returns an empty text when it finds nothing wrong.
  EXPECT_TRUE(engine::xmlTextProblem(*engine::FileUtils::readFileAt(storeFile(dir))).empty());
}

TEST(KeyValueStore, AKeyThatIsNotUtf8IsRefusedSoTheFileStaysXml) {
  ProblemLog log;
  TempDir dir;
  const char* refused[] = {
      "\xFF",               // never a UTF-8 byte
      "latin1 caf\xE9",     // a lone lead byte
      "cut \xE4\xB8",       // a sequence cut short
      "\xC0\x80",           // an overlong NUL
      "\xED\xA0\x80",       // a surrogate
      "\xF4\x90\x80\x80",   // beyond U+10FFFF
      "\x80 continuation",  // a continuation byte with no lead
  };
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path()));
  for (const char* key : refused) {
    SCOPED_TRACE(engine::printable(key));
    log.lines.clear();
    EXPECT_FALSE(store.setBoolForKey(key, true));
    EXPECT_FALSE(store.hasKey(key));
    EXPECT_TRUE(log.exactlyOneNaming("not valid UTF-8"));
    // A raw byte copied from the key would make the log line invalid text as well, so the log has
    // to show such bytes in escaped form.
    EXPECT_EQ(log.lines[0].find('\x80'), std::string::npos) << "the log line itself is text";
  }
  EXPECT_TRUE(store.setBoolForKey("\xF0\x9F\x90\xB7 \xE4\xB8\xAD", true)) << "four- and three-byte characters are fine";
  store.flush();
  std::string file = *engine::FileUtils::readFileAt(storeFile(dir));
  EXPECT_EQ(engine::xmlTextProblem(file), "");
}

TEST(KeyValueStore, AKeyInTheFileThatIsNotAStoreKeyIsIgnoredByName) {
  ProblemLog log;
  TempDir dir;
  dir.write(KeyValueStore::kFileName,
            "<plist><dict><key>coin</key><integer>7</integer>"
            "<key>bad&#1;key</key><integer>8</integer></dict></plist>");
  KeyValueStore store;
  store.open(dir.path());
  EXPECT_EQ(store.getIntegerForKey("coin"), 7);
  EXPECT_FALSE(store.hasKey("bad\x01key"));
  // The backslash is doubled because the log spells the control character out as visible text. The
  // good key beside it still loads.
  EXPECT_TRUE(log.exactlyOneNaming("bad\\x01key"));
}

TEST(KeyValueStore, ConvertsAValueReadAsAnotherType) {
  KeyValueStore store;  // never opened: memory only
  store.setIntegerForKey("int", 5);
  store.setFloatForKey("float", -2.7f);
  store.setFloatForKey("huge", 1e20f);
  store.setBoolForKey("bool", true);
  EXPECT_TRUE(store.getBoolForKey("int"));
  EXPECT_FLOAT_EQ(store.getFloatForKey("int"), 5.0f);
  // Reading a float as an integer cuts off the fraction toward zero, so -2.7 gives -2 and not -3.
  EXPECT_EQ(store.getIntegerForKey("float"), -2);
  EXPECT_TRUE(store.getBoolForKey("float"));
  // 1e20 does not fit in 32 bits, so the result stops at the largest integer.
  EXPECT_EQ(store.getIntegerForKey("huge"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.getIntegerForKey("bool"), 1);
  EXPECT_FLOAT_EQ(store.getFloatForKey("bool"), 1.0f);
  store.setBoolForKey("int", false);
  EXPECT_EQ(store.getIntegerForKey("int"), 0) << "a set replaces the type too";
}

TEST(KeyValueStore, CoalescesTheChangesOfAFrameIntoOneSave) {
  ProblemLog log;
  TempDir dir;
  KeyValueStore store;
  ASSERT_TRUE(store.open(dir.path()));
  for (int i = 0; i < 100; ++i) store.setIntegerForKey("key" + std::to_string(i), i);
  store.setBoolForKey("retry", true);
  EXPECT_EQ(store.saveCount(), 0) << "sets alone never write";
  store.endOfFrame();
  EXPECT_EQ(store.saveCount(), 1);
  EXPECT_FALSE(store.hasUnsavedChanges());
  store.endOfFrame();
  store.flush();
  EXPECT_EQ(store.saveCount(), 1) << "nothing changed since";

  // key5 was given 5 in the loop above and retry is already true, so neither call marks the store
  // as changed.
  store.setIntegerForKey("key5", 5);
  store.setBoolForKey("retry", true);
  store.endOfFrame();
  EXPECT_EQ(store.saveCount(), 1) << "setting the value a key already has is no change";

  store.setBoolForKey("retry", false);
  store.flush();
  EXPECT_EQ(store.saveCount(), 2) << "flush saves at once";
  // The flush already wrote the change, so the end of the frame has nothing left to save.
  store.endOfFrame();
  EXPECT_EQ(store.saveCount(), 2);
  EXPECT_TRUE(log.lines.empty());
}

TEST(KeyValueStore, KeepsValuesSetBeforeOpeningOverTheFile) {
  TempDir dir;
  {
    KeyValueStore store;
    store.open(dir.path());
    store.setIntegerForKey("coin", 10);
    store.setIntegerForKey("level", 3);
  }
  KeyValueStore store;
  store.setIntegerForKey("coin", 25);
  // Opening fills in only the keys that have no value yet: coin stays 25 although the file says
  // 10, and level comes from the file.
  store.open(dir.path());
  EXPECT_EQ(store.getIntegerForKey("coin"), 25);
  EXPECT_EQ(store.getIntegerForKey("level"), 3);
  store.endOfFrame();
  // The value set before opening still counts as an unsaved change, so it reaches the file at the
  // next end of frame.
  EXPECT_EQ(store.saveCount(), 1);
  store.close();
  EXPECT_FALSE(store.hasKey("level")) << "close forgets the values";
}

TEST(KeyValueStore, MovesACorruptFileAsideAndStartsEmpty) {
  const struct {
    const char* label;
    const char* contents;
  } cases[] = {
      {"garbage", "\x01\x02 not xml at all"},
      {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>coin</key><integer>1"},
      {"empty", ""},
      {"wrong root", "<plist><array><integer>1</integer></array></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ProblemLog log;
    TempDir dir;
    std::string file = storeFile(dir);
    // The first free name is already taken, so the store has to move on to the second.
    dir.write(std::string(KeyValueStore::kFileName) + ".corrupt-1", "an earlier one");
    dir.write(KeyValueStore::kFileName, c.contents);

    KeyValueStore store;
    EXPECT_TRUE(store.open(dir.path()));
    // The truncated case does contain a coin entry, and nothing may be picked up from a file that
    // is only partly readable.
    EXPECT_FALSE(store.hasKey("coin"));
    EXPECT_TRUE(log.exactlyOneNaming(file));
    EXPECT_EQ(engine::FileUtils::readFileAt(file + ".corrupt-1"), "an earlier one") << "never overwritten";
    EXPECT_EQ(engine::FileUtils::readFileAt(file + ".corrupt-2"), c.contents);
    // The damaged file is moved rather than copied, which leaves the name free for the next save.
    EXPECT_FALSE(std::filesystem::exists(file));

    store.setIntegerForKey("coin", 10);
    store.flush();
    // A second store reads the file while the first is still open, so the value must have come
    // from the flush.
    KeyValueStore again;
    again.open(dir.path());
    EXPECT_EQ(again.getIntegerForKey("coin"), 10);
  }
}

TEST(KeyValueStore, SkipsEntriesThatAreNotStoreValues) {
  ProblemLog log;
  TempDir dir;
  dir.write(KeyValueStore::kFileName,
            "<plist><dict><key>coin</key><integer>7</integer><key>name</key><string>x</string>"
            "<key>big</key><integer>99999999999</integer></dict></plist>");
  KeyValueStore store;
  store.open(dir.path());
  EXPECT_EQ(store.getIntegerForKey("coin"), 7);
  EXPECT_FALSE(store.hasKey("name"));
  // An integer too large for 32 bits is kept at the limit, while the string entry is dropped
  // because the store has no such type.
  EXPECT_EQ(store.getIntegerForKey("big"), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(log.exactlyOneNaming(storeFile(dir)));
}

TEST(KeyValueStore, AnUnusableFolderIsLoggedOnceAndPlayGoesOnInMemory) {
  ProblemLog log;
  TempDir dir;
  // A plain file in the middle of the path keeps the folder from being created whatever rights the
  // test runs with, which a permission change would not do for root.
  std::string blocker = dir.write("not_a_folder", "x");
  KeyValueStore store;
  EXPECT_FALSE(store.open(blocker + "/store"));
  EXPECT_TRUE(log.exactlyOneNaming(blocker + "/store"));

  for (int frame = 0; frame < 10; ++frame) {
    store.setIntegerForKey("coin", frame);
    store.endOfFrame();
  }
  store.flush();
  // The values stay usable in memory although none of the ten attempts to save succeeded.
  EXPECT_EQ(store.getIntegerForKey("coin"), 9);
  EXPECT_EQ(store.saveCount(), 0);
  EXPECT_EQ(log.lines.size(), 1u) << "failed saves are not logged again";
}

TEST(KeyValueStore, ASaveFailureIsLoggedOnceUntilASaveSucceeds) {
  ProblemLog log;
  TempDir dir;
  std::string folder = dir.file("saves");
  KeyValueStore store;
  ASSERT_TRUE(store.open(folder));

  // Swaps the store's folder for a file of the same name. The store stays open with its old path,
  // so its next save fails.
  auto breakFolder = [&] {
    std::filesystem::remove_all(folder);
    dir.write("saves", "a file where the folder was");
  };
  // This removes only the blocking file. The folder itself has to be made again by the next save.
  auto mendFolder = [&] { std::filesystem::remove(folder); };

  breakFolder();
  for (int frame = 0; frame < 5; ++frame) {
    // A new value in each frame gives the store something to save each time, so the single log
    // line is not due to a lack of attempts.
    store.setIntegerForKey("coin", frame);
    store.endOfFrame();
  }
  EXPECT_TRUE(log.exactlyOneNaming(folder));
  // A failed save keeps the changes pending, which is why the flush after mending can still write
  // them.
  EXPECT_TRUE(store.hasUnsavedChanges());

  mendFolder();
  store.flush();
  EXPECT_EQ(store.saveCount(), 1) << "the folder is made again";
  EXPECT_FALSE(store.hasUnsavedChanges());

  breakFolder();
  store.setIntegerForKey("coin", 100);
  store.endOfFrame();
  // The successful save in between ended the first run of failures. Without it this failure would
  // stay silent and the count would be 1.
  EXPECT_EQ(log.lines.size(), 2u) << "a new run of failures is logged again";
  // The store is destroyed before the log and the folder, and its destructor saves again, so the
  // way is cleared first.
  mendFolder();
}

// State k of the crash test: a varying number of keys that all say k.
void writeState(KeyValueStore& store, int k) {
  store.setIntegerForKey("k", k);
  // Between 20 and 49 keys of each kind, so the file changes in size from state to state. State 29
  // has 49 and state 30 has 20. The store does not drop the surplus, so keys 20 to 48 still say 29
  // in state 30, and a check must look only at the first 20 + k % 30.
  int keys = 20 + k % 30;
  store.setIntegerForKey("keys", keys);
  for (int i = 0; i < keys; ++i) {
    store.setIntegerForKey("int_" + std::to_string(i), k);
    // Adding 0.25 stays exact in a float for all the states used here, so the check can compare
    // with equality.
    store.setFloatForKey("float_" + std::to_string(i), static_cast<float>(k) + 0.25f);
    store.setBoolForKey("bool_" + std::to_string(i), k % 2 == 1);
  }
}

::testing::AssertionResult isCompleteState(const Value& root, int& k) {
  // Text that could not be parsed ends up here, and k then keeps the value the caller gave it.
  if (!root.isDictionary()) return ::testing::AssertionFailure() << "root is not a dict";
  // Set before the remaining checks, so the caller learns which state the file claims to be even
  // when it turns out to be mixed.
  k = root.at("k").asInt();
  int keys = 20 + k % 30;
  if (root.at("keys").asInt() != keys) return ::testing::AssertionFailure() << "key count of state " << k;
  for (int i = 0; i < keys; ++i) {
    if (root.at("int_" + std::to_string(i)).asInt() != k ||
        root.at("float_" + std::to_string(i)).asFloat() != static_cast<float>(k) + 0.25f ||
        root.at("bool_" + std::to_string(i)) != Value(k % 2 == 1)) {
      return ::testing::AssertionFailure() << "key " << i << " does not belong to state " << k;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(KeyValueStore, AKillAtAnyMomentLeavesACompleteState) {
  unsigned seed = std::random_device{}();
  // A fixed seed repeats the delays before each kill, but not how far the child gets in that time,
  // so a failure may need several runs to show again.
  if (const char* fixed = std::getenv("SNOUTDASH_SEED")) seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  std::printf("crash test seed %u (set SNOUTDASH_SEED to repeat)\n", seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  constexpr int kRounds = 30;
  constexpr int kMaxLifeMicros = 40000;
  constexpr int kMaxStates = 1000000;

  int torn = 0;
  int latest = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    {
      // State 0 is saved when this store goes out of scope, before the fork. There is therefore a
      // complete file from the start, however early the kill comes.
      KeyValueStore initial;
      ASSERT_TRUE(initial.open(dir.path()));
      writeState(initial, 0);
    }

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::setLogToStderr(false);
      KeyValueStore store;
      store.open(dir.path());
      // The child writes one state after another until it is killed. The limit stops it in case
      // the kill does not come.
      for (int k = 1; k < kMaxStates; ++k) {
        writeState(store, k);
        store.flush();
      }
      // Leaves without running destructors or exit handlers. A normal return would let the child
      // delete the parent's temporary folder and go on with the test run.
      std::_Exit(0);
    }
    // A random wait of up to 40 milliseconds, so that over the rounds the kill lands at different
    // points of a save.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, kMaxLifeMicros)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure that the child is gone before the file is read, and clears its process
    // entry.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ProblemLog log;
    std::optional<std::string> text = engine::FileUtils::readFileAt(storeFile(dir));
    ASSERT_TRUE(text.has_value()) << "the store file is always there";
    int k = -1;
    // The file is parsed directly, without the store, so that a repair made while opening cannot
    // hide a torn file.
    auto complete = isCompleteState(engine::parsePlistString(*text, "crashed store"), k);
    EXPECT_TRUE(complete) << "seed " << seed;
    if (!complete) ++torn;
    // Remembers the furthest state seen, since a run in which only state 0 was found would not
    // have tested a save at all.
    latest = std::max(latest, k);

    KeyValueStore reopened;
    EXPECT_TRUE(reopened.open(dir.path()));
    // The store must agree with the direct parse, which rules out that it moved the file aside and
    // started empty.
    EXPECT_EQ(reopened.getIntegerForKey("k"), k);
    // A kill in the middle of a save can leave this file behind, and opening the store has to
    // remove it without logging a problem.
    EXPECT_FALSE(std::filesystem::exists(storeFile(dir) + ".tmp")) << "a leftover temporary file is cleared";
    EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_EQ(torn, 0);
  EXPECT_GT(latest, 0) << "the child never got a save done; the test proved nothing";
}

}  // namespace
