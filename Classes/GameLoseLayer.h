#pragma once

#include "StandInScreen.h"

/// Stands in for the continue offer and the level failed screen until it is built: names itself and leads back into
/// play.
class GameLoseLayer : public StandInScreen {
 public:
  ENGINE_CREATE_FUNC(GameLoseLayer)
  /// A scene holding this screen.
  static engine::Scene* scene();
  bool init() override;
};
