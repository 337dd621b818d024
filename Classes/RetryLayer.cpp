/*
 * Builds the failed-level screen in one pass and leads back to the map. `init` clears the booster
 * choices, loads the picture sheets, then lays out the panel, the texts, the two menus and the
 * target checklist. Both buttons and the back key end in the same screen change; retry differs
 * only by a saved flag.
 */
#include "RetryLayer.h"

#include "BanLayer.h"
#include "LevelFile.h"
#include "LevelTarget.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "StoreKeys.h"
#include "engine/data/KeyValueStore.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr float kPanelRise = 20;
constexpr float kTitleShift = -20;
constexpr float kTitleRise = 162;
constexpr float kTitleNumberScale = 0.5f;
constexpr float kBannerRise = 100;
constexpr float kBackScale = 0.8f;
constexpr engine::Vec2 kBackShift{130, 185};

}  // namespace

bool RetryLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::Size win = engine::Director::shared().getWinSize();
  // The layer's own children are placed from this point. In a 640 by 960 window it is (320, 480),
  // which puts the banner at (320, 580) and the back button at (450, 665).
  const engine::Vec2 centre{win.width / 2, win.height / 2};

  // 1. Modal; the boosters bought for the level are gone.
  addChild(BanLayer::create());
  setKeypadEnabled(true);
  kit::clearBoosterChoices();

  // 2. Background, decoration, panel.
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
  // The sheets are loaded before any picture is made, so that their frames are already in the
  // cache when looked up by name.
  frames.addSpriteFramesWithFile("EnterLayer.plist");
  frames.addSpriteFramesWithFile("TipNode.plist");
  frames.addSpriteFramesWithFile("GameTip.plist");
  frames.addSpriteFramesWithFile("BeginLayer_Part_EN.plist");
  kit::addBackground(this, "bg.png");
  kit::addGrassAndPigs(this);
  engine::Sprite* panel = kit::sprite("dibanxiao.png");
  panel->setPosition(centre.x, centre.y + kPanelRise);
  addChild(panel, 0, kPanelTag);
  engine::Size panelSize = panel->getContentSize();

  // 3. Title, failure banner, the targets' heading.
  kit::addLevelTitle(this, kit::byLanguage("level_tip_en.png", "level_tip_cn.png"),
                     {centre.x + kTitleShift, centre.y + kTitleRise}, kTitleNumberScale);
  engine::Sprite* banner = kit::sprite(kit::byLanguage("shibai_en.png", "shibai_cn.png"));
  banner->setPosition(centre.x, centre.y + kBannerRise);
  addChild(banner);
  engine::Sprite* heading = kit::sprite(kit::byLanguage("target_tip_en.png", "target_tip_cn.png"));
  // The heading is a child of the panel, so its position counts from the panel's lower left
  // corner, not the window's; the retry button is placed the same way.
  heading->setPosition(panelSize.width / 2, panelSize.height / 2 + 20);
  panel->addChild(heading);

  // 4. Retry and back.
  kit::menuMaker(
      panel, kit::byLanguage("retry1_en.png", "retry1_cn.png"), kit::byLanguage("retry2_en.png", "retry2_cn.png"),
      [this] { retryPressed(); }, {panelSize.width / 2, panelSize.height / 8}, 0, kit::kModalButtonPriority,
      kRetryMenuTag);
  engine::Menu* back = kit::menuMaker(
      this, "back1.png", "back2.png", [this] { backPressed(); }, centre + kBackShift, 0, kit::kModalButtonPriority,
      kBackMenuTag);
  // Scales the button inside the menu rather than the menu itself, which leaves the menu's own
  // scale alone.
  back->getChildren().front()->setScale(kBackScale);

  // 5. The targets and which were met.
  const engine::Value level = LevelFile::current();
  // Without a running `LevelTarget` this stays null, and the checklist rows are built from the
  // level file with no record of what was met.
  const LevelTarget* met = LevelTarget::hasInstance() ? LevelTarget::sharedInstance() : nullptr;
  kit::addTargetChecklist(this, kit::checklistRows(level.at("target"), met),
                          kit::layoutFileFor("retry_position.plist", "retry_position1.plist", "retry_position2.plist"));

  // 6. The continue offer has already advanced the spacing.
  kit::showAdvertisementEveryFourth(false);
  return true;
}

void RetryLayer::retryPressed() {
  // Written before the change is asked for, so the flag is in place when the map is built. Going
  // back leaves the flag untouched.
  engine::KeyValueStore::shared().setBoolForKey(keys::kRetry, true);
  ScreenFlow::replaceWith(Screen::kMap);
}

void RetryLayer::backPressed() { ScreenFlow::replaceWith(Screen::kMap); }

void RetryLayer::keyBackClicked() { backPressed(); }
