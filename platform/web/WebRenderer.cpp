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
constexpr int kFloatsPerVertex = 8;
constexpr int kFloatsPerQuad = 4 * kFloatsPerVertex;
// One draw call holds at most this many quads (WebGL's 16-bit indices: 4 vertices each).
constexpr size_t kMostQuadsPerBatch = 16000;
constexpr int kWhite = 0;

uint64_t nextRendererNumber() {
  static uint64_t counter = 1000;  // apart from the desktop renderers' numbers
  return ++counter;
}

int fontPixelSize(float points, float pixelsPerPoint) {
  return std::max(1, static_cast<int>(std::lround(points * pixelsPerPoint)));
}

int wrapWidthPixels(const engine::TextStyle& style, float pixelsPerPoint) {
  if (style.dimensions.width <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(style.dimensions.width * pixelsPerPoint)));
}

int alignCode(engine::TextAlignment align) {
  return align == engine::TextAlignment::Left ? 0 : align == engine::TextAlignment::Center ? 1 : 2;
}

}  // namespace

WebRenderer::WebRenderer(const engine::Size& framePixels) : frame_(framePixels), number_(nextRendererNumber()) {
  design_ = {engine::Director::kDesignWidth, engine::Director::kDesignWidth * frame_.height / frame_.width};
}

WebRenderer::~WebRenderer() { dropStaleTexts(true); }

engine::Vec2 WebRenderer::toPixels(engine::Vec2 design) const {
  return {design.x * scaleX_, (design_.height - design.y) * scaleY_};
}

engine::Vec2 WebRenderer::toDesign(float pixelX, float pixelY) const {
  const float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
  return {pixelX / sx, design_.height - pixelY / sy};
}

void WebRenderer::beginFrame(const engine::Size& designSize) {
  ++frameNumber_;
  if (designSize.width > 0 && designSize.height > 0) design_ = designSize;
  scaleX_ = frame_.width / design_.width;
  scaleY_ = frame_.height / design_.height;
  // A font that arrived late (the full Chinese font) sets every text anew.
  if (int generation = sdWebFontGeneration(); generation != fontGeneration_) {
    fontGeneration_ = generation;
    dropStaleTexts(true);
  }
  clips_.clear();
  batch_.clear();
  batchTexture_ = -1;
  sdWebBeginFrame(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
}

void WebRenderer::endFrame() {
  flushBatch();
  clips_.clear();
  sdWebSetClip(0, 0, -1, -1);
  sdWebEndFrame();
  if (frameNumber_ % kTextSweepInterval == 0) dropStaleTexts(false);
}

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

void WebRenderer::drawQuad(const Picture* picture, const Corner (&corners)[4], const engine::AffineTransform& world,
                           const engine::Color4B& color) {
  if (color.a == 0) return;
  if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
  const int texture = picture ? picture->texture : kWhite;
  if (texture != batchTexture_ || batch_.size() >= kMostQuadsPerBatch * kFloatsPerQuad) flushBatch();
  batchTexture_ = texture;
  const float r = color.r / 255.0f, g = color.g / 255.0f, b = color.b / 255.0f, a = color.a / 255.0f;
  for (const Corner& corner : corners) {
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
  const engine::Rect& r = region.rect;
  const float left = r.minX() / tw, top = r.minY() / th;
  Corner corners[4] = {{{quad.minX(), quad.minY()}, 0, 0},
                       {{quad.maxX(), quad.minY()}, 0, 0},
                       {{quad.maxX(), quad.maxY()}, 0, 0},
                       {{quad.minX(), quad.maxY()}, 0, 0}};
  if (region.rotated) {
    // Stored turned a quarter clockwise: the picture's top edge is the region's right edge in the file.
    const float right = (r.minX() + r.size.height) / tw, bottom = (r.minY() + r.size.width) / th;
    corners[0].u = left, corners[0].v = top;
    corners[1].u = left, corners[1].v = bottom;
    corners[2].u = right, corners[2].v = bottom;
    corners[3].u = right, corners[3].v = top;
  } else {
    const float right = r.maxX() / tw, bottom = (r.minY() + r.size.height) / th;
    corners[0].u = left, corners[0].v = bottom;
    corners[1].u = right, corners[1].v = bottom;
    corners[2].u = right, corners[2].v = top;
    corners[3].u = left, corners[3].v = top;
  }
  drawQuad(picture, corners, world, tint);
}

void WebRenderer::drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                                const engine::Color4B& color) {
  Corner corners[4] = {{{quad.minX(), quad.minY()}, 0, 0},
                       {{quad.maxX(), quad.minY()}, 0, 0},
                       {{quad.maxX(), quad.maxY()}, 0, 0},
                       {{quad.minX(), quad.maxY()}, 0, 0}};
  drawQuad(nullptr, corners, world, color);
}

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
  const float boxWidth = box.width > 0 ? box.width : style.dimensions.width;
  const int boxPixels = boxWidth > 0 ? static_cast<int>(std::lround(boxWidth * scaleX_)) : 0;
  const CachedText& rendered = renderedText(text, style, boxPixels);
  if (!rendered.picture.texture) return;
  // The lines are aligned across the rendered block; the block is placed in the box.
  const float tw = static_cast<float>(rendered.picture.width) / scaleX_;
  const float th = static_cast<float>(rendered.picture.height) / scaleY_;
  const float bw = boxWidth > 0 ? boxWidth : tw;
  const float bh = box.height > 0 ? box.height : th;
  const float x = style.align == engine::TextAlignment::Left     ? 0
                  : style.align == engine::TextAlignment::Center ? (bw - tw) / 2
                                                                 : bw - tw;
  const float y = style.verticalAlign == engine::VerticalTextAlignment::Top      ? bh - th
                  : style.verticalAlign == engine::VerticalTextAlignment::Center ? (bh - th) / 2
                                                                                 : 0;
  Corner corners[4] = {{{x, y}, 0, 1}, {{x + tw, y}, 1, 1}, {{x + tw, y + th}, 1, 0}, {{x, y + th}, 0, 0}};
  drawQuad(&rendered.picture, corners, world, color);
}

