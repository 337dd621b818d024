/*
 * Shows the result of a finished timed or puzzle game on a panel and offers menu, retry and share.
 * init builds the background and panel first, because the buttons and figures are placed by the
 * panel's size, and then reads the results from the key-value store. Showing the figures also uses
 * them up: the new-best flags, the combos and the colour counts are cleared once read, so the
 * layer should be built once per game. The menu and retry buttons leave through ScreenFlow.
 */
#include "Mode2OverLayer.h"

#include "GameText.h"
#include "JNIUtil.h"
#include "NewBestBadge.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

// Any other stored mode is shown with the puzzle title, score, best and combo.
constexpr int kTimedMode = 2;
constexpr int kLevelMode = 1;
constexpr float kButtonShift = 80;
constexpr float kTitleScale = 0.8f;
constexpr float kScoreDrop = 25;
constexpr float kSignScale = 0.6f;
constexpr float kBestLift = 35;
constexpr float kSignToNumber = 25;
constexpr float kNewBestDrop = 10;
// Right of a 7-digit score under the title, so that the badge covers none of its digits.
constexpr float kNewBestAcross = 5.0f / 6;
constexpr int kNewBestZ = 2;
constexpr float kCountScale = 0.5f;
constexpr float kDashGap = 5;

/// The colour signs by colour 1..5: their place on the panel as fractions of
/// its width plus a shift, and their height.
struct ColourPlace {
  float widthFraction;
  float shift;
  float y;
};
// Colours 1 and 2 form the upper row and 3 to 5 the lower one. On a panel 280 wide, colour 1 sits
// at 40 + 5 = 45, colour 2 at 126 and colour 5 at 210 - 5 = 205.
constexpr ColourPlace kColourPlaces[] = {
    {1.0f / 7, 5, 130}, {9.0f / 20, 0, 130}, {1.0f / 7, 5, 100}, {9.0f / 20, 0, 100}, {3.0f / 4, -5, 100},
};

/// A number label at the sign's right, vertically centred on it.
void addNumberBeside(engine::Node* sign, int number) {
  engine::LabelAtlas* label = numberLabel(number);
  label->setAnchorPoint({0, 0.5f});
  // The label is a child of the sign and shares its scale: at the 0.6 used for both signs, the gap
  // of 25 measures 15 on the panel.
  label->setPosition(sign->getContentSize().width + kSignToNumber, sign->getContentSize().height / 2);
  sign->addChild(label);
}

}  // namespace

engine::Scene* Mode2OverLayer::scene() { return kit::sceneWith<Mode2OverLayer>(); }

bool Mode2OverLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(
      kit::byLanguage("Mode2Board_EN.plist", "Mode2Board_CN.plist"));
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* background = kit::sprite("choose_bg.png");
  background->setPosition(win.width / 2, win.height / 2);
  addChild(background);
  engine::Sprite* panel = kit::sprite("dibanxiao.png");
  panel->setPosition(win.width / 2, win.height / 2);
  addChild(panel);
  engine::Size size = panel->getContentSize();

  // The three buttons share one row an eighth of the way up the panel, with share in the middle
  // and the others 80 to each side.
  float buttonY = size.height / 8;
  kit::menuMaker(
      panel, "button_menu1.png", "button_menu2.png", [this] { backPressed(); },
      {size.width / 2 - kButtonShift, buttonY}, 0, kit::kModalButtonPriority);
  kit::menuMaker(
      panel, "button_retry1.png", "button_retry2.png", [this] { retryPressed(); },
      {size.width / 2 + kButtonShift, buttonY}, 0, kit::kModalButtonPriority);
  kit::menuMaker(
      panel, "button_share1.png", "button_share2.png", [this] { sharePressed(); }, {size.width / 2, buttonY}, 0,
      kit::kModalButtonPriority);

  // Decided once here and passed on, so the title, score, best and combo all belong to the same
  // mode.
  bool timed = engine::KeyValueStore::shared().getIntegerForKey(keys::kMode) == kTimedMode;
  addFigures(panel, timed);
  addColourCounts(panel);
  kit::addGrassAndPigs(this);
  kit::showAdvertisementEveryFourth(true);
  return true;
}

