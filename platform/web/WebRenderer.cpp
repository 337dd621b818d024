/*
 * Turns the engine's draw calls into batches of textured quads and hands them to the browser
 * through the sdWeb functions. A frame runs from beginFrame, which sets the scale and empties the
 * batch, through draw calls that append vertices to batch_, to endFrame, which sends what is left.
 * Quads go out in the order they were drawn, so a change of texture or clip sends the waiting ones
 * first. Pictures stay cached as long as the renderer, while set texts go when they have been
 * unused for a while or the fonts change.
 */
#include "platform/web/WebRenderer.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "platform/web/WebBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace web {
namespace {

// Texts that change every frame (counters, clocks) would pile up otherwise.
constexpr unsigned long kTextSweepInterval = 60;
constexpr unsigned long kTextKeepFrames = 120;
// x, y, u, v, red, green, blue, alpha, in the order drawQuad appends them.
constexpr int kFloatsPerVertex = 8;
constexpr int kFloatsPerQuad = 4 * kFloatsPerVertex;
// One draw call holds at most this many quads (WebGL's 16-bit indices: 4 vertices each).
constexpr size_t kMostQuadsPerBatch = 16000;
// A picture that failed to load has texture 0 too, so drawTexture and drawText return early rather
// than draw it as a plain coloured quad.
constexpr int kWhite = 0;

// A number of its own for each renderer keeps pictureOf from following a note that another
// renderer left in a region.
uint64_t nextRendererNumber() {
  static uint64_t counter = 1000;  // apart from the desktop renderers' numbers
  return ++counter;
}

int fontPixelSize(float points, float pixelsPerPoint) {
  return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
}

// 0 stands for a style without a width, so a tiny positive width that rounds to 0 is raised to 1.
int wrapWidthPixels(const engine::TextStyle& style, float pixelsPerPoint) {
  if (style.dimensions.width <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(style.dimensions.width * pixelsPerPoint)));
}

int alignCode(engine::TextAlignment align) {
  return align == engine::TextAlignment::Left ? 0 : align == engine::TextAlignment::Center ? 1 : 2;
}

}  // namespace

WebRenderer::WebRenderer(const engine::Size& framePixels) : frame_(framePixels), number_(nextRendererNumber()) {
  // Follows the frame's shape until beginFrame brings a size: a 640 by 960 frame gives a height of
  // 1.5 design widths. The frame's width must not be zero.
  design_ = {engine::Director::kDesignWidth, engine::Director::kDesignWidth * frame_.height / frame_.width};
}

WebRenderer::~WebRenderer() { dropStaleTexts(true); }

// Design y grows upwards and pixel y downwards. With a 320 by 480 design on a 640 by 960 frame,
// (10, 470) becomes (20, 20).
engine::Vec2 WebRenderer::toPixels(engine::Vec2 design) const {
  return {design.x * scaleX_, (design_.height - design.y) * scaleY_};
}

engine::Vec2 WebRenderer::toDesign(float pixelX, float pixelY) const {
  // Worked out from frame_ and not from scaleX_ and scaleY_, which beginFrame alone updates, so
  // input is right even between setFrameSize and the next frame.
  const float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
  return {pixelX / sx, design_.height - pixelY / sy};
}

