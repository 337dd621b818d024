#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"

#include <limits>
#include <vector>

namespace engine {

class TableView;

/// One row (or column) of a table view. The table places it with its
/// bottom-left corner at the slot's corner and recycles it when it scrolls
/// out of sight; a data source takes recycled cells back with `dequeueCell`.
class TableViewCell : public Node {
 public:
  static constexpr unsigned kInvalidIndex = std::numeric_limits<unsigned>::max();

  ENGINE_CREATE_FUNC(TableViewCell)
  /// The index the cell shows, or `kInvalidIndex` while it waits for reuse.
  unsigned getIdx() const { return idx_; }
  void setIdx(unsigned idx) { idx_ = idx; }
  /// Forgets the index (the table calls it when the cell is recycled).
  void reset() { idx_ = kInvalidIndex; }

 private:
  unsigned idx_ = kInvalidIndex;
};

/// Supplies a table's cells. Not owned by the table.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  /// The size in points of every cell, when all are alike.
  virtual Size cellSizeForTable(TableView* /*table*/) { return {}; }
  /// The size in points of cell `idx`; by default `cellSizeForTable`.
  virtual Size tableCellSizeForIndex(TableView* table, unsigned /*idx*/) { return cellSizeForTable(table); }
  /// The cell for `idx`: a reused one from `dequeueCell()` or a new one
  /// (autoreleased; the table adds it to its container).
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
  virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

/// Hears about a table's cells as well as its scrolling. Not owned by the table.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  /// A tap (a touch that began and ended on the cell without dragging).
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  /// The finger came down on the cell.
  virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
  /// The finger left the cell: lifted, cancelled or turned into a drag.
  virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

/// Where a vertical table puts cell 0 (top-down by default).
enum class TableViewFillOrder { TopDown, BottomUp };

/// A scroll view of cells from a data source, laid out in one column
/// (vertical, the default) or one row (horizontal).
///
/// Only the cells that intersect the view are alive as children of the
/// container; a cell that scrolls out of sight goes to a reuse queue. The
/// content size is the sum of the cell sizes along the axis. The first
/// `reloadData` shows the start of the table (cell 0 at the top for a
/// top-down table); later ones keep the reader's place (for a top-down table
/// the distance from the top), within the new limits. A tap
/// on a cell tells the delegate `tableCellTouched`; a touch that turns into a
/// drag does not. Set the direction and fill order before loading data.
class TableView : public ScrollView {
 public:
  ENGINE_CREATE_FUNC(TableView)
  /// A table of `viewSize` points over `dataSource` (not owned); call `reloadData` to fill it.
  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
  bool init() override;
  bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

  void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
  TableViewDataSource* getDataSource() const { return dataSource_; }
  /// Takes a `TableViewDelegate` for the cell reports as well as the scroll reports.
  void setDelegate(ScrollViewDelegate* delegate) override;
  TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

  void setVerticalFillOrder(TableViewFillOrder order);
  TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

  /// Asks the data source again for the count, the sizes and the visible cells.
  void reloadData();
  /// A recycled cell to fill again, or null when none waits.
  TableViewCell* dequeueCell();
  /// The live cell for `idx`, or null when it is out of sight.
  TableViewCell* cellAtIndex(unsigned idx) const;
  /// Asks the data source again for cell `idx` if it is in sight.
  void updateCellAtIndex(unsigned idx);
  /// The cells alive now, in index order.
  std::vector<TableViewCell*> visibleCells() const;

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;

 protected:
  void contentOffsetChanged() override;

 private:
  bool isVerticalLayout() const;
  unsigned cellCount() const { return static_cast<unsigned>(positions_.size()) - 1; }
  Vec2 cellOrigin(unsigned idx) const;
  /// The index whose slot holds `point` (container space), or kInvalidIndex.
  unsigned indexAtPoint(const Vec2& point) const;
  Vec2 startOffset() const;
  void layoutVisibleCells();
  void showCell(unsigned idx);
  void recycleCell(size_t usedIndex);
  void dropTouchedCell();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* tableDelegate_ = nullptr;
  TableViewFillOrder fillOrder_ = TableViewFillOrder::TopDown;
  std::vector<float> positions_{0.0f};        // start of each slot along the axis, then the total
  std::vector<RefPtr<TableViewCell>> used_;   // in index order
  std::vector<RefPtr<TableViewCell>> freed_;  // waiting for reuse
  RefPtr<TableViewCell> touchedCell_;
  bool loaded_ = false;
  bool loadedVertical_ = true;
  TableViewFillOrder loadedOrder_ = TableViewFillOrder::TopDown;
  bool laying_ = false;
  bool layoutAgain_ = false;
};

}  // namespace engine
