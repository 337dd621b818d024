/*
 * Fills a board in a fixed order: alpha piece, obstacles, special pigs, colour pigs in the cells
 * still empty, then a recolouring that breaks runs of three. Pieces enter the grid as they are
 * placed and isFree reads that grid, so an earlier piece keeps its cell against a later one.
 * buildLevel repeats everything but the alpha piece while no swipe can be made, with
 * removeAllButAlpha clearing the rejected draw. Placement problems are collected per draw and
 * logged for the kept board only. buildPlain needs no level file and draws once.
 */
#include "BoardBuilder.h"

#include "Fence.h"
#include "GameText.h"
#include "Pig.h"
#include "PigContainer.h"
#include "Stone.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kCountPigsAtStart = 2;
// Random placements keep off the top row; the white pig starts two rows below the top.
constexpr int kPlacementRows = 7;
constexpr int kWhitePigRow = 6;
constexpr uint8_t kAlphaOpacity = 50;
constexpr float kCounterScale = 0.5f;
constexpr int kBoardZ = 0;
// Bounded random placement: this many draws, then a pick among what is left.
constexpr int kPlacementDraws = 64;
// Boards drawn for a level before the last one is kept even if its alpha piece is boxed in.
constexpr int kBoardDraws = 32;

// `range` must be above 0: a negative value would turn into a huge one in the cast.
int randomBelow(int range) { return static_cast<int>(engine::Random::shared().below(static_cast<uint32_t>(range))); }

}  // namespace

// The board, layer and batch are held by reference and the delegate by bare pointer; the builder
// owns none of them, so they must outlive its use.
BoardBuilder::BoardBuilder(PigContainer& board, engine::Node& layer, engine::Node& batch, PigTouchDelegate* delegate)
    : board_(board), layer_(layer), batch_(batch), delegate_(delegate) {}

BoardBuilder::Specials BoardBuilder::buildLevel(const engine::Value& level, const std::string& fileName) {
  const engine::Value& alpha = level.at("alpha");
  addAlphaPiece(alpha.at("x").asInt(), alpha.at("y").asInt());
  // Random obstacles and special pigs can box the alpha piece in, and then no
  // swipe could ever be made: such a board is drawn again.
  for (int draw = 1;; ++draw) {
    // Each draw starts with empty problem lists, otherwise the log would also name pieces that
    // only a rejected board could not place.
    obstacleProblems_.clear();
    unshownObstacleProblems_ = 0;
    drawProblems_.clear();
    placeObstacles(level, fileName);
    // Declared inside the loop, so a white pig pointer from a rejected draw is gone before its pig
    // is removed from the board.
    Specials specials = placeSpecialPigs(level, fileName);
    fillBoard();
    breakInitialRuns();
    bool boxedIn = !hasAcceptedSwipe();
    if (!boxedIn || draw == kBoardDraws) {
      // Only the board that is played reports what it could not place.
      logDrawProblems(fileName);
      // The file's own cells box it in: the game sees that no move is left and ends the level.
      if (boxedIn)
        engine::logProblem(fileName + ": every board drawn boxes the alpha piece in; the last one is played");
      return specials;
    }
    removeAllButAlpha();
  }
}

void BoardBuilder::buildPlain() {
  addAlphaPiece(kPlainAlphaX, kPlainAlphaY);
  fillBoard();
  breakInitialRuns();
}

engine::Sprite* BoardBuilder::addAlphaPiece(int x, int y) {
  engine::Sprite* alpha = engine::Sprite::createWithSpriteFrameName(Pig::frameForColour(Pig::kRed));
  alpha->setOpacity(kAlphaOpacity);
  alpha->setPosition(PigContainer::cellCentre(x, y));
  // Added to the layer and not to the batch; its tag is what lets removeAllButAlpha recognise and
  // spare it.
  layer_.addChild(alpha, kBoardZ, PigContainer::kAlphaTag);
  board_.addPig(alpha, x, y);
  engine::LabelAtlas* counter = numberLabel("");
  counter->setAnchorPoint({0.5f, 0.5f});
  counter->setPosition(alpha->getContentSize().width / 2, alpha->getContentSize().height / 2);
  counter->setScale(kCounterScale);
  alpha->addChild(counter, 0, kCounterTag);
  return alpha;
}

