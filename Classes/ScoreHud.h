#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

/// What every game mode's head-up display shows: the score, counting up in
/// steps of 50, with each gain floating to it, and the moves or seconds left.
/// The game layer talks to this base; a mode's HUD adds what only it shows
/// (the level HUD: the next star and the targets). It decides nothing: it
/// shows what the game layer tells it.
class ScoreHud : public engine::Layer {
 public:
  static constexpr int kScoreLabelTag = 13;

  /// A clearing step scored `gain`: the label counts up to `score` and the gain floats to it.
  virtual void scoreGained(int score, int gain);
  /// The board's progress toward the targets changed (cleared pigs, combo, amount).
  virtual void progressChanged() {}
  /// Booster `number` (1..3) was used.
  virtual void boosterUsed(int number) { (void)number; }
  /// Shows the moves or seconds left on the limit label.
  void showLimit(int left);

  /// Counts the score label up toward the score in steps of 50 every 1/30 s.
  void updateScore();
  void updateEffect(engine::Node* label);
  /// A floating label with the points that flies to the score.
  void scoreEffect(int points);
  void removeLabel(engine::Node* node);
  /// The score to count up to; `updateScore` climbs toward it.
  void setScore(int score) { score_ = score; }
  int getScore() const { return score_; }

 protected:
  /// "score_tip1.png" in the upper right corner with the score label (tag 13) on it.
  void addScoreDisplay();
  /// The limit's sign frame at the top centre with the label `labelTag` showing `left` under it.
  void addLimitDisplay(const char* signFrame, int labelTag, int left);
  /// The score modes' HUD: "GameTip.plist", the score display, and the limit
  /// sign `signFrame` with the label `labelTag` showing `left`.
  bool initScoreModeHud(const char* signFrame, int labelTag, int left);

 private:
  int score_ = 0;
  int limitLabelTag_ = 0;
};
