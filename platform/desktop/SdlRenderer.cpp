#include "platform/desktop/SdlRenderer.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace desktop {
namespace {

// Texts that change every frame (counters, clocks) would pile up otherwise.
constexpr unsigned long kTextSweepInterval = 60;
// A text last drawn in frame 10 turns stale in frame 131 and goes at the next sweep, in frame 180.
constexpr unsigned long kTextKeepFrames = 120;
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A quad whose sides meet at right angles within this share of their lengths is a rectangle.
constexpr float kSkewTolerance = 1e-3f;
// Smaller than this on screen (pixels) draws nothing.
constexpr float kSmallestSide = 1e-3f;
// Turns within this of a quarter turn are snapped to it, so upright pictures stay plain blits.
constexpr double kAngleSnapDegrees = 1e-3;
constexpr double kQuarterTurn = 90;

SDL_Color toSdl(const engine::Color4B& c) { return {c.r, c.g, c.b, c.a}; }

uint32_t packed(const engine::Color4B& c) {
  return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | uint32_t{c.a};
}

// Written into a kept buffer: a label drawn every frame makes no new string.
void writeTextKey(std::string& key, const std::string& text, const engine::TextStyle& style, int pixelSize, int wrap,
                  int box) {
  // The zero bytes keep text "ab" with font "c" apart from "a" with "bc", and the colons do the
  // same for the numbers. Colour and vertical alignment are left out because they are applied when
  // the texture is drawn, so one texture serves them all.
  key.assign(text);
  key += '\0';
  key += style.font;
  key += '\0';
  for (int number : {pixelSize, wrap, box, static_cast<int>(style.align)}) {
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, "%d:", number);
    key.append(digits, static_cast<size_t>(std::max(length, 0)));
  }
}

}  // namespace

engine::Size designSizeForFrame(const engine::Size& framePixels) {
  if (framePixels.width <= 0) return {kDesignWidth, kDesignWidth};
  return {kDesignWidth, kDesignWidth * framePixels.height / framePixels.width};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Texture* target, const engine::Size& framePixels,
                         std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer),
      target_(target),
      frame_(framePixels),
      fonts_(std::move(fonts)),
      number_(engine::newRendererNumber()) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The PNG decoder is loaded here, once: decoding threads then only use it.
  IMG_Init(IMG_INIT_PNG);
  design_ = designSizeForFrame(frame_);
  scaleX_ = frame_.width / design_.width;
  scaleY_ = frame_.height / design_.height;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [path, decoding] : decoding_) {
    if (SDL_Surface* surface = decoding.get().surface) SDL_FreeSurface(surface);
  }
  for (auto& [path, picture] : pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
  }
  for (auto& [key, text] : texts_) {
    if (text.picture.texture) SDL_DestroyTexture(text.picture.texture);
  }
}

void SdlRenderer::startFrame(const engine::Size& designSize) {
  ++frameNumber_;
  if (designSize.width > 0 && designSize.height > 0) design_ = designSize;
  scaleX_ = frame_.width / design_.width;
  scaleY_ = frame_.height / design_.height;
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  clips_.clear();
  batchVertices_.clear();
  batchIndices_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  blending_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
}

void SdlRenderer::beginFrame(const engine::Size& designSize) {
  startFrame(designSize);
  SDL_RenderClear(renderer_);
  drewWhole_ = true;
}