Pig* BoardBuilder::addPig(int colour, int x, int y) {
  Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
  // Without a usable frame nothing enters the grid and the cell stays empty, so callers that go on
  // to use the pig check for null.
  if (!pig) return nullptr;
  // The tag is the pig's colour as far as the board's rules go: the search for runs and the test
  // for swipes read tags, not pictures.
  pig->setTag(colour);
  pig->setPosition(PigContainer::cellCentre(x, y));
  pig->setDelegate(delegate_);
  pig->setX(x);
  pig->setY(y);
  batch_.addChild(pig);
  board_.addPig(pig, x, y);
  return pig;
}

bool BoardBuilder::isFree(int x, int y) const { return board_.objectAtIndex(x, y) == nullptr; }

bool BoardBuilder::hasAcceptedSwipe() const {
  return !PigContainer::acceptedSwipes([this](int x, int y) { return board_.tagAt(x, y); }).empty();
}

void BoardBuilder::removeAllButAlpha() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      engine::Node* piece = board_.objectAtIndex(x, y);
      if (!piece || piece->getTag() == PigContainer::kAlphaTag) continue;
      // The grid lets go of the piece before the node is removed, so it is not left pointing at a
      // piece that may be gone.
      board_.removePigAtIndex(x, y);
      piece->removeFromParentAndCleanup(true);
    }
  }
}

void BoardBuilder::noteObstacleProblem(std::string line) {
  // A file with thousands of misplaced obstacles keeps only the lines that will be shown.
  if (obstacleProblems_.size() < engine::LimitedProblemLog::kShown) {
    obstacleProblems_.push_back(std::move(line));
  } else {
    ++unshownObstacleProblems_;
  }
}

void BoardBuilder::logDrawProblems(const std::string& fileName) {
  {
    // The inner scope ends the obstacles' log before the first line about special pigs is written.
    engine::LimitedProblemLog obstacles(fileName);
    for (const std::string& problem : obstacleProblems_) obstacles.add(problem);
    obstacles.addUnshown(unshownObstacleProblems_);
  }
  for (const std::string& problem : drawProblems_) engine::logProblem(problem);
}

void BoardBuilder::placeObstacles(const engine::Value& level, const std::string& fileName) {
  struct List {
    const char* key;
    int hits;  // 0 for fences
  };
  // The lists are worked through in this order, so a fence takes its cell before a stone that
  // names the same one. `hits` both selects the kind of piece and becomes its break times.
  static constexpr List kLists[] = {{"fence", 0}, {"stone_1", 1}, {"stone_2", 2}, {"stone_3", 3}};
  auto free = [this](int x, int y) { return isFree(x, y); };
  for (const List& list : kLists) {
    const engine::ValueVector& entries = level.at(list.key).asValueVector();
    for (size_t i = 0; i < entries.size(); ++i) {
      int x = entries[i].at("x").asInt();
      int y = entries[i].at("y").asInt();
      std::string where = fileName + ": \"" + list.key + "\" element " + std::to_string(i);
      // An x of -1 asks for a random cell; the entry's y is then ignored and overwritten by
      // pickCell. Such a piece can take a cell that a later entry names, and that later entry is
      // then reported as not placed.
      if (x == -1) {
        if (!pickCell(0, kPlacementRows, free, x, y)) {
          noteObstacleProblem(where + " is not placed: no free cell is left in rows 0 to 6");
          continue;
        }
      } else if (!PigContainer::isOnBoard(x, y) || !isFree(x, y)) {
        noteObstacleProblem(where + " is not placed: its cell is off the board or already taken");
        continue;
      }
      Element* piece = nullptr;
      int tag = 0;
      if (list.hits == 0) {
        piece = Fence::createWithSpriteFrameName("fence.png");
        // The index counts within the entry's own list, skipped entries included: element 2 of
        // "fence" gets kTagBase + 2 even when element 1 found no place.
        tag = Fence::kTagBase + static_cast<int>(i);
      } else {
        piece = Stone::createWithSpriteFrameName(Stone::frameForHits(list.hits));
        tag = Stone::kTagBase + static_cast<int>(i);
      }
      if (!piece) continue;
      piece->setBreakTimes(list.hits);
      piece->setTag(tag);
      piece->setX(x);
      piece->setY(y);
      piece->setPosition(PigContainer::cellCentre(x, y));
      batch_.addChild(piece);
      board_.addPig(piece, x, y);
    }
  }
}

