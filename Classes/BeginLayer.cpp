/*
 * Builds the dialog shown before a level and handles its two buttons. init lays everything out
 * once: the board's parts go on a sliding layer that starts above the screen, while the background
 * and the coins hang on the dialog itself and stay put. onEnter and onExit open and close the
 * logged page view, and onEnter also puts up the touch blocker. Level, best score and coins come
 * from the shared key-value store, and playPressed writes the reduced coins back there before it
 * changes the screen.
 */
#include "BeginLayer.h"

#include "BanLayer.h"
#include "GameText.h"
#include "LevelFile.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/action/Actions.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Services.h"

namespace {

constexpr const char* kPage = "PageOne";
constexpr float kStarFrameRise = 115;
constexpr float kBestLeft = -65;
constexpr float kBestRight = 35;
constexpr float kBestDrop = 10;
constexpr float kBestScale = 0.7f;
constexpr float kSlotDrop = 152;
constexpr float kTitleShift = -20;
constexpr float kTitleRise = 178;
constexpr float kTitleNumberScale = 0.65f;
constexpr float kPlayDrop = 200;
constexpr engine::Vec2 kBackShift{135, 190};
constexpr float kBackScale = 0.7f;
constexpr engine::Vec2 kCoinFromTopRight{42, 18};

}  // namespace

bool BeginLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Size win = engine::Director::shared().getWinSize();
  const engine::Vec2 centre{win.width / 2, win.height / 2};
  const int level = store.getIntegerForKey(keys::kCurrentLevel);

  // 1. Sheets; every attempt starts with no booster chosen.
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  frames.addSpriteFramesWithFile("EnterLayer.plist");
  frames.addSpriteFramesWithFile(kit::byLanguage("BeginLayer_Part_EN.plist", "BeginLayer_Part_CN.plist"));
  frames.addSpriteFramesWithFile("TipNode.plist");
  kit::clearBoosterChoices();

  // 2–3. The background stays; the board slides in from above.
  kit::addBackground(this, "choose_bg.png");
  auto* board = engine::Layer::create();
  // The slide ends at (0, 0), so the board's children are placed at their final screen positions
  // from the start. With a window 960 high the board starts at 1440, and the panel's centre at
  // 1440 + 480 = 1920, well out of sight.
  board->setPosition(0, 1.5f * win.height);
  addChild(board, 1, kSlidingLayerTag);
  boardMove(board);

  // 4–6. Panel, star frame, best score, the targets' heading.
  engine::Sprite* panel = kit::sprite("bg_frame.png");
  panel->setPosition(centre);
  board->addChild(panel, 0, kPanelTag);
  engine::Sprite* starFrame = kit::sprite("star_frame.png");
  starFrame->setPosition(centre.x, centre.y + kStarFrameRise);
  board->addChild(starFrame, 0, kStarFrameTag);
  const int best = store.getIntegerForKey(keys::bestScore(level));
  // Without a best score the tip and its field are left out altogether, rather than showing 0.
  if (best > 0) addBestScore(board, best, starFrame->getPositionY(), starFrame->getContentSize().height);
  engine::Sprite* targetTip = kit::sprite("target_tip.png");
  // Children of the panel are placed from its own lower left corner, so half its size is its
  // middle; `centre` would be wrong here.
  targetTip->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
  panel->addChild(targetTip);

  // 7. The targets, none met yet.
  const engine::Value levelFile = LevelFile::load(level);
  // A reference into levelFile, which therefore has to stay alive until addStars has read the
  // thresholds.
  const engine::Value& target = levelFile.at("target");
  kit::addTargetChecklist(board, kit::checklistRows(target, nullptr),
                          kit::layoutFileFor("Begin_Position.plist", "Begin_Position5.plist", "Begin_Position1.plist"));

  // 8–9. Booster slots; the coins on the dialog itself.
  kit::addBoosterSlots(board, centre.y - kSlotDrop, kFirstSlotTag, true);
  kit::addCoinDisplay(this, {win.width - kCoinFromTopRight.x, win.height - kCoinFromTopRight.y});

  // 10–13. Stars, title, play and back.
  addStars(starFrame, best, target);
  kit::addLevelTitle(board, "level_tip.png", {centre.x + kTitleShift, centre.y + kTitleRise}, kTitleNumberScale);
  engine::Menu* play = kit::menuMaker(
      board, "play1.png", "play2.png", [this] { playPressed(); }, {centre.x, centre.y - kPlayDrop}, 0,
      kit::kModalButtonPriority, kPlayMenuTag);
  kit::pulse(play->getChildren().front());
  engine::Menu* back = kit::menuMaker(
      board, "back1.png", "back2.png", [this] { backPressed(); }, centre + kBackShift, 0, kit::kModalButtonPriority,
      kBackMenuTag);
  back->getChildren().front()->setScale(kBackScale);
  return true;
}

