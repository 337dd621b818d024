/*
 * Plain value types for 2D layout, computed inline. Rect combines a Vec2 corner with a Size and
 * derives its other edges on demand, so moving the origin moves them all. AffineTransform sends
 * points, and the corners of rectangles, through the same apply formula. The rectangle tests rely
 * on sizes not below zero.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// A point or vector in points (design coordinates unless said otherwise).
struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares the floats exactly, so points reached by different arithmetic may come out unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

/// A width and height in points.
struct Size {
  float width = 0;
  float height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle; `origin` is its bottom-left corner.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  // All four edges count as inside, so a point on the border shared by two neighbours is in both.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Looks for a gap on either axis and negates the answer. Touching edges leave no gap: for x
  // ranges 0..10 and 10..15, 10 < 10 is false.
  constexpr bool intersectsRect(const Rect& r) const {
    return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
  }
  /// The smallest rectangle holding both (sizes not below zero).
  constexpr Rect unionWithRect(const Rect& r) const {
    // An empty rectangle still pulls the result to its origin: a default Rect joined with (5, 5,
    // 2, 2) gives (0, 0, 7, 7).
    const float x0 = minX() < r.minX() ? minX() : r.minX(), y0 = minY() < r.minY() ? minY() : r.minY();
    const float x1 = maxX() > r.maxX() ? maxX() : r.maxX(), y1 = maxY() > r.maxY() ? maxY() : r.maxY();
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  constexpr bool operator==(const AffineTransform&) const = default;
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Returns this transform followed by `t` (t ∘ this).
  constexpr AffineTransform concat(const AffineTransform& t) const {
    // Order matters: doubling and then moving by 10 takes x = 3 to 16, while moving first and then
    // doubling takes it to 26.
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A zero determinant flattens the plane and cannot be undone; identity avoids the division by
    // zero.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    // With a = d = 2 and tx = 10, det is 4 and the result has a = d = 0.5, tx = -5, which takes 16
    // back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  /// The bounding box of `r` after the transform.
  Rect applyToRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one. A
    // quarter turn (a = 0, b = 1, c = -1, d = 0) takes (0, 0, 4, 2) to (-2, 0, 2, 4).
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
  }
};

}  // namespace engine
