#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/services/Renderer.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

/// A rectangle of a picture that a sprite can show, with its name.
/// Sizes and offsets are in points (pixels divided by the director's content
/// scale factor at the time of asking).
class SpriteFrame : public Ref {
 public:
  /// A frame covering `rectInPixels` of the picture at `texturePath` (origin
  /// top-left; the size is the upright size, see `TextureRegion`). An empty
  /// `texturePath` makes a frame that has a size but draws nothing. A zero
  /// `originalSizeInPixels` means untrimmed: the rectangle's size.
  static SpriteFrame* create(const std::string& name, const std::string& texturePath, const Rect& rectInPixels,
                             bool rotated, const Vec2& offsetInPixels, const Size& originalSizeInPixels);

  const std::string& getName() const { return name_; }
  const TextureRegion& region() const { return region_; }
  /// Size in points of the trimmed picture.
  Size getRectSize() const;
  /// Size in points of the untrimmed picture (the sprite's content size).
  Size getOriginalSize() const;
  /// Offset in points of the trimmed rectangle's centre from the untrimmed centre (y up).
  Vec2 getOffset() const;

 private:
  SpriteFrame() = default;
  /// The sizes in points, worked out again only when the content scale changed.
  void refreshPoints() const;

  std::string name_;
  TextureRegion region_;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
  mutable float pointsScale_ = 0;  // the content scale the points below were worked out for
  mutable Size rectPoints_, originalPoints_;
  mutable Vec2 offsetPoints_;
};

/// The frames loaded from sprite sheets, by frame name. The cache retains its
/// frames; sprites retain the frames they show, so removing a sheet never
/// breaks a sprite on screen.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();
  /// Loads every frame of the sheet file (found by name or path). A missing or
  /// malformed sheet is logged and adds nothing; a missing sheet picture is
  /// logged and its frames keep their sizes but draw nothing. Loading a sheet
  /// again does nothing; a frame name that is already known keeps its frame.
  void addSpriteFramesWithFile(const std::string& sheetFile);
  /// Drops the frames that the sheet added.
  void removeSpriteFramesFromFile(const std::string& sheetFile);
  /// Drops every frame and sheet, and forgets which missing names were reported.
  void removeSpriteFrames();
  /// The frame, or null. A missing name is logged once (until `removeSpriteFrames`).
  SpriteFrame* spriteFrameByName(const std::string& name);
  bool hasFrame(const std::string& name) const;
  /// Adds (or replaces) a frame under `name`; the cache retains it.
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

 private:
  SpriteFrameCache() = default;
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_map<std::string, std::vector<std::string>> sheets_;  // sheet → the names it added
  std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
