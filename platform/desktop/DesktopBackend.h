#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/services/Audio.h"
#include "engine/services/Host.h"
#include "engine/services/Renderer.h"

#include <functional>
#include <memory>
#include <string>

namespace desktop {

/// How the desktop backend opens.
struct BackendOptions {
  bool headless = false;              ///< no window: draw off-screen (no display needed)
  engine::Size frameSize{720, 1280};  ///< the frame the game draws in, in pixels
  engine::Size windowShape;           ///< the window's shape in pixels before fitting the screen (zero: the frame's)
  std::string title = "Snoutdash";
  bool vsync = false;  ///< `present` waits for the display's refresh (windowed only)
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
///
/// Frames are drawn at the frame size in pixels; a window shows them scaled to
/// fit and letterboxed, and input is mapped back through the same letterbox.
/// The text metrics and audio it makes may outlive it.
class DesktopBackend {
 public:
  DesktopBackend();
  ~DesktopBackend();
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  /// Opens the window (or the off-screen surface); false with a log line on failure.
  /// Opens once per instance. A window needs a display: with none (SDL would
  /// fall back to an invisible off-screen window) it fails, saying so.
  bool open(const BackendOptions& options);
  /// The seconds between two refreshes of the window's display; 1/60 when unknown or headless.
  double refreshInterval() const;
  /// True when the window may have lost what it showed (a window event, lost
  /// render targets) since the last `present`: the frame must be drawn and
  /// shown again even if unchanged.
  bool needsPresent() const;
  bool isOpen() const;
  /// The frame size in pixels the backend draws at (the options' frame once open).
  engine::Size frameSize() const;
  /// The renderer drawing into the frame; before `open` succeeds, one that draws nothing.
  engine::Renderer& renderer();
  /// Text metrics from the real fonts, at the scale the renderer draws text.
  std::unique_ptr<engine::TextMetrics> makeTextMetrics();
  /// The SDL_mixer audio player. Headless it uses SDL's silent "dummy" driver;
  /// with no audio device as well. A `NullAudio` if not even that opens. With
  /// a window the device opens once the first frame is shown (`DeferredAudio`).
  std::unique_ptr<engine::Audio> makeAudio();
  /// Handles pending window events through `events` (no-op headless).
  void pollEvents(const BackendEvents& events);
  /// Shows the frame just drawn (no-op headless).
  void present();
  /// Writes the last drawn frame as a PNG; false with a log line on failure
  /// (a file that could not be written whole is removed), and `why` (if given) says why.
  bool screenshot(const std::string& path, std::string* why = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The host calls answered on the desktop (time, sharing, links, sign-in, ads);
/// see DesktopHost.h. Wrap it in an `engine::OverridingHost` for "METHOD=VALUE"
/// answers (`getCurrentWeek=0`, `share=missing`).
std::unique_ptr<engine::Host> makeDesktopHost();

}  // namespace desktop
