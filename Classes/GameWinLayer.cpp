/*
 * Shows a won level and records what the win earned. `init` builds the screen in one pass: it
 * reads the level numbers from the key-value store, pays the bonus and unlocks, adds the stars
 * with delayed reveals, then the badge, the score and the buttons. The store is the shared state:
 * score, level and best flag come out of it, and flags for the map go into it. `ready_` starts
 * false and a timed action sets it; next, share and back do nothing before that. Next and back
 * both end on the map.
 */
#include "GameWinLayer.h"

#include "BanLayer.h"
#include "GameText.h"
#include "JNIUtil.h"
#include "LevelFile.h"
#include "MusicHandler.h"
#include "NewBestBadge.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Services.h"

#include <vector>

namespace {

constexpr const char* kPage = "PageOne";
constexpr int kLastLevel = 120;
constexpr int kLevelsPerPart = 60;
constexpr int kSecondPartPicture = 7;
constexpr int kBonusEvery = 10;
// Width of one reporting range in `goOnBucket`; `kGoOnTopBucket` has to stay a multiple of it, or
// the last range would run past the top.
constexpr int kGoOnBucketSize = 50;
constexpr int kGoOnTopBucket = 500;
constexpr int kDecorationZ = 0;
constexpr int kBonusZ = 1;
constexpr int kParticleZ = 5;
constexpr float kTitleRise = 175;
constexpr float kTitleNumberScale = 0.7f;
constexpr float kScoreTipScale = 0.7f;
constexpr float kScoreScale = 0.5f;
constexpr float kScoreGap = 15;
constexpr float kBackScale = 0.8f;
constexpr engine::Vec2 kBackShift{130, 185};
constexpr int kNewBestZ = 1;
// Delay before each star appears, by its index in `kStars`.
constexpr float kStarTimes[] = {0.5f, 1.0f, 1.5f};
constexpr float kReadyAfter[] = {1.0f, 1.0f, 1.5f, 2.0f};  // by the number of stars

}  // namespace

engine::Scene* GameWinLayer::scene() { return kit::sceneWith<GameWinLayer>(); }

std::string GameWinLayer::goOnBucket(int continues) {
  if (continues <= 0) return "Level_GoOn_0";
  if (continues > kGoOnTopBucket) return "Level_GoOn_500+";
  // Subtracting 1 first keeps the upper edge in its own range: 50 gives 49 / 50 * 50 + 1 = 1, so
  // "1-50", while 51 gives 51, so "51-100". Without it 50 would land in "51-100".
  int first = (continues - 1) / kGoOnBucketSize * kGoOnBucketSize + 1;
  return "Level_GoOn_" + std::to_string(first) + "-" + std::to_string(first + kGoOnBucketSize - 1);
}

bool GameWinLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Size win = engine::Director::shared().getWinSize();

  // 1–2. Nothing beneath can be touched; the boosters bought for the level are used up.
  ready_ = false;
  addChild(BanLayer::create());
  // Needed for the device's back key to reach `keyBackClicked`.
  setKeypadEnabled(true);
  kit::clearBoosterChoices();

  // 3. Decoration: the panel first, so that the grass and the pigs stand in front of it.
  kit::addBackground(this, "choose_bg.png", kDecorationZ);
  engine::Sprite* panel = kit::sprite("dibanxiao.png");
  panel->setPosition(win.width / 2, win.height / 2 + 20);
  addChild(panel, kDecorationZ, kPanelTag);
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  frames.addSpriteFramesWithFile(kit::byLanguage("Lose_EN.plist", "ButtonNode_CN.plist"));
  frames.addSpriteFramesWithFile("EnterLayer.plist");
  frames.addSpriteFramesWithFile("TipNode.plist");
  frames.addSpriteFramesWithFile(kit::byLanguage("WinNode_EN.plist", "WinNode_CN.plist"));
  frames.addSpriteFramesWithFile("NewBest.plist");
  kit::addGrassAndPigs(this, kDecorationZ);

  // 4–5. Title and star frame.
  kit::addLevelTitle(this, kit::byLanguage("level_tip_en.png", "level_tip_cn.png"),
                     {win.width / 2, win.height / 2 + kTitleRise}, kTitleNumberScale, 0);
  engine::Size panelSize = panel->getContentSize();
  engine::Sprite* starFrame = kit::sprite("star_frame.png");
  starFrame->setPosition(panelSize.width / 2, 3 * panelSize.height / 4 - 15);
  panel->addChild(starFrame, 0, kStarFrameTag);

  // 6. Bonus and unlocking, from the values before any change.
  const int level = store.getIntegerForKey(keys::kLevel);
  const int currentLevel = store.getIntegerForKey(keys::kCurrentLevel);
  grantBonusAndUnlock(level, currentLevel);

  // 7–9. Stars, new best, score.
  int stars = addStars(starFrame, currentLevel);
  // `stars` is 0 to 3, so it fits the four entries of `kReadyAfter`. With rising thresholds the
  // wait ends half a second after the last star: three stars finish at 1.5 s and the buttons
  // answer at 2.0 s. A new star needs an entry in both time tables.
  runAction(engine::Sequence::create(engine::DelayTime::create(kReadyAfter[stars]),
                                     engine::CallFunc::create([this] { chageState(); })));
  addNewBest(panel);
  addScore(panel);

  // 10–11. Buttons, advertisement.
  addButtons(panel, currentLevel);
  kit::showAdvertisementEveryFourth(true);
  return true;
}

