/*
 * Shows the two parts of the level map with their progress and lets the player open one. `init`
 * reads the progress from the key-value store and places the parts, their signs, the banner and
 * two clouds waiting off screen. A tap on an open part runs `closeClouds`, which stores the
 * choice, draws the clouds together and, after a delay, replaces the scene with the map. The
 * stored `kHasTouch` flag allows one such run: `init` and `onExit` clear it and `closeClouds` sets
 * it.
 */
#include "MapChooseScene.h"

#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kLevelsPerPart = 60;
// Must stay twice `kLevelsPerPart`: the second sign counts levels 61 to 120 against totals of 60
// levels and 180 stars.
constexpr int kLastLevel = 120;
constexpr int kStarsPerPart = 3 * kLevelsPerPart;
constexpr int kFirstPartPicture = 1;
// Stored by `closeClouds` under `kStartLevel`; it is not the part's first level, which is 61.
constexpr int kSecondPartPicture = 7;
constexpr int kSignZ = 2;
constexpr int kBannerZ = 2;
constexpr int kCloudZ = 5;
constexpr float kCloudScale = 1.2f;
constexpr float kCloudSeconds = 1;
constexpr const char* kSignFont = "20thbold.ttf";
constexpr float kSignFontSize = 15;
constexpr engine::Color3B kPassedColour{0, 121, 223};
constexpr engine::Color3B kStarsColour{255, 220, 76};

// Both ends are included, so `starsOf(61, 120)` adds up 60 stored values.
int starsOf(int first, int last) {
  int stars = 0;
  for (int level = first; level <= last; ++level)
    stars += engine::KeyValueStore::shared().getIntegerForKey(keys::star(level));
  return stars;
}

std::string outOf(int count, int total) { return std::to_string(count) + "/" + std::to_string(total); }

}  // namespace

engine::Scene* MapChooseScene::scene() { return kit::sceneWith<MapChooseScene>(); }

bool MapChooseScene::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  // Taps are seen ahead of everyone, and passed on.
  setTouchPriority(std::numeric_limits<int>::min());
  setSwallowsTouches(false);
  setTouchEnabled(true);

  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Size win = engine::Director::shared().getWinSize();
  const int level = store.getIntegerForKey(keys::kLevel);
  // "hastouch" guards one chooser's clouds; one left set by an earlier chooser
  // (left by the back key, or a run that ended mid-clouds) would lock this one.
  store.setBoolForKey(keys::kHasTouch, false);

  kit::addBackground(this, "choose_bg.png");
  engine::Sprite* first = kit::sprite("map_part_1.png");
  first->setPosition(win.width / 2, 5 * win.height / 8);
  addChild(first, 0, kFirstPartTag);
  engine::Sprite* second = kit::sprite("map_part_2.png");
  second->setPosition(win.width / 2, win.height / 5);
  addChild(second, 0, kSecondPartTag);

  const int firstPartLevel = std::min(level, kLevelsPerPart);
  // The current level is not passed yet, so level 25 shows 24. From 60 on the part counts as
  // complete, because the capped value no longer tells level 60 from later ones.
  int firstPassed = firstPartLevel == kLevelsPerPart ? kLevelsPerPart : firstPartLevel - 1;
  addPartSign(first, kit::byLanguage("sailup_en.png", "sailup_cn.png"), firstPassed, starsOf(1, kLevelsPerPart), 0);

  // The second part opens by its own stored flag, not by the level reached.
  if (!store.getBoolForKey(keys::kUnlockMap)) {
    engine::Sprite* lock = kit::sprite("map_lock.png");
    // With both the anchor and the position at 0, the lock's lower left corner meets that of the
    // part it covers.
    lock->setAnchorPoint({0, 0});
    lock->setPosition(0, 0);
    second->addChild(lock);
    engine::Sprite* hint = kit::sprite(kit::byLanguage("unlock_tip_en.png", "unlock_tip_cn.png"));
    // The hint is a child of the layer, not of the part, so it can take over the part's position
    // directly.
    hint->setPosition(second->getPosition());
    addChild(hint);
  } else {
    // Level 61 gives 0, level 75 gives 14 and level 120 gives all 60. The lower bound matters when
    // the part is unlocked early: level 40 would otherwise give -21.
    int secondPassed = level == kLastLevel ? kLevelsPerPart : std::max(0, level - kLevelsPerPart - 1);
    addPartSign(second, kit::byLanguage("mountains_en.png", "mountains_cn.png"), secondPassed,
                starsOf(kLevelsPerPart + 1, kLastLevel), kSignZ);
  }

  // The banner receives the level capped at 60, even when the player is further on.
  kit::addProgressBanner(
      this, kit::bannerFigures(firstPartLevel, kit::BannerCounting::kChooser, kit::readRankingTable()), kBannerZ);
  addClouds();
  return true;
}

