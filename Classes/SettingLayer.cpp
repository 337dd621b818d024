/*
 * Builds one screen in `init`: a background, a centred panel, the sound and music switches, the
 * credits text and the buttons. Nothing is rebuilt afterwards; control returns only through the
 * button lambdas, which capture the raw `this` and call the small `...Pressed` methods. Those hand
 * a configured link to the host, flip a switch, or ask `ScreenFlow` for another screen. The text
 * and links come from `GameConfig`.
 */
#include "SettingLayer.h"

#include "GameConfig.h"
#include "JNIUtil.h"
#include "ScreenFlow.h"
#include "ScreenKit.h"
#include "SoundSwitches.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

// Layout, in points.
constexpr float kSwitchX = 25;
constexpr float kSwitchDrop = 20;
// Shared by the back button and the two corner buttons; the link buttons stay at full size.
constexpr float kSmallButtonScale = 0.7f;
// Both back insets run from the panel's right and top edges to the button's centre, not from the
// window's.
constexpr float kBackInsetX = 30;
constexpr float kBackInsetY = 50;
constexpr float kHelpInset = 30;
constexpr float kMoreInset = 80;

// The credits panel: "Verdana" labels centred on the screen's middle.
constexpr const char* kCreditsFont = "Verdana";
constexpr float kHeadingRaise = 120;
constexpr float kHeadingSize = 16;
// Dark ink, to be read on the light panel.
constexpr engine::Color3B kCreditsInk{90, 55, 25};
constexpr float kVersionAboveHeading = 30;
constexpr float kVersionSize = 12;
// `raise` is in points above the window's middle; a negative value puts the line below it.
struct CreditLine {
  float size, raise;
};
// One entry per credit line, top to bottom. In a 480-point-high window the first line sits at 240
// + 90 = 330 and the last at 240 − 30 = 210.
constexpr CreditLine kCreditLines[GameConfig::kCreditLines] = {{12, 90}, {12, 60}, {12, 30}, {11, 0}, {11, -30}};

void addCentredLabel(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at) {
  engine::LabelTTF* label = engine::LabelTTF::create(text, kCreditsFont, size);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setColor(kCreditsInk);
  label->setPosition(at);
  parent->addChild(label);
}

}  // namespace

engine::Scene* SettingLayer::scene() { return kit::sceneWith<SettingLayer>(); }

// A false return makes `scene()` yield null, so the caller gets no half-built screen.
bool SettingLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
  // The sheets go in before any sprite is made, because `kit::sprite` looks for a loaded frame
  // first and otherwise takes the name for a picture file.
  cache.addSpriteFramesWithFile("AboutNode.plist");
  cache.addSpriteFramesWithFile("HelpButton.plist");
  engine::Size win = engine::Director::shared().getWinSize();

  // Background, panel, credits and links share drawing order 0, so the order of adding stacks
  // them: added later, the panel would cover the text.
  kit::addBackground(this, "choose_bg.png");
  engine::Sprite* panel = kit::sprite("bg_frame.png");
  panel->setPosition(win.width / 2, win.height / 2);
  addChild(panel);

  SoundSwitches::addTo(
      this, {kSwitchX, win.height - kSwitchDrop}, [this] { soundPressed(); }, [this] { musicPressed(); });
  addCredits();
  addLinks();
  engine::Size size = panel->getContentSize();
  // The panel is the parent, so the position is in its space: on a 300 × 400 panel the button's
  // centre is at (270, 350).
  menuMaker(
      "back_1.png", "back_2.png", [this] { backPressed(); }, {size.width - kBackInsetX, size.height - kBackInsetY},
      panel);
  addCornerButtons();
  setKeypadEnabled(true);
  return true;
}

void SettingLayer::addCredits() {
  engine::Size win = engine::Director::shared().getWinSize();
  const GameConfig& config = GameConfig::shared();
  float middle = win.height / 2;
  float headingY = middle + kHeadingRaise;
  addCentredLabel(this, config.versionLine, kVersionSize, {win.width / 2, headingY + kVersionAboveHeading});
  const GameConfig::Credits& credits = config.credits(kit::english());
  addCentredLabel(this, credits.heading, kHeadingSize, {win.width / 2, headingY});
  // `i` also indexes `kCreditLines` unchecked, so the configuration must not hold more lines than
  // that table has entries.
  for (size_t i = 0; i < credits.lines.size(); ++i) {
    addCentredLabel(this, credits.lines[i], kCreditLines[i].size, {win.width / 2, middle + kCreditLines[i].raise});
  }
}

