/*
 * Plays a finger's press, drag and release into the shared director's touch dispatcher, calling
 * the injected frame function between the events of a tap or swipe.
 */
#include "engine/testing/InputInjector.h"

#include "engine/runtime/Director.h"

#include <cmath>

namespace engine {

InputInjector::InputInjector(std::function<void()> runFrame) : runFrame_(std::move(runFrame)) {}

void InputInjector::touch(TouchPhase phase, Vec2 point) {
  Director::shared().touchDispatcher().dispatch(phase, kTouchId, point);
}

void InputInjector::tap(Vec2 point) {
  touch(TouchPhase::Began, point);
  runFrame_();
  touch(TouchPhase::Ended, point);
}

int InputInjector::swipe(Vec2 from, Vec2 to) {
  const Vec2 delta = to - from;
  // A 5-point swipe gives ceil(5 / 2) = 3 moves and returns 4 frames; equal ends give no moves and
  // one frame.
  const int moves = static_cast<int>(std::ceil(delta.length() / kSwipeStepPoints));
  touch(TouchPhase::Began, from);
  for (int i = 1; i <= moves; ++i) {
    runFrame_();
    // The last move lands exactly on `to`, free of rounding.
    const Vec2 point = i == moves ? to : from + delta * (static_cast<float>(i) / static_cast<float>(moves));
    touch(TouchPhase::Moved, point);
  }
  runFrame_();
  touch(TouchPhase::Ended, to);
  return moves + 1;
}

}  // namespace engine
