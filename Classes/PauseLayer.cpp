/*
 * Builds a screen over a game and holds that game still through the director's pause. init lays
 * out the children and picks the reminder from the stored mode, and onEnter does the pausing. Each
 * way out of the game resumes the director first. Retry and menu then reset entries in the
 * key-value store and end in leaveGameFor, which pauses again when the next screen cannot be
 * shown.
 */
#include "PauseLayer.h"

#include "BanLayer.h"
#include "LevelFile.h"
#include "LevelTarget.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "SoundSwitches.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr int kLevelMode = 1;
constexpr int kTimedMode = 2;

// Layout, in points.
constexpr float kPanelRaise = 20;
constexpr float kHelpScale = 0.7f;
constexpr float kButtonSpacing = 80;
constexpr float kButtonHeightShare = 1.0f / 8;
constexpr float kTargetTipHeightShare = 3.0f / 5;
constexpr float kTitleHeightShare = 7.0f / 8;
constexpr float kLevelTitleLeft = 20;
constexpr float kLevelTitleRaise = 162;
constexpr float kLevelNumberGap = 10;
constexpr float kLevelNumberScale = 0.5f;
constexpr float kSwitchInset = 25;

constexpr const char* kChecklistLayout = "Pause_Position.plist";

}  // namespace

bool PauseLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  // The sheets are loaded before any child is built, since the sprites below are asked for by
  // frame name.
  cache.addSpriteFramesWithFile(kit::byLanguage("Pause_EN.plist", "Pause_CN.plist"));
  cache.addSpriteFramesWithFile(kit::byLanguage("BeginLayer_Part_EN.plist", "BeginLayer_Part_CN.plist"));
  cache.addSpriteFramesWithFile("TipNode.plist");
  cache.addSpriteFramesWithFile("HelpButton.plist");
  // The game underneath takes no touch while the pause screen is up.
  addChild(BanLayer::create());

  kit::addBackground(this, "bg.png");
  kit::addGrassAndPigs(this);
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* panel = kit::sprite("dibanxiao.png");
  panel->setPosition(win.width / 2, win.height / 2 + kPanelRaise);
  addChild(panel, 0, kPanelTag);

  engine::Menu* help = kit::menuMaker(
      this, "help1.png", "help2.png", [this] { helpPressed(); }, {}, 0, kit::kModalButtonPriority);
  engine::MenuItem* helpItem = kit::itemOf(help);
  engine::Size helpSize = helpItem->getContentSize();
  helpItem->setScale(kHelpScale);
  // The offset uses the unscaled size while the item is drawn at 0.7, which leaves a margin to the
  // screen's edges. For a button 40 points wide the centre is 20 from the right edge and the drawn
  // half is 14, so 6 points stay free.
  help->setPosition(win.width - helpSize.width / 2, win.height - helpSize.height / 2);

  addButtons(panel);
  // The mode comes from the store, not from the game layer. Mode 1 gets the level's targets; any
  // other value gets the score reminder, where 2 selects the timed title and the rest the puzzle
  // title.
  int mode = engine::KeyValueStore::shared().getIntegerForKey(keys::kMode);
  if (mode == kLevelMode) {
    addLevelReminder(panel);
  } else {
    addScoreModeReminder(panel, mode);
  }
  // y grows upwards, so the inset of 25 is subtracted from the window's height to reach the top
  // left corner.
  SoundSwitches::addTo(
      this, {kSwitchInset, win.height - kSwitchInset}, [this] { soundPressed(); }, [this] { musicPressed(); });
  return true;
}

void PauseLayer::onEnter() {
  engine::Layer::onEnter();
  // Also on the way back from the tutorial, which lets the director run for its demonstrations.
  engine::Director::shared().pause();
}

void PauseLayer::addButtons(engine::Node* panel) {
  engine::Size size = panel->getContentSize();
  // The buttons are children of the panel, so their places are in panel coordinates: one eighth of
  // its height up, with centres at the middle and 80 points to either side.
  float y = size.height * kButtonHeightShare;
  float centre = size.width / 2;
  kit::menuMaker(
      panel, "button_back1.png", "button_back2.png", [this] { gameBack(); }, {centre, y}, 0, kit::kModalButtonPriority);
  kit::menuMaker(
      panel, "button_retry1.png", "button_retry2.png", [this] { gameRetry(); }, {centre + kButtonSpacing, y}, 0,
      kit::kModalButtonPriority);
  kit::menuMaker(
      panel, "button_menu1.png", "button_menu2.png", [this] { gameMenu(); }, {centre - kButtonSpacing, y}, 0,
      kit::kModalButtonPriority);
}

