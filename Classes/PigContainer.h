#pragma once

#include "Direction.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <utility>
#include <vector>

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

  // --- The rules on any grid of tags ----------------------------------------
  // The board's queries read a grid through `tagAt(x, y)`: the tag of the
  // piece in a cell on the board, `kNoPiece` for an empty cell. The game
  // layer asks them of its own grid; a player (the bot) of a grid it imagines.

  /// The tag `tagAt` gives an empty cell.
  static constexpr int kNoPiece = 0;
  using Cell = std::pair<int, int>;

  /// Three pieces make a run when they are colour pigs of one colour.
  static bool isRun(int tag1, int tag2, int tag3) {
    return tag1 != kNoPiece && isColour(tag1) && tag1 == tag2 && tag1 == tag3;
  }
  /// Calls `visit(a, b, c)` with the cells of every horizontal triple: rows bottom to top, each left to right.
  template <typename Visit>
  static void forEachRowTriple(Visit visit) {
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x + 2 < kColumns; ++x) visit(Cell{x, y}, Cell{x + 1, y}, Cell{x + 2, y});
    }
  }
  /// Calls `visit(a, b, c)` with the cells of every vertical triple: columns left to right, each bottom to top.
  template <typename Visit>
  static void forEachColumnTriple(Visit visit) {
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y + 2 < kRows; ++y) visit(Cell{x, y}, Cell{x, y + 1}, Cell{x, y + 2});
    }
  }

  /// May the piece in (x, y) slide in `direction`? The alpha piece must come
  /// before any hole or the edge, with no obstacle between it and the piece.
  template <typename TagAt>
  static bool canSlide(const TagAt& tagAt, Direction direction, int x, int y) {
    CellStep step = stepOf(direction);
    // The first obstacle along the line, counted in cells from the piece.
    int obstacleAt = 0;
    for (int i = 1; isOnBoard(x + i * step.dx, y + i * step.dy); ++i) {
      int tag = tagAt(x + i * step.dx, y + i * step.dy);
      if (tag != kNoPiece && isObstacle(tag)) {
        obstacleAt = i;
        break;
      }
    }
    for (int i = 1;; ++i) {
      if (!isOnBoard(x + i * step.dx, y + i * step.dy)) return false;
      int tag = tagAt(x + i * step.dx, y + i * step.dy);
      if (tag == kNoPiece) return false;
      if (tag == kAlphaTag) return obstacleAt == 0 || obstacleAt > i;
    }
  }

  /// The cells that slide when the piece in (x, y) moves in `direction`: it
  /// and the pieces after it, up to the alpha piece, a hole or the edge.
  template <typename TagAt>
  static std::vector<Cell> slideChain(const TagAt& tagAt, Direction direction, int x, int y) {
    CellStep step = stepOf(direction);
    std::vector<Cell> chain{{x, y}};
    for (int nx = x + step.dx, ny = y + step.dy; isOnBoard(nx, ny); nx += step.dx, ny += step.dy) {
      int tag = tagAt(nx, ny);
      if (tag == kNoPiece || tag == kAlphaTag) break;
      chain.emplace_back(nx, ny);
    }
    return chain;
  }

  /// A swipe of the piece in (x, y) in `direction`.
  struct Swipe {
    int x = 0;
    int y = 0;
    Direction direction = Direction::kRight;
  };

  /// Pieces a finger can swipe: pigs and booster pieces (not the alpha piece, an obstacle or a hole).
  static bool isSwipeable(int tag) { return tag != kNoPiece && tag != kAlphaTag && !isObstacle(tag); }

  /// Every swipe the board accepts now: the swipeable pieces in the alpha
  /// piece's row and column with no obstacle or hole between. Found in a fixed
  /// order (cells column by column from the left, each row from the bottom).
  /// Empty when the alpha piece is boxed in by obstacles and the edge.
  template <typename TagAt>
  static std::vector<Swipe> acceptedSwipes(const TagAt& tagAt) {
    std::vector<Swipe> swipes;
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) {
        if (!isSwipeable(tagAt(x, y))) continue;
        for (Direction direction : {Direction::kRight, Direction::kLeft, Direction::kUp, Direction::kDown}) {
          if (canSlide(tagAt, direction, x, y)) swipes.push_back({x, y, direction});
        }
      }
    }
    return swipes;
  }

  /// Would `swipe` (one the board accepts) leave a run of three on the board once it has slid?
  template <typename TagAt>
  static bool swipeMakesRun(const TagAt& tagAt, const Swipe& swipe) {
    if (!canSlide(tagAt, swipe.direction, swipe.x, swipe.y)) return false;
    int after[kColumns][kRows];
    for (int x = 0; x < kColumns; ++x) {
      for (int y = 0; y < kRows; ++y) after[x][y] = tagAt(x, y);
    }
    CellStep step = stepOf(swipe.direction);
    std::vector<Cell> chain = slideChain(tagAt, swipe.direction, swipe.x, swipe.y);
    // The last piece of the chain moves into the alpha piece's cell first, so nothing is overwritten early.
    for (auto cell = chain.rbegin(); cell != chain.rend(); ++cell) {
      after[cell->first + step.dx][cell->second + step.dy] = tagAt(cell->first, cell->second);
    }
    after[swipe.x][swipe.y] = kAlphaTag;
    bool run = false;
    auto triple = [&](Cell a, Cell b, Cell c) {
      run = run || isRun(after[a.first][a.second], after[b.first][b.second], after[c.first][c.second]);
    };
    forEachRowTriple(triple);
    forEachColumnTriple(triple);
    return run;
  }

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
  /// The tag of the piece in (x, y), `kNoPiece` when the cell is empty: the grid as the rules read it.
  int tagAt(int x, int y) const;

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
  engine::Node* at(Cell cell) const { return grid_[cell.first][cell.second]; }
  engine::Node* grid_[kColumns][kRows] = {};
  engine::RefPtr<engine::Array> clearQueue_;
};
