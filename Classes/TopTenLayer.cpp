/*
 * Builds the score-mode lobby as a nest of tagged nodes: the frame on the layer, the board in the
 * frame, the countdown and the player's row on the board. Later steps find these nodes again by
 * tag, so the leaderboard has to be built before the buttons and before the table reports the
 * player's row. A timer rewrites the countdown while the screen runs. The saved state supplies the
 * mode, the coins and the chosen boosters, and play checks and charges them before it changes the
 * screen.
 */
#include "TopTenLayer.h"

#include "GameText.h"
#include "JNIUtil.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "TopScrollLayer.h"
#include "engine/action/Actions.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/Services.h"

#include <array>
#include <iterator>
#include <string>

namespace {

// Only this value of "mode" selects the timed table, events and game; any other value gets those
// of the moves mode.
constexpr int kTimedMode = 2;
constexpr float kCountdownInterval = 0.1f;
constexpr float kLeaderboardLift = 45;
constexpr float kSlotsDrop = 135;
constexpr float kPlayDrop = 194;
constexpr engine::Vec2 kCoinFromTopRight{42, 18};
// On the right end of the board's countdown band, clear of the table's top row.
constexpr engine::Vec2 kBackFromTopRight{30, 31};
constexpr float kBackScale = 0.8f;
constexpr float kMyRowShift = 40;
constexpr float kMyRowLift = 5;
constexpr float kFlowerDrop = 3;
constexpr const char* kRowFont = "20thbold.ttf";
constexpr float kRowFontSize = 12;
constexpr float kMyBestX = 150;
constexpr float kMyRankX = 55;
// Dark on the row's light pills.
constexpr engine::Color3B kMyRowInk{75, 46, 57};

// The countdown: what each unit counts down from, and where its label sits
// (from the board's top centre), how big and how anchored. Minutes and seconds
// read as a clock's, two digits each; hours, minutes and seconds stand 33
// points apart, with the board's colons halfway between.
struct CountdownLabel {
  int tag;
  // Host method whose answer is subtracted from `from`: with 7 and an answer of 2 the label shows
  // 5.
  const char* hostMethod;
  int from;
  engine::Vec2 offset;
  float scale;
  engine::Vec2 anchor;
  int digits;  ///< at least this many, padded with zeros
};
// Units are passed on by reference to these entries, never as copies, because hostMethodOf works
// out the index from the address.
constexpr CountdownLabel kCountdown[] = {
    {TopTenLayer::kDaysTag, "getCurrentWeek", 7, {-18, -32}, 0.5f, {0, 0}, 1},
    {TopTenLayer::kHoursTag, "getCurrentHour", 24, {22, -25}, 0.5f, {0.5f, 0.5f}, 1},
    {TopTenLayer::kMinutesTag, "getCurrentMinute", 60, {55, -25}, 0.45f, {0.5f, 0.5f}, 2},
    {TopTenLayer::kSecondsTag, "getCurrentSecond", 60, {88, -25}, 0.45f, {0.5f, 0.5f}, 2},
};

/// The mode's analytics event for the first chosen booster, in booster order.
constexpr const char* kTimedEvents[] = {"Square_Dash", "Magic_Dash", "Cross_Dash"};
// Both event lists are indexed by booster number less one, so each needs an entry for boosters 1
// to 3.
constexpr const char* kMovesEvents[] = {"Square_Puzzle", "Magic_Puzzle", "Cross_Puzzle"};

/// The host method that `unit` asks, as text made once: the countdown asks
/// every tenth of a second, and a longer name would be allocated anew each time.
const std::string& hostMethodOf(const CountdownLabel& unit) {
  // Filled on the first call and never deleted, so the returned references stay valid for the rest
  // of the program.
  static const auto* names = [] {
    auto* all = new std::array<std::string, std::size(kCountdown)>();
    for (size_t i = 0; i < all->size(); ++i) (*all)[i] = kCountdown[i].hostMethod;
    return all;
  }();
  // The distance from the start of the table is the index: the minutes entry gives 2. A unit from
  // outside kCountdown would give a meaningless one.
  return (*names)[static_cast<size_t>(&unit - kCountdown)];
}

std::string countdownText(const CountdownLabel& unit) {
  std::string text = std::to_string(unit.from - JNIUtil::timeUtil(hostMethodOf(unit)));
  // For seconds, 60 - 53 gives "7", which becomes "07"; hours ask for one digit and stay unpadded.
  // The size check also matters for the subtraction, which is unsigned and would wrap to a huge
  // count for a text longer than `digits`.
  if (text.size() < static_cast<size_t>(unit.digits)) text.insert(0, unit.digits - text.size(), '0');
  return text;
}

}  // namespace