void PauseLayer::addLevelReminder(engine::Node* panel) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Size size = panel->getContentSize();
  engine::Sprite* tip = kit::sprite("target_tip.png");
  tip->setPosition(size.width / 2, size.height * kTargetTipHeightShare);
  panel->addChild(tip);
  // The title is a child of the layer, unlike the tip above, so its place is measured in the
  // window and does not follow the panel. In a window of 320 by 480 it is given (140, 402).
  kit::addLevelTitle(this, kit::byLanguage("level_tip_en.png", "level_tip_cn.png"),
                     {win.width / 2 - kLevelTitleLeft, win.height / 2 + kLevelTitleRaise}, kLevelNumberScale,
                     kLevelNumberGap);
  // The radios show what the game layer's tracker holds; a pause screen without a level shows none met.
  const LevelTarget* met = LevelTarget::hasInstance() ? LevelTarget::sharedInstance() : nullptr;
  kit::addTargetChecklist(this, kit::checklistRows(LevelFile::current().at("target"), met), kChecklistLayout);
}

void PauseLayer::addScoreModeReminder(engine::Node* panel, int mode) {
  engine::Size size = panel->getContentSize();
  const bool timed = mode == kTimedMode;
  engine::Sprite* title = kit::sprite(timed ? kit::byLanguage("rush_en.png", "rush_cn.png")
                                            : kit::byLanguage("puzzle_en.png", "puzzle_cn.png"));
  title->setPosition(size.width / 2, size.height * kTitleHeightShare);
  panel->addChild(title);
  engine::Sprite* tip = kit::sprite(kit::byLanguage("pause_tip_en.png", "pause_tip_cn.png"));
  tip->setPosition(size.width / 2, size.height / 2);
  panel->addChild(tip);
}

void PauseLayer::gameBack() {
  engine::Director::shared().resume();
  // Kept as the last statement: the parent's reference may be the one that keeps this layer alive,
  // so no member may be used after it.
  removeFromParentAndCleanup(true);
}

void PauseLayer::gameRetry() {
  engine::Director::shared().resume();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // A continue not yet used and the boosters bought are lost with the game.
  store.setIntegerForKey(keys::kGoOn, 0);
  for (int booster = 1; booster <= 3; ++booster) store.setBoolForKey(keys::props(booster), false);
  // Only a retry counts keys::kAd up and sets keys::kRetry; gameMenu leaves both as they are.
  store.setIntegerForKey(keys::kAd, store.getIntegerForKey(keys::kAd) + 1);
  store.setBoolForKey(keys::kRetry, true);
  leaveGameFor(store.getIntegerForKey(keys::kMode) == kLevelMode ? Screen::kMap : Screen::kLobby);
}

void PauseLayer::gameMenu() {
  engine::Director::shared().resume();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // Clears the same entries as gameRetry, so neither boosters nor a pending continue carry over
  // into the next game.
  for (int booster = 1; booster <= 3; ++booster) store.setBoolForKey(keys::props(booster), false);
  store.setIntegerForKey(keys::kGoOn, 0);
  leaveGameFor(Screen::kMainMenu);
}

// The callers have resumed the director and written the store before they come here. This method
// only switches screens, and restores the pause if that fails.
void PauseLayer::leaveGameFor(Screen next) {
  engine::Director& director = engine::Director::shared();
  // Fetched before the switch is requested, so that the pointer surely names the scene being left
  // and not the one that follows.
  engine::Scene* game = director.getRunningScene();
  if (!ScreenFlow::replaceWith(next)) {
    // Nowhere to go: the pause screen stays, and so does the pause.
    director.pause();
    return;
  }
  // The director swaps the scenes only after the next frame's timers and
  // actions; the left game must not tick, end or move in that frame.
  if (game) game->cleanup();
}

void PauseLayer::helpPressed() { ScreenFlow::push(Screen::kHelp); }

void PauseLayer::musicPressed() { SoundSwitches::toggleMusic(this); }

void PauseLayer::soundPressed() { SoundSwitches::toggleSound(this); }
