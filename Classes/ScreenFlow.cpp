/*
 * Finds the builder of a screen or overlay in two tables and carries out scene changes on the
 * shared director. A change that opens a screen first asks `isLeaving`, then builds the new scene
 * and only then touches the scene stack, so a refusal or a failed build leaves the running scenes
 * in place. `enterMode` and `openDirectly` pass values to the new screen through the store, so
 * they write their keys before the build. The name lookups walk the same tables.
 */
#include "ScreenFlow.h"

#include "BeginLayer.h"
#include "GameLoseLayer.h"
#include "GameMode1.h"
#include "GameMode2.h"
#include "GameMode3.h"
#include "GameWinLayer.h"
#include "HelpLayer.h"
#include "MainMenu.h"
#include "MapChooseScene.h"
#include "MapScene.h"
#include "Mode2OverLayer.h"
#include "PauseLayer.h"
#include "RetryLayer.h"
#include "ScreenKit.h"
#include "SettingLayer.h"
#include "StoreKeys.h"
#include "TopTenLayer.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <array>

namespace {

/// A scene holding one layer, or null when the layer cannot be built.
template <typename LayerType>
engine::Scene* sceneOf() {
  return LayerType::scene();
}

// The row holds a function rather than a scene, so nothing is built until the screen is asked for.
struct ScreenEntry {
  Screen screen;
  const char* name;
  engine::Scene* (*build)();
};

struct OverlayEntry {
  Overlay overlay;
  const char* name;
  engine::Layer* (*make)();
};

// The one table of screens. A new screen is a row here and a file pair of its own.
const std::array<ScreenEntry, 12> kScreens{{
    {Screen::kMainMenu, "MainMenu", &sceneOf<MainMenu>},
    {Screen::kMapChooser, "MapChooseScene", &sceneOf<MapChooseScene>},
    {Screen::kMap, "MapScene", &sceneOf<MapScene>},
    {Screen::kLevel, "GameMode1", &sceneOf<GameMode1>},
    {Screen::kLevelWon, "GameWinLayer", &sceneOf<GameWinLayer>},
    {Screen::kContinueOffer, "GameLoseLayer", &sceneOf<GameLoseLayer>},
    {Screen::kLobby, "TopTenLayer", &sceneOf<TopTenLayer>},
    {Screen::kTimedGame, "GameMode2", &sceneOf<GameMode2>},
    {Screen::kMovesGame, "GameMode3", &sceneOf<GameMode3>},
    {Screen::kScoreResult, "Mode2OverLayer", &sceneOf<Mode2OverLayer>},
    {Screen::kSettings, "SettingLayer", &sceneOf<SettingLayer>},
    {Screen::kHelp, "HelpLayer", &sceneOf<HelpLayer>},
}};

// The lambdas turn each concrete layer pointer into `engine::Layer*`; the address of a `create`
// that returns the derived type would not convert to the table's function type.
const std::array<OverlayEntry, 3> kOverlays{{
    {Overlay::kStartDialog, "BeginLayer", []() -> engine::Layer* { return BeginLayer::create(); }},
    {Overlay::kPause, "PauseLayer", []() -> engine::Layer* { return PauseLayer::create(); }},
    {Overlay::kLevelFailed, "RetryLayer", []() -> engine::Layer* { return RetryLayer::create(); }},
}};

constexpr int kLevelMode = 1;
constexpr int kTimedMode = 2;
constexpr int kMovesMode = 3;
constexpr int kLevelsPerMapPart = 60;
constexpr int kFirstPartPicture = 1;
constexpr int kSecondPartPicture = 7;

// The limit belongs to the first part: level 60 gives picture 1, level 61 gives picture 7.
int mapPartHolding(int level) { return level > kLevelsPerMapPart ? kSecondPartPicture : kFirstPartPicture; }

/// What the menu, the chooser, the map, the start dialog or the lobby store on
/// the normal way to `screen`.
void storeTheWayTo(Screen screen) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Read before the switch overwrites the key, because the lobby and result cases keep a score
  // mode that is already stored.
  const int storedMode = store.getIntegerForKey(keys::kMode);
  switch (screen) {
    case Screen::kMapChooser:
    case Screen::kLevelWon:
    case Screen::kContinueOffer:
      store.setIntegerForKey(keys::kMode, kLevelMode);
      break;
    case Screen::kMap: {
      // The chooser's tap: the open part that holds the highest unlocked level.
      const bool secondOpen = store.getBoolForKey(keys::kUnlockMap);
      const int level = store.getIntegerForKey(keys::kLevel);
      store.setIntegerForKey(keys::kMode, kLevelMode);
      // The unlock flag wins over the level: at level 75 with the second part still closed, the
      // map starts at picture 1.
      store.setIntegerForKey(keys::kStartLevel, secondOpen ? mapPartHolding(level) : kFirstPartPicture);
      store.setBoolForKey(keys::kNoMove, true);
      break;
    }
    case Screen::kLevel:
      store.setIntegerForKey(keys::kMode, kLevelMode);
      // Here the level about to be played picks the part, not the highest unlocked one, and the
      // unlock flag is not asked.
      store.setIntegerForKey(keys::kStartLevel, mapPartHolding(store.getIntegerForKey(keys::kCurrentLevel)));
      kit::clearBoosterChoices();
      break;
    case Screen::kLobby:
    case Screen::kScoreResult:
      // The score mode played last, else the timed one.
      if (storedMode != kTimedMode && storedMode != kMovesMode) store.setIntegerForKey(keys::kMode, kTimedMode);
      break;
    case Screen::kTimedGame:
    case Screen::kMovesGame:
      store.setIntegerForKey(keys::kMode, screen == Screen::kTimedGame ? kTimedMode : kMovesMode);
      kit::clearBoosterChoices();
      break;
    case Screen::kMainMenu:
    case Screen::kSettings:
    case Screen::kHelp:
      break;
  }
}

