/*
 * Builds the continue offer and passes the player's answer back to the level through the store.
 * Both buttons write a flag and pop this screen; GameMode1::onEnter() then reads the flag and
 * either shows the bought allowance or plays the ending. Coins are taken only after the whole
 * price has been checked, so a refused continue changes nothing in the store.
 */
#include "GameLoseLayer.h"

#include "BanLayer.h"
#include "LevelFile.h"
#include "LevelTarget.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kPage = "PageOne";
constexpr float kTitleShift = -20;
constexpr float kTitleRise = 162;
constexpr float kTitleNumberScale = 0.6f;
constexpr float kSlotDrop = 100;
constexpr engine::Vec2 kCoinFromTopRight{45, 15};

}  // namespace

engine::Scene* GameLoseLayer::scene() { return kit::sceneWith<GameLoseLayer>(); }

bool GameLoseLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Size win = engine::Director::shared().getWinSize();
  const engine::Vec2 centre{win.width / 2, win.height / 2};

  // 1–2. The offer counts toward the advertisement spacing; it shows none itself.
  store.setIntegerForKey(keys::kAd, store.getIntegerForKey(keys::kAd) + 1);
  addChild(BanLayer::create());
  // Done before the slots are built, so that choices left from an earlier screen do not enter the
  // price that continuePressed() adds up.
  kit::clearBoosterChoices();

  // 3. Background, panel, sheets.
  kit::addBackground(this, "choose_bg.png");
  engine::Sprite* panel = kit::sprite("bg_frame.png");
  panel->setPosition(centre);
  addChild(panel, 0, kPanelTag);
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  frames.addSpriteFramesWithFile(kit::byLanguage("Lose_EN.plist", "Lose_CN.plist"));
  frames.addSpriteFramesWithFile("EnterLayer.plist");
  frames.addSpriteFramesWithFile("TipNode.plist");

  // 4–6. Title, what a continue gives, the targets' heading.
  kit::addLevelTitle(this, kit::byLanguage("level_tip_en.png", "level_tip_cn.png"),
                     {centre.x + kTitleShift, centre.y + kTitleRise}, kTitleNumberScale);
  const engine::Value level = LevelFile::current();
  // A level counts as timed from a "time" value of 1 upwards; with 0 the offer shows the picture
  // for moves.
  const bool timed = level.at("mode").at("time").asInt() >= 1;
  engine::Size panelSize = panel->getContentSize();
  engine::Sprite* offer = kit::sprite(timed ? "continuetime.png" : "continuestep.png");
  // The offer is a child of the panel, so its place is measured from the panel's size and not from
  // the window's.
  offer->setPosition(panelSize.width / 2, 2 * panelSize.height / 5);
  panel->addChild(offer, 0, kOfferTag);
  engine::Sprite* heading = kit::sprite(kit::byLanguage("target_tip_en.png", "target_tip_cn.png"));
  heading->setPosition(centre.x, 3 * panelSize.height / 4);
  panel->addChild(heading);

  // 7. The targets as the level left them (no level alive: none met).
  const LevelTarget* met = LevelTarget::hasInstance() ? LevelTarget::sharedInstance() : nullptr;
  kit::addTargetChecklist(this, kit::checklistRows(level.at("target"), met), "Lose_Position.plist");

  // 8–10. Booster slots, continue and end, coins.
  kit::addBoosterSlots(this, centre.y - kSlotDrop, kFirstSlotTag, false);
  kit::menuMaker(
      this, "continue.png", "continue1.png", [this] { continuePressed(); }, {win.width / 4, win.height / 6}, 0,
      kit::kModalButtonPriority, kContinueMenuTag);
  kit::menuMaker(
      this, "end.png", "end1.png", [this] { endPressed(); }, {3 * win.width / 4, win.height / 6}, 0,
      kit::kModalButtonPriority, kEndMenuTag);
  kit::addCoinDisplay(this, {win.width - kCoinFromTopRight.x, win.height - kCoinFromTopRight.y});
  return true;
}

void GameLoseLayer::onEnter() {
  engine::Layer::onEnter();
  kit::showCoins(this);
  engine::Services::analytics().beginLogPageView(kPage);
}

void GameLoseLayer::onExit() {
  engine::Services::analytics().endLogPageView(kPage);
  engine::Layer::onExit();
}

void GameLoseLayer::continuePressed() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int coins = store.getIntegerForKey(keys::kCoin);
  // With chosen boosters worth 6 the price is 6 + 5 = 11: 10 coins bring up the message and leave
  // the screen open, 11 coins pay and leave 0.
  const int price = kit::priceOfChosenBoosters() + kContinuePrice;
  if (coins < price) {
    // Over the booster slots, whose price it is about.
    const engine::Size win = engine::Director::shared().getWinSize();
    kit::showNotEnoughCoins(this, {win.width / 2, win.height / 2 - kSlotDrop});
    return;
  }
  store.setIntegerForKey(keys::kCoin, coins - price);
  // Must be stored before the pop. onEnter() of the level looks for it to lift the blockers, and
  // applyBoughtContinue() sets it back to 0 when the allowance is really granted.
  store.setIntegerForKey(keys::kGoOn, 1);
  engine::Services::analytics().event("Level_Goon");
  store.setIntegerForKey(keys::kContinuesBought, store.getIntegerForKey(keys::kContinuesBought) + 1);
  ScreenFlow::pop();
}

void GameLoseLayer::endPressed() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  kit::clearBoosterChoices();
  // The level's onEnter() sets this back to 0 and plays the losing effect. The booster choices are
  // cleared first, so that its addProps() finds none to place.
  store.setIntegerForKey(keys::kNoGoOn, 1);
  ScreenFlow::pop();
}
