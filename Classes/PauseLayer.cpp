#include "PauseLayer.h"

#include "BanLayer.h"
#include "ButtonMenu.h"
#include "GameText.h"
#include "LevelFile.h"
#include "LevelTarget.h"
#include "ScreenFlow.h"
#include "SoundSwitches.h"
#include "StoreKeys.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/PlistReader.h"
#include "engine/runtime/Device.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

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

// The decoration the level failed screen shares: three pigs in the grass.
struct GrassPig {
  const char* frame;
  float xShare, xOffset, y, rotation;
};
constexpr GrassPig kGrassPigs[] = {{"pig_animt1_1.png", 0.5f, 15, 45, 0},
                                   {"pig_animt2_1.png", 0.25f, 0, 50, 25},
                                   {"pig_animt5_1.png", 1.0f, -15, 50, -45}};

// The target checklist: one row per target of the level, score first.
constexpr const char* kChecklistLayout = "Pause_Position.plist";
constexpr float kIconGap = 15;
constexpr float kValueScale = 0.5f;
struct ChecklistRow {
  const char* key;   // of the level file's "target"
  const char* icon;  // a frame of "TipNode.plist", or a picture file
  bool iconIsPicture;
  bool LevelTarget::*met;
};
constexpr ChecklistRow kChecklistRows[] = {
    {"score", "score_tip.png", true, &LevelTarget::scoreDone},
    {"red", "tip1.png", false, &LevelTarget::redDone},
    {"yellow", "tip2.png", false, &LevelTarget::yellowDone},
    {"blue", "tip3.png", false, &LevelTarget::blueDone},
    {"green", "tip4.png", false, &LevelTarget::greenDone},
    {"pink", "tip5.png", false, &LevelTarget::pinkDone},
    {"white", "tip6.png", false, &LevelTarget::whiteDone},
    {"combo", "targetcombo.png", true, &LevelTarget::comboDone},
    {"props1", "prop1.png", false, &LevelTarget::props1Done},
    {"props2", "prop2.png", false, &LevelTarget::props2Done},
    {"props3", "prop3.png", false, &LevelTarget::props3Done},
};

const char* languageSuffix() { return engine::Device::isEnglish() ? "en" : "cn"; }
std::string languageSheet(const char* stem) {
  return std::string(stem) + (engine::Device::isEnglish() ? "_EN" : "_CN") + ".plist";
}

engine::Sprite* pictureAt(engine::Node* parent, const std::string& picture, const engine::Vec2& at) {
  engine::Sprite* sprite = engine::Sprite::create(picture);
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

engine::Sprite* frameAt(engine::Node* parent, const std::string& frame, const engine::Vec2& at) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

/// One checklist row: radio, the filled radio over it when met, icon, sign and the level's full target.
void addChecklistRow(engine::Node* parent, const engine::Vec2& at, const std::string& icon, bool iconIsPicture,
                     const char* sign, int value, bool met) {
  engine::Sprite* radio = engine::Sprite::createWithSpriteFrameName("target_radio.png");
  radio->setPosition(at);
  parent->addChild(radio, 0, PauseLayer::kChecklistRadioTag);
  if (met) {
    engine::Sprite* filled = engine::Sprite::createWithSpriteFrameName("target_radio_f.png");
    filled->setPosition(at);
    parent->addChild(filled, 0, PauseLayer::kChecklistFilledTag);
  }
  engine::Sprite* picture =
      iconIsPicture ? engine::Sprite::create(icon) : engine::Sprite::createWithSpriteFrameName(icon);
  picture->setAnchorPoint({0, 0.5f});
  picture->setPosition(at.x + kIconGap, at.y);
  parent->addChild(picture);
  float x = at.x + kIconGap + picture->getContentSize().width;
  engine::Sprite* signPicture = engine::Sprite::create(sign);
  signPicture->setAnchorPoint({0, 0.5f});
  signPicture->setPosition(x, at.y);
  parent->addChild(signPicture);
  engine::LabelAtlas* label = numberLabel(value);
  label->setAnchorPoint({0, 0.5f});
  label->setScale(kValueScale);
  label->setPosition(x + signPicture->getContentSize().width, at.y);
  parent->addChild(label);
}

}  // namespace

bool PauseLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  cache.addSpriteFramesWithFile(languageSheet("Pause"));
  cache.addSpriteFramesWithFile(languageSheet("BeginLayer_Part"));
  cache.addSpriteFramesWithFile("TipNode.plist");
  cache.addSpriteFramesWithFile("HelpButton.plist");
  // The game underneath takes no touch while the pause screen is up.
  addChild(BanLayer::create());

  addDecoration();
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Sprite* panel = engine::Sprite::create("dibanxiao.png");
  panel->setPosition(win.width / 2, win.height / 2 + kPanelRaise);
  addChild(panel, 0, kPanelTag);

  engine::MenuItemSprite* help = ButtonMenu::fromFrames("help1.png", "help2.png", [this] { helpPressed(); });
  engine::Size helpSize = help->getContentSize();
  help->setScale(kHelpScale);
  ButtonMenu::add(this, help, {win.width - helpSize.width / 2, win.height - helpSize.height / 2},
                  ButtonMenu::kModalPriority);

  addButtons(panel);
  int mode = engine::KeyValueStore::shared().getIntegerForKey(keys::kMode);
  if (mode == kLevelMode) {
    addLevelReminder(panel);
  } else {
    addScoreModeReminder(panel, mode);
  }
  SoundSwitches::addTo(
      this, {kSwitchInset, win.height - kSwitchInset}, [this] { soundPressed(); }, [this] { musicPressed(); });
  return true;
}