const ScreenEntry& entryOf(Screen screen) {
  for (const ScreenEntry& entry : kScreens) {
    if (entry.screen == screen) return entry;
  }
  // The return keeps the function complete for a reference result; a new `Screen` value without a
  // row would open the main menu here.
  return kScreens.front();  // unreachable: every screen has a row
}

const OverlayEntry& entryOf(Overlay overlay) {
  for (const OverlayEntry& entry : kOverlays) {
    if (entry.overlay == overlay) return entry;
  }
  return kOverlays.front();  // unreachable: every overlay has a row
}

}  // namespace

// Null is passed on to the caller after the log line, so the callers test the result before they
// touch the director.
engine::Scene* ScreenFlow::build(Screen screen) {
  const ScreenEntry& entry = entryOf(screen);
  engine::Scene* scene = entry.build();
  if (!scene) engine::logProblem(std::string("screen ") + entry.name + " cannot be opened");
  return scene;
}

engine::Layer* ScreenFlow::makeOverlay(Overlay overlay) {
  const OverlayEntry& entry = entryOf(overlay);
  engine::Layer* layer = entry.make();
  if (!layer) engine::logProblem(std::string("screen ") + entry.name + " cannot be opened");
  return layer;
}

bool ScreenFlow::isLeaving() { return engine::Director::shared().hasPendingSceneChange(); }

bool ScreenFlow::replaceWith(Screen screen, float fadeSeconds) {
  // Checked before building: building a screen is not free of effects (a level takes the target).
  if (isLeaving()) return false;
  engine::Scene* next = build(screen);
  if (!next) return false;
  engine::Director& director = engine::Director::shared();
  // A fade wraps the new scene in a transition scene that the director runs first; 0 or less swaps
  // the scenes directly.
  if (fadeSeconds > 0) {
    director.replaceScene(engine::TransitionFade::create(fadeSeconds, next, engine::Color3B{0, 0, 0}));
  } else {
    director.replaceScene(next);
  }
  return true;
}