engine::Scene* TopTenLayer::scene() { return kit::sceneWith<TopTenLayer>(); }

bool TopTenLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  // The sheets go into the frame cache before anything below asks for a picture; the second one
  // depends on the language.
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  frames.addSpriteFramesWithFile("EnterLayer.plist");
  frames.addSpriteFramesWithFile(kit::byLanguage("Enter_EN.plist", "Enter_ZH.plist"));
  engine::Size win = engine::Director::shared().getWinSize();

  engine::Sprite* background = kit::sprite("choose_bg.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  // Comes before addButtons, which fetches the frame by tag without a null check and hangs the
  // back button on it.
  addLeaderboard();
  kit::addBoosterSlots(this, win.height / 2 - kSlotsDrop, kFirstSlotTag, true);
  addButtons();
  // The labels already carry their first values from addCountdown, so nothing is blank before the
  // first tick.
  schedule(&TopTenLayer::timeCounting, kCountdownInterval);
  kit::addCoinDisplay(this, {win.width - kCoinFromTopRight.x, win.height - kCoinFromTopRight.y});
  showTop();
  return true;
}

// Positions on the board count from the board's own corner, so moving the frame or the board
// carries the countdown and the row along. A new parent between these nodes would break the tag
// lookups in timeCounting and addLocalInfo.
void TopTenLayer::addLeaderboard() {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* frame = kit::sprite("bg_frame.png");
  frame->setPosition(win.width / 2, win.height / 2);
  addChild(frame, 0, kBoardFrameTag);
  engine::Size frameSize = frame->getContentSize();
  engine::Sprite* board = kit::sprite(kit::byLanguage("paihangbangdiban_en.png", "paihangbangdiban_cn.png"));
  board->setPosition(frameSize.width / 2, frameSize.height / 2 + kLeaderboardLift);
  frame->addChild(board, 0, kLeaderboardTag);
  addCountdown(board);

  engine::Size size = board->getContentSize();
  engine::Sprite* myRow = kit::sprite(kit::byLanguage("mytop_en.png", "mytop_cn.png"));
  // The height is measured from the board's bottom: a sign 30 points high is placed at y 35.
  myRow->setPosition(size.width / 2 - kMyRowShift, myRow->getContentSize().height + kMyRowLift);
  board->addChild(myRow, 0, kMyRowTag);
  engine::Sprite* flower = kit::sprite("top_flower.png");
  flower->setPosition(0, size.height - kFlowerDrop);
  board->addChild(flower);
}

void TopTenLayer::addCountdown(engine::Node* board) {
  engine::Size size = board->getContentSize();
  for (const CountdownLabel& unit : kCountdown) {
    engine::LabelAtlas* label = numberLabel(countdownText(unit));
    // Offsets run from the middle of the board's top edge: on a board 300 wide and 400 high the
    // hours label is placed at (172, 375).
    label->setPosition(size.width / 2 + unit.offset.x, size.height + unit.offset.y);
    label->setScale(unit.scale);
    label->setAnchorPoint(unit.anchor);
    board->addChild(label, 0, unit.tag);
  }
}

void TopTenLayer::addButtons() {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Menu* play = kit::menuMaker(
      this, kit::byLanguage("play1_en.png", "play1_cn.png"), kit::byLanguage("play2_en.png", "play2_cn.png"),
      [this] { playPressed(); }, {win.width / 2, win.height / 2 - kPlayDrop}, 0, kit::kModalButtonPriority, kPlayTag);
  // The pulse runs on the button, the menu's first child, and not on the menu that holds it.
  kit::pulse(play->getChildren().front());

  engine::Node* frame = getChildByTag(kBoardFrameTag);
  engine::Size frameSize = frame->getContentSize();
  // The back button belongs to the frame, so its place is counted from the frame's top right
  // corner, while play is placed on the layer from the middle of the screen.
  engine::Menu* back = kit::menuMaker(frame, "back1.png", "back2.png", [this] { backPressed(); },
                                      {frameSize.width - kBackFromTopRight.x, frameSize.height - kBackFromTopRight.y});
  back->getChildren().front()->setScale(kBackScale);
}

