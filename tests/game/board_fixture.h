#pragma once

// A game layer whose board is drawn as text.
//
// A picture is 8 rows of 6 cells, the top row (y = 7) first; cells are
// separated by spaces. The legend:
//   R Y B G P   a plain colour pig: red, yellow, blue, green, pink (tags 1..5)
//   r y b g p   the same pig roped (binding level 2)
//   r# y# ...   the same pig chained (binding level 3)
//   R~ Y~ ...   the same pig freed from its binding (level 1)
//   R15 G2 ...  a count pig of that colour with that many steps left
//   W           a white pig (tag 6)
//   A           the alpha piece (tag 38); every picture holds exactly one
//   F           a fence (tag 1999)
//   Z           a petrified count pig (tag 1999, "shihua.png")
//   1 2 3       a stone that takes that many hits (tag 2999 + its index)
//   S M X       a booster piece: square (tag 8), magic (9), cross (10)
//   .           an empty cell

#include "BoardPiece.h"
#include "Direction.h"
#include "Element.h"
#include "Fence.h"
#include "GameMode1.h"
#include "Pig.h"
#include "PigContainer.h"
#include "Props.h"
#include "ScoreHud.h"
#include "Stone.h"
#include "StoreKeys.h"
#include "engine/base/Array.h"
#include "engine/base/Random.h"
#include "engine/data/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

using Picture = std::vector<std::string>;

/// The cells of one picture row.
inline std::vector<std::string> cellsOf(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> cells;
  for (std::string cell; in >> cell;) cells.push_back(cell);
  return cells;
}

inline int colourOfLetter(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'R':
      return 1;
    case 'Y':
      return 2;
    case 'B':
      return 3;
    case 'G':
      return 4;
    case 'P':
      return 5;
    default:
      return 0;
  }
}

inline char letterOfColour(int colour) { return "?RYBGP"[colour >= 1 && colour <= 5 ? colour : 0]; }

/// Makes the piece a picture cell stands for (null for "." and "A"), with its
/// tag, binding and steps; the cell coordinates are set by the caller.
inline engine::Node* makePiece(const std::string& cell, int stoneIndex) {
  char c = cell[0];
  if (c == '.' || c == 'A') return nullptr;
  if (c == 'F' || c == 'Z') {
    Fence* fence = Fence::createWithSpriteFrameName(c == 'F' ? "fence.png" : "shihua.png");
    fence->setTag(Fence::kTagBase);
    return fence;
  }
  if (c >= '1' && c <= '3') {
    Stone* stone = Stone::createWithSpriteFrameName(Stone::frameForHits(c - '0'));
    stone->setBreakTimes(c - '0');
    stone->setTag(Stone::kTagBase + stoneIndex);
    return stone;
  }
  if (c == 'S' || c == 'M' || c == 'X') {
    int number = c == 'S' ? Props::kSquare : c == 'M' ? Props::kMagic : Props::kCross;
    Props* props = Props::createWithSpriteFrameName(Props::frameForNumber(number));
    props->setTag(Props::kTagBase + number);
    return props;
  }
  if (c == 'W') {
    Pig* white = Pig::createWithSpriteFrameName(Pig::frameForColour(Pig::kWhite));
    white->setTag(Pig::kWhite);
    return white;
  }
  int colour = colourOfLetter(c);
  if (colour == 0) {
    ADD_FAILURE() << "unknown picture cell \"" << cell << "\"";
    return nullptr;
  }
  Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
  pig->setTag(colour);
  bool lower = std::islower(static_cast<unsigned char>(c));
  std::string mark = cell.substr(1);
  if (lower) {
    pig->setLevel(mark == "#" ? Pig::kChained : Pig::kRoped);
    pig->chainPig(pig->getLevel());
  } else if (mark == "~") {
    pig->setLevel(Pig::kFreed);
  } else if (!mark.empty()) {
    if (!std::isdigit(static_cast<unsigned char>(mark[0]))) {
      ADD_FAILURE() << "unknown picture cell \"" << cell << "\"";
      return pig;
    }
    pig->setStep(std::stoi(mark));
    pig->changeNose(pig->getStep());
  }
  return pig;
}

