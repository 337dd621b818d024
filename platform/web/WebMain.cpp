// The browser build's entry points: start-up from the page's arguments, the
// frame loop on the browser's animation frames, input and lifecycle events
// from the page, the store's copy in IndexedDB, and the control protocol as
// one function the page exposes.

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/services/Clock.h"
#include "engine/services/EventLog.h"
#include "engine/services/HostOverrides.h"
#include "engine/services/Recording.h"
#include "engine/services/Services.h"
#include "engine/testing/ControlServer.h"
#include "engine/testing/SceneInspector.h"
#include "platform/desktop/AppFactory.h"
#include "platform/desktop/DirectorSetup.h"
#include "platform/desktop/LoggingAnalytics.h"
#include "platform/desktop/Options.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cstdio>
#include <emscripten/emscripten.h>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kLongestFrame = 0.1;  // a tab left in the background is not a leap in game time
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

/// Everything the page runs, set up from the page's arguments in start-up order.
class WebGame {
 public:
  explicit WebGame(desktop::Options options) : options_(std::move(options)) {}

  /// True once the game has launched; else a line says why.
  bool start();
  /// One real-time frame (the browser's animation frame).
  void frame();
  std::string control(const char* line);
  void touch(engine::TouchPhase phase, int id, float pixelX, float pixelY);
  void backKey();
  void lifecycle(bool foreground);
  /// Saves now what is unsaved (the page is going away).
  void flushStore();
  bool controlled() const { return options_.control; }
  /// Whether a control request draws the frame it leaves (on by default; timing runs turn it off).
  void setDrawAfterControl(bool on) { drawAfterControl_ = on; }

 private:
  static std::string notInControlMode() {
    return R"json({"ok":false,"error":"the page was not opened in control mode (add ?control to its address)"})json";
  }
  void persistStore();
  bool screenshot(const std::string& path);

  desktop::Options options_;
  std::unique_ptr<web::WebRenderer> renderer_;
  engine::OverridingHost* hostOverrides_ = nullptr;  // owned by the services' recording host
  engine::ManualClock* manualClock_ = nullptr;       // owned by the services
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::ControlServer> control_;
  double last_ = -1;
  int persistedSaves_ = 0;
  bool drawAfterControl_ = true;
};

bool WebGame::start() {
  engine::EventLog::shared().captureProblemLog(true);
  engine::FileUtils::shared().setSearchPaths({options_.resourcesDir});
  if (std::string refused = refusedShortcut(options_); !refused.empty()) {
    engine::logProblem(refused);
    return false;
  }

  engine::Director& director = engine::Director::shared();
  const engine::Size gameFrame = desktop::setUpDirector(options_);
  renderer_ = std::make_unique<web::WebRenderer>(gameFrame);

  // The page has copied the store file from IndexedDB into the data folder already.
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  store.open(options_.dataDir);
  persistedSaves_ = store.saveCount();
  director.addEndOfFrameHook([&store] { store.endOfFrame(); });
  director.addEndOfFrameHook([this] { persistStore(); });

  engine::Services::setAudio(std::make_unique<engine::RecordingAudio>(std::make_unique<web::WebAudio>()));
  engine::Services::setAnalytics(
      std::make_unique<engine::RecordingAnalytics>(std::make_unique<desktop::LoggingAnalytics>()));
  auto host = std::make_unique<engine::OverridingHost>(std::make_unique<web::WebHost>());
  hostOverrides_ = host.get();
  for (const std::string& answer : options_.hostOverrides) {
    if (!hostOverrides_->applyOverride(answer)) engine::logProblem("ignored the host answer \"" + answer + "\"");
  }
  engine::Services::setHost(std::make_unique<engine::RecordingHost>(std::move(host)));
  engine::Services::setTextMetrics(
      std::make_unique<web::WebTextMetrics>(gameFrame.width / engine::Director::kDesignWidth));
  if (options_.control) {
    auto clock = std::make_unique<engine::ManualClock>();
    manualClock_ = clock.get();
    engine::Services::setClock(std::move(clock));
  } else {
    engine::Services::setClock(std::make_unique<engine::RealClock>());
  }

  // Controlled, frames are drawn once a request has run them (see `control`), not each
  // frame: a replay's thousands of frames then cost no drawing, as headless on the desktop.
  if (!options_.control) director.setRenderer(renderer_.get());
  app_ = makeApplication(options_);
  if (!app_ || !app_->run()) {
    engine::logProblem("the application did not finish launching");
    return false;
  }
  if (options_.control) {
    engine::ControlHooks hooks;
    // The page keeps the picture or not, and gives no reason of its own.
    hooks.screenshot = [this](const std::string& path, std::string& why) {
      if (screenshot(path)) return true;
      why = "the page could not keep the picture";
      return false;
    };
    hooks.quit = [this] { flushStore(); };
    control_ = std::make_unique<engine::ControlServer>(manualClock_, hostOverrides_, std::move(hooks));
  }
  return true;
}

std::string WebGame::control(const char* line) {
  if (!control_) return notInControlMode();
  std::string answer = control_->handleLine(line);
  // The canvas shows where the controller has brought the game.
  engine::Director& director = engine::Director::shared();
  if (drawAfterControl_ && !director.hasEnded()) {
    director.setRenderer(renderer_.get());
    director.drawScene();
    director.setRenderer(nullptr);
  }
  return answer;
}