void BeginLayer::addBestScore(engine::Node* board, int best, float starFrameY, float starFrameHeight) {
  engine::Size win = engine::Director::shared().getWinSize();
  // The row hangs below the star frame's centre: for a frame centred at 600 and 80 high, y is 600
  // - 60 - 10 = 530.
  float y = starFrameY - 3 * starFrameHeight / 4 - kBestDrop;
  engine::Sprite* tip = kit::sprite("best_score_tip.png");
  tip->setPosition(win.width / 2 + kBestLeft, y);
  board->addChild(tip);
  engine::Sprite* field = kit::sprite("score_frame.png");
  field->setPosition(win.width / 2 + kBestRight, y);
  board->addChild(field);
  engine::LabelAtlas* score = numberLabel(best);
  score->setAnchorPoint({0.5f, 0.5f});
  score->setScale(kBestScale);
  score->setPosition(field->getContentSize().width / 2, field->getContentSize().height / 2 - 2);
  field->addChild(score);
}

void BeginLayer::addStars(engine::Node* starFrame, int best, const engine::Value& target) {
  struct Star {
    const char* key;
    const char* picture;
    engine::Vec2 fromCentre;
  };
  static constexpr Star kStars[] = {
      {"score", "star_l.png", {-69.5f, -17}}, {"score1", "star_r.png", {72, -18}}, {"score2", "star_i.png", {2, 3}}};
  engine::Size frame = starFrame->getContentSize();
  for (const Star& star : kStars) {
    // A score equal to the threshold earns the star. With thresholds 1000, 2000 and 3000 a best of
    // 2000 shows the first two; each star is tested by itself, so the order of the table does not
    // matter.
    if (best < target.at(star.key).asInt()) continue;
    engine::Sprite* picture = kit::sprite(star.picture);
    picture->setPosition(frame.width / 2 + star.fromCentre.x, frame.height / 2 + star.fromCentre.y);
    starFrame->addChild(picture);
  }
}

void BeginLayer::onEnter() {
  engine::Layer::onEnter();
  engine::Services::analytics().beginLogPageView(kPage);
  // The tag check keeps the blocker single if the dialog enters the stage more than once.
  if (!getChildByTag(kBanTag)) addChild(BanLayer::create(), 0, kBanTag);
  kit::showCoins(this);
}

void BeginLayer::onExit() {
  engine::Services::analytics().endLogPageView(kPage);
  engine::Layer::onExit();
}

void BeginLayer::boardMove(engine::Node* node) { node->runAction(engine::MoveTo::create(kSlideSeconds, {0, 0})); }

// Having exactly the price is enough: 100 coins pay for boosters worth 100 and leave 0.
void BeginLayer::playPressed() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  const int coins = store.getIntegerForKey(keys::kCoin);
  const int price = kit::priceOfChosenBoosters();
  if (coins < price) {
    // Over the booster slots, whose price it is about.
    const engine::Size win = engine::Director::shared().getWinSize();
    kit::showNotEnoughCoins(this, {win.width / 2, win.height / 2 - kSlotDrop});
    return;
  }
  // The charge is stored before the level opens, so that the new screen finds the reduced sum.
  // With 100 coins and a price of 30 the store holds 70; if the change of screen fails, 100 is
  // written back.
  store.setIntegerForKey(keys::kCoin, coins - price);
  // A level that cannot be opened keeps the player's coins.
  if (!ScreenFlow::replaceWith(Screen::kLevel)) store.setIntegerForKey(keys::kCoin, coins);
}

// Going back costs nothing, since only playPressed charges. The clean-up also stops a slide that
// is still running.
void BeginLayer::backPressed() { removeFromParentAndCleanup(true); }
