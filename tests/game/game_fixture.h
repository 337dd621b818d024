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
#include <string>
#include <unistd.h>

namespace testing_support {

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
