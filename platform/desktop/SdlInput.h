#pragma once

#include "engine/base/Geometry.h"
#include "platform/desktop/DesktopBackend.h"

#include <SDL_events.h>

#include <map>

namespace desktop {

/// Where the frame sits, scaled to fit and centred, in an area of `outer` size.
struct Letterbox {
  float x = 0, y = 0, width = 0, height = 0;
};
Letterbox letterboxFor(const engine::Size& outer, const engine::Size& frame);

/// Turns window-system events into the game's touches, back key and lifecycle.
///
/// The mouse is touch 0 while its left button is held; each finger gets the
/// lowest free id from 1. Positions go through the letterbox into design
/// points, origin bottom-left. Background is reported once until the next
/// foreground, and cancels the touches still down.
class InputTranslator {
 public:
  explicit InputTranslator(const engine::Size& framePixels);

  /// Handles one event; `windowSize` is the window in the units of mouse coordinates.
  void handle(const SDL_Event& event, const engine::Size& windowSize, const BackendEvents& events);
  /// A window position in design points.
  engine::Vec2 toDesign(float windowX, float windowY, const engine::Size& windowSize) const;
  bool inBackground() const { return background_; }

 private:
  void touch(const BackendEvents& events, engine::TouchPhase phase, int id, engine::Vec2 location);
  void goBackground(const BackendEvents& events);
  void goForeground(const BackendEvents& events);
  int freeFingerId() const;

  engine::Size frame_;
  engine::Size design_;
  bool mouseDown_ = false;
  engine::Vec2 mouseAt_;
  struct Finger {
    int id;
    engine::Vec2 at;
  };
  std::map<SDL_FingerID, Finger> fingers_;
  bool background_ = false;
};

}  // namespace desktop