void WebRenderer::beginFrame(const engine::Size& designSize) {
  ++frameNumber_;
  // An empty size keeps the former design size, as the scales below divide by it.
  if (designSize.width > 0 && designSize.height > 0) design_ = designSize;
  scaleX_ = frame_.width / design_.width;
  scaleY_ = frame_.height / design_.height;
  // A font that arrived late (the full Chinese font) sets every text anew.
  if (int generation = sdWebFontGeneration(); generation != fontGeneration_) {
    fontGeneration_ = generation;
    // Done before any quad of this frame is gathered, so no waiting quad names a deleted texture.
    dropStaleTexts(true);
  }
  clips_.clear();
  batch_.clear();
  batchTexture_ = -1;
  sdWebBeginFrame(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
}

void WebRenderer::endFrame() {
  // Must come before the clip is lifted, or quads gathered inside a clip still open would be drawn
  // unclipped.
  flushBatch();
  clips_.clear();
  sdWebSetClip(0, 0, -1, -1);
  sdWebEndFrame();
  if (frameNumber_ % kTextSweepInterval == 0) dropStaleTexts(false);
}

// Finds the picture by the region's note, or else by its path, and then leaves a note for the next
// call. The note may hold a pointer because unordered_map does not move its elements when it
// grows. A failed load stays in the map with texture 0, so each path is tried and logged once.
WebRenderer::Picture* WebRenderer::pictureOf(const engine::TextureRegion& region) {
  // Pictures live as long as the renderer, so a note of ours stays good.
  if (region.note.renderer == number_) return static_cast<Picture*>(region.note.picture);
  auto [it, inserted] = pictures_.try_emplace(region.texture);
  Picture& picture = it->second;
  if (inserted) {
    picture.texture = sdWebPicture(region.texture.c_str(), &picture.width, &picture.height);
    if (!picture.texture) engine::logProblem("picture not loaded: " + region.texture);
  }
  region.note = {number_, &picture};
  return &picture;
}

void WebRenderer::flushBatch() {
  if (batch_.empty()) return;
  sdWebDrawQuads(batchTexture_, batch_.data(), static_cast<int>(batch_.size() / kFloatsPerQuad));
  batch_.clear();
}

void WebRenderer::drawQuad(const Picture* picture, const desktop::QuadCorners& corners,
                           const engine::AffineTransform& world, const engine::Color4B& color) {
  if (color.a == 0) return;
  // applyClip lifts the clip when it is empty, so without this check such quads would show all
  // over the canvas.
  if (clips_.hidesAll()) return;
  const int texture = picture ? picture->texture : kWhite;
  // flushBatch draws with batchTexture_, so it has to run before the new texture is stored below.
  // A full batch of 16000 quads has 64000 vertices, which 16-bit indices can still reach.
  if (texture != batchTexture_ || batch_.size() >= kMostQuadsPerBatch * kFloatsPerQuad) flushBatch();
  batchTexture_ = texture;
  const float r = color.r / 255.0f, g = color.g / 255.0f, b = color.b / 255.0f, a = color.a / 255.0f;
  for (const desktop::QuadCorner& corner : corners) {
    engine::Vec2 p = toPixels(world.apply(corner.node));
    batch_.insert(batch_.end(), {p.x, p.y, corner.u, corner.v, r, g, b, a});
  }
}

void WebRenderer::drawTexture(const engine::TextureRegion& region, const engine::Rect& quad,
                              const engine::AffineTransform& world, const engine::Color4B& tint) {
  // An empty path is a picture the engine could not find; it has reported it already.
  if (region.texture.empty()) return;
  const Picture* picture = pictureOf(region);
  if (!picture->texture || picture->width <= 0 || picture->height <= 0) return;
  const float tw = static_cast<float>(picture->width), th = static_cast<float>(picture->height);
  drawQuad(picture, desktop::regionCorners(region, quad, tw, th), world, tint);
}

void WebRenderer::drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                                const engine::Color4B& color) {
  drawQuad(nullptr, desktop::solidCorners(quad), world, color);
}

