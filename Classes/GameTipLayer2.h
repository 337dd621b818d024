#pragma once

#include "ScoreHud.h"

/// The timed mode's head-up display: the score counting up and the seconds
/// left under the clock sign. The game layer's clock (one for every mode)
/// tells it the seconds through `showLimit`.
class GameTipLayer2 : public ScoreHud {
 public:
  static constexpr int kTimeLabelTag = 1001;
  static constexpr int kStartSeconds = 60;

  ENGINE_CREATE_FUNC(GameTipLayer2)
  bool init() override;
};
