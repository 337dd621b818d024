#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Node;
}

/// The level mode's head-up display: the next star and its score, the moves
/// or seconds left, the score counting up, and the targets still to meet.
/// It decides nothing; it shows what the level layer and `LevelTarget` hold.
class GameTipLayer : public engine::Layer {
 public:
  // Child tags.
  static constexpr int kSecondsLabelTag = 0;
  static constexpr int kMovesLabelTag = 1;
  static constexpr int kScoreLabelTag = 13;
  static constexpr int kStarTag = 24;
  static constexpr int kStarScoreTag = 25;
  static constexpr int kTargetRowTag = 100;

  ENGINE_CREATE_FUNC(GameTipLayer)
  bool init() override;

  /// Starts the HUD's countdown (first move of a timed level).
  void updateTime();
  void timeCounting(float dt);
  /// Ten more seconds after a continue, and the countdown again.
  void timeContinue();
  /// Shows "10" after a continue was bought (timed level).
  void setGoOnLabel();
  /// Shows "5" after a continue was bought (moves level).
  void resetMoveLabel();
  void updateMove(int moves);
  /// Counts the score label up toward `score` in steps of 50 every 1/30 s.
  void updateScore();
  void updateEffect(engine::Node* label);
  /// A floating label with the points that flies to the score.
  void scoreEffect(int points);
  void removeLabel(engine::Node* node);
  /// Kind 1: next star is the second (text = its score); 2: the third; −1: all earned.
  void updateStar(int kind, const std::string& text);
  void updateColors();
  void updateCombo();
  void updateLianXiao();
  void updateProps(int type);

  int getTimeLeft() const { return timeLeft_; }
  /// The level's score; the level layer writes it before `updateScore`.
  void setScore(int score) { score_ = score; }
  int getScore() const { return score_; }

 private:
  int timeLeft_ = 0;
  int score_ = 0;
};
