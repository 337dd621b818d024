#include "GameWinLayer.h"

#include "engine/scene/Scene.h"

engine::Scene* GameWinLayer::scene() {
  auto* scene = engine::Scene::create();
  scene->addChild(GameWinLayer::create());
  return scene;
}

bool GameWinLayer::init() { return initWithTitle("GameWinLayer", "next level", &StandInScreen::playCurrentLevel); }
