/*
 * Builds one part of the level map from the values in the key-value store and keeps its scrolling
 * within bounds. init creates the scroll view first, because the nodes, pictures and covers are
 * added to its strip, then addStones places the nodes and stores the offset that init reads back
 * to position the view. Two pictures are added at once and four slightly later through addMaps.
 * The store flags are read while init builds the map, and onEnter clears those that open the start
 * dialog, so init has to finish before onEnter runs. While the player scrolls, scrollViewDidScroll
 * holds the offset between lowestOffset and 0.
 */
#include "MapScene.h"

#include "BanLayer.h"
#include "GameText.h"
#include "LevelEnter.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kLevelsPerPart = 60;
// Serves both as the "start_level" value that selects the second part and as the number of that
// part's first picture.
constexpr int kSecondPartPicture = 7;
constexpr int kPicturesPerPart = 6;
// Nodes appear in whole groups of this many, so a few locked levels show beyond the current one.
constexpr int kRevealGroup = 5;
// Half of kPicturePitch, so the lowest picture's bottom edge lies on the strip's origin.
constexpr float kLowestPictureCentre = 266.75f;

// Drawing orders inside the strip and on the layer.
constexpr int kSkyZ = -1;
constexpr int kPictureZ = 0;
constexpr int kNumberZ = 1;
constexpr int kNodeZ = 3;
constexpr int kMarkerZ = 4;
constexpr int kCoverZ = 10;
constexpr int kBannerZ = 2;
constexpr int kBackButtonZ = 2;
constexpr int kDialogZ = 3;
constexpr int kCloudZ = 5;

constexpr float kMaxOffsetMargin = 5;
// lowestOffset multiplies "max_offset", about one picture height at content scale 2, by this to
// get how far the strip may move down.
constexpr int kLimitPerMaxOffset = 5;
constexpr float kShortScreenExtra = 30;
/// The banner's height in points: on tall screens the strip's top never sinks below it.
constexpr float kBannerHeight = 75;

constexpr float kRockDegrees = 30;
constexpr float kRockSeconds = 0.5f;
constexpr float kNumberScale = 0.5f;
constexpr float kStarDrop = -5;
constexpr float kCloudScale = 1.2f;
constexpr float kCloudsOpenAfter = 0.2f;
constexpr float kCloudSeconds = 1;
constexpr float kBanSeconds = 1;
constexpr float kUpperPicturesDelay = 1.0f / 60.0f;

constexpr float kCoverSwing = 35;
constexpr float kCoverBob = 15;
constexpr float kCoverSeconds = 20;
constexpr float kWindmillScale = 0.6f;
constexpr float kWindmillTurnSeconds = 8;
constexpr float kSmokeSeconds = 2;
constexpr float kSmokeReturnSeconds = 0.1f;

bool isFrame(const engine::Size& frame, float w, float h) { return frame.width == w && frame.height == h; }

}  // namespace

engine::Scene* MapScene::scene() { return kit::sceneWith<MapScene>(); }

// Both parts use the same six places: pictures 1 and 7 give k = 0, and picture 9 gives k = 2, so
// its centre is at 266.75 + 2 * 533.5 = 1333.75.
engine::Vec2 MapScene::picturePlace(int picture) {
  int k = picture <= kPicturesPerPart ? picture - 1 : picture - kSecondPartPicture;
  return {engine::Director::shared().getWinSize().width / 2,
          kLowestPictureCentre + kPicturePitch * static_cast<float>(k)};
}

