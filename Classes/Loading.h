#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The splash: the title picture for 1.5 seconds, then the game fades in.
class Loading : public engine::Layer {
 public:
  ENGINE_CREATE_FUNC(Loading)
  static engine::Scene* scene();
  bool init() override;
  /// Fades over to the next screen through black in 1.0 second.
  void goMainMenu();
};
