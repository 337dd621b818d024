/*
 * One function-local Mersenne Twister engine serves every caller of shared(), so reseeding it
 * changes the numbers all of them get next.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
  static Random random;
  return random;
}

Random::Random() : engine_(std::random_device{}()) {}

void Random::seed(uint32_t value) { engine_.seed(value); }

uint32_t Random::next() { return static_cast<uint32_t>(engine_()); }

}  // namespace engine