// The result is never above 0, which scrollViewDidScroll relies on when it applies its two bounds
// one after the other.
float MapScene::lowestOffset(float maxOffset, const engine::Size& frame, float winHeight) {
  // The cast drops the fraction: a "max_offset" of 538.5 gives 2692.5, so the limit is 2692 and
  // the bound starts at -2692.
  const int limit = static_cast<int>(maxOffset * kLimitPerMaxOffset);
  float lowest = static_cast<float>(-limit);
  // These frame sizes, compared exactly, let the strip move 30 points further down; the 480 by 856
  // frame below gets 30 points less.
  if (isFrame(frame, 768, 1184) || isFrame(frame, 800, 1216) || isFrame(frame, 800, 1232)) {
    lowest -= kShortScreenExtra;
  } else if (isFrame(frame, 480, 856)) {
    lowest += kShortScreenExtra;
  }
  // Before "max_offset" is first written the lowest bound can lie above the
  // highest (0); the highest wins, so that one adjustment always settles.
  lowest = std::min(lowest, 0.0f);
  // A screen taller than the strip's pictures leave room for stops where the
  // top picture's upper edge meets the banner.
  const float stripTop = kPicturePitch * kPicturesPerPart;
  // With a bound of -2692, a window 568 points tall gives 568 - 75 - 3201 = -2708 and the bound
  // stays; one of 700 points gives -2576, which is higher and wins.
  return std::max(lowest, std::min(0.0f, winHeight - kBannerHeight - stripTop));
}

// Null until init has created the scroll view. The methods that add to the strip use the result
// unchecked, so they must run after that.
engine::Node* MapScene::getStrip() const { return scrollView_ ? scrollView_->getContainer() : nullptr; }

bool MapScene::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Director& director = engine::Director::shared();
  engine::Size win = director.getWinSize();
  store.setBoolForKey(keys::kHasTouch, false);

  int stored = store.getIntegerForKey(keys::kStartLevel);
  if (stored != 1 && stored != kSecondPartPicture) {
    engine::log("start_level " + std::to_string(stored) + " names no map part; showing the first");
  }
  // From here on the value is 1 or 7; addStones and the picture loop depend on that to choose
  // their file, level range and picture numbers.
  startLevel_ = stored == kSecondPartPicture ? kSecondPartPicture : 1;

  // The layer added here goes after one second through removeBan. onEnter may add another under
  // the same tag, which showEnterLayer removes.
  if (store.getBoolForKey(keys::kMove)) {
    addChild(BanLayer::create(), 0, kBanTag);
    runAction(engine::Sequence::create(engine::DelayTime::create(kBanSeconds),
                                       engine::CallFunc::create([this] { removeBan(); })));
  }
  // Loaded ahead of addStones, which creates its nodes from sprite frame names.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("LevelNode.plist");

  // The view covers the window on screens taller than the strip's usual window.
  auto* strip = engine::Layer::create();
  scrollView_ = engine::ScrollView::create({win.width, std::max(kViewHeight, win.height)}, strip);
  scrollView_->setPosition(0, 0);
  scrollView_->setContentOffset({0, 0}, false);
  scrollView_->setContentSize({win.width, kStripHeight});
  scrollView_->setContainer(strip);
  strip->setTag(kStripTag);
  scrollView_->setTouchEnabled(true);
  scrollView_->setDelegate(this);
  scrollView_->setDirection(engine::ScrollViewDirection::Vertical);
  scrollView_->setBounceable(true);

  // Has to come after the strip is in place, since the nodes go into it, and before the next line,
  // since it writes the "offset" value read there.
  addStones();
  scrollView_->setContentOffset({0, store.getFloatForKey(keys::kOffset)}, false);
  // The sky behind the map pictures: a bounce past either end of the strip
  // shows it instead of a black gap.
  kit::addBackground(this, "choose_bg.png", kSkyZ);
  addChild(scrollView_, 0, kScrollViewTag);

  // Pictures 1 to 6 or 7 to 12. The lowest two are added at once, and they also set "max_offset"
  // in addPicture; the other four wait for addMaps.
  for (int picture = startLevel_; picture < startLevel_ + kPicturesPerPart; ++picture) {
    int k = picture - startLevel_;
    if (k < 2) {
      addPicture(picture);
    } else {
      // The picture number travels inside the pointer value itself, so nothing is allocated or
      // freed; addMaps casts it back and must not dereference it.
      runAction(engine::Sequence::create(
          engine::DelayTime::create(kUpperPicturesDelay),
          engine::CallFuncND::create([this](engine::Node* node, void* data) { addMaps(node, data); },
                                     reinterpret_cast<void*>(static_cast<intptr_t>(picture)))));
    }
  }

  // The stored level is the highest unlocked one, so the banner gets the number of levels before
  // it.
  int level = store.getIntegerForKey(keys::kLevel);
  kit::addProgressBanner(this, kit::bannerFigures(level - 1, kit::BannerCounting::kMap, kit::readRankingTable()),
                         kBannerZ);
  engine::Menu* back = kit::menuMaker(
      this, "back_menu1.png", "back_menu2.png", [this] { backPressed(); }, {0, 0}, kBackButtonZ);
  // The button's size is known only after it is created, so it starts at the origin and is then
  // moved to sit clear of the corner.
  engine::Size backSize = back->getChildren().front()->getContentSize();
  back->setPosition(backSize.width / 2 + kit::kEdgeClearance, backSize.height / 2 + kit::kEdgeClearance);

  // A retry goes straight to the start dialog without the cloud opening. The flag is still set at
  // this point because onEnter clears it later.
  if (!store.getBoolForKey(keys::kRetry)) addClouds();
  return true;
}