bool SdlRenderer::beginFrameWithin(const engine::Size& designSize, const engine::Rect& area) {
  // Only a target texture keeps its picture from frame to frame, and only at the same design size.
  if (!target_ || software_ || !drewWhole_ || designSize != design_) return false;
  startFrame(designSize);
  // The area as the clip every draw call of the frame lies within, then cleared as a whole frame starts.
  pushClip(area);
  const PixelRect& clip = *clips_.innermost();
  SDL_Rect cleared{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderFillRect(renderer_, &cleared);
  return true;
}

void SdlRenderer::endFrame() {
  // Flushed while the last clip still applies; clearing it first would let waiting quads draw
  // outside it.
  flushBatch();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderFlush(renderer_);
  if (frameNumber_ % kTextSweepInterval == 0) dropStaleTexts();
}

engine::Vec2 SdlRenderer::toPixels(engine::Vec2 design) const {
  // With a design height of 640 and a scale of 2, y = 0 lands on pixel row 1280, the bottom edge,
  // and y = 640 on row 0.
  return {design.x * scaleX_, (design_.height - design.y) * scaleY_};
}

void SdlRenderer::prefetch(const engine::TextureRegion& region) {
  if (region.texture.empty() || region.note.renderer == number_ || pictures_.count(region.texture) != 0) return;
  auto [it, added] = decoding_.try_emplace(region.texture);
  if (!added) return;
  // The thread touches nothing but the file and the surface it makes, which it hands back through the future.
  it->second = std::async(std::launch::async, [path = region.texture] {
    Decoded decoded = decode(path);
    // SDL keeps its error text per thread and frees it only for threads of its own making.
    SDL_TLSCleanup();
    return decoded;
  });
}

SdlRenderer::Decoded SdlRenderer::decode(const std::string& path) {
  Decoded decoded;
  decoded.surface = IMG_Load(path.c_str());
  // SDL keeps its error per thread: it is taken where it was made.
  if (!decoded.surface) decoded.error = SDL_GetError();
  return decoded;
}

SdlRenderer::Picture& SdlRenderer::picture(const std::string& path) {
  auto [it, inserted] = pictures_.try_emplace(path);
  Picture& entry = it->second;
  if (!inserted) return entry;
  Decoded decoded;
  if (auto waiting = decoding_.find(path); waiting != decoding_.end()) {
    decoded = waiting->second.get();
    decoding_.erase(waiting);
  } else {
    decoded = decode(path);
  }
  if (decoded.surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
    if (!entry.texture) decoded.error = SDL_GetError();
    SDL_FreeSurface(decoded.surface);
  }
  if (entry.texture) {
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    SDL_QueryTexture(entry.texture, nullptr, nullptr, &entry.width, &entry.height);
  } else {
    engine::logProblem("picture not loaded: " + path + " (" + decoded.error + ")");
  }
  return entry;
}

SdlRenderer::Picture* SdlRenderer::pictureOf(const engine::TextureRegion& region) {
  // Pictures are never dropped while the renderer lives, so a note of ours stays good.
  if (region.note.renderer == number_) return static_cast<Picture*>(region.note.picture);
  // A region already noted skips this path lookup. The note isn't checked against the path, so a
  // region that changes its texture needs its note reset.
  Picture* found = &picture(region.texture);
  region.note = {number_, found};
  return found;
}

void SdlRenderer::useBlending() {
  if (blending_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  blending_ = true;
}

// SDL keeps the modulation on the texture, and the last value is remembered to skip repeated
// calls. That holds as long as nothing else changes a picture's modulation.
void SdlRenderer::modulate(Picture& picture, const engine::Color4B& color) {
  uint32_t wanted = packed(color);
  if (picture.modulation == wanted) return;
  SDL_SetTextureColorMod(picture.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(picture.texture, color.a);
  picture.modulation = wanted;
}

void SdlRenderer::batch(SDL_Texture* texture, const SDL_Vertex (&vertices)[4]) {
  if (texture != batchTexture_) flushBatch();
  batchTexture_ = texture;
  // Indices count from the start of the whole batch: the second quad has base 4 and adds 4, 5, 6,
  // 4, 6, 7.
  int base = static_cast<int>(batchVertices_.size());
  batchVertices_.insert(batchVertices_.end(), std::begin(vertices), std::end(vertices));
  for (int index : kQuadIndices) batchIndices_.push_back(base + index);
}

void SdlRenderer::flushBatch() {
  if (batchVertices_.empty()) return;
  SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                     batchIndices_.data(), static_cast<int>(batchIndices_.size()));
  batchVertices_.clear();
  batchIndices_.clear();
}

void SdlRenderer::drawQuad(Picture* picture, const QuadCorners& corners, const engine::AffineTransform& world,
                           const engine::Color4B& color) {
  if (color.a == 0) return;
  if (clips_.hidesAll()) return;
  SDL_Vertex vertices[4];
  const SDL_Color tint = toSdl(color);
  for (int i = 0; i < 4; ++i) {
    engine::Vec2 p = toPixels(world.apply(corners[i].node));
    vertices[i].position = {p.x, p.y};
    vertices[i].color = tint;
    vertices[i].tex_coord = {corners[i].u, corners[i].v};
  }
  useBlending();
  if (picture && software_) {
    // Copies go to SDL at once: what waits in the batch goes first.
    flushBatch();
    if (copyQuad(*picture, vertices, color)) return;
  }
  batch(picture ? picture->texture : nullptr, vertices);
}

// Recovers a source rectangle, a target rectangle, a turn and a flip from the four vertices, since
// that is what SDL's copy calls take. False means the quad can't be drawn this way and the caller
// must batch it; true means it is dealt with, even if nothing was drawn.
bool SdlRenderer::copyQuad(Picture& picture, const SDL_Vertex (&v)[4], const engine::Color4B& color) {
  // The affine map from texture coordinates to pixels, from three corners.
  float du1 = v[1].tex_coord.x - v[0].tex_coord.x, dv1 = v[1].tex_coord.y - v[0].tex_coord.y;
  float du3 = v[3].tex_coord.x - v[0].tex_coord.x, dv3 = v[3].tex_coord.y - v[0].tex_coord.y;
  float det = du1 * dv3 - du3 * dv1;
  if (det == 0) return false;
  float dx1 = v[1].position.x - v[0].position.x, dy1 = v[1].position.y - v[0].position.y;
  float dx3 = v[3].position.x - v[0].position.x, dy3 = v[3].position.y - v[0].position.y;
  // Pixels moved per unit of u and of v.
  float ux = (dx1 * dv3 - dx3 * dv1) / det, uy = (dy1 * dv3 - dy3 * dv1) / det;
  // Take an upright quad of 100 by 50 pixels showing u 0 to 0.5 and v 0 to 1. Its det is -0.5, one
  // unit of u moves 200 pixels right and one of v 50 down, so right below is (100, 0) and down is
  // (0, 50).
  float vx = (dx3 * du1 - dx1 * du3) / det, vy = (dy3 * du1 - dy1 * du3) / det;

  float uMin = std::min({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
  float uMax = std::max({v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x, v[3].tex_coord.x});
  float vMin = std::min({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
  float vMax = std::max({v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y, v[3].tex_coord.y});
  // The picture's right and down edges on screen.
  float rightX = ux * (uMax - uMin), rightY = uy * (uMax - uMin);
  float downX = vx * (vMax - vMin), downY = vy * (vMax - vMin);
  bool mirrored = rightX * downY - rightY * downX < 0;
  // Upright and quarter-turned quads (nearly all) need neither square roots nor angles.
  float width = 0, height = 0;
  double angle = 0;
  // A region stored rotated and drawn upright at 100 by 50 pixels ends up in the second branch:
  // right is (0, -50) and down is (100, 0), giving width 50, height 100 and a turn of -90 degrees.
  if (rightY == 0 && downX == 0) {
    width = std::abs(rightX);
    height = std::abs(downY);
    // A horizontal flip leaves the right edge pointing left, so a mirrored quad needs no turn when
    // rightX is negative. A picture flipped top to bottom has a positive rightX and becomes that
    // flip plus 180 degrees.
    angle = (mirrored ? rightX < 0 : rightX > 0) ? 0 : 2 * kQuarterTurn;
  } else if (rightX == 0 && downY == 0) {
    width = std::abs(rightY);
    height = std::abs(downX);
    angle = (mirrored ? rightY < 0 : rightY > 0) ? kQuarterTurn : -kQuarterTurn;
  } else {
    width = std::sqrt(rightX * rightX + rightY * rightY);
    height = std::sqrt(downX * downX + downY * downY);
    // The dot product over width * height is the cosine between the sides. With sides of 100 and
    // 50 the limit is 5, so a dot product of 10 is too skewed for a copy.
    if (std::abs(rightX * downX + rightY * downY) > kSkewTolerance * width * height) return false;
    // A mirrored quad is drawn flipped left to right, then turned.
    angle = (mirrored ? std::atan2(-rightY, -rightX) : std::atan2(rightY, rightX)) * 180 / std::numbers::pi;
    double quarter = std::round(angle / kQuarterTurn) * kQuarterTurn;
    if (std::abs(angle - quarter) < kAngleSnapDegrees) angle = quarter;
  }
  if (width < kSmallestSide || height < kSmallestSide) return true;

  const float tw = static_cast<float>(picture.width), th = static_cast<float>(picture.height);
  // Dividing pixel positions by the texture size and multiplying back can leave 33 slightly short;
  // rounding restores it where a cast would cut it to 32.
  SDL_Rect source{static_cast<int>(std::lround(uMin * tw)), static_cast<int>(std::lround(vMin * th)),
                  static_cast<int>(std::lround((uMax - uMin) * tw)), static_cast<int>(std::lround((vMax - vMin) * th))};
  float centreU = (uMin + uMax) / 2 - v[0].tex_coord.x, centreV = (vMin + vMax) / 2 - v[0].tex_coord.y;
  float centreX = v[0].position.x + ux * centreU + vx * centreV;
  float centreY = v[0].position.y + uy * centreU + vy * centreV;
  // SDL turns the picture about the target's centre when no pivot is given, so the rectangle is
  // laid out unturned around the quad's mapped centre.
  SDL_FRect target{centreX - width / 2, centreY - height / 2, width, height};
  modulate(picture, color);
  if (angle == 0 && !mirrored) {
    SDL_RenderCopyF(renderer_, picture.texture, &source, &target);
  } else {
    SDL_RenderCopyExF(renderer_, picture.texture, &source, &target, angle, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  return true;
}

void SdlRenderer::drawTexture(const engine::TextureRegion& region, const engine::Rect& quad,
                              const engine::AffineTransform& world, const engine::Color4B& tint) {
  // An empty path is a picture the engine could not find; it has reported it already.
  // An invisible quad draws nothing, so its picture need not be decoded yet.
  if (region.texture.empty() || tint.a == 0) return;
  Picture* picture = pictureOf(region);
  if (!picture->texture || picture->width <= 0 || picture->height <= 0) return;
  const float tw = static_cast<float>(picture->width), th = static_cast<float>(picture->height);

  drawQuad(picture, regionCorners(region, quad, tw, th), world, tint);
}

void SdlRenderer::drawSolidRect(const engine::Rect& quad, const engine::AffineTransform& world,
                                const engine::Color4B& color) {
  drawQuad(nullptr, solidCorners(quad), world, color);
}

SdlRenderer::CachedText& SdlRenderer::renderedText(const std::string& text, const engine::TextStyle& style,
                                                   int boxPixels) {
  int pixelSize = fontPixelSize(style.size, scaleX_);
  int wrap = wrapWidthPixels(style, scaleX_);
  writeTextKey(textKey_, text, style, pixelSize, wrap, boxPixels);
  if (auto found = texts_.find(textKey_); found != texts_.end()) {
    found->second.lastUsed = frameNumber_;
    return found->second;
  }
  // The entry goes in before rendering, so a text that fails keeps a null texture and isn't tried
  // again until a sweep drops it.
  CachedText& entry = texts_[textKey_];
  entry.lastUsed = frameNumber_;

  TextLayout layout = fonts_->layout(text, style.font, pixelSize, wrap);
  if (SDL_Surface* surface = fonts_->render(layout, style.align, std::max(boxPixels, wrap))) {
    Picture& picture = entry.picture;
    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    picture.width = surface->w;
    picture.height = surface->h;
    SDL_FreeSurface(surface);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
    }
  }
  return entry;
}

void SdlRenderer::drawText(const std::string& text, const engine::TextStyle& style, const engine::Size& box,
                           const engine::AffineTransform& world, const engine::Color4B& color) {
  if (text.empty() || color.a == 0) return;
  float boxWidth = box.width > 0 ? box.width : style.dimensions.width;
  int boxPixels = boxWidth > 0 ? static_cast<int>(std::lround(boxWidth * scaleX_)) : 0;
  CachedText& rendered = renderedText(text, style, boxPixels);
  if (!rendered.picture.texture) return;

  const float blockWidth = static_cast<float>(rendered.picture.width) / scaleX_;
  const float blockHeight = static_cast<float>(rendered.picture.height) / scaleY_;
  drawQuad(&rendered.picture, textBlockCorners(style, boxWidth, box.height, blockWidth, blockHeight), world, color);
}

void SdlRenderer::pushClip(const engine::Rect& worldRect) {
  flushBatch();
  clips_.push(toPixels({worldRect.minX(), worldRect.maxY()}), toPixels({worldRect.maxX(), worldRect.minY()}));
  applyClip();
}

void SdlRenderer::popClip() {
  flushBatch();
  if (clips_.pop()) applyClip();
}

void SdlRenderer::applyClip() {
  // SDL reads an empty clip rectangle as "no clipping"; drawQuad skips drawing instead.
  const PixelRect* clip = clips_.innermost();
  if (!clip || clips_.hidesAll()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const PixelRect& c = *clip;
  SDL_Rect rect{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::dropStaleTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kTextKeepFrames < frameNumber_) {
      if (it->second.picture.texture) SDL_DestroyTexture(it->second.picture.texture);
      // erase() hands back the next entry; the old iterator is no longer valid.
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
