#include "GameApplication.h"

#include "GameConfig.h"
#include "JNIUtil.h"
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
  store.setBoolForKey(keys::kFirstRunDone, true);
  store.flush();
  store.setIntegerForKey(keys::kLevel, 1);
  store.setIntegerForKey(keys::kCurrentLevel, 1);
  store.setIntegerForKey(keys::kCoin, kFirstRunCoins);
  store.setBoolForKey(keys::kSound, true);
  store.setBoolForKey(keys::kMusic, true);
  store.setBoolForKey(keys::kFirst, true);
  store.setBoolForKey(keys::kWeek0, false);
  engine::log("init data file......");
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
