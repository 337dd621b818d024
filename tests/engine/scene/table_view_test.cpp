/*
 * Runs a table of fixed-height rows through filling, scrolling, reloading and tapping, and watches
 * which rows have cells and where those cells sit. The table pulls its cells from Rows, which
 * takes a spare one from the table before making a new one, so the made and reused counters reveal
 * whether recycling works. World y grows upwards: row 0 hangs from the view's top edge at y = 100,
 * and a larger content offset moves the rows up and brings later ones into view.
 */
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::TouchPhase;
using engine::Vec2;

// Rows of 250 × 40 in a view of 250 × 100 placed at (0, 0): two and a half rows show.
constexpr Size kViewSize{250, 100};
constexpr Size kCellSize{250, 40};

/// Rows that count how often a cell had to be made, and a delegate that notes taps.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
 public:
  Size cellSizeForTable(TableView*) override { return kCellSize; }
  // The index argument goes unused because the rows have no content of their own. The tests still
  // read correct indices from the cells, so it is the table that gives each cell its index after
  // this returns.
  TableViewCell* tableCellAtIndex(TableView* table, unsigned) override {
    // This yields null while the table has no spare cell, as on the first fill, and only then is a
    // new one made.
    TableViewCell* cell = table->dequeueCell();
    if (cell) {
      ++reused;
    } else {
      cell = TableViewCell::create();
      ++made;
    }
    return cell;
  }
  unsigned numberOfCellsInTableView(TableView*) override { return count; }
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
  void scrollViewDidScroll(engine::ScrollView*) override {}

  unsigned count = 10;
  int made = 0, reused = 0;
  std::vector<unsigned> touched;
};

class TableViewTest : public testing_support::EngineTest {
 protected:
  // Puts the table on a running layer and loads it. The table gets the address of rows_ twice, as
  // data source and as delegate, so rows_ has to stay alive as long as the table can call it.
  TableView* makeTable() {
    TableView* table = TableView::create(&rows_, kViewSize);
    table->setDelegate(&rows_);
    engine::Layer* layer = engine::Layer::create();
    layer->addChild(table);
    runLayer(layer);
    table->reloadData();
    return table;
  }

  static std::vector<unsigned> shown(const TableView* table) {
    std::vector<unsigned> indices;
    for (TableViewCell* cell : table->visibleCells()) indices.push_back(cell->getIdx());
    return indices;
  }

  /// The screen height of a live cell's top edge.
  static float topOf(const TableView* table, unsigned idx) {
    // Converts the cell's upper left corner, (0, 40) in its own space, to world space. The
    // looked-up cell is used without a null check, so ask only for a row that is currently shown.
    return table->cellAtIndex(idx)->convertToWorldSpace({0, kCellSize.height}).y;
  }

  Rows rows_;
};

TEST_F(TableViewTest, FillsFromTheTopAndKeepsOnlyVisibleCellsAlive) {
  TableView* table = makeTable();
  EXPECT_EQ(table->getContentSize(), Size(250, 400));
  // The view covers the first 100 points of content. Rows 0 and 1 take up 0 to 80 and row 2 spans
  // 80 to 120, so a half visible row needs a cell too.
  EXPECT_EQ(shown(table), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
  EXPECT_FLOAT_EQ(topOf(table, 0), kViewSize.height);
  EXPECT_FLOAT_EQ(topOf(table, 1), kViewSize.height - kCellSize.height);
  EXPECT_EQ(rows_.made, 3);
}

TEST_F(TableViewTest, CellsScrolledOutAreReused) {
  TableView* table = makeTable();
  std::vector<TableViewCell*> first = table->visibleCells();

  // 200 points further down: rows 5 to 7 show.
  table->setContentOffset(table->getContentOffset() + Vec2(0, 200));
  EXPECT_EQ(shown(table), (std::vector<unsigned>{5, 6, 7}));
  EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
  // None of the first three rows is still visible, so their cells must be put aside before the new
  // rows are requested. Otherwise the table would have to make more than three.
  EXPECT_EQ(rows_.made, 3);
  EXPECT_EQ(rows_.reused, 3);
  for (TableViewCell* cell : table->visibleCells()) {
    EXPECT_NE(std::find(first.begin(), first.end(), cell), first.end()) << "a new cell for row " << cell->getIdx();
  }
  EXPECT_FLOAT_EQ(topOf(table, 5), kViewSize.height);

  // Scrolling a row at a time only swaps the row at each edge.
  table->setContentOffset(table->getContentOffset() + Vec2(0, kCellSize.height));
  EXPECT_EQ(shown(table), (std::vector<unsigned>{6, 7, 8}));
  EXPECT_EQ(rows_.made, 3);
  EXPECT_EQ(rows_.reused, 4);
}

TEST_F(TableViewTest, ReloadAsksAgainAndKeepsThePlace) {
  TableView* table = makeTable();
  // One row further down, the view covers 40 to 140 points from the top, which is rows 1 to 3.
  // This is the place that the reload has to keep.
  table->setContentOffset(table->getContentOffset() + Vec2(0, kCellSize.height));
  EXPECT_EQ(shown(table), (std::vector<unsigned>{1, 2, 3}));

  // More rows: the same rows stay on screen.
  rows_.count = 20;
  table->reloadData();
  // The content grows from 400 to 800 points, and rows are laid out from the top. Keeping row 1 at
  // the top edge means holding the distance from the top, not the raw offset, which has to shift
  // by the added 400.
  EXPECT_EQ(table->getContentSize().height, 800);
  EXPECT_EQ(shown(table), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_FLOAT_EQ(topOf(table, 1), kViewSize.height);

  // Fewer rows than fill the view: they hang from the top.
  rows_.count = 2;
  table->reloadData();
  // Two rows fill 80 of the 100 points, so the earlier scroll position is no longer possible. Row
  // 0 returns to the top edge and the 20 spare points lie below row 1.
  EXPECT_EQ(shown(table), (std::vector<unsigned>{0, 1}));
  EXPECT_FLOAT_EQ(topOf(table, 0), kViewSize.height);

  rows_.count = 0;
  table->reloadData();
  EXPECT_TRUE(shown(table).empty());
  EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
}

TEST_F(TableViewTest, ATapTouchesACellAndADragDoesNot) {
  struct Case {
    const char* name;
    float startY;
    float travel;  // how far the finger moves before it lifts
    std::vector<unsigned> touched;
  };
  // At rest row 0 spans y 60 to 100 and row 1 spans 20 to 60, so 90 and 50 fall inside them. The
  // travels of 2 and 12 lie on either side of the distance at which a drag starts.
  const Case cases[] = {
      {"tap on the top row", 90, 0, {0}},
      {"tap on the second row", 50, 0, {1}},
      {"a finger that trembles still taps", 50, 2, {1}},
      {"a drag is no tap", 50, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes down the previous case's scene, so that its table cannot receive this case's touches.
    director().reset();
    rows_.touched.clear();
    TableView* table = makeTable();
    Vec2 before = table->getContentOffset();
    touch(TouchPhase::Began, 100, c.startY);
    frame();
    if (c.travel != 0) {
      touch(TouchPhase::Moved, 100, c.startY + c.travel);
      frame();
    }
    touch(TouchPhase::Ended, 100, c.startY + c.travel);
    EXPECT_EQ(rows_.touched, c.touched);
    bool dragged = c.travel >= TableView::kDragStartDistance;
    // The offset must change exactly when the finger went far enough to drag. A trembling tap may
    // not nudge the rows even slightly.
    EXPECT_EQ(table->getContentOffset() != before, dragged);
  }
}

}  // namespace