/// The picture cell of a piece.
inline std::string cellOfPiece(const engine::Node* piece) {
  if (!piece) return ".";
  int tag = piece->getTag();
  if (tag == PigContainer::kAlphaTag) return "A";
  if (auto* stone = dynamic_cast<const Stone*>(piece)) return std::to_string(stone->getBreakTimes());
  if (auto* fence = dynamic_cast<const Fence*>(piece)) return fence->getDisplayName() == "shihua.png" ? "Z" : "F";
  if (tag == Props::kTagBase + Props::kSquare) return "S";
  if (tag == Props::kTagBase + Props::kMagic) return "M";
  if (tag == Props::kTagBase + Props::kCross) return "X";
  if (tag == Pig::kWhite) return "W";
  auto* pig = dynamic_cast<const Pig*>(piece);
  if (!pig || tag < 1 || tag > 5) return "?";
  char letter = letterOfColour(tag);
  switch (pig->getLevel()) {
    case Pig::kRoped:
      return std::string(1, static_cast<char>(std::tolower(letter)));
    case Pig::kChained:
      return std::string(1, static_cast<char>(std::tolower(letter))) + "#";
    case Pig::kFreed:
      return std::string(1, letter) + "~";
    default:
      break;
  }
  return pig->getStep() > 0 ? std::string(1, letter) + std::to_string(pig->getStep()) : std::string(1, letter);
}

/// The picture of a grid, top row first, cells joined by one space.
inline Picture pictureOf(const PigContainer& board) {
  Picture rows;
  for (int y = PigContainer::kRows - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      if (x > 0) row += ' ';
      row += cellOfPiece(board.objectAtIndex(x, y));
    }
    rows.push_back(row);
  }
  return rows;
}

/// Reads a picture into (x, y, cell) in the order the game scans: columns from the left, rows from the bottom.
template <typename Visit>
void forEachCell(const Picture& picture, Visit visit) {
  ASSERT_EQ(picture.size(), static_cast<size_t>(PigContainer::kRows)) << "a picture has 8 rows";
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : picture) {
    rows.push_back(cellsOf(row));
    ASSERT_EQ(rows.back().size(), static_cast<size_t>(PigContainer::kColumns)) << "row \"" << row << "\"";
  }
  for (int x = 0; x < PigContainer::kColumns; ++x) {
    for (int y = 0; y < PigContainer::kRows; ++y) visit(x, y, rows[PigContainer::kRows - 1 - y][x]);
  }
}

/// A game layer of mode `Mode` (`GameMode1`, `GameMode2`, `GameMode3`) with a
/// board that tests can redraw. Everything else is the real layer; only the
/// refill's colours can be scripted.
template <typename Mode>
class ModeBoardUnderTest : public Mode {
 public:
  ENGINE_CREATE_FUNC(ModeBoardUnderTest)

  /// Replaces every piece of the board by the picture's; the alpha piece moves to "A".
  void setPicture(const Picture& picture) {
    PigContainer& board = *this->board_;
    engine::Node* pieces = this->batch();
    engine::Sprite* alpha = this->alphaPiece();
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      for (int y = 0; y < PigContainer::kRows; ++y) {
        engine::Node* piece = board.objectAtIndex(x, y);
        if (piece && piece->getTag() != GameMode1::kAlphaTag) piece->removeFromParentAndCleanup(true);
        board.removePigAtIndex(x, y);
      }
    }
    this->whitePigs_->removeAllObjects();
    int stones = 0, alphas = 0, countPigs = 0;
    forEachCell(picture, [&](int x, int y, const std::string& cell) {
      if (cell == "A") {
        ++alphas;
        alpha->setPosition(this->cellCentre(x, y));
        board.addPig(alpha, x, y);
        return;
      }
      engine::Node* piece = makePiece(cell, cell[0] >= '1' && cell[0] <= '3' ? stones++ : 0);
      if (!piece) return;
      piece->setPosition(this->cellCentre(x, y));
      if (auto* pig = dynamic_cast<Pig*>(piece)) {
        pig->setDelegate(this);
        if (pig->getTag() == Pig::kWhite) this->whitePigs_->addObject(pig);
        if (pig->getStep() > 0) ++countPigs;
      }
      if (auto* inCell = dynamic_cast<BoardPiece*>(piece)) {
        inCell->setX(x);
        inCell->setY(y);
      }
      pieces->addChild(piece);
      board.addPig(piece, x, y);
    });
    EXPECT_EQ(alphas, 1) << "a board has one alpha piece";
    this->countPigsOnBoard_ = countPigs;
  }

  Picture picture() const { return pictureOf(*this->board_); }

  /// Colours the refill uses, in order (0: the mode's own rule for that piece).
  std::deque<int> refillColours;

  void setCountPigs(int onBoard, int toAdd) {
    this->countPigsOnBoard_ = onBoard;
    this->countPigsToAdd_ = toAdd;
  }
  int countPigsOnBoard() const { return this->countPigsOnBoard_; }
  int countPigsToAdd() const { return this->countPigsToAdd_; }
  void setWhitePigsToDrop(int left) { this->whiteTargetLeft_ = left; }
  bool whiteDropDue() const { return this->whiteDrop_; }
  int whitePigsOnList() const { return static_cast<int>(this->whitePigs_->count()); }
  bool isAnimating() const { return this->animating_; }
  /// Sets the moves left of a moves limit (the counter follows at the next move).
  void setMovesLeft(int left) { this->limit_ = MoveLimit::moves(left); }

 protected:
  Pig* createRefillPig() override {
    if (refillColours.empty()) return Mode::createRefillPig();
    int colour = refillColours.front();
    refillColours.pop_front();
    if (colour == 0) return Mode::createRefillPig();
    Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
    pig->setTag(colour);
    return pig;
  }
};

