#pragma once

#include "ScoreModeGame.h"

#include <string>

namespace engine {
class Scene;
}

/// The timed score mode: 60 seconds, counted from the first move or booster,
/// on a plain board; the result goes to "score_mode2", "mode2_best" and
/// "newbest2". Everything else is the shared board rules with
/// `ModeSettings::timed()`.
class GameMode2 : public ScoreModeGame {
 public:
  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(GameMode2)

  /// The alpha piece's counter shows `text`.
  void updateAlphaTime(const std::string& text) { setCounterText(text); }

 protected:
  GameMode2();
  /// `GameTipLayer2`: the score and the seconds.
  ScoreHud* createHud() override;
};
