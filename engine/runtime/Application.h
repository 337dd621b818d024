#pragma once

namespace engine {

/// The game's entry object: the platform creates one, then calls `run`, and
/// forwards the host's background and foreground events.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The live application, or null.
  static Application* shared();

  /// Start-up: the game prepares its state and runs its first scene. False stops the launch.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() {}
  virtual void applicationWillEnterForeground() {}

  /// Runs start-up once; the platform calls it after the director is set up.
  bool run();
  /// The host's lifecycle events: going to the background cancels touches in
  /// progress and saves the store.
  void enterBackground();
  void enterForeground();
  bool isInBackground() const { return background_; }

 private:
  bool background_ = false;
};

}  // namespace engine
