#pragma once

#include "engine/data/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Pig;
class PigContainer;
class PigTouchDelegate;

/// Builds a game's starting board: the alpha piece with its counter, the
/// level file's obstacles and special pigs, colour pigs in every other cell,
/// and then no run of three left and some swipe to make. Pieces go into the
/// batch node and the grid; the alpha piece is a child of the game layer itself.
class BoardBuilder {
 public:
  /// The alpha piece's counter label.
  static constexpr int kCounterTag = 700;
  /// The alpha piece's cell on a board without a level file: the lower right corner.
  static constexpr int kPlainAlphaX = 5;
  static constexpr int kPlainAlphaY = 0;

  /// What the level file's special pigs leave to the game.
  struct Specials {
    /// The white pig placed at the start, or null.
    Pig* whitePig = nullptr;
    /// Count pigs the refill still brings.
    int countPigsToAdd = 0;
  };

  /// Pieces take `delegate` as their receiver of swipes.
  BoardBuilder(PigContainer& board, engine::Node& layer, engine::Node& batch, PigTouchDelegate* delegate);

  /// The board of a level file (`fileName` names it in log lines). Its random
  /// placements are drawn again while they box the alpha piece in (a bounded
  /// number of times: the same seed gives the same board).
  Specials buildLevel(const engine::Value& level, const std::string& fileName);
  /// A board of colour pigs only, with the alpha piece in the lower right corner.
  void buildPlain();

  /// The alpha piece at (x, y) with an empty counter label.
  engine::Sprite* addAlphaPiece(int x, int y);
  /// A pig of `colour` (picture, tag, delegate, cell) in the batch and the grid.
  Pig* addPig(int colour, int x, int y);

  /// Draws cells (a random column, and a random row of the `rowCount` rows
  /// from `firstRow`) until `fits` accepts one; after a bounded number of
  /// draws it picks among the fitting cells left, so a full board never
  /// hangs. False when no cell fits.
  static bool pickCell(int firstRow, int rowCount, const std::function<bool(int, int)>& fits, int& x, int& y);

 private:
  void placeObstacles(const engine::Value& level, const std::string& fileName);
  Specials placeSpecialPigs(const engine::Value& level, const std::string& fileName);
  void noteObstacleProblem(std::string line);
  void logDrawProblems(const std::string& fileName);
  /// Fills every empty cell with a colour pig, column by column.
  void fillBoard();
  /// Recolours pigs until no run of three colour pigs is left.
  void breakInitialRuns();
  bool isFree(int x, int y) const;
  /// Some piece can slide toward the alpha piece.
  bool hasAcceptedSwipe() const;
  /// Takes every piece but the alpha piece off the board, for a fresh draw.
  void removeAllButAlpha();

  PigContainer& board_;
  engine::Node& layer_;
  engine::Node& batch_;
  PigTouchDelegate* delegate_;
  /// What the board being drawn could not place, logged once that board is kept:
  /// the obstacles' first lines as they are and the rest as a count, then the special pigs'.
  std::vector<std::string> obstacleProblems_;
  int unshownObstacleProblems_ = 0;
  std::vector<std::string> drawProblems_;
};