// `level` is the highest level open so far, `currentLevel` the one just won; they are equal only
// when the player wins the frontier level. Both were read before this call, because it may raise
// the stored level.
void GameWinLayer::grantBonusAndUnlock(int level, int currentLevel) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Winning level 10 raises the stored level to 11, so a replay of 10 no longer matches. Level 120
  // is never raised, and there the remembered `kBonusLevel` is what stops a second payment.
  if (store.getIntegerForKey(keys::kBonusLevel) != level && level % kBonusEvery == 0 && currentLevel == level) {
    store.setIntegerForKey(keys::kBonusLevel, level);
    engine::Size win = engine::Director::shared().getWinSize();
    engine::Sprite* bonus = kit::sprite(kit::byLanguage("shengjijiangli_EN.png", "shengjijiangli_CH.png"));
    // Anchored at its bottom middle, so the picture stands on the lower edge of the window
    // whatever its height.
    bonus->setAnchorPoint({0.5f, 0});
    bonus->setPosition(win.width / 2, 0);
    addChild(bonus, kBonusZ, kBonusTag);
    engine::Services::analytics().event(formatted("Level_%d", level));
    store.setIntegerForKey(keys::kCoin, store.getIntegerForKey(keys::kCoin) + kBonusCoins);
    // Sits inside the bonus branch so that the number of bought continues is reported once, with
    // the first win of the last level.
    if (level == kLastLevel) {
      engine::Services::analytics().event(goOnBucket(store.getIntegerForKey(keys::kContinuesBought)));
    }
  }
  // The map walks its marker only to a level reached for the first time.
  store.setBoolForKey(keys::levelPass(level), true);
  // Replaying an older level opens nothing, and the stored level stops at 120.
  if (currentLevel == level && level < kLastLevel) store.setIntegerForKey(keys::kLevel, currentLevel + 1);
}

