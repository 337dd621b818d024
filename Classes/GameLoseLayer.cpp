#include "GameLoseLayer.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

engine::Scene* GameLoseLayer::scene() {
  auto* scene = engine::Scene::create();
  scene->addChild(GameLoseLayer::create());
  return scene;
}

bool GameLoseLayer::init() {
  // The screen is pushed over the level: take it off, then start the level afresh.
  return initWithTitle("GameLoseLayer", "try again", [] {
    engine::Director::shared().popScene();
    StandInScreen::playCurrentLevel();
  });
}