void WebGame::frame() {
  engine::Director& director = engine::Director::shared();
  if (director.hasEnded()) return;
  const double now = engine::Services::clock().now();
  const double dt = last_ < 0 ? 0.0 : std::clamp(now - last_, 0.0, kLongestFrame);
  last_ = now;
  director.mainLoop(static_cast<float>(dt));
}

void WebGame::touch(engine::TouchPhase phase, int id, float pixelX, float pixelY) {
  const engine::Vec2 location = renderer_->toDesign(pixelX, pixelY);
  engine::MainThreadQueue::post(
      [phase, id, location] { engine::Director::shared().touchDispatcher().dispatch(phase, id, location); });
}

void WebGame::backKey() {
  engine::MainThreadQueue::post([] { engine::Director::shared().dispatchBackKey(); });
}

void WebGame::lifecycle(bool foreground) {
  // Straight away, not at the next frame: a hidden tab may get no frame for minutes.
  if (foreground) {
    app_->enterForeground();
    last_ = -1;
  } else {
    app_->enterBackground();
    persistStore();
  }
}

void WebGame::flushStore() {
  engine::KeyValueStore::shared().flush();
  persistStore();
}

void WebGame::persistStore() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.saveCount() == persistedSaves_ || !store.isOpen()) return;
  persistedSaves_ = store.saveCount();
  sdWebPersistFile(store.filePath().c_str());
}

bool WebGame::screenshot(const std::string& path) {
  // The page keeps the picture under `path`; the drawing buffer holds the frame just drawn.
  engine::Director& director = engine::Director::shared();
  director.setRenderer(renderer_.get());
  director.drawScene();
  director.setRenderer(nullptr);
  return EM_ASM_INT({ return Module.snoutdashKeepScreenshot(UTF8ToString($0)) ? 1 : 0; }, path.c_str()) != 0;
}

std::unique_ptr<WebGame> game;

// What the page calls runs under no C++ caller: an exception escaping it would surface in
// the page as a bare number. It is logged by name instead, and the game goes on.
void reportEscaped(const std::string& line) {
  engine::logProblem(line);
  EM_ASM({ console.error(UTF8ToString($0)); }, line.c_str());
}

template <typename Work>
void guarded(const char* entry, Work&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    reportEscaped(std::string("web: ") + entry + " failed: " + error.what());
  } catch (...) {
    reportEscaped(std::string("web: ") + entry + " failed");
  }
}

engine::TouchPhase phaseFromCode(int code) {
  switch (code) {
    case 0:
      return engine::TouchPhase::Began;
    case 1:
      return engine::TouchPhase::Moved;
    case 2:
      return engine::TouchPhase::Ended;
    default:
      return engine::TouchPhase::Cancelled;
  }
}

}  // namespace

extern "C" {

/// The control protocol: one request line in, its answer line out.
EMSCRIPTEN_KEEPALIVE const char* sdControl(const char* line) {
  static std::string answer;
  answer = R"({"ok":false,"error":"the game is not running"})";
  guarded("control", [&] {
    if (game) answer = game->control(line);
  });
  return answer.c_str();
}

/// A touch at a pixel of the canvas's drawing buffer (origin top-left); phase 0 began, 1 moved, 2 ended, 3 cancelled.
EMSCRIPTEN_KEEPALIVE void sdTouch(int phase, int id, float pixelX, float pixelY) {
  guarded("touch", [&] {
    if (game) game->touch(phaseFromCode(phase), id, pixelX, pixelY);
  });
}

EMSCRIPTEN_KEEPALIVE void sdBackKey() {
  guarded("back key", [] {
    if (game) game->backKey();
  });
}

EMSCRIPTEN_KEEPALIVE void sdLifecycle(int foreground) {
  guarded("lifecycle", [&] {
    if (game) game->lifecycle(foreground != 0);
  });
}

EMSCRIPTEN_KEEPALIVE void sdFlushStore() {
  guarded("saving", [] {
    if (game) game->flushStore();
  });
}

EMSCRIPTEN_KEEPALIVE void sdDrawAfterControl(int on) {
  if (game) game->setDrawAfterControl(on != 0);
}

EMSCRIPTEN_KEEPALIVE int sdHasEnded() { return engine::Director::shared().hasEnded() ? 1 : 0; }

/// The class of the running scene's main layer, as the control protocol's tree names it
/// (the page marks the moment the main menu first shows).
EMSCRIPTEN_KEEPALIVE const char* sdSceneName() {
  static std::string name;
  name.clear();
  guarded("scene name", [] {
    // Between scenes (a transition's first frame) there is no main layer to name.
    const nlohmann::json tree = engine::SceneInspector::inspectRunningScene();
    if (auto scene = tree.find("scene"); scene != tree.end() && scene->is_string()) name = scene->get<std::string>();
  });
  return name.c_str();
}
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  desktop::Environment environment;
  environment.executableDir = "/";
  desktop::ParsedOptions parsed = desktop::parseOptions(args, environment);
  if (!parsed.ok()) {
    std::fprintf(stderr, "snoutdash: %s\n", parsed.error.c_str());
    return kExitUsage;
  }
  game = std::make_unique<WebGame>(parsed.options);
  if (!game->start()) {
    std::fprintf(stderr, "snoutdash: the game could not start (see the lines above)\n");
    game.reset();
    return kExitFailure;
  }
  // Controlled, frames run only on the controller's requests, as on the desktop.
  if (!game->controlled()) emscripten_set_main_loop([] { guarded("frame", [] { game->frame(); }); }, 0, false);
  return kExitOk;
}
