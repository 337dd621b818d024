#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/services/Host.h"
#include "engine/services/Renderer.h"

namespace desktop {

/// How the desktop backend opens.
struct BackendOptions {
  bool headless = false;              ///< no window: draw off-screen (no display needed)
  engine::Size frameSize{720, 1280};  ///< the device frame in pixels
  std::string title = "Snoutdash";
};

/// What the backend reports from the window system, already in design points.
struct BackendEvents {
  std::function<void(engine::TouchPhase, int id, engine::Vec2 location)> touch;
  std::function<void()> backKey;
  std::function<void()> background;
  std::function<void()> foreground;
  std::function<void()> quit;
};

/// The SDL2 side of the desktop game: window or off-screen surface, drawing,
/// input, sound and text metrics. One instance per process.
class DesktopBackend {
 public:
  DesktopBackend();
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  /// Opens the window (or the off-screen surface); false with a log line on failure.
  bool open(const BackendOptions& options);
  engine::Renderer& renderer();
  /// Text metrics from the real fonts.
  std::unique_ptr<engine::TextMetrics> makeTextMetrics();
  /// The SDL_mixer audio player (a silent one when no audio device exists).
  std::unique_ptr<engine::Audio> makeAudio();
  /// Handles pending window events through `events` (no-op headless).
  void pollEvents(const BackendEvents& events);
  /// Shows the frame just drawn (no-op headless).
  void present();
  /// Writes the last drawn frame as a PNG; false with a log line on failure.
  bool screenshot(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The host calls answered on the desktop (time, sharing, links, sign-in, ads).
/// `overrides` are "METHOD=VALUE" answers (`getCurrentWeek=0`, `share=missing`).
std::unique_ptr<engine::Host> makeDesktopHost();

}  // namespace desktop
