#pragma once

#include "ScoreHud.h"

/// The moves mode's head-up display: the score counting up and the moves
/// left under the moves sign.
class GameTipLayer3 : public ScoreHud {
 public:
  static constexpr int kMovesLabelTag = 1001;
  static constexpr int kStartMoves = 100;

  ENGINE_CREATE_FUNC(GameTipLayer3)
  bool init() override;
  /// Shows the moves left.
  void updateMove(int movesLeft) { showLimit(movesLeft); }
};
