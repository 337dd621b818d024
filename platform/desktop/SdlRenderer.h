#pragma once

#include "engine/services/Renderer.h"
#include "platform/desktop/SdlText.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace desktop {

/// The design area's width in points; its height follows the frame's aspect ratio.
inline constexpr float kDesignWidth = 320;

/// The design area for a device frame: 320 points wide, as tall as the frame's aspect makes it.
engine::Size designSizeForFrame(const engine::Size& framePixels);

/// Draws the node tree with an SDL renderer into a frame of fixed pixel size.
///
/// Design points (origin bottom-left) map onto frame pixels (origin top-left)
/// by the frame-to-design scale. Pictures are loaded once per path; rendered
/// texts are cached while they are in use. Does not own the SDL renderer.
class SdlRenderer : public engine::Renderer {
 public:
  /// `target`: the texture frames are drawn into (null: the renderer's own output).
  SdlRenderer(SDL_Renderer* renderer, SDL_Texture* target, const engine::Size& framePixels,
              std::shared_ptr<FontLibrary> fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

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

  /// Frame pixels per design point (the scale text is rendered at).
  float pixelsPerPoint() const { return scaleX_; }
  /// The frame's size in pixels.
  const engine::Size& framePixels() const { return frame_; }
  /// Rendered texts held in the cache now.
  size_t cachedTextCount() const { return texts_.size(); }

 private:
  struct Corner {
    engine::Vec2 node;  // node-space position
    float u, v;         // texture coordinates, 0..1
  };
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    unsigned long lastUsed = 0;
  };

  SDL_Texture* picture(const std::string& path);
  const CachedText& renderedText(const std::string& text, const engine::TextStyle& style, int boxPixels);
  void drawQuad(SDL_Texture* texture, const Corner (&corners)[4], const engine::AffineTransform& world,
                const engine::Color4B& color);
  // SDL's software renderer rasterises large textured triangles wrongly; there a
  // quad that is a rectangle on screen is copied instead. False: not a rectangle.
  bool copyQuad(SDL_Texture* texture, const SDL_Vertex (&vertices)[4], const engine::Color4B& color);
  engine::Vec2 toPixels(engine::Vec2 design) const;
  void applyClip();
  void dropStaleTexts();

  SDL_Renderer* renderer_;
  SDL_Texture* target_;
  engine::Size frame_;
  engine::Size design_;
  float scaleX_ = 1, scaleY_ = 1;
  bool software_ = false;
  std::shared_ptr<FontLibrary> fonts_;
  std::unordered_map<std::string, SDL_Texture*> pictures_;  // null: could not be loaded (reported once)
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<PixelRect> clips_;  // innermost last, already intersected
  unsigned long frameNumber_ = 0;
};

}  // namespace desktop
