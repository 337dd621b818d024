/*
 * Sizes a scene to the director's window size and hands out its first child, or null without
 * children.
 */
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

bool Scene::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::shared().getWinSize());
  return true;
}

Node* Scene::mainLayer() const {
  const auto& children = getChildren();
  return children.empty() ? nullptr : children.front();
}

}  // namespace engine
