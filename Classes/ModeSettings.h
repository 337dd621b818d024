#pragma once

/// How a game ends once its moves or seconds are used up and the board is still.
enum class EndRule {
  /// The end tip, then the level is judged by its targets: the won screen or the continue offer.
  kJudgeLevel,
  /// Straight to `gameOver`, which a score mode overrides: its end board, the
  /// stored score and the score-mode result.
  kScoreResult,
};

/// Where a game's moves or seconds come from and how they are spent.
enum class LimitKind {
  /// From the level file: "mode" → "time" above 0 makes a timed level, else "move" moves.
  kFromLevelFile,
  /// `limitCount` seconds, counted from the first move or booster.
  kSeconds,
  /// `limitCount` moves; boosters cost none.
  kMoves,
};

/// What one game mode does differently on the shared board rules. Each mode
/// is one named definition below; a new mode is a new definition (and, where
/// its behaviour really differs, an override of one of the game layer's few
/// virtual steps), not branches in the rules.
struct ModeSettings {
  /// The level mode: the board, the limit and the targets come from the level
  /// file of "current_level"; the level is judged at its end.
  static ModeSettings level();
  /// The timed score mode: 60 seconds on a plain board, no level file.
  static ModeSettings timed();
  /// The moves score mode: 100 moves on a plain board, no level file.
  static ModeSettings moves();

  /// A level file builds the board (obstacles, special pigs, alpha piece) and
  /// sets the targets; without one the board is plain colour pigs with the
  /// alpha piece in the lower right corner.
  bool usesLevelFile = true;
  LimitKind limit = LimitKind::kFromLevelFile;
  /// Seconds or moves of a limit that is not read from the level file.
  int limitCount = 0;
  /// A swipe that cannot move plays the touch sound (the score modes stay silent).
  bool refusedMoveSound = true;
  /// A bought continue ("go_on") is applied at the next move or booster.
  bool continues = true;
  /// Loops of the flying pig's four frames during its 1.5-second flight.
  unsigned flyLoops = 30;
  /// A chosen booster is placed on a random colour pig in rows 0 .. boosterRows − 1.
  int boosterRows = 8;
  /// Every 15th move lets the next refill drop a white pig while the level asks for more.
  bool whitePigs = true;
  /// The refill brings the level's remaining count pigs.
  bool countPigs = true;
  /// A clear (not a booster's) cracks the stones beside the pigs it takes.
  bool stones = true;
  /// The input lock opens when the last run-away ends after the board is still
  /// (the level mode); otherwise when the board is still.
  bool lockOpensAfterRunAways = true;
  /// After the last move is paid the board takes no touch (the level mode);
  /// otherwise a swipe made then ends the game at once (the moves score mode).
  bool lastMoveBlocksBoard = true;
  /// A moves limit is paid as soon as the swipe is accepted (the moves score
  /// mode); otherwise when the slide ends (the level mode).
  bool paysAtSwipe = false;
  /// Seconds from the still board after the last move to the end.
  float settleToOverSeconds = 0.4f;
  /// A clearing step plays a second sound for the combo: the big-clear sound
  /// above combo 2, the clear sound otherwise.
  bool comboSound = false;
  EndRule end = EndRule::kJudgeLevel;
  /// The saved key that keeps the best combo of a chain, raised when a move
  /// clears nothing; null when the mode keeps none.
  const char* comboKey = nullptr;
};