// Returns the stars earned by this win, not the stored best; `init` uses the result to time the
// buttons.
int GameWinLayer::addStars(engine::Node* starFrame, int currentLevel) {
  struct Star {
    const char* threshold;
    const char* picture;
    engine::Vec2 fromCentre;
  };
  // Left, right, centre. The index also selects the entry in `kShows` and `kStarTimes`, so the
  // three tables must keep the same order.
  static constexpr Star kStars[] = {
      {"score", "star_l.png", {-69, -17}}, {"score1", "star_r.png", {72, -17}}, {"score2", "star_i.png", {2, 3}}};
  using Show = void (GameWinLayer::*)(engine::Node*);
  static constexpr Show kShows[] = {&GameWinLayer::showStar1, &GameWinLayer::showStar2, &GameWinLayer::showStar};

  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const engine::Value levelFile = LevelFile::load(currentLevel);
  const engine::Value& target = levelFile.at("target");
  const int score = store.getIntegerForKey(keys::kCurrentScore);
  engine::Size frame = starFrame->getContentSize();
  int stars = 0;
  for (int i = 0; i < 3; ++i) {
    // Reaching a threshold exactly earns its star. Each threshold is tested by itself, so the loop
    // goes on after a miss.
    if (score < target.at(kStars[i].threshold).asInt()) continue;
    ++stars;
    engine::Sprite* star = kit::sprite(kStars[i].picture);
    star->setPosition(frame.width / 2 + kStars[i].fromCentre.x, frame.height / 2 + kStars[i].fromCentre.y);
    // The star is in place from the start but invisible; `showStarWith` makes it opaque when its
    // delay is over.
    star->setOpacity(0);
    starFrame->addChild(star);
    Show show = kShows[i];
    star->runAction(
        engine::Sequence::create(engine::DelayTime::create(kStarTimes[i]),
                                 engine::CallFuncN::create([this, show](engine::Node* node) { (this->*show)(node); })));
  }
  // Only a better result is written: one star on a replay leaves a stored three untouched.
  if (stars > store.getIntegerForKey(keys::star(currentLevel))) store.setIntegerForKey(keys::star(currentLevel), stars);
  return stars;
}

// Uses up the stored flag: it is cleared as the badge is added, so the next win does not show the
// badge again unless the flag is set anew.
void GameWinLayer::addNewBest(engine::Node* panel) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (!store.getBoolForKey(keys::kNewBest)) return;
  store.setBoolForKey(keys::kNewBest, false);
  // Beside the score medal, above the score, so that it covers no digit of it.
  engine::Size panelSize = panel->getContentSize();
  kit::addNewBestBadge(panel, {2 * panelSize.width / 3, panelSize.height / 2}, kNewBestZ)->setTag(kNewBestTag);
}

void GameWinLayer::addScore(engine::Node* panel) {
  engine::Size panelSize = panel->getContentSize();
  engine::Sprite* tip = kit::sprite("score_tip.png");
  tip->setScale(kScoreTipScale);
  tip->setPosition(panelSize.width / 2, panelSize.height / 2);
  panel->addChild(tip);
  engine::Sprite* field = kit::sprite("score_frame.png");
  field->setPosition(panelSize.width / 2, panelSize.height / 2 - tip->getContentSize().height - kScoreGap);
  panel->addChild(field);
  engine::LabelAtlas* score = numberLabel(engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentScore));
  score->setAnchorPoint({0.5f, 0.5f});
  score->setScale(kScoreScale);
  // The score is a child of the field, so its position is measured from the field's corner and not
  // from the panel's.
  score->setPosition(field->getContentSize().width / 2, field->getContentSize().height / 2 - 2);
  field->addChild(score);
}

void GameWinLayer::addButtons(engine::Node* panel, int currentLevel) {
  engine::Size panelSize = panel->getContentSize();
  engine::Size win = engine::Director::shared().getWinSize();
  const float y = panelSize.height / 8;
  // The last level has no successor, so share stands alone in the middle. Leaving out the next
  // button also keeps `nextLevel` from moving on to level 121.
  if (currentLevel < kLastLevel) {
    kit::menuMaker(
        panel, "nextlevel1.png", "nextlevel2.png", [this] { nextLevel(); }, {3 * panelSize.width / 4, y}, 0,
        kit::kModalButtonPriority, kButtonsTag);
    kit::menuMaker(
        panel, "share1.png", "share2.png", [this] { sharePressed(); }, {panelSize.width / 4, y}, 0,
        kit::kModalButtonPriority, kButtonsTag + 1);
  } else {
    kit::menuMaker(
        panel, "share1.png", "share2.png", [this] { sharePressed(); }, {panelSize.width / 2, y}, 0,
        kit::kModalButtonPriority, kButtonsTag + 1);
  }
  // Hangs on the layer, not on the panel like the other buttons, so its place is given in window
  // coordinates.
  engine::Menu* back = kit::menuMaker(
      this, "back1.png", "back2.png", [this] { backPressed(); },
      {win.width / 2 + kBackShift.x, win.height / 2 + kBackShift.y}, 0, kit::kModalButtonPriority, kButtonsTag + 2);
  // Scales the button itself; scaling the menu would also affect the button's offset within it.
  back->getChildren().front()->setScale(kBackScale);
}

