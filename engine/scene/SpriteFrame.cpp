/*
 * Turns rectangles of pictures, given in pixels, into shared named frames measured in points.
 * Loading a sheet reads its data, resolves the picture's path once for the whole sheet and stores
 * one frame per new name; later lookups by name go straight to that map. A frame keeps its pixel
 * values and converts them when a size or offset is asked for, so it follows a change of the
 * content scale.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/data/SpriteSheetData.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {

float pixelsPerPoint() {
  float scale = Director::shared().getContentScaleFactor();
  // A factor of zero or less counts as 1, so the divisions by this value stay valid.
  return scale > 0 ? scale : 1.0f;
}

Size toPoints(const Size& pixels) {
  float scale = pixelsPerPoint();
  return {pixels.width / scale, pixels.height / scale};
}

}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& texturePath, const Rect& rectInPixels,
                                 bool rotated, const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  auto* frame = new SpriteFrame();
  frame->name_ = name;
  frame->region_.texture = texturePath;
  frame->region_.rect = rectInPixels;
  frame->region_.rotated = rotated;
  frame->offsetInPixels_ = offsetInPixels;
  // One side of zero or less is enough: an original size of 0 x 40 with a 20 x 30 rectangle gives
  // 20 x 30.
  bool untrimmed = originalSizeInPixels.width <= 0 || originalSizeInPixels.height <= 0;
  frame->originalSizeInPixels_ = untrimmed ? rectInPixels.size : originalSizeInPixels;
  frame->autorelease();
  return frame;
}

void SpriteFrame::refreshPoints() const {
  float scale = pixelsPerPoint();
  // `pointsScale_` starts at 0 and the scale is above 0, so the first call always computes.
  if (scale == pointsScale_) return;
  pointsScale_ = scale;
  rectPoints_ = toPoints(region_.rect.size);
  originalPoints_ = toPoints(originalSizeInPixels_);
  offsetPoints_ = offsetInPixels_ * (1.0f / scale);
}

Size SpriteFrame::getRectSize() const {
  refreshPoints();
  return rectPoints_;
}

Size SpriteFrame::getOriginalSize() const {
  refreshPoints();
  return originalPoints_;
}

Vec2 SpriteFrame::getOffset() const {
  refreshPoints();
  return offsetPoints_;
}

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return *cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile) {
  if (sheets_.contains(sheetFile)) return;
  SpriteSheetData sheet = readSpriteSheetFile(sheetFile);
  if (sheet.frames.empty()) return;  // the reader has logged why
  const std::string texture = TextureCache::shared().textureForName(sheet.texturePath).path;
  // The entry is made only once frames were read, so a sheet that failed can be loaded again
  // later.
  std::vector<std::string>& added = sheets_[sheetFile];
  for (const SpriteFrameData& data : sheet.frames) {
    if (frames_.contains(data.name)) continue;
    frames_.emplace(data.name,
                    SpriteFrame::create(data.name, texture, data.rect, data.rotated, data.offset, data.originalSize));
    // Only names new to the cache are noted, so removing this sheet leaves alone a frame that an
    // earlier sheet added under the same name.
    added.push_back(data.name);
  }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
  auto sheet = sheets_.find(sheetFile);
  if (sheet == sheets_.end()) return;
  for (const std::string& name : sheet->second) frames_.erase(name);
  sheets_.erase(sheet);
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  sheets_.clear();
  reportedMissing_.clear();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) {
  if (auto found = frames_.find(name); found != frames_.end()) return found->second.get();
  // `insert` reports true only for a name not yet in the set, which limits the log to one line per
  // name.
  if (reportedMissing_.insert(name).second) logProblem("sprite frame \"" + name + "\" not found");
  return nullptr;
}

bool SpriteFrameCache::hasFrame(const std::string& name) const { return frames_.contains(name); }

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!assertReport(frame != nullptr, "addSpriteFrame of a null frame \"" + name + "\"")) return;
  frames_.insert_or_assign(name, RefPtr<SpriteFrame>(frame));
}

}  // namespace engine