// Sets a text once and returns the same texture for as long as the key matches. The colour is not
// in the key, since the quad's vertices carry it, so one text in two colours shares a texture. A
// new scale changes the pixel size and so makes new entries. The reference holds until
// dropStaleTexts erases the entry.
WebRenderer::CachedText& WebRenderer::renderedText(const std::string& text, const engine::TextStyle& style,
                                                   int boxPixels) {
  const int pixelSize = fontPixelSize(style.size, scaleX_);
  const int wrap = wrapWidthPixels(style, scaleX_);
  textKey_.assign(text);
  textKey_ += '\0';
  textKey_ += style.font;
  char numbers[64];
  int length =
      std::snprintf(numbers, sizeof numbers, "%c%d:%d:%d:%d", '\0', pixelSize, wrap, boxPixels, alignCode(style.align));
  // Appended by length because the numbers begin with a NUL, at which a plain C string would end.
  textKey_.append(numbers, static_cast<size_t>(std::max(length, 0)));
  if (auto found = texts_.find(textKey_); found != texts_.end()) {
    found->second.lastUsed = frameNumber_;
    return found->second;
  }
  CachedText& entry = texts_[textKey_];
  entry.lastUsed = frameNumber_;
  entry.picture.texture = sdWebRenderText(text.c_str(), style.font.c_str(), pixelSize, wrap, alignCode(style.align),
                                          std::max(boxPixels, wrap), &entry.picture.width, &entry.picture.height);
  return entry;
}

void WebRenderer::drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                           const engine::AffineTransform& world, const engine::Color4B& color) {
  if (text.empty() || color.a == 0) return;
  // The box's width goes before the style's; with neither, boxPixels is 0.
  const float boxWidth = box.width > 0 ? box.width : style.dimensions.width;
  const int boxPixels = boxWidth > 0 ? static_cast<int>(std::lround(boxWidth * scaleX_)) : 0;
  const CachedText& rendered = renderedText(text, style, boxPixels);
  if (!rendered.picture.texture) return;
  // Back from pixels to design points, as drawQuad scales again: 200 pixels at scale 2 make a
  // block 100 points wide.
  const float blockWidth = static_cast<float>(rendered.picture.width) / scaleX_;
  const float blockHeight = static_cast<float>(rendered.picture.height) / scaleY_;
  drawQuad(&rendered.picture, desktop::textBlockCorners(style, boxWidth, box.height, blockWidth, blockHeight), world,
           color);
}

void WebRenderer::pushClip(const engine::Rect& worldRect) {
  // Quads gathered so far belong under the old clip.
  flushBatch();
  // Top left and bottom right corners in pixels; maxY comes first because toPixels turns y over.
  clips_.push(toPixels({worldRect.minX(), worldRect.maxY()}), toPixels({worldRect.maxX(), worldRect.minY()}));
  applyClip();
}

void WebRenderer::popClip() {
  flushBatch();
  if (clips_.pop()) applyClip();
}

void WebRenderer::applyClip() {
  // An empty clip draws nothing; drawQuad skips those quads itself.
  const desktop::PixelRect* clip = clips_.innermost();
  if (!clip || clips_.hidesAll()) {
    sdWebSetClip(0, 0, -1, -1);
    return;
  }
  const desktop::PixelRect& c = *clip;
  sdWebSetClip(c.x, c.y, c.w, c.h);
}

void WebRenderer::dropStaleTexts(bool all) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last used in frame 100 survives the sweep of frame 180 (220 is not below 180) and
    // goes in that of frame 240.
    if (all || it->second.lastUsed + kTextKeepFrames < frameNumber_) {
      if (it->second.picture.texture) sdWebDeleteTexture(it->second.picture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

// Measures with the same rounding of font size and wrap width as renderedText, then divides by the
// scale: 90 pixels at 2 pixels per point are 45 points. A dimension fixed by the style replaces
// the measured one.
engine::Size WebTextMetrics::measure(const std::string& text, const engine::TextStyle& style) {
  int width = 0, height = 0;
  sdWebMeasureText(text.c_str(), style.font.c_str(), fontPixelSize(style.size, pixelsPerPoint_),
                   wrapWidthPixels(style, pixelsPerPoint_), &width, &height);
  engine::Size size{width / pixelsPerPoint_, height / pixelsPerPoint_};
  if (style.dimensions.width > 0) size.width = style.dimensions.width;
  if (style.dimensions.height > 0) size.height = style.dimensions.height;
  return size;
}

}  // namespace web
