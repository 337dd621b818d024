#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {

/// One frame of a sprite sheet.
struct SpriteFrameData {
  std::string name;
  /// Where the frame's pixels are, in texture pixels with the origin at the
  /// texture's top-left corner and y growing downward. The size is the frame's
  /// upright size; a rotated frame occupies `size.height` × `size.width`
  /// pixels in the texture, turned 90° clockwise.
  Rect rect;
  bool rotated = false;
  /// Offset in pixels of the trimmed frame's centre from the centre of the
  /// untrimmed picture, y up.
  Vec2 offset;
  /// Size in pixels of the picture before trimming.
  Size originalSize;
};

/// The contents of a sprite-sheet file.
struct SpriteSheetData {
  /// The texture's path: the sheet's `textureFileName` (or
  /// `realTextureFileName`) in the sheet's folder, or, when the sheet names
  /// none, the sheet's own path with ".png" in place of its extension.
  std::string texturePath;
  /// The frames sorted by name; an alias of a frame is a frame of its own.
  std::vector<SpriteFrameData> frames;
};

/// Reads a sprite-sheet property list of format 0, 1, 2 or 3 (`frames` and
/// `metadata` at the root) found by name through FileUtils or by path. A
/// missing or malformed file reads as empty; bad rectangle or point texts read
/// as zeros. Either leaves one problem line naming the file.
SpriteSheetData readSpriteSheetFile(const std::string& nameOrPath);

}  // namespace engine
