#pragma once

#include "StandInScreen.h"

/// Stands in for the level won screen until it is built: names itself and leads back into play.
class GameWinLayer : public StandInScreen {
 public:
  ENGINE_CREATE_FUNC(GameWinLayer)
  /// A scene holding this screen.
  static engine::Scene* scene();
  bool init() override;
};
