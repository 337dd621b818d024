/*
 * Exercises the board grid without a game running on top: which pieces get queued as runs, how
 * gravity packs the columns, how a pushed line shifts, and what adding null does. A test fills the
 * grid from a text picture with its top row first, so index 7 is row 0, calls the board, then
 * compares the picture read back or the queue. The pieces also hang on a layer, since the grid
 * changes at once while their positions on screen are checked only after time is stepped.
 */
#include "PigContainer.h"
#include "board_fixture.h"
#include "engine/base/Array.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::GameTest;
using testing_support::Picture;

constexpr float kPitch = PigContainer::kCellPitch;

/// A grid filled from a picture, its pieces held by a layer on the stage.
class ContainerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("AnimtNode1.plist");
    // The layer has to be on the stage before a test steps time, or the falls that gravity starts
    // would not advance.
    holder_ = engine::Layer::create();
    runLayer(holder_);
  }

  // Writes each piece's cell in up to three places that must agree: its position, its own x and y,
  // and the grid. The alpha piece is a plain sprite, so it gets no x and y.
  void fill(const Picture& picture) {
    int stones = 0;
    testing_support::forEachCell(picture, [&](int x, int y, const std::string& cell) {
      engine::Node* piece = nullptr;
      if (cell == "A") {
        piece = engine::Sprite::create();
        piece->setTag(PigContainer::kAlphaTag);
      } else {
        // Stones are numbered 0, 1, 2 in the order the cells are visited; other pieces pass 0.
        piece = testing_support::makePiece(cell, cell[0] >= '1' && cell[0] <= '3' ? stones++ : 0);
      }
      // Leaves only this cell empty; the walk goes on with the next one.
      if (!piece) return;
      piece->setPosition(kPitch * x, kPitch * y);
      if (auto* pig = dynamic_cast<Pig*>(piece)) {
        pig->setX(x);
        pig->setY(y);
      } else if (auto* element = dynamic_cast<Element*>(piece)) {
        element->setX(x);
        element->setY(y);
      }
      holder_->addChild(piece);
      board_.addPig(piece, x, y);
    });
  }

  /// The queue as "x,y" cells.
  std::vector<std::string> queued() {
    std::vector<std::string> cells;
    for (engine::Ref* object : *board_.getClearQueue()) {
      int x = 0, y = 0;
      // cellOf is given the piece and not the board, so its answer rests on what fill() stored in
      // the piece.
      PigContainer::cellOf(static_cast<engine::Node*>(object), x, y);
      cells.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    return cells;
  }

  // Puts `bottom` under filler up to kRows rows: three given rows leave five of filler. More than
  // kRows rows would wrap the unsigned subtraction.
  Picture withBottomRows(const std::vector<std::string>& bottom) {
    Picture picture(PigContainer::kRows - bottom.size(), "Y B Y B Y B");
    // Rows alternate so that the filler never runs in a column.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = i % 2 ? "G P G P G P" : "Y B Y B Y B";
    picture.insert(picture.end(), bottom.begin(), bottom.end());
    return picture;
  }

  engine::Layer* holder_ = nullptr;
  PigContainer board_;
};

TEST_F(ContainerTest, RunsQueueRowsFirstThenColumnsEachPieceOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> bottom;  // the lowest rows of the picture, top first
    std::vector<std::string> queue;
  };
  // The order counts. In the L the row pass queues 0,0 1,0 2,0; the column pass then meets 0,0 0,1
  // 0,2 and adds just the last two, as the corner is already queued.
  const Case cases[] = {
      {"a run of four", {"R R R R Y Y"}, {"0,0", "1,0", "2,0", "3,0"}},
      {"white pigs never match", {"W W W A Y G"}, {}},
      {"boosters never match", {"S S S R G B"}, {}},
      {"an L of five", {"R G B G B G", "R B G B G B", "R R R G B G"}, {"0,0", "1,0", "2,0", "0,1", "0,2"}},
      {"a T of five", {"B R B G B G", "G R G B G B", "R R R G B G"}, {"0,0", "1,0", "2,0", "1,1", "1,2"}},
      {"two separate runs", {"G B G B G G", "B G B G B G", "Y Y Y B G G"}, {"0,0", "1,0", "2,0", "5,0", "5,1", "5,2"}},
      {"a bound pig still matches", {"r b# R~ R R4 G"}, {"2,0", "3,0", "4,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder_->removeAllChildren();
    board_.removeAllObjects();
    // Without this, cells queued by one case would show up in the next.
    board_.getClearQueue()->removeAllObjects();
    fill(withBottomRows(c.bottom));
    board_.checkRows();
    board_.checkColumns();
    EXPECT_EQ(queued(), c.queue);
  }
}

TEST_F(ContainerTest, GravityPacksFallingPiecesPastObstaclesInTheirOrder) {
  fill({". . . . . .", "R . . . . .", ". . . . . .", "G . 1 . . .", ". . . . A .", "B . F . . .", ". . . . . .",
        ". . R . Y ."});
  board_.refreshIndexes();
  EXPECT_EQ(testing_support::pictureOf(board_), (Picture{". . . . . .", ". . . . . .", ". . . . . .", ". . 1 . . .",
                                                         ". . . . . .", "R . F . . .", "G . . . A .", "B . R . Y ."}));
  // Column 0 held B, G and R in rows 2, 4 and 6, and they pack into 0, 1 and 2. The grid and the
  // pig's own row are right before any time passes.
  auto* red = dynamic_cast<Pig*>(board_.objectAtIndex(0, 2));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->getY(), 2);
  engine::Node* alpha = board_.objectAtIndex(4, 1);
  step(0.1f);
  EXPECT_EQ(red->getPosition(), engine::Vec2(0, 2 * kPitch)) << "fell four rows on screen";
  EXPECT_EQ(alpha->getPosition(), engine::Vec2(4 * kPitch, 1 * kPitch)) << "the alpha piece fell 90 points";
}

