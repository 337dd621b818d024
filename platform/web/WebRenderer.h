#pragma once

#include "engine/services/Renderer.h"
#include "platform/desktop/QuadLayout.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace web {

/// Draws the node tree into the page's canvas through WebGL: quads are
/// gathered into batches per picture, tinted by vertex colour (as SDL's
/// geometry drawing does on the desktop), and text is set by the browser's
/// canvas into textures kept while they are used.
class WebRenderer : public engine::Renderer {
 public:
  /// `framePixels`: the canvas's drawing buffer in pixels.
  explicit WebRenderer(const engine::Size& framePixels);
  ~WebRenderer() override;

  void setFrameSize(const engine::Size& framePixels) { frame_ = framePixels; }
  const engine::Size& frameSize() const { return frame_; }
  /// The design point under a canvas pixel (origin top-left), for input.
  engine::Vec2 toDesign(float pixelX, float pixelY) const;

  void beginFrame(const engine::Size& designSize) override;
  void endFrame() override;
  void drawTexture(const engine::TextureRegion& region, const engine::Rect& quad, const engine::AffineTransform& world,
                   const engine::Color4B& tint) override;
  void drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                     const engine::Color4B& color) override;
  void drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                const engine::AffineTransform& world, const engine::Color4B& color) override;
  void pushClip(const engine::Rect& worldRect) override;
  void popClip() override;

 private:
  struct Picture {
    int texture = 0;
    int width = 0;
    int height = 0;
  };
  struct CachedText {
    Picture picture;
    unsigned long lastUsed = 0;
  };

  engine::Vec2 toPixels(engine::Vec2 design) const;
  Picture* pictureOf(const engine::TextureRegion& region);
  void drawQuad(const Picture* picture, const desktop::QuadCorners& corners, const engine::AffineTransform& world,
                const engine::Color4B& color);
  void flushBatch();
  void applyClip();
  CachedText& renderedText(const std::string& text, const engine::TextStyle& style, int boxPixels);
  void dropStaleTexts(bool all);

  engine::Size frame_;
  engine::Size design_;
  float scaleX_ = 1, scaleY_ = 1;
  uint64_t number_;
  unsigned long frameNumber_ = 0;
  int fontGeneration_ = 0;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_map<std::string, CachedText> texts_;
  std::string textKey_;
  desktop::ClipStack clips_;
  std::vector<float> batch_;
  int batchTexture_ = -1;
};

/// Text sizes measured by the browser in the page's fonts, in design points,
/// at the scale the renderer sets text (so measuring and drawing agree).
class WebTextMetrics : public engine::TextMetrics {
 public:
  explicit WebTextMetrics(float pixelsPerPoint) : pixelsPerPoint_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {}
  engine::Size measure(const std::string& text, const engine::TextStyle& style) override;

 private:
  float pixelsPerPoint_;
};

}  // namespace web