void MapScene::addPicture(int picture) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Sprite* sprite = kit::sprite(formatted("map%d.png", picture));
  sprite->setPosition(picturePlace(picture));
  getStrip()->addChild(sprite, kPictureZ);
  // Half the picture's height in pixels plus 5: a picture 533.5 points high at content scale 2
  // gives 533.5 + 5 = 538.5. Each call overwrites the stored value, so the second picture's result
  // stays.
  float maxOffset =
      sprite->getContentSize().height * engine::Director::shared().getContentScaleFactor() / 2 + kMaxOffsetMargin;
  store.setFloatForKey(keys::kMaxOffset, maxOffset);

  int level = store.getIntegerForKey(keys::kLevel);
  // Picture 2 stays covered up to level 9.
  if (picture == 2 && level < 10) addCover(getStrip(), sprite->getPosition());
  // This cover belongs to its picture and is drawn with it.
  if (picture == 8 && level < 80) addCover(sprite, sprite->getPosition());
}

void MapScene::addMaps(engine::Node*, void* data) {
  const int picture = static_cast<int>(reinterpret_cast<intptr_t>(data));
  engine::Sprite* sprite = kit::sprite(formatted("map%d.png", picture));
  sprite->setPosition(picturePlace(picture));
  getStrip()->addChild(sprite, kPictureZ);

  int level = engine::KeyValueStore::shared().getIntegerForKey(keys::kLevel);
  // A picture is covered until the level reaches ten times the number of pictures below it:
  // picture 3 is clear from level 20, picture 9 from level 80.
  if (level < 10 * (picture - 1)) {
    float raise = 0;
    // The raise depends on the level, not on the picture. At level 75 the cover of picture 9 sits
    // at 1333.75 + 180 = 1513.75, and at level 85 the cover of picture 10 is raised by 100.
    if (level > 70 && level <= 80) {
      raise = 180;
    } else if (level > 80 && level <= 90) {
      raise = 100;
    }
    addCover(getStrip(), sprite->getPosition() + engine::Vec2(0, raise));
  }
  if (picture == 3) {
    engine::Sprite* windmill = kit::sprite("windmill.png");
    windmill->setPosition(228, 375);
    windmill->setScale(kWindmillScale);
    windmill->runAction(engine::RepeatForever::create(engine::RotateBy::create(kWindmillTurnSeconds, 360)));
    windmill->setDecorative(true);
    sprite->addChild(windmill);
  }
  if (picture == 4) {
    static constexpr engine::Vec2 kSmokeFrom{283, 160};
    static constexpr engine::Vec2 kSmokeTo{290, 185};
    engine::Sprite* smoke = kit::sprite("smoke.png");
    smoke->setPosition(kSmokeFrom);
    // The smoke drifts up while it fades out, returns to its start while invisible, and only then
    // becomes visible again at once, so the way back is never seen.
    smoke->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kSmokeSeconds, kSmokeTo), engine::FadeOut::create(kSmokeSeconds)),
        engine::MoveTo::create(kSmokeReturnSeconds, kSmokeFrom), engine::FadeIn::create(0))));
    smoke->setDecorative(true);
    sprite->addChild(smoke);
  }
}

