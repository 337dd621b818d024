#pragma once

#include "tools/levels/LabGame.h"

#include <memory>
#include <vector>

class PigContainer;
namespace engine {
class Node;
}

namespace levellab {

/// What one slide would do, as far as the pieces on the board tell: the
/// clearing steps it starts (a refill is unknown, so cells it would fill stay
/// empty) and the board left behind.
struct Outcome {
  struct Step {
    std::vector<Cell> cleared;  // pieces queued by the step (bound pigs only lose a binding)
    int stoneHits = 0;          // stones next to a queued piece
  };
  std::vector<Step> steps;
  Snapshot after;
};

/// A scratch board for looking ahead: a `PigContainer` of its own, filled
/// from a snapshot with stand-in pieces, on which the board's own operations
/// (the line shift, the run search, gravity) say what a move would do.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  /// True when the piece in (x, y) of `board` may slide in `direction`: the
  /// alpha piece lies that way with no gap, edge or fixed piece before it.
  /// Only for boards that exist in the sandbox alone: on the running board
  /// the game's own `LabGame::movable` decides.
  static bool canSlide(const Snapshot& board, int x, int y, int direction);
  /// The swipes toward the alpha piece along its row and column that may slide.
  static std::vector<Action> swipes(const Snapshot& board);
  /// The result of sliding the piece in (x, y) of `board` in `direction`.
  Outcome slide(const Snapshot& board, int x, int y, int direction);

 private:
  void load(const Snapshot& board);
  Snapshot read() const;

  std::unique_ptr<PigContainer> grid_;
  std::vector<engine::Node*> pool_;  // retained stand-ins, one per cell
};

}  // namespace levellab
