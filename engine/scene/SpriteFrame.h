#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/Renderer.h"

namespace engine {

/// A rectangle of a picture that a sprite can show, with its name.
/// Sizes and offsets are in points (pixels divided by the content scale).
class SpriteFrame : public Ref {
 public:
  /// A frame covering `rectInPixels` of the picture at `texturePath`.
  static SpriteFrame* create(const std::string& name, const std::string& texturePath, const Rect& rectInPixels,
                             bool rotated, const Vec2& offsetInPixels, const Size& originalSizeInPixels);

  const std::string& getName() const { return name_; }
  const TextureRegion& region() const { return region_; }
  /// Size in points of the trimmed picture.
  Size getRectSize() const;
  /// Size in points of the untrimmed picture (the sprite's content size).
  Size getOriginalSize() const;
  /// Offset in points of the trimmed rectangle's centre from the untrimmed centre.
  Vec2 getOffset() const;

 private:
  SpriteFrame() = default;
  std::string name_;
  TextureRegion region_;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
};

/// The frames loaded from sprite sheets, by frame name.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();
  /// Loads every frame of the sheet file (a missing sheet is logged and adds nothing).
  void addSpriteFramesWithFile(const std::string& sheetFile);
  void removeSpriteFramesFromFile(const std::string& sheetFile);
  void removeSpriteFrames();
  /// The frame, or null with one log line naming it.
  SpriteFrame* spriteFrameByName(const std::string& name);
  bool hasFrame(const std::string& name) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
};

}  // namespace engine
