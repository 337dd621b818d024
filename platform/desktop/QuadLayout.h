#pragma once

#include "engine/base/Geometry.h"
#include "engine/services/Renderer.h"

#include <array>
#include <vector>

namespace desktop {

/// One corner of a quad to draw.
struct QuadCorner {
  engine::Vec2 node;  ///< node-space position, design points
  float u, v;         ///< texture coordinates, 0..1
};
/// Bottom-left, bottom-right, top-right, top-left.
using QuadCorners = std::array<QuadCorner, 4>;

/// The corners of `quad` with no texture coordinates (a solid fill).
QuadCorners solidCorners(const engine::Rect& quad);

/// The corners of `quad` showing `region` of a picture of `pictureWidth` x
/// `pictureHeight` pixels, turned back if the region is stored rotated.
QuadCorners regionCorners(const engine::TextureRegion& region, const engine::Rect& quad, float pictureWidth,
                          float pictureHeight);

/// The corners of a rendered text block of `blockWidth` x `blockHeight` points
/// placed in a box (a side of 0: the block's own) by the style's alignments.
QuadCorners textBlockCorners(const engine::TextStyle& style, float boxWidth, float boxHeight, float blockWidth,
                             float blockHeight);

/// A rectangle of frame pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// The nested clips of a frame in pixels, each already intersected with the
/// ones around it, so that only the innermost needs to reach the backend.
class ClipStack {
 public:
  /// Adds the clip between two frame pixel corners, within the current one.
  void push(engine::Vec2 topLeft, engine::Vec2 bottomRight);
  /// Drops the innermost clip; false (and logged) when there is none.
  bool pop();
  void clear() { clips_.clear(); }

  /// The innermost clip, or null when nothing is clipped.
  const PixelRect* innermost() const { return clips_.empty() ? nullptr : &clips_.back(); }
  /// True when the innermost clip is empty, so nothing drawn now shows.
  bool hidesAll() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }

 private:
  std::vector<PixelRect> clips_;  // innermost last
};

}  // namespace desktop