BoardBuilder::Specials BoardBuilder::placeSpecialPigs(const engine::Value& level, const std::string& fileName) {
  Specials specials;
  auto free = [this](int x, int y) { return isFree(x, y); };
  int x = 0, y = 0;

  if (level.at("white_pig").asInt() > 0) {
    // A row count of 1 fixes the row, so only the column is random.
    if (pickCell(kWhitePigRow, 1, free, x, y)) {
      specials.whitePig = addPig(Pig::kWhite, x, y);
    } else {
      drawProblems_.push_back(fileName + ": the white pig is not placed: row 6 has no free cell");
    }
  }

  // Count pigs: at most two at the start, the rest come with refills.
  int countPigs = level.at("count_pig").asInt();
  // Starts as the full number and drops by one for each pig really placed, so a pig without a cell
  // is left to the refill. With 5 in the file, two are normally placed and 3 remain; if only one
  // finds a cell, 4 remain.
  specials.countPigsToAdd = countPigs;
  for (int n = 0; n < std::min(countPigs, kCountPigsAtStart); ++n) {
    if (!pickCell(0, kPlacementRows, free, x, y)) {
      drawProblems_.push_back(fileName + ": a count pig is not placed: no free cell is left in rows 0 to 6");
      break;
    }
    Pig* pig = addPig(Pig::randomColour(), x, y);
    if (!pig) continue;
    pig->setStep(Pig::kCountSteps);
    pig->changeNose(Pig::kCountSteps);
    --specials.countPigsToAdd;
  }

  // Bound pigs: only the number of entries matters.
  struct Bound {
    const char* key;
    int level;
  };
  static constexpr Bound kBound[] = {{"chain_pig", Pig::kChained}, {"rope_pig", Pig::kRoped}};
  for (const Bound& bound : kBound) {
    // Cells given in the entries are not read; each pig gets a random one.
    size_t entries = level.at(bound.key).asValueVector().size();
    for (size_t n = 0; n < entries; ++n) {
      if (!pickCell(0, kPlacementRows, free, x, y)) {
        drawProblems_.push_back(fileName + ": \"" + bound.key + "\" element " + std::to_string(n) +
                                " is not placed: no free cell is left in rows 0 to 6");
        // Once no cell is free the rest of this list cannot be placed either, so one line stands
        // for all of it.
        break;
      }
      Pig* pig = addPig(Pig::randomColour(), x, y);
      if (!pig) continue;
      pig->setLevel(bound.level);
      pig->chainPig(bound.level);
    }
  }
  return specials;
}

void BoardBuilder::fillBoard() {
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) {
      if (isFree(x, y)) addPig(Pig::randomColour(), x, y);
    }
  }
}

