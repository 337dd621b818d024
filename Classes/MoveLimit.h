#pragma once

/// The moves or seconds a game has left: one object in place of a "timed"
/// flag tested wherever the two kinds differ. A moves limit is paid by each
/// move; a seconds limit is counted down by the game's clock, which starts with
/// the first move or booster. The number it shows is what the alpha piece and
/// the HUD display.
class MoveLimit {
 public:
  /// Moves a bought continue adds to a moves limit.
  static constexpr int kContinueMoves = 5;
  /// Seconds a bought continue sets on a seconds limit.
  static constexpr int kContinueSeconds = 10;

  /// What one second of the clock did.
  enum class Tick {
    kCounted,  ///< one second less; some are left
    kRanOut,   ///< the last second went: no move may start any more
    kTimeUp,   ///< the second after the last: the game ends once the board is still
    kStopped,  ///< the clock has nothing left to count
  };

  static MoveLimit moves(int count) { return MoveLimit(false, count); }
  static MoveLimit seconds(int count) { return MoveLimit(true, count); }
  MoveLimit() = default;

  bool isTimed() const { return timed_; }
  int movesLeft() const { return timed_ ? 0 : left_; }
  /// Seconds left; −1 once the time is up and the game waits for a still board.
  int secondsLeft() const { return timed_ ? left_ : 0; }
  /// The moves or seconds left, as displayed.
  int shown() const { return left_; }
  /// No move or second is left: the pause is refused.
  bool isUsedUp() const { return left_ <= 0; }
  /// A timed game whose time is up takes no booster.
  bool refusesBoosters() const { return timed_ && left_ <= 0; }

  /// True when a seconds limit still waits for its first move or booster.
  bool needsClock() const { return timed_ && !clockStarted_; }
  void startClock() { clockStarted_ = true; }
  /// One second of the clock.
  Tick tick();
  /// The time is up and the game waits for the board to be still.
  bool isTimeUp() const { return timed_ && left_ == -1; }
  /// The end has begun: the time is spent.
  void endTime() { left_ = 0; }

  /// A move has slid; a moves limit pays for it. False for a seconds limit (nothing changed).
  bool payMove();
  /// The last move has been paid: a move that clears nothing now ends the game.
  bool lastMoveUsed() const { return !timed_ && left_ == 0; }
  /// A moves limit with nothing left: the game ends once the board is still.
  bool endsWhenStill() const { return !timed_ && left_ <= 0; }

  /// What a bought continue brings, shown until it is granted at the next move or booster.
  int continueAmount() const { return timed_ ? kContinueSeconds : kContinueMoves; }
  /// Grants a bought continue: five more moves, or ten seconds.
  void grantContinue();

 private:
  MoveLimit(bool timed, int left) : timed_(timed), left_(left) {}
  bool timed_ = false;
  int left_ = 0;
  bool clockStarted_ = false;
};