bool ScreenFlow::push(Screen screen) {
  if (isLeaving()) return false;
  engine::Scene* next = build(screen);
  if (!next) return false;
  engine::Director::shared().pushScene(next);
  return true;
}

bool ScreenFlow::pop() {
  if (isLeaving()) return false;
  engine::Director::shared().popScene();
  return true;
}

// `pop` followed by `replaceWith` would not do: the second call would be refused because the first
// change is still pending. Here the check is made once, and the scene is built before the pop, so
// a failure leaves the pushed screen on top.
bool ScreenFlow::popAndReplaceWith(Screen screen) {
  if (isLeaving()) return false;
  engine::Scene* next = build(screen);
  if (!next) return false;
  engine::Director& director = engine::Director::shared();
  director.popScene();
  director.replaceScene(next);
  return true;
}

bool ScreenFlow::leaveAllFor(Screen screen) {
  if (isLeaving()) return false;
  engine::Scene* next = build(screen);
  if (!next) return false;
  engine::Director::shared().replaceAllScenes(next);
  return true;
}

bool ScreenFlow::enterMode(int mode) {
  if (mode != kLevelMode && mode != kTimedMode && mode != kMovesMode) {
    engine::logProblem("there is no game mode " + std::to_string(mode));
    return false;
  }
  // Asked before the store is written, so that a second press during a change cannot switch the
  // mode under the screen that is coming.
  if (isLeaving()) return false;
  // The lobby shows the mode found in this key, so it has to be stored before `leaveAllFor` builds
  // the screen.
  engine::KeyValueStore::shared().setIntegerForKey(keys::kMode, mode);
  return leaveAllFor(mode == kLevelMode ? Screen::kMapChooser : Screen::kLobby);
}

bool ScreenFlow::pushTutorialLeadingTo(int mode) {
  if (isLeaving()) return false;
  engine::Scene* tutorial = build(Screen::kHelp);
  // The mode is set on the tutorial's layer, not on its scene. A scene that failed to build and a
  // main layer of another type both end in null here, and nothing is pushed.
  auto* layer = tutorial ? dynamic_cast<HelpLayer*>(tutorial->mainLayer()) : nullptr;
  if (!layer) return false;
  layer->setModeAfterwards(mode);
  engine::Director::shared().pushScene(tutorial);
  return true;
}

bool ScreenFlow::openDirectly(Screen screen) {
  if (isLeaving()) return false;
  // The keys must be in place before `replaceWith` builds the screen. The pending check above
  // comes first, so a refused call leaves the store untouched.
  storeTheWayTo(screen);
  return replaceWith(screen);
}

// The comparison is exact and case-sensitive; an unknown name gives an empty optional and no log
// line. Overlay names are not found here, so a caller that accepts both kinds must ask
// `overlayNamed` as well.
std::optional<Screen> ScreenFlow::screenNamed(std::string_view name) {
  for (const ScreenEntry& entry : kScreens) {
    if (name == entry.name) return entry.screen;
  }
  return std::nullopt;
}

std::optional<Overlay> ScreenFlow::overlayNamed(std::string_view name) {
  for (const OverlayEntry& entry : kOverlays) {
    if (name == entry.name) return entry.overlay;
  }
  return std::nullopt;
}

// Built from the tables on each call, so a new row shows up here without further work.
std::vector<std::string> ScreenFlow::names() {
  std::vector<std::string> all;
  for (const ScreenEntry& entry : kScreens) all.emplace_back(entry.name);
  for (const OverlayEntry& entry : kOverlays) all.emplace_back(entry.name);
  return all;
}

std::string ScreenFlow::nameOf(Screen screen) { return entryOf(screen).name; }
std::string ScreenFlow::nameOf(Overlay overlay) { return entryOf(overlay).name; }
