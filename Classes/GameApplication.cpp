#include "GameApplication.h"

#include "GameConfig.h"
#include "JNIUtil.h"
#include "LevelFile.h"
#include "Loading.h"
#include "MusicHandler.h"
#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"

namespace {

constexpr float kContentScale = 960.0f / 480.0f;
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr int kAdvertisementSpacing = 4;
constexpr int kFirstRunCoins = 10;
constexpr int kLastLevelOfFirstMap = 60;

// The leaderboard week's flag pairs: (raised on the current first day, new week began).
constexpr const char* kWeekFlagPairs[][2] = {{keys::kWeek0, keys::kShouldUpdate},
                                             {keys::kWeek01, keys::kShouldUpdate1}};

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::shared();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  registerNativeCallbacks();

  // Display: 320 points wide, pictures authored at twice the point size.
  director.setContentScaleFactor(kContentScale);
  const GameConfig& config = GameConfig::shared();
  engine::Services::analytics().startWithAppKey(config.analyticsAppKey, config.analyticsChannel);
  director.setAnimationInterval(kFrameInterval);

  // The first result screen after every launch shows an advertisement.
  store.setIntegerForKey(keys::kAd, kAdvertisementSpacing);
  writeFirstRunDefaults();
  repairCurrentLevel();
  updateWeeklyFlags();

  engine::Scene* splash = Loading::scene();
  if (store.getIntegerForKey(keys::kLevel) > kLastLevelOfFirstMap) store.setBoolForKey(keys::kUnlockMap, true);
  MusicHandler::preLoad();
  HostLeaderboard::shared().createLists();
  director.runWithScene(splash);
  return true;
}

void GameApplication::writeFirstRunDefaults() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.getBoolForKey(keys::kFirstRunDone)) return;
  store.setIntegerForKey(keys::kLevel, 1);
  store.setIntegerForKey(keys::kCurrentLevel, 1);
  store.setIntegerForKey(keys::kCoin, kFirstRunCoins);
  store.setBoolForKey(keys::kSound, true);
  store.setBoolForKey(keys::kMusic, true);
  store.setBoolForKey(keys::kFirst, true);
  store.setBoolForKey(keys::kWeek0, false);
  // The marker and the values it vouches for reach the disk in one save: a
  // launch killed before it finds no marker and writes the defaults again.
  store.setBoolForKey(keys::kFirstRunDone, true);
  store.flush();
  engine::log("init data file......");
}

void GameApplication::repairCurrentLevel() {
  // A saved level without a playable file (a shortcut of an older build, a level
  // removed from the content) would leave every screen that opens it with
  // nothing to show; the player goes on from the highest level reached instead,
  // or from the first.
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int current = store.getIntegerForKey("current_level");
  const std::string problem = LevelFile::unplayableBecause(current);
  if (problem.empty()) return;
  const int reached = store.getIntegerForKey("level");
  const int fallback = reached != current && LevelFile::unplayableBecause(reached).empty() ? reached : 1;
  engine::logProblem("\"current_level\" " + std::to_string(current) + " cannot be played (" + problem +
                     "); going on with level " + std::to_string(fallback));
  store.setIntegerForKey("current_level", fallback);
}

void GameApplication::updateWeeklyFlags() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // A host that cannot tell the day answers 0: the first day of the week.
  int day = JNIUtil::timeUtil("getCurrentWeek");
  for (const auto& pair : kWeekFlagPairs) {
    if (day != 0) {
      store.setBoolForKey(pair[0], false);
      store.setBoolForKey(pair[1], false);
    } else if (!store.getBoolForKey(pair[0])) {
      store.setBoolForKey(pair[0], true);
      store.setBoolForKey(pair[1], true);
    }
  }
}

void GameApplication::applicationDidEnterBackground() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Director::shared().stopAnimation();
  // The player pauses the music and the effects together; with both switches
  // off nothing of ours is playing.
  if (store.getBoolForKey(keys::kMusic) || store.getBoolForKey(keys::kSound)) engine::Services::audio().pauseAll();
  engine::Services::analytics().applicationDidEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Director::shared().startAnimation();
  if (store.getBoolForKey(keys::kMusic) || store.getBoolForKey(keys::kSound)) engine::Services::audio().resumeAll();
  engine::Services::analytics().applicationWillEnterForeground();
}
