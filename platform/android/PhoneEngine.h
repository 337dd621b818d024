#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Device.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class ManualClock;
}  // namespace engine

namespace android {

/// What the host activity tells the library when it starts the engine.
struct PhoneStart {
  std::string resourcesDir;  ///< where the content files were unpacked
  std::string dataDir;       ///< the app's private data folder, for the saved state
  engine::LanguageType language = engine::LanguageType::English;
  engine::Size frameSize{720, 1280};  ///< pixels
  bool manualClock = false;           ///< game time moves only through `advanceClock` (tests)
};

/// The engine inside the host's process: started once from the host's frame
/// thread, which becomes the engine's main thread, then driven one frame per
/// host frame. Lifecycle events and the back key may come from any host thread;
/// they run on the main thread.
class PhoneEngine {
 public:
  static PhoneEngine& shared();

  /// Sets up content, saved state and services, runs `beforeLaunch` (the
  /// configuration is readable then), and launches the game. A second call
  /// while running changes nothing and answers true.
  bool start(const PhoneStart& start, const std::function<void()>& beforeLaunch);
  bool isStarted() const { return app_ != nullptr; }

  /// One frame, timed by the clock service (main thread only).
  void frame();
  /// Moves the manual clock on; ignored (and logged) on the real clock.
  void advanceClock(double seconds);
  void enterBackground();
  void enterForeground();
  void backKey();

 private:
  std::unique_ptr<engine::Application> app_;
  engine::ManualClock* manualClock_ = nullptr;  // owned by the services
  double lastFrame_ = 0;
};

}  // namespace android
