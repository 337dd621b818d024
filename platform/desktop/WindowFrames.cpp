/*
 * Each frame checks for a lost picture, steps the director by a bounded time, then decides whether
 * to present.
 */
#include "platform/desktop/WindowFrames.h"

#include "engine/runtime/Director.h"
#include "engine/services/Clock.h"
#include "engine/services/Services.h"
#include "platform/desktop/DesktopBackend.h"

#include <algorithm>

namespace desktop {

WindowFrames::WindowFrames(DesktopBackend& backend)
    : backend_(backend), filter_(backend.renderer()), clock_(engine::Services::clock()), last_(clock_.now()) {
  pacer_.setInterval(std::max(engine::Director::shared().getAnimationInterval(), backend.refreshInterval()));
}

bool WindowFrames::runFrame() {
  const bool lostWindow = backend_.needsPresent();
  if (lostWindow) filter_.forceNextFrame();
  const double now = clock_.now();
  // After a 2.5 s stall the game advances 0.1 s; the rest is dropped, because last_ still moves to
  // now.
  const double dt = std::clamp(now - last_, 0.0, kLongestFrame);
  last_ = now;
  engine::Director::shared().mainLoop(static_cast<float>(dt));
  // takeDrawn() stands first so that || calls it even when lostWindow is true.
  const bool present = filter_.takeDrawn() || lostWindow;
  if (present) backend_.present();
  return present;
}

}  // namespace desktop
