#pragma once

#include "engine/data/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture.h"
#include "engine/services/Renderer.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace testing_support {

/// Engine fixture that finds pictures and sheets in tests/data/scene and
/// starts every test with empty picture and frame caches.
class PictureTest : public EngineTest {
 protected:
  static constexpr float kContentScale = 2.0f;

  void SetUp() override {
    EngineTest::SetUp();
    savedPaths_ = engine::FileUtils::shared().searchPaths();
    engine::FileUtils::shared().setSearchPaths({std::string(SNOUTDASH_TEST_DATA) + "/scene"});
    clearCaches();
    director().setContentScaleFactor(kContentScale);
  }

  void TearDown() override {
    clearCaches();
    director().setContentScaleFactor(kContentScale);
    engine::FileUtils::shared().setSearchPaths(savedPaths_);
    EngineTest::TearDown();
  }

  static void clearCaches() {
    engine::TextureCache::shared().removeAll();
    engine::SpriteFrameCache::shared().removeSpriteFrames();
  }

  /// How many problem lines mention `name`.
  int problemsNaming(const std::string& name) const {
    int count = 0;
    for (const auto& line : problems_) count += line.find(name) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  std::vector<std::string> savedPaths_;
};

using RecordingRenderer = engine::RecordingRenderer;

/// A picture test that can draw one node alone and look at what it asked for.
class DrawingTest : public PictureTest {
 protected:
  RecordingRenderer& draw(engine::Node* node) {
    renderer_.clear();
    node->visit(renderer_, engine::AffineTransform::identity(), 1.0f);
    return renderer_;
  }
  RecordingRenderer renderer_;
};

}  // namespace testing_support