void MapChooseScene::addPartSign(engine::Node* part, const std::string& picture, int passed, int stars, int z) {
  engine::Sprite* sign = kit::sprite(picture);
  engine::Size partSize = part->getContentSize();
  // Measured within the part's picture, so the sign keeps its place if the part is moved.
  sign->setPosition(partSize.width / 5, 7 * partSize.height / 8);
  part->addChild(sign, z);
  engine::Size signSize = sign->getContentSize();
  auto add = [sign](const std::string& text, engine::Vec2 at, engine::Color3B colour) {
    auto* label = engine::LabelTTF::create(text, kSignFont, kSignFontSize);
    // Anchored at the left edge, the text grows to the right and starts at the same spot for
    // "9/60" and "24/60".
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    label->setColor(colour);
    sign->addChild(label);
  };
  add(outOf(passed, kLevelsPerPart), {signSize.width / 2 - 3, signSize.height / 2 - 3}, kPassedColour);
  add(outOf(stars, kStarsPerPart), {signSize.width / 2 - 3, signSize.height / 5 + 8}, kStarsColour);
}

void MapChooseScene::addClouds() {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("CloudNode.plist");
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("CloudNode.png");
  addChild(batch, kCloudZ, kCloudBatchTag);
  engine::Sprite* left = kit::sprite("big_cloud1.png");
  left->setScale(kCloudScale);
  // Anchored by its right edge at x 0, the left cloud waits just outside the screen; the right one
  // mirrors it at the full width.
  left->setAnchorPoint({1, 0.5f});
  left->setPosition(0, win.height / 2);
  batch->addChild(left, 0, kLeftCloudTag);
  engine::Sprite* right = kit::sprite("big_cloud2.png");
  right->setScale(kCloudScale);
  right->setAnchorPoint({0, 0.5f});
  right->setPosition(win.width, win.height / 2);
  batch->addChild(right, 0, kRightCloudTag);
}

bool MapChooseScene::touchBegan(engine::Touch* touch) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Vec2 at = touch->getLocation();
  // The first part is tested first and wins where the two pictures overlap.
  if (kit::hitTest(getChildByTag(kFirstPartTag), at)) {
    if (!store.getBoolForKey(keys::kHasTouch)) closeClouds(kFirstPartPicture);
  } else if (kit::hitTest(getChildByTag(kSecondPartTag), at)) {
    // A tap on the locked part does nothing. The guard stops a second tap from moving the clouds
    // again and starting a second scene change.
    if (store.getBoolForKey(keys::kUnlockMap) && !store.getBoolForKey(keys::kHasTouch)) closeClouds(kSecondPartPicture);
  }
  return true;
}

void MapChooseScene::closeClouds(int startLevel) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Set before anything moves, so that later taps find the guard in place.
  store.setBoolForKey(keys::kHasTouch, true);
  store.setIntegerForKey(keys::kStartLevel, startLevel);
  engine::Node* batch = getChildByTag(kCloudBatchTag);
  engine::Node* left = batch->getChildByTag(kLeftCloudTag);
  engine::Node* right = batch->getChildByTag(kRightCloudTag);
  // The content size leaves out the scale, so the distance is multiplied by it: a cloud 200 wide
  // is drawn 240 wide and travels 240, which brings it fully into view.
  left->runAction(engine::MoveBy::create(kCloudSeconds, {kCloudScale * left->getContentSize().width, 0}));
  right->runAction(engine::MoveBy::create(kCloudSeconds, {-kCloudScale * right->getContentSize().width, 0}));
  store.setBoolForKey(keys::kNoMove, true);
  // The wait runs on the layer, separately from the clouds' moves, so `kLeaveSeconds` and
  // `kCloudSeconds` have to be matched by hand.
  runAction(engine::Sequence::create(engine::DelayTime::create(kLeaveSeconds),
                                     engine::CallFunc::create([this] { replaceScene(); })));
}

// Only the tap guard is cleared, on the way to the map as well; `kStartLevel` and `kNoMove` keep
// what `closeClouds` stored.
void MapChooseScene::onExit() {
  // Left before the map was built (the back key during the clouds): the guard goes with the chooser.
  engine::KeyValueStore::shared().setBoolForKey(keys::kHasTouch, false);
  engine::Layer::onExit();
}

// The back key does not look at the guard, so it also works while the clouds are closing.
void MapChooseScene::keyBackClicked() { ScreenFlow::replaceWith(Screen::kMainMenu); }

void MapChooseScene::replaceScene() { ScreenFlow::replaceWith(Screen::kMap); }