void PauseLayer::onEnter() {
  engine::Layer::onEnter();
  // Also on the way back from the tutorial, which lets the director run for its demonstrations.
  engine::Director::shared().pause();
}

void PauseLayer::addDecoration() {
  engine::Size win = engine::Director::shared().getWinSize();
  pictureAt(this, "bg.png", {win.width / 2, win.height / 2});
  pictureAt(this, "grass2.png", {win.width / 2, 0})->setAnchorPoint({0.5f, 0});
  for (const GrassPig& pig : kGrassPigs) {
    frameAt(this, pig.frame, {win.width * pig.xShare + pig.xOffset, pig.y})->setRotation(pig.rotation);
  }
  pictureAt(this, "grass1.png", {win.width / 2, 0})->setAnchorPoint({0.5f, 0});
}

void PauseLayer::addButtons(engine::Node* panel) {
  engine::Size size = panel->getContentSize();
  float y = size.height * kButtonHeightShare;
  float centre = size.width / 2;
  ButtonMenu::add(panel, ButtonMenu::fromFrames("button_back1.png", "button_back2.png", [this] { gameBack(); }),
                  {centre, y}, ButtonMenu::kModalPriority);
  ButtonMenu::add(panel, ButtonMenu::fromFrames("button_retry1.png", "button_retry2.png", [this] { gameRetry(); }),
                  {centre + kButtonSpacing, y}, ButtonMenu::kModalPriority);
  ButtonMenu::add(panel, ButtonMenu::fromFrames("button_menu1.png", "button_menu2.png", [this] { gameMenu(); }),
                  {centre - kButtonSpacing, y}, ButtonMenu::kModalPriority);
}

void PauseLayer::addLevelReminder(engine::Node* panel) {
  engine::Size win = engine::Director::shared().getWinSize();
  engine::Size size = panel->getContentSize();
  frameAt(panel, "target_tip.png", {size.width / 2, size.height * kTargetTipHeightShare});
  engine::Sprite* title = frameAt(this, formatted("level_tip_%s.png", languageSuffix()),
                                  {win.width / 2 - kLevelTitleLeft, win.height / 2 + kLevelTitleRaise});
  engine::LabelAtlas* number = numberLabel(engine::KeyValueStore::shared().getIntegerForKey(keys::kCurrentLevel));
  number->setAnchorPoint({0, 0.5f});
  number->setScale(kLevelNumberScale);
  number->setPosition(title->getContentSize().width + kLevelNumberGap, title->getContentSize().height / 2);
  title->addChild(number);
  addTargetChecklist(panel);
}

void PauseLayer::addScoreModeReminder(engine::Node* panel, int mode) {
  engine::Size size = panel->getContentSize();
  const char* title = mode == kTimedMode ? "rush_%s.png" : "puzzle_%s.png";
  frameAt(panel, formatted(title, languageSuffix()), {size.width / 2, size.height * kTitleHeightShare});
  frameAt(panel, formatted("pause_tip_%s.png", languageSuffix()), {size.width / 2, size.height / 2});
}

void PauseLayer::addTargetChecklist(engine::Node* panel) {
  engine::ValueVector positions = engine::readArrayFile(kChecklistLayout);
  const engine::Value level = LevelFile::current();
  const engine::Value& target = level.at("target");
  // The radios show what the game layer's tracker holds; a pause screen without a level shows none met.
  const LevelTarget* tracker = LevelTarget::hasInstance() ? LevelTarget::sharedInstance() : nullptr;
  size_t row = 0;
  auto addRow = [&](const std::string& icon, bool iconIsPicture, const char* sign, int value, bool met) {
    if (row >= positions.size()) {
      engine::logProblem(std::string(kChecklistLayout) + ": no place for checklist row " + std::to_string(row + 1));
      return;
    }
    const engine::Value& place = positions[row++];
    addChecklistRow(panel, {place.at("x").asFloat(), place.at("y").asFloat()}, icon, iconIsPicture, sign, value, met);
  };
  for (const ChecklistRow& each : kChecklistRows) {
    int value = target.at(each.key).asInt();
    bool always = each.met == &LevelTarget::scoreDone;
    if (value == 0 && !always) continue;
    addRow(each.icon, each.iconIsPicture, "-.png", value, tracker && tracker->*each.met);
  }
  if (int amount = target.at("amount_number").asInt(); amount != 0) {
    addRow(formatted("tip%d.png", target.at("amount_color").asInt()), false, "x.png", amount,
           tracker && tracker->amountDone);
  }
}

void PauseLayer::gameBack() {
  engine::Director::shared().resume();
  removeFromParentAndCleanup(true);
}

void PauseLayer::gameRetry() {
  engine::Director::shared().resume();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  // A continue not yet used and the boosters bought are lost with the game.
  store.setIntegerForKey(keys::kGoOn, 0);
  for (int booster = 1; booster <= 3; ++booster) store.setBoolForKey(keys::props(booster), false);
  store.setIntegerForKey(keys::kAd, store.getIntegerForKey(keys::kAd) + 1);
  store.setBoolForKey(keys::kRetry, true);
  leaveGameFor(store.getIntegerForKey(keys::kMode) == kLevelMode ? Screen::kMap : Screen::kLobby);
}

void PauseLayer::gameMenu() {
  engine::Director::shared().resume();
  engine::KeyValueStore& store = engine::KeyValueStore::shared();
  for (int booster = 1; booster <= 3; ++booster) store.setBoolForKey(keys::props(booster), false);
  store.setIntegerForKey(keys::kGoOn, 0);
  leaveGameFor(Screen::kMainMenu);
}

void PauseLayer::leaveGameFor(Screen next) {
  engine::Director& director = engine::Director::shared();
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
