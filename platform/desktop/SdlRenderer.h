#pragma once

#include "engine/services/Renderer.h"
#include "platform/desktop/QuadLayout.h"
#include "platform/desktop/SdlText.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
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
/// by the frame-to-design scale. Pictures are loaded once per path and found
/// again through the region's note; rendered texts are cached while they are
/// in use. Quads in a row that share a picture go to SDL as one geometry
/// batch; SDL state is set only when it changes. Does not own the SDL renderer.
class SdlRenderer : public engine::Renderer {
 public:
  /// `target`: the texture frames are drawn into (null: the renderer's own output).
  SdlRenderer(SDL_Renderer* renderer, SDL_Texture* target, const engine::Size& framePixels,
              std::shared_ptr<FontLibrary> fonts);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Decodes the region's picture on another thread if it is not loaded yet;
  /// drawing it then waits for that decoding and makes the texture.
  void prefetch(const engine::TextureRegion& region) override;
  void beginFrame(const engine::Size& designSize) override;
  /// Repaints only `area` of the frame drawn last (not on SDL's software
  /// renderer, whose clipped copies are not the pixels of unclipped ones).
  bool beginFrameWithin(const engine::Size& designSize, const engine::Rect& area) override;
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
  // A texture with its size and the colour modulation last set on it.
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint32_t modulation = 0xFFFFFFFF;  // r, g, b, a
  };
  struct CachedText {
    Picture picture;
    unsigned long lastUsed = 0;
  };

  // A picture file decoded, or why not.
  struct Decoded {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  static Decoded decode(const std::string& path);
  Picture& picture(const std::string& path);
  Picture* pictureOf(const engine::TextureRegion& region);
  CachedText& renderedText(const std::string& text, const engine::TextStyle& style, int boxPixels);
  void drawQuad(Picture* picture, const QuadCorners& corners, const engine::AffineTransform& world,
                const engine::Color4B& color);
  // SDL's software renderer rasterises large textured triangles wrongly; there a
  // quad that is a rectangle on screen is copied instead. False: not a rectangle.
  bool copyQuad(Picture& picture, const SDL_Vertex (&vertices)[4], const engine::Color4B& color);
  void modulate(Picture& picture, const engine::Color4B& color);
  void useBlending();
  void batch(SDL_Texture* texture, const SDL_Vertex (&vertices)[4]);
  void flushBatch();
  engine::Vec2 toPixels(engine::Vec2 design) const;
  void startFrame(const engine::Size& designSize);
  void applyClip();
  void dropStaleTexts();

  SDL_Renderer* renderer_;
  SDL_Texture* target_;
  engine::Size frame_;
  engine::Size design_;
  float scaleX_ = 1, scaleY_ = 1;
  bool software_ = false;
  std::shared_ptr<FontLibrary> fonts_;
  uint64_t number_;                                    // this renderer's, for the regions' notes
  std::unordered_map<std::string, Picture> pictures_;  // no texture: could not be loaded (reported once)
  // Pictures being decoded by other threads, each into a surface of its own.
  std::unordered_map<std::string, std::future<Decoded>> decoding_;
  std::unordered_map<std::string, CachedText> texts_;
  std::string textKey_;  // the key of the text being drawn, kept to reuse its storage
  ClipStack clips_;
  unsigned long frameNumber_ = 0;
  bool drewWhole_ = false;  // a whole frame has been drawn, so there is a picture to keep
  bool blending_ = false;   // the draw blend mode is SDL_BLENDMODE_BLEND
  // Quads waiting to go to SDL as one geometry call, all of `batchTexture_`.
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
};

}  // namespace desktop