void MapScene::addCover(engine::Node* parent, engine::Vec2 at) {
  engine::Sprite* cover = kit::sprite("cover.png");
  cover->setPosition(at);
  // The first and last points are the same, so the drift closes on itself and repeats without a
  // jump. Around x = 160 the cover swings between 125 and 195.
  std::vector<engine::Vec2> circle{{at.x - kCoverSwing, at.y},
                                   {at.x, at.y + kCoverBob},
                                   {at.x + kCoverSwing, at.y},
                                   {at.x, at.y - kCoverBob},
                                   {at.x - kCoverSwing, at.y}};
  cover->runAction(engine::RepeatForever::create(engine::CardinalSplineTo::create(kCoverSeconds, circle, 0)));
  cover->setDecorative(true);
  parent->addChild(cover, kCoverZ);
}

// The position file is keyed by the level number as text. On false, `at` keeps its earlier value
// and callers must not use it as a position.
bool MapScene::nodePlace(int level, engine::Vec2& at) const {
  const engine::Value& entry = positions_.at(std::to_string(level));
  if (!entry.isDictionary() || entry.at("x").isNull() || entry.at("y").isNull()) return false;
  at = {entry.at("x").asFloat(), entry.at("y").asFloat()};
  return true;
}

// The first call creates the marker and starts its rocking; later calls only move it, so the strip
// holds one marker.
void MapScene::placeMarker(engine::Vec2 at) {
  if (!marker_) {
    marker_ = kit::sprite("pighead.png");
    marker_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(kRockSeconds, kRockDegrees), engine::RotateTo::create(kRockSeconds, -kRockDegrees))));
    // Its rocking is decoration; where it stands is not (see the walk).
    marker_->setDecorative(true);
    getStrip()->addChild(marker_, kMarkerZ, kMarkerTag);
  }
  marker_->setPosition(at);
}

