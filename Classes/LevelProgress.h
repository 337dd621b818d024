#pragma once

#include "LevelTarget.h"
#include "MoveLimit.h"
#include "engine/data/Value.h"

#include <memory>
#include <string>

namespace engine {
class Node;
}

/// The three score thresholds of a level ("score", "score1", "score2" of its target).
struct StarThresholds {
  int one = 0;
  int two = 0;
  int three = 0;

  static StarThresholds of(const engine::Value& target);
  /// Stars a score earns: 0 to 3.
  int starsFor(int score) const;
};

/// The level mode's progress through one level: its file, its targets (the
/// shared `LevelTarget`), what the board reports toward them, and its result:
/// stars, best score and the screen that follows. Only the level mode creates
/// one; a score mode plays without.
class LevelProgress {
 public:
  /// The level of "current_level"; null (logged) when its file is missing or
  /// lacks "mode", "alpha" or "target", or "alpha" is not a cell of the board.
  static std::unique_ptr<LevelProgress> load();
  ~LevelProgress();
  LevelProgress(const LevelProgress&) = delete;
  LevelProgress& operator=(const LevelProgress&) = delete;

  /// The level file, read once.
  const engine::Value& file() const { return file_; }
  const std::string& fileName() const { return fileName_; }
  int levelNumber() const { return levelNumber_; }
  /// The file's "target" dictionary.
  const engine::Value& targets() const { return file_.at("target"); }
  /// "mode" → "time" above 0: that many seconds; otherwise "move" moves.
  MoveLimit limit() const;
  /// White pigs the level asks for ("target" → "white").
  int whiteTarget() const;

  /// Takes the shared level target, fresh from this level's file. An older
  /// level still alive under a pushed screen gives its target up first.
  void takeTarget();
  /// The level target; null once a newer level has taken it.
  LevelTarget* target() const { return target_.get(); }

  // What the board reports, in the order of a clearing step.
  /// A clearing step begins: the one-colour amount starts from 0.
  void beginClear() { clearAmount_ = 0; }
  /// A pig of `colour` left the board.
  void pigCleared(int colour);
  /// The step is scored: the amount, the combo and the points count toward the targets.
  void clearScored(int combo, int gain);
  /// A white pig was brought down to row 0 and collected.
  void whitePigCollected();
  /// Booster `number` (1..3) was used.
  void boosterUsed(int number);

  bool levelCompleted() const { return target_ && target_->levelCompleted(); }
  /// A won level: "current_score", the best score and the stars (both only raised).
  void storeResult(int score) const;

  // The screens that follow the level.
  /// The level won screen replaces the level.
  void addLayer() const;
  /// The continue offer is pushed over the level.
  void addLoseLayer() const;
  /// The level failed screen is added over `layer`.
  void addRetryLayer(engine::Node& layer) const;

 private:
  LevelProgress() = default;
  void releaseTarget();

  engine::Value file_;
  std::string fileName_;
  int levelNumber_ = 0;
  std::unique_ptr<LevelTarget> target_;
  /// Pigs of the amount target's colour in the clear being made.
  int clearAmount_ = 0;
};
