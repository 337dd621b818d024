#pragma once

#include "engine/scene/Layer.h"

enum class Screen;

/// The pause screen of the three game modes, added by a game layer over itself
/// while the director stands paused: resume, retry, back to the main menu, the
/// tutorial, the sound and music switches, and a reminder of what is played (the
/// level's targets with those met filled in, or the score mode's title and tip).
///
/// The game stands still whenever this screen is on the stage, also when the
/// tutorial pushed from here hands the stage back. Retry and menu resume the
/// director first and leave nothing of the game running.
class PauseLayer : public engine::Layer {
 public:
  // Children by tag.
  static constexpr int kTag = 333;
  static constexpr int kPanelTag = 300;

  ENGINE_CREATE_FUNC(PauseLayer)
  bool init() override;
  void onEnter() override;

  /// Removes the pause screen and resumes the game.
  void gameBack();
  /// Leaves the game to play it again: the level map, or the score-mode lobby.
  void gameRetry();
  /// Leaves the game for the main menu.
  void gameMenu();
  /// Pushes the tutorial over the game; popping it returns here.
  void helpPressed();
  void musicPressed();
  void soundPressed();

 private:
  void addButtons(engine::Node* panel);
  void addLevelReminder(engine::Node* panel);
  void addScoreModeReminder(engine::Node* panel, int mode);
  /// Resumes the director, then replaces the game with `next` and stops the game at once.
  void leaveGameFor(Screen next);
};