void TopTenLayer::onEnter() {
  engine::Layer::onEnter();
  // Shown on every entry and not only in init, because the saved coins may have changed while
  // another screen was in front.
  kit::showCoins(this);
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Entering the lobby uses up the retry flag; the store is written only when the flag is set.
  if (store.getBoolForKey(keys::kRetry)) store.setBoolForKey(keys::kRetry, false);
}

void TopTenLayer::keyBackClicked() { backPressed(); }

void TopTenLayer::backPressed() {
  // The choices live in the store and would outlast this screen, so they are dropped before
  // leaving.
  kit::clearBoosterChoices();
  ScreenFlow::replaceWith(Screen::kMainMenu);
}

// Adds up the prices of the chosen boosters, then either shows the tip or charges and starts. The
// choices themselves stay in the store.
void TopTenLayer::playPressed() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  int cost = 0;
  int firstChosen = 0;
  for (int booster = 1; booster <= 3; ++booster) {
    if (!store.getBoolForKey(keys::props(booster))) continue;
    cost += kit::boosterPrice(booster);
    // Keeps the lowest chosen number: with boosters 2 and 3 chosen, both are paid for but the
    // event is that of booster 2.
    if (firstChosen == 0) firstChosen = booster;
  }
  int coins = store.getIntegerForKey(keys::kCoin);
  // Tested before anything is written, so a refusal leaves coins and choices as they were. An
  // exact match passes: 100 coins for a cost of 100 leaves 0.
  if (coins - cost < 0) {
    // Over the booster slots, whose price it is about.
    const engine::Size win = engine::Director::shared().getWinSize();
    kit::showNotEnoughCoins(this, {win.width / 2, win.height / 2 - kSlotsDrop});
    return;
  }
  store.setIntegerForKey(keys::kCoin, coins - cost);
  bool timed = store.getIntegerForKey(keys::kMode) == kTimedMode;
  // With no booster chosen firstChosen is 0, and the test keeps the index from becoming -1.
  if (firstChosen > 0) engine::Services::analytics().event((timed ? kTimedEvents : kMovesEvents)[firstChosen - 1]);
  ScreenFlow::replaceWith(timed ? Screen::kTimedGame : Screen::kMovesGame);
}

void TopTenLayer::timeCounting(float) {
  engine::Node* board = getChildByTag(kBoardFrameTag);
  board = board ? board->getChildByTag(kLeaderboardTag) : nullptr;
  // Without the board there is nothing to update, and the tick does nothing.
  if (!board) return;
  for (const CountdownLabel& unit : kCountdown) {
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(board->getChildByTag(unit.tag)))
      label->setString(countdownText(unit));
  }
}

void TopTenLayer::showTop() {
  bool timed = engine::KeyValueStore::shared().getIntegerForKey(keys::kMode) == kTimedMode;
  engine::Layer* table = timed ? static_cast<engine::Layer*>(TopScrollLayer::create()) : TopScrollLayer1::create();
  // The table must be a direct child of this layer, since it reports the player's rank to its
  // parent. If none could be created, the lobby works on without it.
  if (table) addChild(table, 0, kTableLayerTag);
}

void TopTenLayer::showRankAndScor(int rank, int score) {
  hostRank_ = rank;
  hostScore_ = score;
}

// Called by the table once it knows the player's rank. Labels are added and not replaced, so a
// second call would draw over the first; without the row sign nothing is added.
void TopTenLayer::addLocalInfo(const std::string& rank, const std::string& best) {
  engine::Node* board = getChildByTag(kBoardFrameTag);
  board = board ? board->getChildByTag(kLeaderboardTag) : nullptr;
  engine::Node* myRow = board ? board->getChildByTag(kMyRowTag) : nullptr;
  if (!myRow) return;
  float middle = myRow->getContentSize().height / 2;
  auto* bestLabel = engine::LabelTTF::create(best, kRowFont, kRowFontSize);
  // Anchored at the left edge, so a longer number grows to the right from a fixed x; the rank
  // label does the same.
  bestLabel->setAnchorPoint({0, 0.5f});
  bestLabel->setPosition(kMyBestX, middle);
  bestLabel->setColor(kMyRowInk);
  myRow->addChild(bestLabel, 0, kMyBestTag);
  auto* rankLabel = engine::LabelTTF::create(rank, kRowFont, kRowFontSize);
  rankLabel->setAnchorPoint({0, 0.5f});
  rankLabel->setPosition(kMyRankX, middle);
  rankLabel->setColor(kMyRowInk);
  myRow->addChild(rankLabel, 0, kMyRankTag);
}