// One pass over the rows and one over the columns are enough. The row pass may leave or create
// vertical runs, which the column pass then breaks without making new horizontal ones. The order
// must stay: the row pass looks only at its own row.
void BoardBuilder::breakInitialRuns() {
  auto colourPig = [this](int x, int y) -> Pig* {
    auto* pig = dynamic_cast<Pig*>(board_.objectAtIndex(x, y));
    // The alpha piece is a plain sprite and fails the cast, and a tag that is no colour gives null
    // too, so such pieces interrupt a run.
    return pig && PigContainer::isColour(pig->getTag()) ? pig : nullptr;
  };
  auto tagAt = [this](int x, int y) {
    engine::Node* piece = board_.objectAtIndex(x, y);
    return piece ? piece->getTag() : engine::Node::kInvalidTag;
  };
  auto isRun = [](Pig* a, Pig* b, Pig* c) {
    return a && b && c && a->getTag() == b->getTag() && b->getTag() == c->getTag();
  };
  auto recolour = [](Pig* pig, const std::function<bool(int)>& allowed) {
    int colour = 0;
    // Ends only if randomColour can give a colour that is allowed. The callers forbid at most
    // three, so it must offer at least four.
    do {
      colour = Pig::randomColour();
    } while (!allowed(colour));
    // Tag and picture change together; otherwise the pig would look like one colour and match as
    // another.
    pig->setTag(colour);
    pig->setDisplayFrameWithName(Pig::frameForColour(colour));
  };

  for (int y = 0; y < PigContainer::kRows; ++y) {
    for (int x = 0; x + 2 < PigContainer::kColumns; ++x) {
      Pig* middle = colourPig(x + 1, y);
      if (!isRun(colourPig(x, y), middle, colourPig(x + 2, y))) continue;
      int third = tagAt(x + 2, y);
      // Changing the middle breaks longer runs as well: in five reds the window at x = 0 recolours
      // cell 1, the window at x = 2 recolours cell 3, and no three equal neighbours are left.
      recolour(middle, [third](int colour) { return colour != third; });
    }
  }
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y + 2 < PigContainer::kRows; ++y) {
      Pig* middle = colourPig(x, y + 1);
      if (!isRun(colourPig(x, y), middle, colourPig(x, y + 2))) continue;
      int above = tagAt(x, y + 2);
      // At the side edges kInvalidTag stands for the missing neighbour.
      int left = x > 0 ? tagAt(x - 1, y + 1) : engine::Node::kInvalidTag;
      int right = x + 1 < PigContainer::kColumns ? tagAt(x + 1, y + 1) : engine::Node::kInvalidTag;
      // In a run the pig below has the same colour as the one above, so excluding `above` covers
      // both. Differing from all four neighbours, the middle pig cannot be part of any run.
      recolour(middle, [=](int colour) { return colour != above && colour != left && colour != right; });
    }
  }
}

// Leaves x and y untouched when it returns false. The first draws are quick on a fairly empty
// board; the full scan below settles the crowded case, where chance alone might miss the last free
// cell.
bool BoardBuilder::pickCell(int firstRow, int rowCount, const std::function<bool(int, int)>& fits, int& x, int& y) {
  // A single row uses up no random number, so adding a draw here would change the boards that a
  // given seed produces.
  auto drawRow = [&] { return firstRow + (rowCount > 1 ? randomBelow(rowCount) : 0); };
  for (int draw = 0; draw < kPlacementDraws; ++draw) {
    int cx = randomBelow(PigContainer::kColumns);
    int cy = drawRow();
    if (fits(cx, cy)) {
      x = cx;
      y = cy;
      return true;
    }
  }
  std::vector<std::pair<int, int>> left;
  for (int cx = 0; cx < PigContainer::kColumns; ++cx) {
    for (int cy = firstRow; cy < firstRow + rowCount; ++cy) {
      if (PigContainer::isOnBoard(cx, cy) && fits(cx, cy)) left.emplace_back(cx, cy);
    }
  }
  // Must come before the pick, which needs a range of at least 1.
  if (left.empty()) return false;
  std::tie(x, y) = left[static_cast<size_t>(randomBelow(static_cast<int>(left.size())))];
  return true;
}
