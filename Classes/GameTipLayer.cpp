/*
 * Builds the level HUD once from the target dictionary and the limit, then edits or removes those
 * same nodes as play goes on. Each target's icon and number are found by tag in one row node, and
 * a finished target is shown by taking its nodes away. The target updates read the shared
 * LevelTarget, so it must be up to date before progressChanged or boosterUsed is called. The star
 * hint depends only on the score and on the thresholds read in init.
 */
#include "GameTipLayer.h"

#include "GameText.h"
#include "LevelTarget.h"
#include "MoveLimit.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace {

constexpr const char* kSheet = "GameTip.plist";
constexpr const char* kLayoutFile = "Tip_Position.plist";
constexpr float kTargetRowDrop = 120;
constexpr float kStarLabelScale = 0.3f;
constexpr float kNumberScale = 0.7f;
constexpr float kIconScale = 0.8f;
constexpr float kCountScale = 0.3f;
constexpr float kComboIconShift = 15;
constexpr int kAmountIconTag = 12;
constexpr int kComboIconTag = 22;
constexpr int kComboLabelTag = 11;

// One row of the target checklist, in layout order.
struct TargetRow {
  const char* key;
  const char* icon;
  int iconTag;
  int labelTag;
};

// The order matters beyond the layout: updateColors takes rows 0 to 5 and updateProps rows 6 to 8
// by index. Icon and label tags share one parent, so they must differ from each other and from
// kAmountIconTag.
constexpr TargetRow kTargetRows[] = {
    {"red", "targetredpig.png", 14, 2},       {"blue", "targetbluepig.png", 16, 4},
    {"yellow", "targetyellowpig.png", 15, 3}, {"green", "targetgreenpig.png", 17, 5},
    {"pink", "targetpinkpig.png", 18, 6},     {"white", "targetwithepig.png", 19, 7},
    {"props1", "targetitem1.png", 20, 8},     {"props2", "targetitem2.png", 21, 9},
    {"props3", "targetitem3.png", 23, 10},    {"combo", "targetcombo.png", kComboIconTag, kComboLabelTag},
};

// The colour icons by colour code 1..5, for the one-colour amount target.
constexpr const char* kAmountIcons[] = {"targetredpig.png", "targetyellowpig.png", "targetbluepig.png",
                                        "targetgreenpig.png", "targetpinkpig.png"};

// Null covers a missing parent, a missing child and a child of another type, so callers treat a
// finished target and one the level never had alike.
engine::LabelAtlas* labelAt(engine::Node* parent, int tag) {
  return parent ? dynamic_cast<engine::LabelAtlas*>(parent->getChildByTag(tag)) : nullptr;
}

}  // namespace

