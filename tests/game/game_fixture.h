#pragma once

#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/services/EventLog.h"
#include "engine/services/Recording.h"
#include "engine/services/Services.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace testing_support {

/// Why the build's content folder cannot stand in for this checkout's
/// Resources/ ("" when it can). Tests read Resources/ first and the build's
/// folder for the generated content; a data file that Resources/ has lost but
/// the build still holds would be read from an older checkout.
inline std::string staleContentCopy() {
  std::ifstream record(SNOUTDASH_DATA_RECORD);
  if (!record) return std::string("no record of the build's content copy (") + SNOUTDASH_DATA_RECORD + "): build first";
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SNOUTDASH_SOURCE_RESOURCES)) {
    if (entry.is_regular_file())
      shipped.insert(std::filesystem::relative(entry.path(), SNOUTDASH_SOURCE_RESOURCES).string());
  }
  std::string lost;
  for (std::string name; std::getline(record, name);) {
    if (!name.empty() && !shipped.count(name)) lost += " " + name;
  }
  if (lost.empty()) return "";
  return std::string("the build's content (") + SNOUTDASH_RESOURCES + ") still holds files that " +
         SNOUTDASH_SOURCE_RESOURCES + " no longer has:" + lost + "; build again";
}

/// An engine test with the game's content on the search path and a store of
/// its own in a fresh temporary folder. Sounds and host calls are recorded.
class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dataDir_ =
        std::filesystem::temp_directory_path() / ("snoutdash-game-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    engine::KeyValueStore::shared().open(dataDir_.string());
    contentDir_ = dataDir_ / "content";
    std::filesystem::create_directories(contentDir_);
    // Files a test writes come first, then the game's own content.
    engine::FileUtils::shared().setSearchPaths({contentDir_.string(), SNOUTDASH_SOURCE_RESOURCES, SNOUTDASH_RESOURCES});
    engine::EventLog::shared().clear();
    engine::Services::setAudio(std::make_unique<engine::RecordingAudio>(nullptr));
    static const std::string stale = staleContentCopy();
    ASSERT_EQ(stale, "");
  }

  void TearDown() override {
    EngineTest::TearDown();
    engine::KeyValueStore::shared().close();
    engine::EventLog::shared().clear();
    std::filesystem::remove_all(dataDir_);
  }

  engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

  /// The names of the sounds played since the last call.
  std::vector<std::string> soundsPlayed() {
    std::vector<std::string> names;
    for (auto& event : engine::EventLog::shared().take()) {
      if (event.kind == "sound") names.push_back(event.fields["name"]);
    }
    return names;
  }

  /// Writes a level file that shadows the shipped one, and makes it the current level.
  void useLevel(int number, const engine::Value& level) {
    engine::writePlistFile((contentDir_ / ("level" + std::to_string(number) + ".plist")).string(), level);
    store().setIntegerForKey("current_level", number);
  }

  std::filesystem::path dataDir_;
  std::filesystem::path contentDir_;
};

}  // namespace testing_support
