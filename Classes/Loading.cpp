/*
 * Shows the title picture, waits on a timed action, then asks ScreenFlow for the main menu and
 * logs a problem if the switch fails.
 */
#include "Loading.h"

#include "ScreenFlow.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kSplashScale = 1.2f;
constexpr float kSplashSeconds = 1.5f;
constexpr float kFadeSeconds = 1.0f;
}  // namespace

engine::Scene* Loading::scene() {
  auto* scene = engine::Scene::create();
  if (auto* layer = Loading::create()) scene->addChild(layer);
  return scene;
}

bool Loading::init() {
  if (!engine::Layer::init()) return false;
  engine::Size win = engine::Director::shared().getWinSize();
  auto* picture = engine::Sprite::create("load.png");
  picture->setPosition(win.width / 2, win.height / 2);
  picture->setScale(kSplashScale);
  addChild(picture);
  // The delay comes first in the sequence, so the switch starts 1.5 seconds in and the 1-second
  // fade ends about 2.5 seconds after the start.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kSplashSeconds), engine::CallFunc::create([this] { goMainMenu(); })}));
  return true;
}

void Loading::goMainMenu() {
  if (!ScreenFlow::replaceWith(Screen::kMainMenu, kFadeSeconds)) {
    engine::logProblem("the splash has nowhere to go: the main menu cannot be built");
  }
}
