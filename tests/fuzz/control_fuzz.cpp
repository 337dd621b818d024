// Control server: any one line gets exactly one line of JSON in answer, an
// object that says "ok", and the session goes on.

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostOverrides.h"
#include "engine/testing/ControlServer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

// Requests that run many frames are valid but slow; the fuzzer looks at how lines are read, not at long games.
constexpr double kMaxFuzzSeconds = 0.5;
// Bounds each coordinate, not the distance: from (-60, -60) to (60, 60) is about 170 points.
constexpr double kMaxFuzzSwipe = 60;

bool runsLong(std::string_view line) {
  // The last argument turns exceptions off. A malformed line becomes a discarded value, which is
  // no object, so it counts as short and still reaches the server.
  json request = json::parse(line.begin(), line.end(), nullptr, false);
  if (!request.is_object()) return false;
  auto seconds = request.find("seconds");
  // The negated comparison catches large values of either sign, and would catch NaN too; exactly
  // 0.5 still passes.
  if (seconds != request.end() && seconds->is_number() && !(std::fabs(seconds->get<double>()) <= kMaxFuzzSeconds)) {
    return true;
  }
  for (const char* end : {"from", "to"}) {
    auto point = request.find(end);
    if (point == request.end() || !point->is_array()) continue;
    for (const json& coordinate : *point) {
      if (coordinate.is_number() && !(std::fabs(coordinate.get<double>()) <= kMaxFuzzSwipe)) return true;
    }
  }
  return false;
}

// Built on the first call and kept for the whole process, so state left by one input is there for
// the next. The clock and host are declared first because the server takes their addresses.
engine::ControlServer& server() {
  static engine::ManualClock clock;
  static engine::OverridingHost host(nullptr);
  static engine::ControlServer* instance = [] {
    engine::Director& director = engine::Director::shared();
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    // Gives injected touches and keys a layer that listens for them.
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    director.runWithScene(scene);
    return new engine::ControlServer(&clock, &host);
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::setLogToStderr(false);
  std::string_view line(reinterpret_cast<const char*>(data), size);
  // A line break would make this more than one request, so such input is skipped.
  if (line.find('\n') != std::string_view::npos || runsLong(line)) return 0;
  std::string answer = server().handleLine(line);
  json parsed = json::parse(answer, nullptr, false);
  // The order matters: "ok" is looked up only once the answer is known to be an object that has
  // it.
  if (answer.find('\n') != std::string::npos || !parsed.is_object() || !parsed.contains("ok") ||
      !parsed["ok"].is_boolean()) {
    std::fprintf(stderr, "control_fuzz: the answer is not one JSON object with \"ok\": %s\n", answer.c_str());
    std::abort();
  }
  return 0;
}
