#ifdef SNOUTDASH_HAS_GAME

#include "GameApplication.h"
#include "LevelFile.h"
#include "ScreenFlow.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "platform/desktop/AppFactory.h"

#include <memory>
#include <optional>

namespace {

/// The game with the QA shortcuts: start-up runs as always, then the named
/// level or screen opens at once in place of what would have come next.
class QaGameApplication : public GameApplication {
 public:
  explicit QaGameApplication(const desktop::Options& options) : options_(options) {}

  bool applicationDidFinishLaunching() override {
    if (!GameApplication::applicationDidFinishLaunching()) return false;
    if (options_.level) openLevel(*options_.level);
    if (!options_.screen.empty()) openScreen(options_.screen);
    return true;
  }

 private:
  void openLevel(int level) {
    engine::KeyValueStore::shared().setIntegerForKey("current_level", level);
    if (!ScreenFlow::openDirectly(Screen::kLevel))
      engine::logProblem("--level " + std::to_string(level) + ": the level cannot be played");
  }

  void openScreen(const std::string& name) {
    std::optional<Screen> screen = ScreenFlow::screenNamed(name);
    if (!screen) {
      engine::logProblem("--screen " + name + ": no such screen");
      return;
    }
    if (!ScreenFlow::openDirectly(*screen)) engine::logProblem("--screen " + name + ": this screen cannot be opened");
  }

  desktop::Options options_;
};

}  // namespace

std::unique_ptr<engine::Application> makeApplication(const desktop::Options& options) {
  return std::make_unique<QaGameApplication>(options);
}

std::vector<std::string> essentialContent() {
  // The splash, the first level with its HUD layout, the digits and the board's pieces.
  return {"load.png", LevelFile::nameFor(1), "Tip_Position.plist", "number.png", "AnimtNode1.plist"};
}

std::string refusedShortcut(const desktop::Options& options) {
  if (!options.level) return "";
  const std::string problem = LevelFile::unplayableBecause(*options.level);
  if (problem.empty()) return "";
  return "--level " + std::to_string(*options.level) + ": the level cannot be played (" + problem + ")";
}

#endif