/// A board without runs; the red pig beside the alpha piece can be nudged to and fro without making one.
inline const Picture kQuiet = {"Y B Y B Y B",   // y = 7
                               "G P G P G P",   //
                               "Y B Y B Y B",   //
                               "G P G P G P",   //
                               "Y B Y B Y B",   //
                               "G P G P G P",   //
                               "Y B Y B Y B",   //
                               "G P G P R A"};  // y = 0

/// The quiet board with some rows replaced (by row number y).
inline Picture withRows(const std::map<int, std::string>& rows) {
  Picture picture = kQuiet;
  for (const auto& [y, row] : rows) picture[PigContainer::kRows - 1 - y] = row;
  return picture;
}

/// A red pig above the alpha piece that, swiped down, completes a run of three in row 3.
inline const Picture kRunOfThree = withRows({{4, "R P G P G P"}, {3, "A R R B Y B"}, {0, "G P G P G P"}});
/// What the refill after that run brings, so that no cascade follows.
inline const std::deque<int> kRefillAfterRun = {4, 5, 4};

/// The count pig above the alpha piece turns to stone when it is swiped down
/// into the alpha piece's cell: the alpha piece, now at (5, 1), is then boxed
/// in by the stone below and the fences to its left and above.
inline const Picture kBoxedInBySwipe = withRows({{2, "Y B Y B Y F"}, {1, "G P G P F R1"}, {0, "Y B Y B Y A"}});

/// The sign on the end board of a game layer, or "" while none is shown.
inline std::string endTipSign(const GameMode1& layer) {
  engine::Node* board = layer.getChildByTag(GameMode1::kEndTipTag);
  if (!board || board->getChildren().empty()) return "";
  auto* sign = dynamic_cast<engine::Sprite*>(board->getChildren().front());
  return sign ? sign->getDisplayName() : "";
}

/// A board test over the game layer of `Mode`: writes a level file, builds
/// the layer, runs it as the scene, and reads the board back as a picture.
template <typename Mode>
class ModeBoardTest : public GameTest {
 protected:
  using Layer = ModeBoardUnderTest<Mode>;
  static constexpr int kLevel = 900;

  void SetUp() override {
    GameTest::SetUp();
    engine::Random::shared().seed(20240601);
    store().setBoolForKey(keys::kSound, true);
  }

  void TearDown() override {
    director().reset();
    GameTest::TearDown();
  }

  /// A moves level (or a timed one when `seconds` > 0) with the alpha piece at (5, 0).
  static engine::ValueMap level(int moves, engine::ValueMap target, int seconds = 0) {
    return engine::ValueMap{{"mode", engine::ValueMap{{"move", moves}, {"time", seconds}}},
                            {"alpha", engine::ValueMap{{"x", 5}, {"y", 0}}},
                            {"target", std::move(target)}};
  }

  /// Builds and runs the layer of `file`; then draws `picture` on its board when one is given.
  Layer* start(const engine::ValueMap& file, const Picture& picture = {}) {
    useLevel(kLevel, engine::Value(file));
    layer_ = Layer::create();
    EXPECT_NE(layer_, nullptr);
    if (!layer_) return nullptr;
    runLayer(layer_);
    frame();
    if (!picture.empty()) layer_->setPicture(picture);
    soundsPlayed();
    startingMoves_ = layer_->getMovesLeft();
    return layer_;
  }

