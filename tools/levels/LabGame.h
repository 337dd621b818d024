#pragma once

#include "engine/base/RefPtr.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}
class GameMode1;
class PigContainer;

namespace levellab {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 8;
/// The lab drives time in fixed frames, as the tests do.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Swipe directions, the game's codes.
inline constexpr int kRight = 34;
inline constexpr int kLeft = 35;
inline constexpr int kUp = 36;
inline constexpr int kDown = 37;

/// What stands in one cell, as the board shows it.
struct Cell {
  int tag = 0;    // 0: empty
  int level = 0;  // binding: 3 chained, 2 roped, 0/1 free
  int step = 0;   // moves left on a count pig
};

/// The board as the game reports it, column-major.
struct Snapshot {
  std::array<std::array<Cell, kRows>, kColumns> cells{};
  const Cell& at(int x, int y) const { return cells[static_cast<size_t>(x)][static_cast<size_t>(y)]; }
  /// What `board` holds now: each piece's tag, and a pig's binding level and step.
  static Snapshot of(const PigContainer& board);
};

/// What the level still asks for.
struct Needs {
  std::array<bool, 6> colour{};  // by colour code 1..5
  int amountColour = 0;          // 0 when met or absent
  int amountNumber = 0;
  bool booster = false;
  bool white = false;
  bool combo = false;
};

/// One thing a player does: a swipe of the piece in (x, y) toward the alpha
/// piece, or a tap on a booster piece.
struct Action {
  enum class Kind { Swipe, Tap };
  Kind kind = Kind::Swipe;
  int x = 0;
  int y = 0;
  int direction = 0;  // swipes only
};

/// The one place where the lab meets the game: a level of the level mode,
/// running as the director's scene on the manual clock, played through the
/// touch dispatcher and read through the board and the level target.
/// Needs an open store and the game's content on the search path.
class LabGame {
 public:
  LabGame();
  ~LabGame();
  LabGame(const LabGame&) = delete;
  LabGame& operator=(const LabGame&) = delete;

  /// Starts `level` with the game's random source seeded with `seed` and runs
  /// its first frame. False (logged by the game) when the level cannot be played.
  bool start(int level, uint32_t seed);
  /// One frame of game time.
  void step();
  /// Frames run since `start`.
  long frames() const { return frames_; }

  /// The level has been judged: the won screen, the continue offer or the failed screen is up.
  bool judged() const;
  bool won() const;
  /// The lock is open, moves or seconds are left and every piece rests in its cell.
  bool ready() const;

  Snapshot snapshot() const;
  Needs needs() const;
  /// The game's own rule: may the piece in (x, y) slide in `direction`?
  bool movable(int x, int y, int direction) const;
  /// Does `action` through the touch path; true when the game took it.
  bool perform(const Action& action);

  bool timed() const;
  /// Moves (or seconds) the level had at its start.
  int limitAtStart() const { return limitAtStart_; }
  int score() const;
  /// Stars stored for the level by this game.
  int stars() const;
  /// Every target but the score is met.
  bool othersMet() const;
  /// The targets not met ("white 1 combo"); empty when all are.
  std::string unmet() const;
  /// Removes the level and everything it left behind.
  void finish();

 private:
  engine::RefPtr<engine::Scene> scene_;
  GameMode1* layer_ = nullptr;
  int level_ = 0;
  int limitAtStart_ = 0;
  long frames_ = 0;
};

}  // namespace levellab