void GameWinLayer::onEnter() {
  engine::Layer::onEnter();
  engine::Services::analytics().beginLogPageView(kPage);
}

void GameWinLayer::onExit() {
  engine::Services::analytics().endLogPageView(kPage);
  engine::Layer::onExit();
}

void GameWinLayer::chageState() { ready_ = true; }

void GameWinLayer::showStar1(engine::Node* star) { showStarWith(star, "StarEmit_l.plist", false); }
void GameWinLayer::showStar2(engine::Node* star) { showStarWith(star, "StarEmit_r.plist", false); }
void GameWinLayer::showStar(engine::Node* star) { showStarWith(star, "StarEmit1.plist", true); }

// Runs when a star's delay ends. The last star has its own sound, the first two share one.
void GameWinLayer::showStarWith(engine::Node* star, const char* particles, bool lastStar) {
  star->setOpacity(255);
  if (lastStar) {
    MusicHandler::playEffectClearMore();
  } else {
    MusicHandler::playEffectClear();
  }
  engine::ParticleSystem* sparks = engine::ParticleSystem::create(particles);
  sparks->setAutoRemoveOnFinish(true);
  // The star's position is relative to the star frame, while the sparks are added to this layer to
  // lie above the panel. The point therefore goes through world coordinates into the layer's own.
  sparks->setPosition(convertToNodeSpace(star->getParent()->convertToWorldSpace(star->getPosition())));
  addChild(sparks, kParticleZ);
}

// Winning level 60 for the first time stores 61, which passes the test; a stored 60 does not. Both
// ways back to the map call this before the screen is replaced, so the map finds the values
// already set.
void GameWinLayer::showSecondPartWhenOpen() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  if (store.getIntegerForKey(keys::kLevel) > kLevelsPerPart) {
    store.setIntegerForKey(keys::kStartLevel, kSecondPartPicture);
    store.setBoolForKey(keys::kUnlockMap, true);
  }
}

void GameWinLayer::nextLevel() {
  if (!ready_) return;
  // Closes the gate at once: a second press before the screen changes would raise the current
  // level twice and skip a level.
  ready_ = false;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int currentLevel = store.getIntegerForKey(keys::kCurrentLevel);
  store.setIntegerForKey(keys::kCurrentLevel, currentLevel + 1);
  store.setBoolForKey(keys::kWinNext, true);
  // `grantBonusAndUnlock` marks the highest open level at each win. After a first win of level 5,
  // level 6 is unmarked and the marker walks; winning 5 again marks 6 first, so the marker stays.
  if (!store.getBoolForKey(keys::levelPass(currentLevel + 1))) store.setBoolForKey(keys::kMove, true);
  store.setBoolForKey(keys::kNextPress, true);
  showSecondPartWhenOpen();
  ScreenFlow::replaceWith(Screen::kMap);
}

// Unlike `nextLevel`, this keeps the current level and leaves `kWinNext` and `kNextPress` alone,
// but the marker may still have to walk to the level just opened.
void GameWinLayer::backPressed() {
  if (!ready_) return;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int currentLevel = store.getIntegerForKey(keys::kCurrentLevel);
  showSecondPartWhenOpen();
  // The second condition matters on level 120: level 121 is never marked as passed, so without it
  // the marker would be told to move past the end.
  if (!store.getBoolForKey(keys::levelPass(currentLevel + 1)) && currentLevel < kLastLevel) {
    store.setBoolForKey(keys::kMove, true);
  }
  ScreenFlow::replaceWith(Screen::kMap);
}

// The key obeys the same `ready_` gate as the button.
void GameWinLayer::keyBackClicked() { backPressed(); }

// Sharing leaves the screen and `ready_` as they are, so the player can still go on or back
// afterwards.
void GameWinLayer::sharePressed() {
  if (!ready_) return;
  JNIUtil::hostShare("share", kit::shareText());
}
