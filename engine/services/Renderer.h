#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// What a renderer made of a region's picture the last time it drew it, so
/// that a region kept from frame to frame (a sprite frame's) finds its
/// picture again without looking the path up. Only the renderer with that
/// number reads `picture`.
struct RendererPictureNote {
  uint64_t renderer = 0;  ///< the renderer's number; 0: nothing noted
  void* picture = nullptr;
};

/// A number for a renderer that keeps notes in regions, never given out twice
/// (an address could come back as another renderer). Main thread only.
uint64_t newRendererNumber();

/// A rectangle of a picture file, in the picture's pixels (origin top-left).
/// A rotated region is stored turned 90° clockwise in the picture.
struct TextureRegion {
  TextureRegion() = default;
  TextureRegion(std::string texturePath, const Rect& rectInPixels, bool rotatedInFile = false)
      : texture(std::move(texturePath)), rect(rectInPixels), rotated(rotatedInFile) {}

  std::string texture;  ///< resolved path of the picture file
  Rect rect;            ///< width and height as drawn, before rotation in the file
  bool rotated = false;
  mutable RendererPictureNote note;  ///< the drawing renderer's own, see RendererPictureNote
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

/// A run of text in a font file (or a font name the backend resolves).
struct TextStyle {
  std::string font;  ///< font file or name
  float size = 12;   ///< in points
  Size dimensions;   ///< box to wrap and align in; zero: one line, as wide as the text
  TextAlignment align = TextAlignment::Left;
  VerticalTextAlignment verticalAlign = VerticalTextAlignment::Top;
};

/// Draws what the node tree asks for. Coordinates are design points, origin
/// bottom-left; `world` maps a node's own space to design points.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// `region` is about to be drawn: a renderer may start loading its picture
  /// now, beside the loading of others announced with it.
  virtual void prefetch(const TextureRegion& region) { (void)region; }
  /// Starts a frame of a design area of `designSize` points.
  virtual void beginFrame(const Size& designSize) { (void)designSize; }
  /// Starts a frame that paints only `area` (design points) anew and keeps the
  /// last frame's picture everywhere else; the draw calls that follow are
  /// those of the whole frame, and only their part inside `area` shows. False,
  /// with nothing started, when this renderer cannot keep its picture: the
  /// caller then begins a whole frame.
  virtual bool beginFrameWithin(const Size& designSize, const Rect& area) {
    (void)designSize;
    (void)area;
    return false;
  }
  virtual void endFrame() {}
  /// Draws `region` stretched over `quad` (node space), tinted by `tint` (alpha = opacity).
  virtual void drawTexture(const TextureRegion& region, const Rect& quad, const AffineTransform& world,
                           const Color4B& tint) = 0;
  virtual void drawSolidRect(const Rect& quad, const AffineTransform& world, const Color4B& color) = 0;
  /// Draws `text` in the box (0, 0, box width, box height) of node space.
  virtual void drawText(const std::string& text, const TextStyle& style, const Size& box, const AffineTransform& world,
                        const Color4B& color) = 0;
  /// What is drawn until the matching `endDecoration` is decoration (see
  /// `Node::setDecorative`); pairs nest.
  virtual void beginDecoration() {}
  virtual void endDecoration() {}
  /// Limits drawing to `worldRect` (design points) until the matching `popClip`.
  virtual void pushClip(const Rect& worldRect) { (void)worldRect; }
  virtual void popClip() {}
};

/// Measures text for labels; backends with fonts give real sizes.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  /// The size in points that `text` takes in `style`.
  virtual Size measure(const std::string& text, const TextStyle& style) = 0;
};

/// Draws nothing (tests and headless runs without screenshots).
class NullRenderer : public Renderer {
 public:
  void drawTexture(const TextureRegion&, const Rect&, const AffineTransform&, const Color4B&) override {}
  void drawSolidRect(const Rect&, const AffineTransform&, const Color4B&) override {}
  void drawText(const std::string&, const TextStyle&, const Size&, const AffineTransform&, const Color4B&) override {}
};

/// Counts what would be drawn (tests and benchmarks).
class CountingRenderer : public Renderer {
 public:
  void beginFrame(const Size&) override { quads = rects = texts = 0; }
  void drawTexture(const TextureRegion&, const Rect&, const AffineTransform&, const Color4B&) override { ++quads; }
  void drawSolidRect(const Rect&, const AffineTransform&, const Color4B&) override { ++rects; }
  void drawText(const std::string&, const TextStyle&, const Size&, const AffineTransform&, const Color4B&) override {
    ++texts;
  }
  int quads = 0, rects = 0, texts = 0;
};

/// Keeps every draw call of a frame, for tests that check what was drawn.
class RecordingRenderer : public Renderer {
 public:
  struct Quad {
    TextureRegion region;
    Rect quad;
    AffineTransform world;
    Color4B tint;
  };
  struct Solid {
    Rect quad;
    Color4B color;
  };
  struct Text {
    std::string text;
    TextStyle style;
    Size box;
    Color4B color;
  };

  void beginFrame(const Size&) override { clear(); }
  void drawTexture(const TextureRegion& region, const Rect& quad, const AffineTransform& world,
                   const Color4B& tint) override {
    quads.push_back({region, quad, world, tint});
  }
  void drawSolidRect(const Rect& quad, const AffineTransform&, const Color4B& color) override {
    solids.push_back({quad, color});
  }
  void drawText(const std::string& text, const TextStyle& style, const Size& box, const AffineTransform&,
                const Color4B& color) override {
    texts.push_back({text, style, box, color});
  }
  void pushClip(const Rect& worldRect) override { clips.push_back(worldRect); }
  void clear() {
    quads.clear();
    solids.clear();
    texts.clear();
    clips.clear();
  }

  std::vector<Quad> quads;
  std::vector<Solid> solids;
  std::vector<Text> texts;
  std::vector<Rect> clips;  ///< every clip pushed, in order
};

/// Estimates text sizes without fonts: 0.6 em per character, lines of 1.2 em.
class ApproximateTextMetrics : public TextMetrics {
 public:
  Size measure(const std::string& text, const TextStyle& style) override;
};

}  // namespace engine
