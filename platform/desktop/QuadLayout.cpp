/*
 * Computes quad corners in node space with their texture coordinates, and keeps the stack of pixel
 * clips. The positions and corner order come from solidCorners, and regionCorners fills in u and v
 * on top of them. The corner functions keep no state; ClipStack does, and each push needs its own
 * pop.
 */
#include "platform/desktop/QuadLayout.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace desktop {

QuadCorners solidCorners(const engine::Rect& quad) {
  return {{{{quad.minX(), quad.minY()}, 0, 0},
           {{quad.maxX(), quad.minY()}, 0, 0},
           {{quad.maxX(), quad.maxY()}, 0, 0},
           {{quad.minX(), quad.maxY()}, 0, 0}}};
}

QuadCorners regionCorners(const engine::TextureRegion& region, const engine::Rect& quad, float pictureWidth,
                          float pictureHeight) {
  const engine::Rect& r = region.rect;
  const float left = r.minX() / pictureWidth, top = r.minY() / pictureHeight;
  QuadCorners corners = solidCorners(quad);
  if (region.rotated) {
    // Stored turned a quarter clockwise: the picture's top edge is the region's right edge in the file.
    const float right = (r.minX() + r.size.height) / pictureWidth;
    // The rect keeps the unturned size, so width and height swap in the file: a 30 x 10 region
    // covers 10 pixels across and 30 down.
    const float bottom = (r.minY() + r.size.width) / pictureHeight;
    corners[0].u = left, corners[0].v = top;
    corners[1].u = left, corners[1].v = bottom;
    corners[2].u = right, corners[2].v = bottom;
    corners[3].u = right, corners[3].v = top;
  } else {
    const float right = r.maxX() / pictureWidth, bottom = (r.minY() + r.size.height) / pictureHeight;
    // Node y grows upwards but v grows downwards, so the bottom corners take the larger v.
    corners[0].u = left, corners[0].v = bottom;
    corners[1].u = right, corners[1].v = bottom;
    corners[2].u = right, corners[2].v = top;
    corners[3].u = left, corners[3].v = top;
  }
  return corners;
}

QuadCorners textBlockCorners(const engine::TextStyle& style, float boxWidth, float boxHeight, float blockWidth,
                             float blockHeight) {
  // The lines are aligned across the rendered block; the block is placed in the box.
  const float tw = blockWidth, th = blockHeight;
  const float bw = boxWidth > 0 ? boxWidth : tw;
  const float bh = boxHeight > 0 ? boxHeight : th;
  // A block of 60 in a box of 100 starts at 20 when centred and at 40 when right-aligned. A block
  // larger than its box gets a negative offset and sticks out.
  const float x = style.align == engine::TextAlignment::Left     ? 0
                  : style.align == engine::TextAlignment::Center ? (bw - tw) / 2
                                                                 : bw - tw;
  const float y = style.verticalAlign == engine::VerticalTextAlignment::Top      ? bh - th
                  : style.verticalAlign == engine::VerticalTextAlignment::Center ? (bh - th) / 2
                                                                                 : 0;
  return {{{{x, y}, 0, 1}, {{x + tw, y}, 1, 1}, {{x + tw, y + th}, 1, 0}, {{x, y + th}, 0, 0}}};
}

void ClipStack::push(engine::Vec2 topLeft, engine::Vec2 bottomRight) {
  PixelRect rect;
  rect.x = static_cast<int>(std::lround(topLeft.x));
  rect.y = static_cast<int>(std::lround(topLeft.y));
  // Subtracting rounded edges lets clips that share an edge meet: 10.4 to 20.6 gives 21 - 10 = 11.
  rect.w = static_cast<int>(std::lround(bottomRight.x)) - rect.x;
  rect.h = static_cast<int>(std::lround(bottomRight.y)) - rect.y;
  if (!clips_.empty()) {
    const PixelRect& outer = clips_.back();
    const int x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
    const int x1 = std::min(rect.x + rect.w, outer.x + outer.w), y1 = std::min(rect.y + rect.h, outer.y + outer.h);
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  // Clips that don't overlap come out negative. The empty entry is still pushed, so pops stay
  // matched and hidesAll() is true.
  rect.w = std::max(rect.w, 0);
  rect.h = std::max(rect.h, 0);
  clips_.push_back(rect);
}

bool ClipStack::pop() {
  if (clips_.empty()) {
    engine::logProblem("renderer: popClip without a matching pushClip");
    return false;
  }
  clips_.pop_back();
  return true;
}

}  // namespace desktop
