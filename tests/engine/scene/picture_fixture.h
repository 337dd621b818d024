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

/// Keeps every draw call of a frame.
class RecordingRenderer : public engine::Renderer {
 public:
  struct Quad {
    engine::TextureRegion region;
    engine::Rect quad;
    engine::AffineTransform world;
    engine::Color4B tint;
  };
  struct Solid {
    engine::Rect quad;
    engine::Color4B color;
  };
  struct Text {
    std::string text;
    engine::TextStyle style;
    engine::Size box;
    engine::Color4B color;
  };

  void beginFrame(const engine::Size&) override { clear(); }
  void drawTexture(const engine::TextureRegion& region, const engine::Rect& quad, const engine::AffineTransform& world,
                   const engine::Color4B& tint) override {
    quads.push_back({region, quad, world, tint});
  }
  void drawSolidRect(const engine::Rect& quad, const engine::AffineTransform&, const engine::Color4B& color) override {
    solids.push_back({quad, color});
  }
  void drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                const engine::AffineTransform&, const engine::Color4B& color) override {
    texts.push_back({text, style, box, color});
  }
  void clear() {
    quads.clear();
    solids.clear();
    texts.clear();
  }

  std::vector<Quad> quads;
  std::vector<Solid> solids;
  std::vector<Text> texts;
};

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
