/*
 * Keeps plain pointers to the pieces by cell and runs matching, falling and shifting on them. The
 * checks only read the grid and fill the clear queue; matched pieces stay in their cells until the
 * caller empties these, and only then does refreshIndexes find room to drop others. Pigs also
 * carry their own cell, which addPig does not write, so the caller must keep it in step with the
 * grid.
 */
#include "PigContainer.h"

#include "BoardPiece.h"
#include "Direction.h"
#include "Pig.h"
#include "engine/action/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace {

constexpr size_t kClearQueueCapacity = 10;
constexpr float kFallSeconds = 0.1f;

}  // namespace

bool PigContainer::cellOf(const engine::Node* piece, int& x, int& y) {
  auto* inCell = dynamic_cast<const BoardPiece*>(piece);
  if (!inCell) return false;
  x = inCell->getX();
  y = inCell->getY();
  return true;
}

PigContainer::PigContainer() : clearQueue_(engine::Array::createWithCapacity(kClearQueueCapacity)) {}

PigContainer::~PigContainer() {
  clearQueue_->removeAllObjects();
  clearQueue_.reset();
  removeAllObjects();
}

void PigContainer::addPig(engine::Node* piece, int x, int y) {
  // Cells off the board do not exist; writing one would corrupt the grid.
  if (!isOnBoard(x, y)) {
    engine::assertReport(false, "Classes/PigContainer addPig: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") is off the board");
    return;
  }
  if (!piece) engine::assertReport(false, "Classes/PigContainer addPig: obj should not be NULL...");
  grid_[x][y] = piece;
}

engine::Node* PigContainer::objectAtIndex(int x, int y) const { return isOnBoard(x, y) ? grid_[x][y] : nullptr; }

int PigContainer::tagAt(int x, int y) const {
  // A cell off the board reads like an empty one, so callers need no bounds test of their own.
  engine::Node* piece = objectAtIndex(x, y);
  return piece ? piece->getTag() : kNoPiece;
}

void PigContainer::removePigAtIndex(int x, int y) {
  if (isOnBoard(x, y)) grid_[x][y] = nullptr;
}

void PigContainer::removeAllObjects() {
  for (auto& column : grid_) {
    for (auto& cell : column) cell = nullptr;
  }
}

void PigContainer::queue(engine::Node* piece) {
  // Overlapping triples name the same piece more than once. Four equal pigs in a row give two
  // triples, yet the queue ends up with four entries, not six.
  if (!clearQueue_->containsObject(piece)) clearQueue_->addObject(piece);
}

void PigContainer::nodesChecking(engine::Node* p1, engine::Node* p2, engine::Node* p3) {
  if (!p1 || !p2 || !p3) return;
  // White pigs, boosters, the alpha piece and obstacles never match.
  if (!isRun(p1->getTag(), p2->getTag(), p3->getTag())) return;
  queue(p1);
  queue(p2);
  queue(p3);
}

void PigContainer::checkRows() {
  forEachRowTriple([this](Cell a, Cell b, Cell c) { nodesChecking(at(a), at(b), at(c)); });
}

void PigContainer::checkColumns() {
  forEachColumnTriple([this](Cell a, Cell b, Cell c) { nodesChecking(at(a), at(b), at(c)); });
}

void PigContainer::refreshIndexes() {
  for (int x = 0; x < kColumns; ++x) {
    // Going upwards settles the lower pieces first, so each later one lands above them and the
    // order is kept. With a pig in row 0, a stone in row 2 and a pig in row 3, the upper pig finds
    // row 1 empty and falls two rows past the stone.
    for (int y = 0; y < kRows; ++y) {
      engine::Node* piece = grid_[x][y];
      if (!piece) continue;
      int tag = piece->getTag();
      bool isPig = tag <= kLastFallingTag;
      if (!isPig && tag != kAlphaTag) continue;
      int k = 0;
      while (k < y && grid_[x][k]) ++k;
      if (k == y) continue;
      if (isPig) {
        auto* pig = dynamic_cast<Pig*>(piece);
        // A piece with a falling tag that is not a Pig stays in its cell.
        if (!pig) continue;
        pig->down(y - k);
        pig->setX(x);
        pig->setY(k);
      } else {
        // For the alpha piece only the picture and the grid entry move; no cell is written into
        // the piece here.
        BoardPiece::fall(*piece, kFallSeconds, static_cast<float>(y - k) * kCellPitch);
      }
      grid_[x][k] = piece;
      grid_[x][y] = nullptr;
    }
  }
}

void PigContainer::resetIndexWithObjects(engine::Array* pieces, int direction) {
  std::optional<Direction> along = directionOf(direction);
  if (!along || !pieces) return;
  CellStep step = stepOf(*along);
  for (engine::Ref* object : *pieces) {
    auto* piece = dynamic_cast<engine::Node*>(object);
    if (!piece) break;
    int x = 0, y = 0;
    // The start cell is read from the piece, not from the grid, so overwriting a neighbour's entry
    // loses nothing. Shifting A in column 1 and B in column 2 to the right writes A over B's
    // entry, and B still knows its column 2 and goes to 3. Column 1 keeps its old entry for A.
    if (!cellOf(piece, x, y)) continue;
    int tx = x + step.dx, ty = y + step.dy;
    // A piece whose target is off the board keeps both its cell and its grid entry.
    if (!isOnBoard(tx, ty)) continue;
    grid_[tx][ty] = piece;
    auto* inCell = static_cast<BoardPiece*>(piece);  // cellOf found it to be one
    inCell->setX(tx);
    inCell->setY(ty);
  }
}