// Two buttons at thirds of the width stand above three at quarters. A 320 × 480 window puts the
// lower row at x 80, 160 and 240, y 96.
void SettingLayer::addLinks() {
  engine::Size win = engine::Director::shared().getWinSize();
  float w = win.width, h = win.height;
  menuMaker("youku1.png", "youku2.png", [this] { youkuPressed(); }, {w / 3, h / 3});
  menuMaker("youtube1.png", "youtube2.png", [this] { youtubePressed(); }, {2 * w / 3, h / 3});
  menuMaker("facebook1.png", "facebook2.png", [this] { facebookPressed(); }, {w / 4, h / 5});
  menuMaker("twitter1.png", "twitter2.png", [this] { twitterPressed(); }, {w / 2, h / 5});
  menuMaker("xinlangweibo1.png", "xinlangweibo2.png", [this] { weiboPressed(); }, {3 * w / 4, h / 5});
}

void SettingLayer::addCornerButtons() {
  engine::Size win = engine::Director::shared().getWinSize();
  addCornerButton(
      "help1.png", "help2.png", [this] { helpPressed(); }, win.width - kHelpInset, kit::kModalButtonPriority);
  // The more-games button keeps the ordinary menu priority.
  addCornerButton(
      "game.png", "game.png", [this] { morePressed(); }, win.width - kMoreInset, kit::kDefaultMenuPriority);
}

// The menu is made at the origin and moved afterwards, since its height depends on the item's
// picture. The content size ignores the scale, hence the multiplication: a 60-point-high picture
// gives a half height of 21 and a centre 27 points below the top edge.
void SettingLayer::addCornerButton(const std::string& normal, const std::string& pressed, std::function<void()> call,
                                   float x, int priority) {
  engine::Menu* menu = kit::menuMaker(this, normal, pressed, std::move(call), {}, 0, priority);
  engine::MenuItem* item = kit::itemOf(menu);
  item->setScale(kSmallButtonScale);
  float halfHeight = kSmallButtonScale * item->getContentSize().height / 2;
  menu->setPosition(x, engine::Director::shared().getWinSize().height - halfHeight - kit::kEdgeClearance);
}

// The tag is the same for every menu made by either overload, so it cannot pick out a single
// button.
void SettingLayer::menuMaker(const std::string& normal, const std::string& pressed, std::function<void()> call,
                             const engine::Vec2& at) {
  kit::menuMaker(this, normal, pressed, std::move(call), at, 0, kit::kModalButtonPriority, kLinkMenuTag);
}

void SettingLayer::menuMaker(const std::string& normal, const std::string& pressed, std::function<void()> call,
                             const engine::Vec2& at, engine::Node* parent) {
  engine::Menu* menu =
      kit::menuMaker(parent, normal, pressed, std::move(call), at, 0, kit::kModalButtonPriority, kLinkMenuTag);
  kit::itemOf(menu)->setScale(kSmallButtonScale);
}

// The back key leaves by the same path as the panel's back button.
void SettingLayer::keyBackClicked() { backPressed(); }

void SettingLayer::soundPressed() { SoundSwitches::toggleSound(this); }
void SettingLayer::musicPressed() { SoundSwitches::toggleMusic(this); }
void SettingLayer::helpPressed() { ScreenFlow::push(Screen::kHelp); }

// Opening a link asks for no scene change here, so a link button answers again once the press
// burst is over.
void SettingLayer::openLink(const std::string& link) { JNIUtil::hostShare("openUrl", link); }
void SettingLayer::youkuPressed() { openLink(GameConfig::shared().youkuLink); }
void SettingLayer::youtubePressed() { openLink(GameConfig::shared().youtubeLink); }
void SettingLayer::facebookPressed() { openLink(GameConfig::shared().facebookLink); }
void SettingLayer::twitterPressed() { openLink(GameConfig::shared().twitterLink); }
void SettingLayer::weiboPressed() { openLink(GameConfig::shared().weiboLink); }
void SettingLayer::morePressed() { openLink(GameConfig::shared().moreGamesLink); }

void SettingLayer::backPressed() { ScreenFlow::replaceWith(Screen::kMainMenu); }