  /// A moves limit shows that `moves` moves were paid since the start (a seconds limit pays none).
  void expectMovesUsed(int moves) const {
    if (layer_->isTimed()) return;
    EXPECT_EQ(layer_->getMovesLeft(), startingMoves_ - moves);
    EXPECT_EQ(counter(), std::to_string(startingMoves_ - moves));
  }

  engine::Node* at(int x, int y) const { return layer_->getBoard()->objectAtIndex(x, y); }
  Pig* pigAt(int x, int y) const { return dynamic_cast<Pig*>(at(x, y)); }
  std::string cell(int x, int y) const { return cellOfPiece(at(x, y)); }

  int countCells(const std::string& wanted) const {
    int n = 0;
    for (const std::string& row : layer_->picture()) {
      for (const std::string& c : cellsOf(row)) n += c == wanted;
    }
    return n;
  }

  /// A swipe through the real touch path: down on the cell, a drag of 20 points, up.
  void swipe(int x, int y, int direction) {
    engine::Vec2 from = layer_->cellCentre(x, y);
    constexpr float kDrag = 20.0f;
    CellStep step = stepOf(*directionOf(direction));
    engine::Vec2 to{from.x + kDrag * static_cast<float>(step.dx), from.y + kDrag * static_cast<float>(step.dy)};
    touch(engine::TouchPhase::Began, from.x, from.y);
    touch(engine::TouchPhase::Moved, to.x, to.y);
    touch(engine::TouchPhase::Ended, to.x, to.y);
  }

  /// Slides the pig beside the alpha piece into it: a move that makes no run on the quiet rows.
  void nudge() {
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      for (int y = 0; y < PigContainer::kRows; ++y) {
        if (!at(x, y) || at(x, y)->getTag() != GameMode1::kAlphaTag) continue;
        if (x > 0) {
          swipe(x - 1, y, Pig::kRight);
        } else {
          swipe(x + 1, y, Pig::kLeft);
        }
        return;
      }
    }
  }

  /// Runs frames until the input lock opens (at most `limit` seconds), then half a second more.
  void settle(float limit = 20.0f) {
    for (float t = 0; t < limit && layer_->isBusy(); t += kFrame) frame();
    EXPECT_FALSE(layer_->isBusy()) << "the board did not settle";
    step(0.5f);
  }

  /// The text shown by the alpha piece's counter.
  std::string counter() const {
    engine::Node* alpha = layer_->getChildByTag(GameMode1::kAlphaTag);
    auto* label = alpha ? dynamic_cast<engine::LabelAtlas*>(alpha->getChildByTag(GameMode1::kCounterTag)) : nullptr;
    return label ? label->getString() : "<none>";
  }

  int childrenTagged(int tag) const {
    int n = 0;
    for (engine::Node* child : layer_->getChildren()) n += child->getTag() == tag;
    return n;
  }

  /// The particle files of the effects now playing.
  std::vector<std::string> particles() const {
    std::vector<std::string> files;
    for (engine::Node* child : layer_->getChildren()) {
      if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) files.push_back(system->getFileName());
    }
    return files;
  }

  /// The number on the combo sign now rising, or 0 when none is shown.
  int comboSign() const {
    for (engine::Node* child : layer_->getChildren()) {
      auto* sprite = dynamic_cast<engine::Sprite*>(child);
      if (!sprite || sprite->getDisplayName() != "targetcombo.png" || sprite->getChildren().empty()) continue;
      auto* label = dynamic_cast<engine::LabelAtlas*>(sprite->getChildren()[0]);
      if (label) return std::stoi(label->getString());
    }
    return 0;
  }

  ScoreHud* hud() const { return dynamic_cast<ScoreHud*>(layer_->getChildByTag(GameMode1::kHudTag)); }

  Layer* layer_ = nullptr;
  int startingMoves_ = 0;
};

/// The level mode's layer and board tests (what only a level has: level
/// files, targets, obstacles, special pigs, the continue, stars).
using BoardUnderTest = ModeBoardUnderTest<GameMode1>;
using BoardTest = ModeBoardTest<GameMode1>;

}  // namespace testing_support
