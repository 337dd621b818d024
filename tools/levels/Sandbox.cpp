/*
 * Works out what a swipe would do to a board without touching the running game. The static helpers
 * read only the snapshot and list the swipes whose line to the alpha piece is unbroken. A slide
 * first loads the snapshot into a private grid, using pieces from a reusable pool, then shifts the
 * line and alternates run search, clearing and gravity until the board rests or no pig leaves. The
 * grid and its clear queue are emptied at each load, so no board state passes from one slide to
 * the next.
 */
#include "tools/levels/Sandbox.h"

#include "Element.h"
#include "Pig.h"
#include "PigContainer.h"
#include "engine/base/Array.h"

namespace levellab {
namespace {

constexpr int kAlphaTag = PigContainer::kAlphaTag;
// The picture of the stand-ins does not matter; they are never drawn.
constexpr const char* kStandInFrame = "pig_animt1_1.png";

bool isSliding(int tag) { return tag >= 1 && tag <= PigContainer::kLastFallingTag; }

// Rows count upward, so up is +1 in y. A direction that is none of the four gives a zero step,
// which `canSlide` refuses.
void stepOf(int direction, int& dx, int& dy) {
  dx = direction == kRight ? 1 : direction == kLeft ? -1 : 0;
  dy = direction == kUp ? 1 : direction == kDown ? -1 : 0;
}

}  // namespace

Sandbox::Sandbox() : grid_(std::make_unique<PigContainer>()) {}

// The grid is emptied before the pool gives up its references, because `grid_` itself is destroyed
// only after this body.
Sandbox::~Sandbox() {
  grid_->removeAllObjects();
  for (engine::Node* piece : pool_) piece->release();
}

bool Sandbox::canSlide(const Snapshot& board, int x, int y, int direction) {
  int dx = 0, dy = 0;
  stepOf(direction, dx, dy);
  if (dx == 0 && dy == 0) return false;
  // Starts beside the piece, so the piece's own tag is left to the caller. With the alpha piece
  // three cells away, cells 1 and 2 must be filled and not obstacles, and cell 3 answers true.
  for (int i = 1;; ++i) {
    int cx = x + i * dx, cy = y + i * dy;
    if (!PigContainer::isOnBoard(cx, cy)) return false;
    int tag = board.at(cx, cy).tag;
    if (tag == 0 || PigContainer::isObstacle(tag)) return false;
    if (tag == kAlphaTag) return true;
  }
}

std::vector<Action> Sandbox::swipes(const Snapshot& board) {
  std::vector<Action> found;
  int ax = -1, ay = -1;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      if (board.at(x, y).tag == kAlphaTag) {
        ax = x;
        ay = y;
      }
    }
  }
  // Without an alpha piece there is nothing to slide toward; with one, only its own row and column
  // need a look.
  if (ax < 0) return found;
  auto consider = [&](int x, int y, int direction) {
    if (isSliding(board.at(x, y).tag) && canSlide(board, x, y, direction))
      found.push_back({Action::Kind::Swipe, x, y, direction});
  };
  for (int x = 0; x < kColumns; ++x) {
    if (x != ax) consider(x, ay, x < ax ? kRight : kLeft);
  }
  for (int y = 0; y < kRows; ++y) {
    if (y != ay) consider(ax, y, y < ay ? kUp : kDown);
  }
  return found;
}

