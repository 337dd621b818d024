#include "PigContainer.h"

#include "Element.h"
#include "Pig.h"
#include "engine/action/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"

namespace {

constexpr size_t kClearQueueCapacity = 10;
constexpr float kFallSeconds = 0.1f;

}  // namespace

bool PigContainer::cellOf(const engine::Node* piece, int& x, int& y) {
  if (auto* pig = dynamic_cast<const Pig*>(piece)) {
    x = pig->getX();
    y = pig->getY();
    return true;
  }
  if (auto* element = dynamic_cast<const Element*>(piece)) {
    x = element->getX();
    y = element->getY();
    return true;
  }
  return false;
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

void PigContainer::removePigAtIndex(int x, int y) {
  if (isOnBoard(x, y)) grid_[x][y] = nullptr;
}

void PigContainer::removeAllObjects() {
  for (auto& column : grid_) {
    for (auto& cell : column) cell = nullptr;
  }
}

void PigContainer::queue(engine::Node* piece) {
  if (!clearQueue_->containsObject(piece)) clearQueue_->addObject(piece);
}

void PigContainer::nodesChecking(engine::Node* p1, engine::Node* p2, engine::Node* p3) {
  if (!p1 || !p2 || !p3) return;
  // White pigs, boosters, the alpha piece and obstacles never match.
  if (!isColour(p1->getTag())) return;
  if (p1->getTag() != p2->getTag() || p1->getTag() != p3->getTag()) return;
  queue(p1);
  queue(p2);
  queue(p3);
}

void PigContainer::checkRows() {
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x + 2 < kColumns; ++x) nodesChecking(grid_[x][y], grid_[x + 1][y], grid_[x + 2][y]);
  }
}

void PigContainer::checkColumns() {
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y + 2 < kRows; ++y) nodesChecking(grid_[x][y], grid_[x][y + 1], grid_[x][y + 2]);
  }
}

void PigContainer::refreshIndexes() {
  for (int x = 0; x < kColumns; ++x) {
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
        if (!pig) continue;
        pig->down(y - k);
        pig->setX(x);
        pig->setY(k);
      } else {
        engine::Action* fall = engine::MoveBy::create(kFallSeconds, {0, static_cast<float>(k - y) * kCellPitch});
        fall->setTag(Pig::kFallActionTag);
        piece->runAction(fall);
      }
      grid_[x][k] = piece;
      grid_[x][y] = nullptr;
    }
  }
}

void PigContainer::resetIndexWithObjects(engine::Array* pieces, int direction) {
  int dx = 0, dy = 0;
  switch (direction) {
    case Pig::kRight:
      dx = 1;
      break;
    case Pig::kLeft:
      dx = -1;
      break;
    case Pig::kUp:
      dy = 1;
      break;
    case Pig::kDown:
      dy = -1;
      break;
    default:
      return;
  }
  if (!pieces) return;
  for (engine::Ref* object : *pieces) {
    auto* piece = dynamic_cast<engine::Node*>(object);
    if (!piece) break;
    int x = 0, y = 0;
    if (!cellOf(piece, x, y)) continue;
    int tx = x + dx, ty = y + dy;
    if (!isOnBoard(tx, ty)) continue;
    grid_[tx][ty] = piece;
    if (auto* pig = dynamic_cast<Pig*>(piece)) {
      pig->setX(tx);
      pig->setY(ty);
    } else if (auto* element = dynamic_cast<Element*>(piece)) {
      element->setX(tx);
      element->setY(ty);
    }
  }
}
