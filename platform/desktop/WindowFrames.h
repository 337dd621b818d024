#pragma once

#include "platform/desktop/FramePacing.h"

namespace engine {
class Clock;
}

namespace desktop {

class DesktopBackend;

/// The windowed game's frames, one at a time: each runs the director for the
/// time since the last one and presents what it drew. Frames come at the
/// display's rate (or the game's, if slower), and a frame that shows what the
/// last one showed is neither drawn nor presented again, so a screen standing
/// still costs next to nothing. Events are the caller's, polled before each frame.
class WindowFrames {
 public:
  /// A stall (debugger, dragged window) is not a leap in game time.
  static constexpr double kLongestFrame = 0.1;

  /// Paces at the director's interval or the display's, whichever is longer;
  /// game time is the services' clock from now on.
  explicit WindowFrames(DesktopBackend& backend);

  /// What the director draws through while these frames run.
  UnchangedFrameFilter& filter() { return filter_; }
  /// Runs one frame of the director and presents it if it changed (or the
  /// window lost its picture); true when it presented.
  bool runFrame();
  /// Sleeps until the next frame is due.
  void waitForNextFrame() { pacer_.waitForNextFrame(); }

 private:
  DesktopBackend& backend_;
  FramePacer pacer_;
  UnchangedFrameFilter filter_;
  const engine::Clock& clock_;
  double last_;
};

}  // namespace desktop
