// The engine's cost of one frame of the level map: the real `MapScene` with
// its six pictures, level nodes with numbers and stars, the marker, the
// windmill and smoke, the covers of a new player's map and the clouds, while
// a finger drags the strip. Update and drawing go through the recording
// renderer, which keeps every draw call of the frame.

#include "DraggedFrames.h"
#include "MapScene.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Renderer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 150;  // the clouds have parted, the upper pictures are in
constexpr Vec2 kFingerStart{200, 300};
constexpr float kFingerStep = 3.0f;
constexpr int kFingerSwing = 40;

/// A map as a player with `level` unlocked sees it, every passed level with stars.
void prepareStore(int level) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.setIntegerForKey("level", level);
  store.setIntegerForKey("current_level", level);
  store.setIntegerForKey("start_level", 1);
  store.setFloatForKey("max_offset", 538.5f);
  for (const char* flag : {"move", "no_move", "win_next", "next_press", "retry"}) store.setBoolForKey(flag, false);
  for (int i = 1; i < level; ++i) {
    store.setIntegerForKey("star_num" + std::to_string(i), 1 + i % 3);
    store.setIntegerForKey("star_" + std::to_string(i), 1 + i % 3);
    store.setIntegerForKey("best_score_" + std::to_string(i), 3000 + 100 * i);
  }
}

void mapFrame(benchmark::State& state) {
  engine::setLogToStderr(false);
  engine::FileUtils::shared().setSearchPaths({SNOUTDASH_SOURCE_RESOURCES, SNOUTDASH_RESOURCES});
  engine::Director& director = engine::Director::shared();
  director.reset();
  director.setFrameSize({720, 1280});
  director.setContentScaleFactor(2.0f);
  engine::RecordingRenderer renderer;
  director.setRenderer(&renderer);
  prepareStore(static_cast<int>(state.range(0)));

  engine::Scene* scene = MapScene::scene();
  if (!scene) {
    state.SkipWithError("the map cannot be built");
    return;
  }
  director.runWithScene(scene);
  for (int i = 0; i < kSettleFrames; ++i) director.mainLoop(kFrame);

  bench::measureDraggedFrames(state, director, {kFingerStart, kFingerStep, kFingerSwing});
  state.counters["quads_per_frame"] = static_cast<double>(renderer.quads.size());
  director.setRenderer(nullptr);
  director.reset();
}

}  // namespace

// 60: every node of the first part revealed, numbered and starred; 5: a new player's map, five covers.
BENCHMARK(mapFrame)->Arg(60)->Arg(5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
