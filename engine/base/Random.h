#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one random source of the game: uniform 32-bit values, seedable.
class Random {
 public:
  /// The shared source. Unseeded, it starts from the system's entropy.
  static Random& shared();

  void seed(uint32_t value);
  uint32_t next();
  /// `next() % range`, the form the game's rules use; 0 for a range of 0.
  uint32_t below(uint32_t range) { return range == 0 ? 0 : next() % range; }
  /// A float in [0, 1).
  float unit() { return static_cast<float>(next() >> 8) / static_cast<float>(1u << 24); }

 private:
  Random();
  std::mt19937 engine_;
};

}  // namespace engine
