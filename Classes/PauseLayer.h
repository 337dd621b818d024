#pragma once

#include "StandInScreen.h"

/// Stands in for the pause screen until it is built: the game stands still
/// under it, and its button resumes play.
class PauseLayer : public StandInScreen {
 public:
  /// The level layer finds the pause screen again by this tag.
  static constexpr int kTag = 333;

  ENGINE_CREATE_FUNC(PauseLayer)
  bool init() override;
  /// Resumes the director and removes the screen.
  void resumePressed();
};
