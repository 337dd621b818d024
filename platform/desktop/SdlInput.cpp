/*
 * Translates SDL events into BackendEvents callbacks: touches in design points, the back key,
 * background and foreground, and quit. handle() is the entry point; it converts positions with
 * toDesign(), which undoes the letterboxing computed by letterboxFor(), and then reports through
 * touch(). The held button and the fingers_ map remember what is down, so moves and releases
 * without a matching press are dropped. goBackground() empties that state, so a release arriving
 * after it goes unreported.
 */
#include "platform/desktop/SdlInput.h"

#include "platform/desktop/SdlRenderer.h"

#include <algorithm>

namespace desktop {
namespace {

constexpr int kMouseTouchId = 0;
constexpr int kFirstFingerId = 1;

}  // namespace

// The smaller of the two ratios is the scale, so the whole frame fits and bars fill the other
// direction. A 500 by 500 frame in a 1000 by 500 area gets min(2, 1) = 1: a 500 by 500 box at x =
// 250, y = 0. An empty size on either side gives an all-zero box, which toDesign() tests for.
Letterbox letterboxFor(const engine::Size& outer, const engine::Size& frame) {
  if (frame.width <= 0 || frame.height <= 0 || outer.width <= 0 || outer.height <= 0) return {};
  float scale = std::min(outer.width / frame.width, outer.height / frame.height);
  Letterbox box;
  box.width = frame.width * scale;
  box.height = frame.height * scale;
  box.x = (outer.width - box.width) / 2;
  box.y = (outer.height - box.height) / 2;
  return box;
}

InputTranslator::InputTranslator(const engine::Size& framePixels)
    : frame_(framePixels), design_(designSizeForFrame(framePixels)) {}

engine::Vec2 InputTranslator::toDesign(float windowX, float windowY, const engine::Size& windowSize) const {
  Letterbox box = letterboxFor(windowSize, frame_);
  if (box.width <= 0 || box.height <= 0) return {};
  float u = (windowX - box.x) / box.width;
  float v = (windowY - box.y) / box.height;
  // Window y grows downwards and design y upwards, hence 1 - v. Nothing is clamped: a point in the
  // left bar has a negative u and so a negative design x.
  return {u * design_.width, (1 - v) * design_.height};
}

void InputTranslator::touch(const BackendEvents& events, engine::TouchPhase phase, int id, engine::Vec2 location) {
  if (events.touch) events.touch(phase, id, location);
}

int InputTranslator::freeFingerId() const {
  // With ids 1 and 3 held the answer is 2. The loop ends because fingers_ is finite, so some id is
  // free.
  for (int id = kFirstFingerId;; ++id) {
    bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; });
    if (!taken) return id;
  }
}

void InputTranslator::goBackground(const BackendEvents& events) {
  if (background_) return;
  // Set before any callback runs; losing focus and then being minimised therefore reports once.
  background_ = true;
  // A finger or button held while the window goes away never sees its release.
  if (mouseDown_) touch(events, engine::TouchPhase::Cancelled, kMouseTouchId, mouseAt_);
  mouseDown_ = false;
  for (const auto& [sdlId, finger] : fingers_) touch(events, engine::TouchPhase::Cancelled, finger.id, finger.at);
  fingers_.clear();
  if (events.background) events.background();
}

void InputTranslator::goForeground(const BackendEvents& events) {
  if (!background_) return;
  background_ = false;
  if (events.foreground) events.foreground();
}

void InputTranslator::handle(const SDL_Event& event, const engine::Size& windowSize, const BackendEvents& events) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the finger events already carry those touches.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
      mouseDown_ = true;
      mouseAt_ = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowSize);
      touch(events, engine::TouchPhase::Began, kMouseTouchId, mouseAt_);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mouseAt_ = toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowSize);
      touch(events, engine::TouchPhase::Moved, kMouseTouchId, mouseAt_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      mouseAt_ = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowSize);
      touch(events, engine::TouchPhase::Ended, kMouseTouchId, mouseAt_);
      break;
    case SDL_FINGERDOWN: {
      if (fingers_.count(event.tfinger.fingerId)) break;
      // The id is picked before the finger enters the map, so it can't collide with itself. SDL
      // gives finger positions as 0 to 1 across the window, so they are scaled to window units
      // first.
      Finger finger{freeFingerId(),
                    toDesign(event.tfinger.x * windowSize.width, event.tfinger.y * windowSize.height, windowSize)};
      fingers_[event.tfinger.fingerId] = finger;
      touch(events, engine::TouchPhase::Began, finger.id, finger.at);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingers_.find(event.tfinger.fingerId);
      if (it == fingers_.end()) break;
      it->second.at = toDesign(event.tfinger.x * windowSize.width, event.tfinger.y * windowSize.height, windowSize);
      // Copied because erase() invalidates the iterator, and the callback still needs the id and
      // position.
      Finger finger = it->second;
      bool up = event.type == SDL_FINGERUP;
      if (up) fingers_.erase(it);
      touch(events, up ? engine::TouchPhase::Ended : engine::TouchPhase::Moved, finger.id, finger.at);
      break;
    }
    case SDL_KEYDOWN:
      // Holding a key makes SDL repeat the press; the repeats must not count as further back
      // presses.
      if (event.key.repeat) break;
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
          event.key.keysym.sym == SDLK_AC_BACK) {
        if (events.backKey) events.backKey();
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        goBackground(events);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED) {
        goForeground(events);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      goBackground(events);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      goForeground(events);
      break;
    case SDL_QUIT:
      if (events.quit) events.quit();
      break;
    default:
      break;
  }
}

}  // namespace desktop
