#pragma once

#include <cstdint>

namespace engine {

/// An 8-bit RGB colour; the node's opacity is kept apart.
struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

/// An 8-bit RGBA colour.
struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

/// A floating-point RGBA colour with components in 0..1 (particle files use it).
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
}  // namespace colors

}  // namespace engine
