#pragma once

#include "ScoreModeGame.h"

#include <string>

namespace engine {
class Ref;
class Scene;
}  // namespace engine

/// The moves score mode: 100 moves on a plain board; the game ends when the
/// last move's chain is over, or at once when a move is tried with none
/// left. The result goes to "score_mode3", "mode3_best" and "newbest3".
/// Everything else is the shared board rules with `ModeSettings::moves()`.
class GameMode3 : public ScoreModeGame {
 public:
  static engine::Scene* scene();
  ENGINE_CREATE_FUNC(GameMode3)

  /// A level's bought continue does not carry into this mode.
  void onEnter() override;
  /// With no move left, a legal swipe ends the game at once.
  void adjudgePigPoint(engine::Ref* piece, int direction) override;
  /// The alpha piece's counter shows `text`.
  void updateAlphaMove(const std::string& text) { setCounterText(text); }

 protected:
  GameMode3();
  /// `GameTipLayer3`: the score and the moves.
  ScoreHud* createHud() override;
};
