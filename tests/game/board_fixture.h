#pragma once

// A level layer whose board is drawn as text.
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

#include "Element.h"
#include "Fence.h"
#include "GameMode1.h"
#include "Pig.h"
#include "PigContainer.h"
#include "Props.h"
#include "Stone.h"
#include "engine/base/Array.h"
#include "engine/base/Random.h"
#include "engine/data/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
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

/// The level layer with a board that tests can redraw. Everything else is the
/// real `GameMode1`; only the refill's colours can be scripted.
class BoardUnderTest : public GameMode1 {
 public:
  static BoardUnderTest* create() {
    auto* layer = new BoardUnderTest();
    if (!layer->init()) {
      delete layer;
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }

  /// Replaces every piece of the board by the picture's; the alpha piece moves to "A".
  void setPicture(const Picture& picture) {
    engine::Node* pieces = batch();
    for (int x = 0; x < PigContainer::kColumns; ++x) {
      for (int y = 0; y < PigContainer::kRows; ++y) {
        engine::Node* piece = board_->objectAtIndex(x, y);
        if (piece && piece->getTag() != kAlphaTag) piece->removeFromParentAndCleanup(true);
        board_->removePigAtIndex(x, y);
      }
    }
    whitePigs_->removeAllObjects();
    int stones = 0, alphas = 0, countPigs = 0;
    forEachCell(picture, [&](int x, int y, const std::string& cell) {
      if (cell == "A") {
        ++alphas;
        alphaPiece()->setPosition(cellCentre(x, y));
        board_->addPig(alphaPiece(), x, y);
        return;
      }
      engine::Node* piece = makePiece(cell, cell[0] >= '1' && cell[0] <= '3' ? stones++ : 0);
      if (!piece) return;
      piece->setPosition(cellCentre(x, y));
      if (auto* pig = dynamic_cast<Pig*>(piece)) {
        pig->setX(x);
        pig->setY(y);
        pig->setDelegate(this);
        if (pig->getTag() == Pig::kWhite) whitePigs_->addObject(pig);
        if (pig->getStep() > 0) ++countPigs;
      } else if (auto* element = dynamic_cast<Element*>(piece)) {
        element->setX(x);
        element->setY(y);
      }
      pieces->addChild(piece);
      board_->addPig(piece, x, y);
    });
    EXPECT_EQ(alphas, 1) << "a board has one alpha piece";
    countPigsOnBoard_ = countPigs;
  }

  Picture picture() const { return pictureOf(*board_); }

  /// Colours the refill uses, in order (0: the level's own rule for that piece).
  std::deque<int> refillColours;

  void setCountPigs(int onBoard, int toAdd) {
    countPigsOnBoard_ = onBoard;
    countPigsToAdd_ = toAdd;
  }
  int countPigsOnBoard() const { return countPigsOnBoard_; }
  int countPigsToAdd() const { return countPigsToAdd_; }
  void setWhitePigsToDrop(int left) { whiteTargetLeft_ = left; }
  bool whiteDropDue() const { return whiteDrop_; }
  int whitePigsOnList() const { return static_cast<int>(whitePigs_->count()); }
  bool isAnimating() const { return animating_; }

 protected:
  Pig* createRefillPig() override {
    if (refillColours.empty()) return GameMode1::createRefillPig();
    int colour = refillColours.front();
    refillColours.pop_front();
    if (colour == 0) return GameMode1::createRefillPig();
    Pig* pig = Pig::createWithSpriteFrameName(Pig::frameForColour(colour));
    pig->setTag(colour);
    return pig;
  }
};

/// A level test: writes a level file, builds the layer, runs it as the scene.
class BoardTest : public GameTest {
 protected:
  static constexpr int kLevel = 900;

  void SetUp() override {
    GameTest::SetUp();
    engine::Random::shared().seed(20240601);
    store().setBoolForKey("sound", true);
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

  /// Builds and runs the level; then draws `picture` on its board when one is given.
  BoardUnderTest* start(const engine::ValueMap& file, const Picture& picture = {}) {
    useLevel(kLevel, engine::Value(file));
    layer_ = BoardUnderTest::create();
    EXPECT_NE(layer_, nullptr);
    if (!layer_) return nullptr;
    runLayer(layer_);
    frame();
    if (!picture.empty()) layer_->setPicture(picture);
    soundsPlayed();
    return layer_;
  }

  engine::Node* at(int x, int y) const { return layer_->getBoard()->objectAtIndex(x, y); }
  Pig* pigAt(int x, int y) const { return dynamic_cast<Pig*>(at(x, y)); }

  /// A swipe through the real touch path: down on the cell, a drag of 20 points, up.
  void swipe(int x, int y, int direction) {
    engine::Vec2 from = layer_->cellCentre(x, y);
    engine::Vec2 to = from;
    constexpr float kDrag = 20.0f;
    switch (direction) {
      case Pig::kRight:
        to.x += kDrag;
        break;
      case Pig::kLeft:
        to.x -= kDrag;
        break;
      case Pig::kUp:
        to.y += kDrag;
        break;
      case Pig::kDown:
        to.y -= kDrag;
        break;
      default:
        break;
    }
    touch(engine::TouchPhase::Began, from.x, from.y);
    touch(engine::TouchPhase::Moved, to.x, to.y);
    touch(engine::TouchPhase::Ended, to.x, to.y);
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

  BoardUnderTest* layer_ = nullptr;
};

}  // namespace testing_support