void Sandbox::load(const Snapshot& board) {
  // Built once, on the first load: pigs fill the first kColumns * kRows slots and elements the
  // second half.
  if (pool_.empty()) {
    // Stand-ins that can carry a cell: pigs for what moves, elements for what stays.
    for (int i = 0; i < kColumns * kRows; ++i) {
      Pig* pig = Pig::createWithSpriteFrameName(kStandInFrame);
      if (!pig) return;
      pig->retain();
      pool_.push_back(pig);
    }
    for (int i = 0; i < kColumns * kRows; ++i) {
      Element* element = Element::createWithSpriteFrameName(kStandInFrame);
      if (!element) return;
      element->retain();
      pool_.push_back(element);
    }
  }
  grid_->removeAllObjects();
  grid_->getClearQueue()->removeAllObjects();
  size_t next = 0;
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      const Cell& cell = board.at(x, y);
      if (cell.tag == 0) continue;
      // One counter serves both halves, so it stays below the number of cells. If the third filled
      // cell is an obstacle, it takes element slot 2 and pig slot 2 stays unused.
      size_t index = next++;
      if (PigContainer::isObstacle(cell.tag)) {
        auto* element = static_cast<Element*>(pool_[static_cast<size_t>(kColumns * kRows) + index]);
        element->setTag(cell.tag);
        element->setX(x);
        element->setY(y);
        grid_->addPig(element, x, y);
      } else {
        auto* pig = static_cast<Pig*>(pool_[index]);
        pig->setTag(cell.tag);
        pig->setLevel(cell.level);
        pig->setStep(cell.step);
        pig->setX(x);
        pig->setY(y);
        grid_->addPig(pig, x, y);
      }
    }
  }
}

Snapshot Sandbox::read() const { return Snapshot::of(*grid_); }

Outcome Sandbox::slide(const Snapshot& board, int x, int y, int direction) {
  Outcome outcome;
  load(board);
  int dx = 0, dy = 0;
  stepOf(direction, dx, dy);
  // The chain from the swiped piece up to the alpha piece shifts one cell; the alpha piece takes the swiped cell.
  engine::Array* chain = engine::Array::create();
  engine::Node* alpha = nullptr;
  for (int i = 0;; ++i) {
    engine::Node* piece = grid_->objectAtIndex(x + i * dx, y + i * dy);
    // A gap before the alpha piece ends the slide with no steps and a default `after`, not the
    // loaded board.
    if (!piece) return outcome;
    if (piece->getTag() == kAlphaTag) {
      alpha = piece;
      break;
    }
    chain->addObject(piece);
  }
  // The chain has to be complete by now, as this puts the alpha piece into the cell where the walk
  // began.
  grid_->addPig(alpha, x, y);
  grid_->resetIndexWithObjects(chain, direction);
  if (auto* moved = dynamic_cast<Pig*>(alpha)) {
    moved->setX(x);
    moved->setY(y);
  }

  // Clearing steps as far as the known pieces carry them.
  engine::Array* queue = grid_->getClearQueue();
  while (true) {
    grid_->checkRows();
    grid_->checkColumns();
    if (queue->count() == 0) break;
    Outcome::Step step;
    std::vector<std::pair<int, int>> freed;
    for (engine::Ref* object : *queue) {
      auto* pig = dynamic_cast<Pig*>(object);
      if (!pig) continue;
      // Recorded before the level drops, so that `ExpertPlayer::value` can tell from the old level
      // whether the piece leaves.
      step.cleared.push_back({pig->getTag(), pig->getLevel(), pig->getStep()});
      if (pig->getLevel() > Pig::kFreed) {
        pig->setLevel(pig->getLevel() - 1);
      } else {
        freed.emplace_back(pig->getX(), pig->getY());
      }
    }
    // Counts pairs of piece and neighbour, so one stone touching two queued pieces adds 2.
    for (engine::Ref* object : *queue) {
      auto* pig = dynamic_cast<Pig*>(object);
      if (!pig) continue;
      const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : around) {
        engine::Node* next = grid_->objectAtIndex(pig->getX() + d[0], pig->getY() + d[1]);
        if (next && PigContainer::isBreakable(next->getTag())) ++step.stoneHits;
      }
    }
    queue->removeAllObjects();
    for (auto [fx, fy] : freed) grid_->removePigAtIndex(fx, fy);
    outcome.steps.push_back(std::move(step));
    // When pigs only lost a binding, no cell has emptied and nothing can fall. Searching again
    // would meet the same tags in the same cells and strip further bindings from one swipe.
    if (freed.empty()) break;
    grid_->refreshIndexes();
    for (engine::Node* piece : pool_) piece->stopAllActions();
  }
  outcome.after = read();
  return outcome;
}

}  // namespace levellab
