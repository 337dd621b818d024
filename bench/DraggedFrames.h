#pragma once

// One measurement shared by the frame benchmarks: a finger held on the screen
// drags up and down while every benchmark iteration runs one 60 Hz frame. It
// reports the wall time of a frame and its share of the 60 Hz budget.

#include "engine/base/Geometry.h"
#include "engine/runtime/Director.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

/// How the finger moves: from `start`, `step` points a frame, turning round every `swing` moves.
struct Drag {
  engine::Vec2 start;
  float step;
  int swing;
};

inline void measureDraggedFrames(benchmark::State& state, engine::Director& director, const Drag& drag) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr double kFrameBudgetNs = 1e9 / 60.0;
  constexpr double kPercent = 100.0;

  engine::TouchDispatcher& touches = director.touchDispatcher();
  touches.dispatch(engine::TouchPhase::Began, 0, drag.start);
  engine::Vec2 finger = drag.start;
  float direction = 1.0f;
  int moves = 0;
  auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (++moves % drag.swing == 0) direction = -direction;
    finger.y += direction * drag.step;
    touches.dispatch(engine::TouchPhase::Moved, 0, finger);
    director.mainLoop(kFrame);
  }
  double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
  double perFrameNs = elapsedNs / static_cast<double>(state.iterations());
  state.counters["ns_per_frame"] = perFrameNs;
  state.counters["share_of_60Hz_frame_pct"] = perFrameNs / kFrameBudgetNs * kPercent;
  touches.dispatch(engine::TouchPhase::Ended, 0, finger);
}

}  // namespace bench