TEST_F(ContainerTest, APigFallsPastAStoneIntoTheHoleBelowIt) {
  fill({"Y B Y B Y B", "G P G P G P", "Y B Y B Y B", "G P G P G P", "Y B Y B Y B", "R P G P G P", "2 P G P G P",
        ". B Y B Y B"});
  // Only column 0 has a hole: R drops from row 2 to row 0 past the stone in row 1, and the Y above
  // it moves from row 3 to row 2.
  board_.refreshIndexes();
  Picture after = testing_support::pictureOf(board_);
  EXPECT_EQ(after[7], "R B Y B Y B") << "the pig under the stone's column reached row 0";
  EXPECT_EQ(after[6], "2 P G P G P") << "the stone stays";
  EXPECT_EQ(after[5], "Y P G P G P");
}

TEST_F(ContainerTest, GravityOnAFullBoardChangesNothingAndRunsNoAction) {
  Picture full = withBottomRows({"R Y B G P A"});
  fill(full);
  board_.refreshIndexes();
  EXPECT_EQ(testing_support::pictureOf(board_), full);
  size_t actions = 0;
  // A move of zero length would leave the picture intact but still count here.
  for (engine::Node* child : holder_->getChildren()) actions += child->numberOfRunningActions();
  EXPECT_EQ(actions, 0u);
}

TEST_F(ContainerTest, ALineShiftMovesEachPieceOneCellAndLeavesTheFirstCellAsItWas) {
  fill(withBottomRows({"R Y B G P A"}));
  engine::Array* chain = engine::Array::create();
  for (int x = 2; x <= 4; ++x) chain->addObject(board_.objectAtIndex(x, 0));
  engine::Node* first = board_.objectAtIndex(2, 0);
  // The chain is B, G, P in cells 2 to 4, with the alpha piece in cell 5 as the gap.
  board_.resetIndexWithObjects(chain, 99);
  EXPECT_EQ(board_.objectAtIndex(5, 0)->getTag(), PigContainer::kAlphaTag) << "an unknown direction changes nothing";
  board_.resetIndexWithObjects(chain, Pig::kRight);
  // P has overwritten the alpha piece in the grid, and B stands in both cells 2 and 3.
  EXPECT_EQ(testing_support::pictureOf(board_)[7], "R Y B B G P");
  EXPECT_EQ(board_.objectAtIndex(2, 0), first) << "the cell left behind is the caller's to overwrite";
  EXPECT_EQ(dynamic_cast<Pig*>(board_.objectAtIndex(5, 0))->getX(), 5);
}

TEST_F(ContainerTest, AddingNothingIsReportedAndEmptiesTheCell) {
  fill(withBottomRows({"R Y B G P A"}));
  board_.addPig(nullptr, 0, 0);
  // The cell held a red pig, so null replaces a piece and is not ignored.
  EXPECT_EQ(board_.objectAtIndex(0, 0), nullptr);
  ASSERT_FALSE(problems_.empty());
  EXPECT_NE(problems_.back().find("obj should not be NULL..."), std::string::npos) << problems_.back();
  EXPECT_NE(problems_.back().find("Classes/PigContainer"), std::string::npos) << problems_.back();
}

}  // namespace