GameTipLayer* GameTipLayer::create(const engine::Value& target, const MoveLimit& limit) {
  auto* layer = new GameTipLayer();
  if (!layer->init(target, limit)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool GameTipLayer::init(const engine::Value& target, const MoveLimit& limit) {
  if (!engine::Layer::init()) return false;
  engine::Size win = engine::Director::shared().getWinSize();
  // The sheet has to be in the cache before the first createWithSpriteFrameName below looks up a
  // frame.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
  stars_ = StarThresholds::of(target);

  auto* targetRow = engine::Node::create();
  targetRow->setPosition(0, win.height - kTargetRowDrop);
  addChild(targetRow, 0, kTargetRowTag);

  // The star the player is working toward, with the score that earns it.
  auto* star = engine::Sprite::createWithSpriteFrameName("tipxing1.png");
  engine::Size starSize = star->getContentSize();
  star->setPosition(starSize.width, win.height - starSize.height);
  addChild(star, 0, kStarTag);
  auto* starScore = numberLabel(std::to_string(target.at("score").asInt()));
  // The left-middle anchor keeps the number's start beside the star when updateStar sets a longer
  // text.
  starScore->setAnchorPoint({0, 0.5f});
  starScore->setPosition(star->getPositionX() + 1.1f * starSize.width, star->getPositionY());
  starScore->setScale(kStarLabelScale);
  addChild(starScore, 0, kStarScoreTag);

  addScoreDisplay();
  bool timed = limit.isTimed();
  addLimitDisplay(timed ? "time.png" : "move.png", timed ? kSecondsLabelTag : kMovesLabelTag, limit.shown());

  // The targets, one layout place each, in checklist order.
  engine::ValueVector layout = engine::readArrayFile(kLayoutFile);
  std::deque<engine::Vec2> places;
  for (const engine::Value& place : layout) {
    places.emplace_back(static_cast<float>(place.at("x").asInt()), static_cast<float>(place.at("y").asInt()));
  }
  // Places are handed out only to targets the level really has, so the checklist has no gaps: with
  // red 0, blue 12 and combo 3, blue gets the first place and combo the second.
  auto takePlace = [&places](const char* target) -> std::optional<engine::Vec2> {
    if (places.empty()) {
      engine::logProblem(std::string(kLayoutFile) + " has no place left for the target \"" + target + "\"");
      return std::nullopt;
    }
    engine::Vec2 place = places.front();
    places.pop_front();
    return place;
  };

  for (const TargetRow& row : kTargetRows) {
    int value = target.at(row.key).asInt();
    if (value == 0) continue;
    auto place = takePlace(row.key);
    // A target without a place is skipped, not fatal; the loop goes on, so every further target
    // that finds no place is logged too.
    if (!place) continue;
    bool combo = row.iconTag == kComboIconTag;
    auto* icon = engine::Sprite::createWithSpriteFrameName(row.icon);
    icon->setPosition(place->x + (combo ? kComboIconShift : 0), place->y);
    icon->setScale(kIconScale);
    targetRow->addChild(icon, 0, row.iconTag);
    engine::Size iconSize = icon->getContentSize();
    auto* point = engine::Sprite::createWithSpriteFrameName("point.png");
    point->setPosition(iconSize.width + 5, iconSize.height / 2);
    point->setScale(kIconScale);
    // The point hangs on the icon, so it disappears with it and its scale multiplies to 0.64. The
    // count is a sibling in the row and must be removed separately.
    icon->addChild(point);
    auto* count = numberLabel(std::to_string(value));
    count->setAnchorPoint({0, 0.5f});
    count->setScale(kCountScale);
    // For a place at x 100 and an icon 40 wide, an ordinary count starts at 140; the combo icon is
    // shifted to 115 and its count starts at 115 + 30 - 8 = 137.
    float countX = combo ? icon->getPositionX() + iconSize.width * 3 / 4 - 8 : icon->getPositionX() + iconSize.width;
    count->setPosition(countX, icon->getPositionY());
    targetRow->addChild(count, 0, row.labelTag);
  }

  int amountNumber = target.at("amount_number").asInt();
  if (amountNumber != 0) {
    if (auto place = takePlace("amount_number")) {
      int color = target.at("amount_color").asInt();
      // The range check comes before the code is used as an array index; a bad code is logged and
      // shown as colour 1.
      if (color < 1 || color > 5) {
        engine::logProblem("level target \"amount_color\" " + std::to_string(color) + " is not a colour 1..5");
        color = 1;
      }
      // Colour codes have their own order: code 2 is yellow here, while the second row of
      // kTargetRows is blue.
      auto* icon = engine::Sprite::createWithSpriteFrameName(kAmountIcons[color - 1]);
      icon->setPosition(*place);
      icon->setScale(kIconScale);
      targetRow->addChild(icon, 0, kAmountIconTag);
      engine::Size iconSize = icon->getContentSize();
      auto* times = engine::Sprite::create("x.png");
      engine::Size timesSize = times->getContentSize();
      times->setPosition(iconSize.width + timesSize.width, iconSize.height / 2);
      icon->addChild(times);
      if (amountNumber == 4 || amountNumber == 5) {
        auto* digit = engine::Sprite::create(amountNumber == 4 ? "4.png" : "5.png");
        digit->setScale(kNumberScale);
        digit->setPosition(timesSize.width + digit->getContentSize().width, timesSize.height / 2);
        // Digit, cross and icon form one chain of children, so updateLianXiao clears the whole
        // target by removing the icon alone.
        times->addChild(digit);
      }
    }
  }
  return true;
}

void GameTipLayer::scoreGained(int score, int gain) {
  ScoreHud::scoreGained(score, gain);
  // This runs on every gain, not just when a star is crossed. A gain that jumps from no star to
  // two goes straight to the third star's threshold; below the first threshold the hint from init
  // stays.
  switch (stars_.starsFor(score)) {
    case 3:
      updateStar(-1, "");
      break;
    case 2:
      updateStar(2, std::to_string(stars_.three));
      break;
    case 1:
      updateStar(1, std::to_string(stars_.two));
      break;
    default:
      break;
  }
}

void GameTipLayer::progressChanged() {
  updateLianXiao();
  updateCombo();
  updateColors();
}

void GameTipLayer::updateStar(int kind, const std::string& text) {
  auto* star = dynamic_cast<engine::Sprite*>(getChildByTag(kStarTag));
  auto* label = labelAt(this, kStarScoreTag);
  if (kind == -1) {
    removeChildByTag(kStarTag, true);
    removeChildByTag(kStarScoreTag, true);
    return;
  }
  if (kind != 1 && kind != 2) return;
  if (star) star->setDisplayFrameWithName(kind == 1 ? "tipxing2.png" : "tipxing3.png");
  if (label) label->setString(text);
}

void GameTipLayer::updateColors() {
  LevelTarget* target = LevelTarget::sharedInstance();
  struct ColourState {
    int count;
    bool done;
    const TargetRow& row;
  };
  // The numbers shown are taken straight from LevelTarget, so repeated calls do no harm, unlike in
  // updateProps.
  const ColourState colours[] = {
      {target->red, target->redDone, kTargetRows[0]},       {target->blue, target->blueDone, kTargetRows[1]},
      {target->yellow, target->yellowDone, kTargetRows[2]}, {target->green, target->greenDone, kTargetRows[3]},
      {target->pink, target->pinkDone, kTargetRows[4]},     {target->white, target->whiteDone, kTargetRows[5]},
  };
  engine::Node* targetRow = getChildByTag(kTargetRowTag);
  if (!targetRow) return;
  for (const ColourState& colour : colours) {
    if (colour.done) {
      targetRow->removeChildByTag(colour.row.labelTag, true);
      targetRow->removeChildByTag(colour.row.iconTag, true);
    } else if (auto* label = labelAt(targetRow, colour.row.labelTag)) {
      label->setString(std::to_string(colour.count));
    }
  }
}

void GameTipLayer::updateCombo() {
  engine::Node* targetRow = getChildByTag(kTargetRowTag);
  // The combo number is not counted down; it stays as init wrote it until the target is done.
  if (!targetRow || !LevelTarget::sharedInstance()->comboDone) return;
  targetRow->removeChildByTag(kComboLabelTag, true);
  targetRow->removeChildByTag(kComboIconTag, true);
}

void GameTipLayer::updateLianXiao() {
  engine::Node* targetRow = getChildByTag(kTargetRowTag);
  if (!targetRow || !LevelTarget::sharedInstance()->amountDone) return;
  targetRow->removeChildByTag(kAmountIconTag, true);
}

void GameTipLayer::updateProps(int type) {
  engine::Node* targetRow = getChildByTag(kTargetRowTag);
  if (!targetRow) return;
  LevelTarget* target = LevelTarget::sharedInstance();
  // Boosters 1 and 2 by number; every other number means the third.
  const TargetRow& row = type == 1 ? kTargetRows[6] : type == 2 ? kTargetRows[7] : kTargetRows[8];
  // The done flag decides between removing and counting, so LevelTarget must already include this
  // booster use.
  bool done = type == 1 ? target->props1Done : type == 2 ? target->props2Done : target->props3Done;
  if (done) {
    targetRow->removeChildByTag(row.labelTag, true);
    targetRow->removeChildByTag(row.iconTag, true);
  } else if (auto* label = labelAt(targetRow, row.labelTag)) {
    // The label itself holds the remaining count: "3" is read back, lowered and written as "2".
    // Each use must therefore call this exactly once.
    label->setString(std::to_string(engine::Value(label->getString()).asInt() - 1));
  }
}
