/*
 * Shows a weekly ranking as a scrolling table on the parent screen. Creation only schedules the
 * work; addTop then merges the week file, the roster and the saved best into table_, passes rank
 * and best to the parent, and hangs a table view in the parent's board frame. The view calls back
 * here for its cells, which are filled from table_, so the rows must be ready before reloadData.
 */
#include "TopScrollLayer.h"

#include "JNIUtil.h"
#include "LoadPhotoDelegate.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {

constexpr float kBuildDelay = 0.1f;
constexpr engine::Size kCellSize{250, 40};
// At 40 points a row, 204 points show five full rows and a sliver of the sixth.
constexpr engine::Size kViewSize{250, 204};
constexpr engine::Vec2 kViewPosition{36, 166};
constexpr const char* kWeekFile = "BoardWeek.plist";

// One row of the table, in the cell's points.
constexpr const char* kRankFont = "20thbold.ttf";
constexpr float kRankSize = 18;
constexpr engine::Vec2 kRankAt{10, 20};
constexpr const char* kAvatar = "touxiang.png";
constexpr engine::Vec2 kAvatarAt{27, 20};
constexpr float kAvatarWidth = 30;
constexpr const char* kRowFont = "Verdana";
constexpr float kNameSize = 12;
constexpr engine::Vec2 kNameAt{65, 20};
constexpr float kScoreSize = 14;
constexpr engine::Vec2 kScoreAt{242, 20};
constexpr int kTextDepth = 2;
// Dark text, readable on the table's light rows.
constexpr engine::Color3B kRankColour{0, 121, 223};
constexpr engine::Color3B kRowTextColour{92, 56, 28};
constexpr const char* kSeparator = "line.png";
constexpr engine::Vec2 kSeparatorAt{4, 0};

template <typename T>
T* created(T* layer) {
  // A layer that fails init has not reached the autorelease pool, so it is deleted here and the
  // caller gets null.
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

}  // namespace

TopScrollLayer* TopScrollLayer::create() { return created(new TopScrollLayer()); }
TopScrollLayer1* TopScrollLayer1::create() { return created(new TopScrollLayer1()); }

bool TopScrollLayer::init() {
  if (!engine::Layer::init()) return false;
  // addTop needs getParent(), which is still null during init because the caller can add the layer
  // only after create() returns. The delay leaves time for that.
  scheduleOnce([this](float) { addTop(); }, "addTop", kBuildDelay);
  return true;
}

void TopScrollLayer::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
}

void TopScrollLayer::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

void TopScrollLayer::addTop() {
  // The rows and the player's place.
  int day = JNIUtil::timeUtil("getWeekDay");
  int best = engine::KeyValueStore::shared().getIntegerForKey(kind_.bestKey);
  table_ = WeeklyTable::build(engine::readPlistFile(kWeekFile), engine::readPlistFile(kind_.rosterFile), day, best,
                              kind_.gapDivisor);
  if (auto* lobby = dynamic_cast<LoadPhotoDelegate*>(getParent())) {
    lobby->addLocalInfo(std::to_string(table_.rank), std::to_string(best));
  }

  // The table, in the lobby's board frame.
  engine::Node* frame = getParent() ? getParent()->getChildByTag(kBoardFrameTag) : nullptr;
  if (!frame) return;
  // The view is a child of the frame, not of this layer, yet uses this layer as data source and
  // delegate, so the layer must live as long as the view calls it.
  engine::TableView* view = engine::TableView::create(this, kViewSize);
  view->setDirection(engine::ScrollViewDirection::Vertical);
  view->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
  view->setDelegate(this);
  view->setPosition(kViewPosition);
  frame->addChild(view, 0, kTableTag);
  view->reloadData();
}

unsigned TopScrollLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned>(table_.rows.size());
}

engine::Size TopScrollLayer::tableCellSizeForIndex(engine::TableView*, unsigned) { return kCellSize; }

engine::TableViewCell* TopScrollLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
  engine::TableViewCell* cell = table->dequeueCell();
  if (cell) {
    // A reused cell still carries another row's labels and pictures; without this the new ones
    // would pile up on them.
    cell->removeAllChildrenWithCleanup(true);
  } else {
    cell = engine::TableViewCell::create();
  }
  if (idx >= table_.rows.size()) return cell;
  const WeeklyRow& row = table_.rows[idx];

  auto* rank = engine::LabelTTF::create(std::to_string(idx + 1), kRankFont, kRankSize);
  rank->setPosition(kRankAt);
  rank->setColor(kRankColour);
  cell->addChild(rank);

  auto* avatar = engine::Sprite::create(kAvatar);
  avatar->setAnchorPoint({0, 0.5f});
  avatar->setPosition(kAvatarAt);
  int avatarWidth = static_cast<int>(avatar->getContentSize().width);
  // An avatar 60 points wide is scaled by 30 / 60 = 0.5. The width check avoids dividing by zero.
  if (avatarWidth > 0) avatar->setScale(kAvatarWidth / static_cast<float>(avatarWidth));
  cell->addChild(avatar);

  auto* name = engine::LabelTTF::create(row.name, kRowFont, kNameSize);
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(kNameAt);
  name->setColor(kRowTextColour);
  cell->addChild(name, kTextDepth, kNameTag);

  auto* score = engine::LabelTTF::create(row.score, kRowFont, kScoreSize);
  // Anchored at its right edge, so scores of different lengths line up at x = 242.
  score->setAnchorPoint({1, 0.5f});
  score->setPosition(kScoreAt);
  score->setColor(kRowTextColour);
  cell->addChild(score, kTextDepth, kScoreTag);

  auto* line = engine::Sprite::create(kSeparator);
  line->setAnchorPoint({0, 0});
  line->setPosition(kSeparatorAt);
  cell->addChild(line);
  return cell;
}
