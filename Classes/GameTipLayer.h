#pragma once

#include "LevelProgress.h"
#include "ScoreHud.h"
#include "engine/data/Value.h"

#include <string>

class MoveLimit;

/// The level mode's head-up display: the next star and its score, the moves
/// or seconds left, the score counting up, and the targets still to meet.
/// It decides nothing; it shows what the level layer and `LevelTarget` hold.
class GameTipLayer : public ScoreHud {
 public:
  // Child tags.
  static constexpr int kSecondsLabelTag = 0;
  static constexpr int kMovesLabelTag = 1;
  static constexpr int kStarTag = 24;
  static constexpr int kStarScoreTag = 25;
  static constexpr int kTargetRowTag = 100;

  /// The HUD of a level whose "target" dictionary is `target` and whose limit is `limit`.
  static GameTipLayer* create(const engine::Value& target, const MoveLimit& limit);
  bool init(const engine::Value& target, const MoveLimit& limit);

  /// The score, and the star hint: the next star to earn and its threshold.
  void scoreGained(int score, int gain) override;
  /// The colour, white, combo and one-colour amount targets.
  void progressChanged() override;
  void boosterUsed(int number) override { updateProps(number); }

  /// Kind 1: next star is the second (text = its score); 2: the third; −1: all earned.
  void updateStar(int kind, const std::string& text);
  void updateColors();
  void updateCombo();
  void updateLianXiao();
  void updateProps(int type);

 private:
  StarThresholds stars_;
};
