#include "GameLoseLayer.h"

#include "ScreenFlow.h"
#include "engine/scene/Scene.h"

engine::Scene* GameLoseLayer::scene() {
  auto* scene = engine::Scene::create();
  scene->addChild(GameLoseLayer::create());
  return scene;
}

bool GameLoseLayer::init() {
  // The screen is pushed over the level: take it off, then start the level afresh.
  return initWithTitle("GameLoseLayer", "try again", [] { ScreenFlow::popAndReplaceWith(Screen::kLevel); });
}