void WebRenderer::pushClip(const engine::Rect& worldRect) {
  flushBatch();
  const engine::Vec2 topLeft = toPixels({worldRect.minX(), worldRect.maxY()});
  const engine::Vec2 bottomRight = toPixels({worldRect.maxX(), worldRect.minY()});
  PixelRect rect;
  rect.x = static_cast<int>(std::lround(topLeft.x));
  rect.y = static_cast<int>(std::lround(topLeft.y));
  rect.w = static_cast<int>(std::lround(bottomRight.x)) - rect.x;
  rect.h = static_cast<int>(std::lround(bottomRight.y)) - rect.y;
  if (!clips_.empty()) {
    const PixelRect& outer = clips_.back();
    const int x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
    const int x1 = std::min(rect.x + rect.w, outer.x + outer.w), y1 = std::min(rect.y + rect.h, outer.y + outer.h);
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  rect.w = std::max(rect.w, 0);
  rect.h = std::max(rect.h, 0);
  clips_.push_back(rect);
  applyClip();
}

void WebRenderer::popClip() {
  flushBatch();
  if (clips_.empty()) {
    engine::logProblem("renderer: popClip without a matching pushClip");
    return;
  }
  clips_.pop_back();
  applyClip();
}

void WebRenderer::applyClip() {
  // An empty clip draws nothing; drawQuad skips those quads itself.
  if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
    sdWebSetClip(0, 0, -1, -1);
    return;
  }
  const PixelRect& c = clips_.back();
  sdWebSetClip(c.x, c.y, c.w, c.h);
}

void WebRenderer::dropStaleTexts(bool all) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (all || it->second.lastUsed + kTextKeepFrames < frameNumber_) {
      if (it->second.picture.texture) sdWebDeleteTexture(it->second.picture.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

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
