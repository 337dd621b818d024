/*
 * Builds a plain screen from a title, a button text and an action, all supplied by the caller.
 * Children are added in order: the BanLayer, the dimmed colour, the title, then the menu with the
 * button. Starting a level is handed to ScreenFlow.
 */
#include "StandInScreen.h"

#include "BanLayer.h"
#include "ScreenFlow.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace {

constexpr engine::Color4B kBackdrop{20, 30, 60, 200};
constexpr engine::Color4B kButton{250, 200, 60, 255};
constexpr engine::Color4B kButtonPressed{200, 150, 30, 255};
constexpr float kButtonWidth = 180;
constexpr float kButtonHeight = 44;
constexpr float kTitleSize = 24;
constexpr float kButtonTextSize = 18;
constexpr const char* kFont = "20thbold.ttf";

// Makes a new face on each call, since the button needs separate nodes for its normal and pressed
// looks. The text is centred, at (90, 22) on the 180 by 44 face.
engine::Node* buttonFace(const engine::Color4B& colour, const std::string& text) {
  auto* face = engine::LayerColor::create(colour, kButtonWidth, kButtonHeight);
  auto* label = engine::LabelTTF::create(text, kFont, kButtonTextSize);
  label->setColor(engine::colors::kBlack);
  label->setPosition(kButtonWidth / 2, kButtonHeight / 2);
  face->addChild(label);
  return face;
}

}  // namespace

bool StandInScreen::initWithTitle(const std::string& title, const std::string& buttonText,
                                  std::function<void()> action) {
  if (!engine::Layer::init()) return false;
  engine::Size win = engine::Director::shared().getWinSize();
  addChild(BanLayer::create());
  addChild(engine::LayerColor::create(kBackdrop));

  auto* label = engine::LabelTTF::create(title, kFont, kTitleSize);
  label->setPosition(win.width / 2, win.height * 0.6f);
  addChild(label);

  // The button keeps its own copy of the action, so whatever the action captured must stay valid
  // while the button can be pressed.
  auto* item = engine::MenuItemSprite::create(buttonFace(kButton, buttonText), buttonFace(kButtonPressed, buttonText),
                                              [action](engine::MenuItem*) { action(); });
  item->setAnchorPoint({0.5f, 0.5f});
  item->setPosition(win.width / 2, win.height * 0.4f);
  auto* menu = engine::Menu::createWithItem(item);
  menu->setTouchPriority(kButtonPriority);
  addChild(menu);
  return true;
}

void StandInScreen::playCurrentLevel() { ScreenFlow::replaceWith(Screen::kLevel); }
