// The generated content as the engine sees it: every sheet loads, and every
// frame it lists is drawn from a picture that exists.

#include "engine/data/PlistReader.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::GameTest;

TEST_F(GameTest, EverySheetLoadsWithAllItsFrames) {
  int sheets = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SNOUTDASH_RESOURCES)) {
    if (entry.path().extension() != ".plist") continue;
    engine::Value root = engine::readPlistFile(entry.path().string());
    if (root.at("frames").isNull()) continue;  // level, layout and particle files
    SCOPED_TRACE(entry.path().filename().string());
    ++sheets;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    cache.addSpriteFramesWithFile(entry.path().string());
    ASSERT_FALSE(root.at("frames").asValueMap().empty());
    for (const auto& [name, frame] : root.at("frames").asValueMap()) {
      engine::SpriteFrame* loaded = cache.spriteFrameByName(name);
      ASSERT_NE(loaded, nullptr) << name;
      EXPECT_GT(loaded->getOriginalSize().width, 0) << name;
      EXPECT_TRUE(engine::TextureCache::shared().textureForName(loaded->region().texture).valid()) << name;
    }
    cache.removeSpriteFrames();
  }
  EXPECT_GT(sheets, 0);
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

}  // namespace