// Fills the strip with nodes, stars, numbers and the marker, and works out where the view centres.
// It removes nothing, so a second call would add a second set on top of the first.
void MapScene::addStones() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const char* file = startLevel_ == 1 ? "MapList.plist" : "MapList1.plist";
  positions_ = engine::Value(engine::readDictionaryFile(file));

  const int level = store.getIntegerForKey(keys::kLevel);
  const int currentLevel = store.getIntegerForKey(keys::kCurrentLevel);
  const bool nextPress = store.getBoolForKey(keys::kNextPress);
  const bool move = store.getBoolForKey(keys::kMove);
  const int first = startLevel_ == 1 ? 1 : kLevelsPerPart + 1;
  const int cap = startLevel_ == 1 ? std::min(level, kLevelsPerPart) : level;
  // Rounds up to a full group of five: level 23 gives 22 / 5 * 5 + 5 = 25. In the first part a
  // level of 75 is capped to 60 and gives 60; in the second part a level of 30 gives 30, below the
  // first node 61, so the loop does nothing.
  const int last = (cap - 1) / kRevealGroup * kRevealGroup + kRevealGroup;
  const float winHeight = engine::Director::shared().getWinSize().height;
  const bool partHoldsLevel = (level <= kLevelsPerPart) == (startLevel_ == 1);

  // Collects the levels without a position so that they are logged in one line after the loop; the
  // rest of the map is still built.
  std::string missing;
  for (int i = first; i <= last; ++i) {
    engine::Vec2 at;
    if (!nodePlace(i, at)) {
      missing += " " + std::to_string(i);
      continue;
    }
    const char* frame = i == level ? "shitou2.png" : (i < level ? "shitou3.png" : "shitou1.png");
    LevelEnter* node = LevelEnter::createWithSpriteFrameName(frame);
    if (!node) continue;
    // After "next_press" the view centres on the node before the current level, where the walk
    // begins: a current level of 13 centres on node 12. A node at y = 1000 in a 568-point window
    // gives 284 - 1000 = -716. If no node matches, the offset stays 0, the strip's bottom.
    if ((nextPress && currentLevel == i + 1) || (!nextPress && level == i)) centringOffset_ = winHeight / 2 - at.y;
    node->setDelegate(this);
    node->setPosition(at);
    node->setLevel(i);
    getStrip()->addChild(node, kNodeZ);

    // The marker: placed on the highest unlocked level, or walking there from the one before.
    if (store.getBoolForKey(keys::kNoMove)) {
      // The flag is read again for each node. Once it is cleared here, the later nodes reach the
      // branches below, but their numbers are above the level, so the marker is not moved again.
      if (partHoldsLevel && i == level) {
        store.setBoolForKey(keys::kNoMove, false);
        placeMarker(at);
      }
    } else if (move) {
      // Level 61 opens the second part, whose strip has no node 60 to walk from, so the marker is
      // placed directly.
      if (level == kLevelsPerPart + 1) {
        if (i == level) placeMarker(at);
      } else if (i == level - 1) {
        placeMarker(at);
        engine::Vec2 next;
        if (!nodePlace(i + 1, next)) {
          // The walk has nowhere to go: the marker stays.
        } else if (currentLevel == level) {
          // The walk shows the way to the new level: drawn at the full rate until it has arrived.
          engine::Sprite* walker = marker_;
          walker->setDecorative(false);
          // The walk ends after 1 + 2 = 3 seconds, before the dialog at 3.2, so a change to either
          // duration must keep that order. The callback holds a plain pointer, which is valid
          // because the action runs on the marker itself.
          walker->runAction(engine::Sequence::create(
              engine::DelayTime::create(kWalkDelay), engine::MoveTo::create(kWalkSeconds, next),
              engine::CallFunc::create([walker] { walker->setDecorative(true); })));
        } else {
          // The current level is not the newly unlocked one, so the marker moves on at once
          // without a walk.
          marker_->setPosition(next);
        }
      }
    } else if (i == level) {
      placeMarker(at);
    }

    int stars = store.getIntegerForKey(keys::starNum(i));
    // Any other count, such as 0 for a level not yet passed, draws no row.
    if (stars >= 1 && stars <= 3) {
      engine::Sprite* row = kit::sprite(formatted("star%d.png", stars));
      row->setPosition(node->getContentSize().width / 2, kStarDrop);
      node->addChild(row);
    }
    if (i <= level) {
      engine::LabelAtlas* number = numberLabel(i);
      number->setAnchorPoint({0.5f, 0.5f});
      number->setScale(kNumberScale);
      // The number belongs to the strip, not to the node, so its position starts from the node's
      // centre: a node 60 points high puts it 40 points above.
      number->setPosition(at.x, at.y + 2 * node->getContentSize().height / 3);
      getStrip()->addChild(number, kNumberZ);
    }
  }
  if (!missing.empty()) engine::logProblem(std::string(file) + ": no node position for level" + missing);
  store.setFloatForKey(keys::kOffset, centringOffset_);
}

void MapScene::addClouds() {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("CloudNode.plist");
  engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("CloudNode.png");
  addChild(batch, kCloudZ, kCloudBatchTag);
  engine::Sprite* left = kit::sprite("big_cloud1.png");
  // Each cloud is anchored to its own screen edge, so the enlarged picture grows towards the
  // middle and moveCloud can push it out by exactly its drawn width.
  left->setAnchorPoint({0, 0.5f});
  left->setPosition(0, win.height / 2);
  left->setScale(kCloudScale);
  batch->addChild(left, 0, kLeftCloudTag);
  engine::Sprite* right = kit::sprite("big_cloud2.png");
  right->setAnchorPoint({1, 0.5f});
  right->setPosition(win.width, win.height / 2);
  right->setScale(kCloudScale);
  batch->addChild(right, 0, kRightCloudTag);
  runAction(engine::Sequence::create(engine::DelayTime::create(kCloudsOpenAfter),
                                     engine::CallFunc::create([this] { moveCloud(); })));
}