void Mode2OverLayer::addFigures(engine::Node* panel, bool timed) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::Size size = panel->getContentSize();

  // The title, and the score of the game under it.
  engine::Sprite* title = kit::sprite(timed ? kit::byLanguage("rush_en.png", "rush_cn.png")
                                            : kit::byLanguage("puzzle_en.png", "puzzle_cn.png"));
  title->setScale(kTitleScale);
  title->setPosition(size.width / 2, size.height * 7 / 8);
  panel->addChild(title, 0, kTitleTag);
  engine::LabelAtlas* score = numberLabel(store.getIntegerForKey(timed ? keys::kScoreMode2 : keys::kScoreMode3));
  score->setAnchorPoint({0.5f, 1});
  engine::Size titleSize = title->getContentSize();
  // The score hangs under the title in the title's own coordinates, anchored at its top edge. A
  // title 60 high and a score 30 high give 30 - 15 - 25 = -10, which is 10 below the title's
  // bottom edge before the title's scale of 0.8.
  score->setPosition(titleSize.width / 2, titleSize.height / 2 - score->getContentSize().height / 2 - kScoreDrop);
  title->addChild(score);

  engine::Sprite* best = kit::sprite("best_scoretip.png");
  best->setScale(kSignScale);
  best->setPosition(size.width / 3, size.height / 2 + kBestLift);
  panel->addChild(best, 0, kBestTag);
  addNumberBeside(best, store.getIntegerForKey(timed ? keys::kMode2Best : keys::kMode3Best));

  // The two modes share one badge: either flag shows it, and both are cleared so that it doesn't
  // appear again on the next result.
  if (store.getBoolForKey(keys::kNewBest2) || store.getBoolForKey(keys::kNewBest3)) {
    store.setBoolForKey(keys::kNewBest2, false);
    store.setBoolForKey(keys::kNewBest3, false);
    engine::Sprite* badge =
        kit::addNewBestBadge(panel, {size.width * kNewBestAcross, size.height * 3 / 4 - kNewBestDrop}, kNewBestZ);
    badge->setTag(kNewBestTag);
  }

  // The highest combo of the game; the next game starts from none.
  engine::Sprite* combo = kit::sprite("zuigaolianji.png");
  combo->setScale(kSignScale);
  combo->setPosition(size.width / 3, size.height / 2);
  panel->addChild(combo, 0, kComboTag);
  addNumberBeside(combo, store.getIntegerForKey(timed ? keys::kMode2Combo : keys::kMode3Combo));
  // Both combos are reset whichever mode was played, and only after the label above has taken its
  // value.
  store.setIntegerForKey(keys::kMode2Combo, 0);
  store.setIntegerForKey(keys::kMode3Combo, 0);
}

void Mode2OverLayer::addColourCounts(engine::Node* panel) {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile("TipNode.plist");
  engine::Size size = panel->getContentSize();
  // Colours count from 1 and the table from 0, hence the index colour - 1. A further colour needs
  // its own entry in kColourPlaces as well as a higher limit here.
  for (int colour = 1; colour <= 5; ++colour) {
    const ColourPlace& place = kColourPlaces[colour - 1];
    engine::Sprite* sign = kit::sprite(formatted("tip%d.png", colour));
    sign->setPosition(size.width * place.widthFraction + place.shift, place.y);
    panel->addChild(sign, 0, kColourSignTag + colour);
    engine::Sprite* dash = kit::sprite("-.png");
    dash->setPosition(sign->getContentSize().width + kDashGap, sign->getContentSize().height / 2);
    sign->addChild(dash);
    engine::LabelAtlas* count = numberLabel(store.getIntegerForKey(keys::colourCount(colour)));
    count->setScale(kCountScale);
    count->setAnchorPoint({0, 0.5f});
    // The count is a child of the dash and the dash a child of the sign, so each position is local
    // to its parent and moving a sign carries all three.
    count->setPosition(dash->getContentSize().width + kDashGap, dash->getContentSize().height / 2);
    dash->addChild(count);
    // Cleared straight after the label is made, so the next game counts from zero.
    store.setIntegerForKey(keys::colourCount(colour), 0);
  }
}

void Mode2OverLayer::keyBackClicked() { backPressed(); }

// Shared by the menu button and the back key.
void Mode2OverLayer::backPressed() { ScreenFlow::leaveAllFor(Screen::kMainMenu); }

void Mode2OverLayer::retryPressed() {
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Set before leaving because the next screen reads it: on the level map it skips the clouds and
  // opens the start dialog at once.
  store.setBoolForKey(keys::kRetry, true);
  // Mode 1 is played from the level map, so its retry returns there; the other modes go back to
  // the lobby.
  ScreenFlow::leaveAllFor(store.getIntegerForKey(keys::kMode) == kLevelMode ? Screen::kMap : Screen::kLobby);
}

void Mode2OverLayer::sharePressed() { JNIUtil::hostShare("share", kit::shareText()); }
