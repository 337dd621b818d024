/*
 * Runs the engine under a host that supplies the frames. A successful start prepares the main
 * thread mark, search path, store, frame size and clock, and only then launches the application,
 * whose presence in app_ is what marks the engine as started. After that, frame measures the time
 * since the previous frame and passes it to the director. Lifecycle events and the back key are
 * handed to the main-thread queue instead of acting on the calling thread.
 */
#include "platform/android/PhoneEngine.h"

#include "GameApplication.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/Services.h"

#include <algorithm>

namespace android {
namespace {

constexpr double kLongestFrame = 0.1;  // a stall (the host paused drawing) is not a leap in game time

}  // namespace

PhoneEngine& PhoneEngine::shared() {
  // The instance is never deleted, so no destructor runs at process exit, and the lambdas below
  // that capture this keep a valid pointer.
  static PhoneEngine* engine = new PhoneEngine();
  return *engine;
}

bool PhoneEngine::start(const PhoneStart& start, const std::function<void()>& beforeLaunch) {
  if (app_) {
    engine::log("phone: the engine is already running");
    return true;
  }
  // The thread calling start becomes the one that frame accepts; a frame asked for from another is
  // logged and dropped.
  engine::MainThreadQueue::markMainThread();
  engine::FileUtils::shared().setSearchPaths({start.resourcesDir});
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // A store that can't be opened doesn't stop the launch; the problem is logged and start goes on.
  if (!store.open(start.dataDir)) engine::logProblem("phone: the saved state cannot be kept in " + start.dataDir);
  engine::Director& director = engine::Director::shared();
  director.addEndOfFrameHook([&store] { store.endOfFrame(); });
  engine::Device::setLanguage(start.language);
  director.setFrameSize(start.frameSize);

  if (start.manualClock) {
    auto clock = std::make_unique<engine::ManualClock>();
    // The plain pointer is taken before the move hands ownership to the services. It is valid only
    // while they keep this clock.
    manualClock_ = clock.get();
    engine::Services::setClock(std::move(clock));
  } else {
    manualClock_ = nullptr;
    engine::Services::setClock(std::make_unique<engine::RealClock>());
  }
  // The first frame is measured from here and not from zero. It must follow setClock, because the
  // two readings have to come from the same clock.
  lastFrame_ = engine::Services::clock().now();

  if (beforeLaunch) beforeLaunch();
  app_ = std::make_unique<GameApplication>();
  if (!app_->run()) {
    engine::logProblem("phone: the application did not finish launching");
    // Dropping the application makes isStarted false again, so a later start isn't answered as
    // already running.
    app_.reset();
    return false;
  }
  return true;
}

void PhoneEngine::frame() {
  if (!app_) return;
  if (!engine::MainThreadQueue::isMainThread()) {
    engine::logProblem("phone: a frame was asked for off the engine's main thread; ignored");
    return;
  }
  engine::Director& director = engine::Director::shared();
  const double now = engine::Services::clock().now();
  // A pause of 2.5 seconds counts as 0.1, and a clock that went backwards counts as 0. Since
  // lastFrame_ takes the full reading, the time cut off is dropped and not spread over later
  // frames.
  const double dt = std::clamp(now - lastFrame_, 0.0, kLongestFrame);
  lastFrame_ = now;
  // A stopped director runs no frame and so drains no queue; the host's resume,
  // which arrives from its own thread, must still get through.
  if (!director.isAnimating()) engine::MainThreadQueue::drain();
  director.mainLoop(static_cast<float>(dt));
}

void PhoneEngine::advanceClock(double seconds) {
  if (!manualClock_) {
    engine::logProblem("phone: the clock is the real one; advancing it was ignored");
    return;
  }
  manualClock_->advance(seconds);
}

void PhoneEngine::enterBackground() {
  // app_ is tested inside the task, on the main thread where start and frame use it, and not on
  // the host thread that reports the event.
  engine::MainThreadQueue::runOnMainThread([this] {
    if (app_) app_->enterBackground();
  });
}

void PhoneEngine::enterForeground() {
  engine::MainThreadQueue::runOnMainThread([this] {
    if (app_) app_->enterForeground();
  });
}

void PhoneEngine::backKey() {
  engine::MainThreadQueue::runOnMainThread([] { engine::Director::shared().dispatchBackKey(); });
}

}  // namespace android