// Does nothing when there are no clouds, as after a retry. The clouds remain children of the batch
// once they are off the screen.
void MapScene::moveCloud() {
  engine::Node* batch = getChildByTag(kCloudBatchTag);
  if (!batch) return;
  // The clouds are drawn 1.2 times their size: they move that far to leave the screen entirely.
  if (engine::Node* left = batch->getChildByTag(kLeftCloudTag)) {
    left->runAction(engine::MoveBy::create(kCloudSeconds, {-kCloudScale * left->getContentSize().width, 0}));
  }
  if (engine::Node* right = batch->getChildByTag(kRightCloudTag)) {
    right->runAction(engine::MoveBy::create(kCloudSeconds, {kCloudScale * right->getContentSize().width, 0}));
  }
}

void MapScene::onEnter() {
  engine::Layer::onEnter();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // The flags are cleared as they are used, so the next entry doesn't open the dialog again.
  if (store.getBoolForKey(keys::kWinNext)) {
    store.setBoolForKey(keys::kWinNext, false);
    store.setBoolForKey(keys::kNextPress, false);
    if (store.getBoolForKey(keys::kMove)) {
      // The marker's walk ends before the next level's dialog opens.
      addChild(BanLayer::create(), 0, kBanTag);
      runAction(engine::Sequence::create(engine::DelayTime::create(kDialogAfterWalk),
                                         engine::CallFunc::create([this] { showEnterLayer(); })));
      store.setBoolForKey(keys::kMove, false);
    } else {
      // Without a walk the dialog opens through an action with no delay, not directly inside
      // onEnter.
      runAction(engine::Sequence::create(engine::CallFunc::create([this] { showEnterLayer(); })));
    }
  }
  if (store.getBoolForKey(keys::kRetry)) {
    store.setBoolForKey(keys::kRetry, false);
    showEnterLayer();
  }
}

// The ban layer is removed first, so it goes even when no dialog could be made. The dialog is
// drawn above the banner and back button but below the clouds.
void MapScene::showEnterLayer() {
  removeChildByTag(kBanTag, true);
  if (engine::Layer* dialog = ScreenFlow::makeOverlay(Overlay::kStartDialog))
    addChild(dialog, kDialogZ, kStartDialogTag);
}

// Stores the centring offset found by addStones, not the position the player has scrolled to.
void MapScene::saveOffset() { engine::KeyValueStore::shared().setFloatForKey(keys::kOffset, centringOffset_); }

void MapScene::backPressed() { ScreenFlow::replaceWith(Screen::kMainMenu); }

// With the start dialog open, the back key only closes it; a further press leaves for the main
// menu.
void MapScene::keyBackClicked() {
  if (engine::Node* dialog = getChildByTag(kStartDialogTag)) {
    dialog->removeFromParentAndCleanup(true);
    return;
  }
  backPressed();
}

void MapScene::removeBan() { removeChildByTag(kBanTag, true); }

// Both bounds are checked against the view's present offset. Since the lower one is never above 0,
// a corrected offset already satisfies both checks if setting it brings control back here.
void MapScene::scrollViewDidScroll(engine::ScrollView* view) {
  if (view->getContentOffset().y > 0) view->setContentOffset({0, 0}, false);
  engine::Director& director = engine::Director::shared();
  float lowest = lowestOffset(engine::KeyValueStore::shared().getFloatForKey(keys::kMaxOffset), director.getFrameSize(),
                              director.getWinSize().height);
  if (view->getContentOffset().y < lowest) view->setContentOffset({0, lowest}, false);
}

void MapScene::scrollViewDidZoom(engine::ScrollView*) {}
