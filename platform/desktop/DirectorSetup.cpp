/*
 * Applies the start options to the shared director, device and random generator.
 */
#include "platform/desktop/DirectorSetup.h"

#include "engine/base/Random.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "platform/desktop/GameFrame.h"
#include "platform/desktop/Options.h"

namespace desktop {

engine::Size setUpDirector(const Options& options) {
  engine::Director& director = engine::Director::shared();
  const engine::Size gameFrame = gameFrameWithin(options.frameSize);
  engine::Device::setLanguage(options.language);
  director.setFrameSize(gameFrame);
  director.setContentScaleFactor(kContentScale);
  // The test is whether a seed was given, not its value; without one the generator is left as it
  // is.
  if (options.seed) engine::Random::shared().seed(*options.seed);
  return gameFrame;
}

}  // namespace desktop
