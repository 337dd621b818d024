#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Array;
class Node;
}  // namespace engine

/// The board's index: 6 columns by 8 rows of piece references (x left to
/// right, y bottom to top), the queue of pieces to clear, and the mechanics
/// the rules need: runs of three, gravity and the one-cell line shift.
/// It owns no piece: the game layer's batch node does, and the grid never
/// retains what it holds. The clear queue retains its pieces.
class PigContainer {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kRows = 8;
  /// Distance in points between neighbouring cell centres, either way.
  static constexpr float kCellPitch = 45.0f;
  /// y of the centre of row 0 in the layer.
  static constexpr float kBottomRowY = 60.0f;
  /// x of the centre of column 0 in the layer.
  static constexpr float kLeftColumnX = 48.0f;

  // Piece kinds by tag.
  static constexpr int kLastColourTag = 5;
  static constexpr int kLastFallingTag = 29;
  static constexpr int kAlphaTag = 38;
  static constexpr int kLastMovableTag = 1998;
  static constexpr int kLastUnbreakableTag = 2998;

  /// Colour pigs are the only pieces that match.
  static bool isColour(int tag) { return tag <= kLastColourTag; }
  /// Fences, petrified pigs and stones stop slides and never fall.
  static bool isObstacle(int tag) { return tag > kLastMovableTag; }
  static bool isBreakable(int tag) { return tag > kLastUnbreakableTag; }
  static bool isOnBoard(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }
  /// The centre of cell (x, y) in the game layer, in points.
  static engine::Vec2 cellCentre(int x, int y) {
    return {kLeftColumnX + kCellPitch * static_cast<float>(x), kBottomRowY + kCellPitch * static_cast<float>(y)};
  }
  /// The cell a piece says it is in (pigs and elements carry their cell); false for other nodes.
  static bool cellOf(const engine::Node* piece, int& x, int& y);

  PigContainer();
  ~PigContainer();
  PigContainer(const PigContainer&) = delete;
  PigContainer& operator=(const PigContainer&) = delete;

  /// Puts `piece` into cell (x, y), replacing the reference there. A null piece
  /// is reported as an assertion and empties the cell.
  void addPig(engine::Node* piece, int x, int y);
  /// The piece in the cell, or null.
  engine::Node* objectAtIndex(int x, int y) const;
  /// Empties the cell; the piece itself is untouched.
  void removePigAtIndex(int x, int y);
  void removeAllObjects();
  /// The pieces marked for clearing, in the order they were found.
  engine::Array* getClearQueue() const { return clearQueue_.get(); }

  /// Queues every horizontal run: rows bottom to top, each left to right.
  void checkRows();
  /// Queues every vertical run: columns left to right, each bottom to top.
  void checkColumns();
  /// Queues p1, p2, p3 (each once) when they are three colour pigs of one colour.
  void nodesChecking(engine::Node* p1, engine::Node* p2, engine::Node* p3);
  /// Gravity: in every column, pigs, boosters and the alpha piece fall into the
  /// lowest empty cells below them, past obstacles, keeping their order.
  void refreshIndexes();
  /// Moves each piece of `pieces` (up to the first null) one cell in `direction`
  /// (34..37) in the grid and in its own coordinates. The cells left behind
  /// are not emptied: the caller overwrites them.
  void resetIndexWithObjects(engine::Array* pieces, int direction);

 private:
  void queue(engine::Node* piece);
  engine::Node* grid_[kColumns][kRows] = {};
  engine::RefPtr<engine::Array> clearQueue_;
};
