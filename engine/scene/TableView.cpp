/*
 * Shows a long list of cells along one axis while keeping only the visible ones in the container.
 * `reloadData` asks the data source for the cell sizes and turns them into running totals in
 * `positions_`, from which cell places, hit tests and the visible range are worked out. Offset
 * changes arrive through `contentOffsetChanged` and run the layout, which moves cells between
 * `used_` (on show, sorted by index) and `freed_` (waiting for `dequeueCell`). Touches go through
 * the scroll view first; the table adds highlighting and taps for a finger that has not become a
 * drag.
 */
#include "engine/scene/TableView.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// A data source that scrolls the table while handing out cells makes the
// layout run again; a few passes settle any sane one.
constexpr int kMaxLayoutPasses = 4;

}  // namespace

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  auto* table = new TableView();
  if (!table->initWithViewSize(viewSize, container)) {
    delete table;
    return nullptr;
  }
  table->setDataSource(dataSource);
  table->autorelease();
  return table;
}

bool TableView::init() {
  if (!ScrollView::init()) return false;
  setDirection(ScrollViewDirection::Vertical);
  return true;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!ScrollView::initWithViewSize(viewSize, container)) return false;
  setDirection(ScrollViewDirection::Vertical);
  return true;
}

void TableView::setDelegate(ScrollViewDelegate* delegate) {
  ScrollView::setDelegate(delegate);
  // A delegate that is only a `ScrollViewDelegate` leaves this null: it hears of scrolling but not
  // of cells.
  tableDelegate_ = dynamic_cast<TableViewDelegate*>(delegate);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
  if (fillOrder_ == order) return;
  fillOrder_ = order;
  if (loaded_) reloadData();
}

// `None` and `Both` count as vertical too.
bool TableView::isVerticalLayout() const { return getDirection() != ScrollViewDirection::Horizontal; }

// --- Layout -------------------------------------------------------------------

Vec2 TableView::cellOrigin(unsigned idx) const {
  if (!isVerticalLayout()) return {positions_[idx], 0};
  // `positions_[i]` is where cell i starts and the last entry is the total. Heights 10, 20, 30
  // give 0, 10, 30, 60; top-down, cell 0 has its bottom edge at 60 - 10 = 50 and cell 2 at 0.
  if (fillOrder_ == TableViewFillOrder::TopDown) return {0, positions_.back() - positions_[idx + 1]};
  return {0, positions_[idx]};
}

unsigned TableView::indexAtPoint(const Vec2& point) const {
  unsigned count = cellCount();
  float total = positions_.back();
  float along = point.x;
  if (isVerticalLayout()) along = fillOrder_ == TableViewFillOrder::TopDown ? total - point.y : point.y;
  if (count == 0 || along < 0 || along > total) return TableViewCell::kInvalidIndex;
  // Finds the last cell starting at or before the point, so a shared edge belongs to the later
  // cell. With 0, 10, 30, 60, a distance of 10 gives cell 1; 60 gives slot 3, which the next line
  // brings back to cell 2.
  auto slot = std::upper_bound(positions_.begin(), positions_.end(), along) - positions_.begin() - 1;
  return std::min(static_cast<unsigned>(slot), count - 1);
}

Vec2 TableView::startOffset() const {
  if (!isVerticalLayout()) return {maxContainerOffset().x, 0};
  // Cell 0 lies at the container's top, which shows at the lowest offset: content 300 high in a
  // view of 100 starts at -200.
  if (fillOrder_ == TableViewFillOrder::TopDown) return {0, minContainerOffset().y};
  return {0, maxContainerOffset().y};
}

void TableView::reloadData() {
  // The old cells are recycled before the data source is asked for anything, so it can dequeue
  // them for the new content.
  dropTouchedCell();
  while (!used_.empty()) recycleCell(used_.size() - 1);

  float oldTotal = positions_.back();
  unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
  bool vertical = isVerticalLayout();
  // The leading 0 stays even without cells, because `positions_.back()` is read without a check.
  positions_.assign(1, 0.0f);
  positions_.reserve(count + 1);
  for (unsigned i = 0; i < count; ++i) {
    Size size = dataSource_->tableCellSizeForIndex(this, i);
    // A negative size counts as zero; the binary searches need `positions_` never to decrease.
    positions_.push_back(positions_.back() + std::max(0.0f, vertical ? size.height : size.width));
  }
  const Size& view = getViewSize();
  setContentSize(vertical ? Size(view.width, positions_.back()) : Size(positions_.back(), view.height));

  // The first load (or one with a new layout) shows the start of the table;
  // later loads keep the reader's place as far as the new content allows.
  if (!loaded_ || vertical != loadedVertical_ || fillOrder_ != loadedOrder_) {
    // The loaded state is recorded before the move, since the move can reach the delegate, which
    // may reload again.
    loaded_ = true;
    loadedVertical_ = vertical;
    loadedOrder_ = fillOrder_;
    setContentOffset(startOffset());
    return;
  }
  // A top-down table grows and shrinks at its bottom edge, which is the
  // container's origin: keep the distance from the top instead.
  Vec2 offset = getContentOffset();
  Vec2 place = offset;
  // At scale 1, with a view of 100, a total of 300 and an offset of -150, the top of the view is
  // 50 below the table's top. When the total grows to 400, an offset of -250 keeps that 50.
  if (vertical && fillOrder_ == TableViewFillOrder::TopDown) place.y -= positions_.back() - oldTotal;
  // A bouncing view would accept an offset past the limits, so the clamp is done here.
  place = clampOffset(place);
  if (place != offset) {
    setContentOffset(place);
  } else {
    // The cells were all recycled above, so they must be laid out even when the offset stays.
    layoutVisibleCells();
  }
}

void TableView::contentOffsetChanged() { layoutVisibleCells(); }

void TableView::layoutVisibleCells() {
  // The data source may scroll the table from inside `showCell`. Such a nested call only asks for
  // another pass, so the lists are not changed by two layouts at once; after the last pass a
  // further request is dropped.
  if (laying_) {
    layoutAgain_ = true;
    return;
  }
  laying_ = true;
  for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
    layoutAgain_ = false;
    // The stretch of the axis that the view shows, in container space, measured
    // from where cell 0 starts.
    Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    float total = positions_.back();
    float from = 0, to = 0;
    if (isVerticalLayout()) {
      float scale = getContainer()->getScaleY();
      // Undoes the container's offset and scale. Offset -200 in a view of 100 at scale 1 shows 200
      // to 300; top-down with a total of 300, that is 0 to 100 from the start of cell 0.
      float low = -offset.y / scale, high = (view.height - offset.y) / scale;
      bool topDown = fillOrder_ == TableViewFillOrder::TopDown;
      from = topDown ? total - high : low;
      to = topDown ? total - low : high;
    } else {
      float scale = getContainer()->getScaleX();
      from = -offset.x / scale;
      to = (view.width - offset.x) / scale;
    }
    long count = static_cast<long>(cellCount());
    // A cell that merely touches the edge of the view is left out: with 0, 10, 30, 60, a stretch
    // from 10 to 30 gives only cell 1. The values are signed because a search can yield -1, and an
    // empty table ends with `last` at -1, so nothing is shown.
    long first = std::upper_bound(positions_.begin(), positions_.end(), from) - positions_.begin() - 1;
    long last = std::lower_bound(positions_.begin(), positions_.end(), to) - positions_.begin() - 1;
    first = std::max(first, 0L);
    last = std::min(last, count - 1);

    // Cells that left the view are recycled before new ones are shown, so they can be reused in
    // the same pass. Going backwards keeps the remaining positions valid while entries are erased.
    for (size_t k = used_.size(); k-- > 0;) {
      long idx = static_cast<long>(used_[k]->getIdx());
      if (idx < first || idx > last) recycleCell(k);
    }
    for (long idx = first; idx <= last; ++idx) {
      if (!cellAtIndex(static_cast<unsigned>(idx))) showCell(static_cast<unsigned>(idx));
    }
    if (!layoutAgain_) break;
  }
  laying_ = false;
}

void TableView::showCell(unsigned idx) {
  TableViewCell* given = dataSource_ ? dataSource_->tableCellAtIndex(this, idx) : nullptr;
  if (!given) {
    logProblem("TableView: the data source gave no cell for index " + std::to_string(idx));
    // The gap stays, and the next layout that covers this index asks again.
    return;
  }
  RefPtr<TableViewCell> cell(given);
  // A data source may hand back a cell it kept instead of dequeuing it.
  auto isCell = [&cell](const RefPtr<TableViewCell>& c) { return c == cell; };
  freed_.erase(std::remove_if(freed_.begin(), freed_.end(), isCell), freed_.end());
  used_.erase(std::remove_if(used_.begin(), used_.end(), isCell), used_.end());

  // The index may change only now that the cell is out of `used_`, whose order by index the
  // searches rely on.
  cell->setIdx(idx);
  cell->setAnchorPoint({0, 0});
  cell->setPosition(cellOrigin(idx));
  Node* container = getContainer();
  if (cell->getParent() != container) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
    container->addChild(cell.get());
  }
  auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                             [](const RefPtr<TableViewCell>& c, unsigned i) { return c->getIdx() < i; });
  used_.insert(at, cell);
}

void TableView::recycleCell(size_t usedIndex) {
  // This reference keeps the cell alive while the list and the container let go of it.
  RefPtr<TableViewCell> cell = used_[usedIndex];
  used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
  // The delegate is told before `reset` runs on the cell.
  if (touchedCell_ == cell) dropTouchedCell();
  if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), true);
  cell->reset();
  freed_.push_back(cell);
}

TableViewCell* TableView::dequeueCell() {
  if (freed_.empty()) return nullptr;
  TableViewCell* cell = freed_.back().get();
  // The caller gets it like a fresh cell: alive until the end of the frame.
  cell->retain();
  cell->autorelease();
  // The retain above must come first, as this may drop the last other reference.
  freed_.pop_back();
  return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
  auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                             [](const RefPtr<TableViewCell>& c, unsigned i) { return c->getIdx() < i; });
  return at != used_.end() && (*at)->getIdx() == idx ? at->get() : nullptr;
}

// Fetches the cell anew if it is in view. Sizes are not asked for again, so a cell whose size
// changed needs `reloadData`.
void TableView::updateCellAtIndex(unsigned idx) {
  for (size_t k = 0; k < used_.size(); ++k) {
    if (used_[k]->getIdx() == idx) {
      recycleCell(k);
      break;
    }
  }
  layoutVisibleCells();
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> cells;
  cells.reserve(used_.size());
  for (const auto& cell : used_) cells.push_back(cell.get());
  return cells;
}

// --- Touches --------------------------------------------------------------------

bool TableView::touchBegan(Touch* touch) {
  if (!ScrollView::touchBegan(touch)) return false;
  unsigned idx = indexAtPoint(getContainer()->convertTouchToNodeSpace(touch));
  touchedCell_ = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
  if (touchedCell_ && tableDelegate_) {
    // The delegate may release the table or reload it from inside the call, so both table and cell
    // are held until it returns.
    RefPtr<TableView> keepAlive(this);
    RefPtr<TableViewCell> cell = touchedCell_;
    tableDelegate_->tableCellHighlight(this, cell.get());
  }
  return true;
}

void TableView::touchMoved(Touch* touch) {
  if (!isTrackingTouch(touch)) return;
  ScrollView::touchMoved(touch);
  // Once the finger scrolls, the touch can no longer be a tap, and the highlight ends.
  if (touchedCell_ && isTouchMoved()) dropTouchedCell();
}

void TableView::touchEnded(Touch* touch) {
  if (!isTrackingTouch(touch)) return;
  RefPtr<TableView> keepAlive(this);
  RefPtr<TableViewCell> cell = touchedCell_;
  // The tap state and the point are read before the scroll view ends the touch, which may change
  // the drag state and move the content.
  bool tapped = cell && !isTouchMoved();
  Vec2 point = getContainer()->convertTouchToNodeSpace(touch);
  // End the scroll first, so the delegate sees a table at rest.
  ScrollView::touchEnded(touch);
  dropTouchedCell();
  if (!tapped || !tableDelegate_) return;
  // The calls above can reload the table or recycle the cell. A tap counts only if the cell is
  // still in the container and the finger was lifted over it, not over a neighbour.
  if (cell->getParent() != getContainer() || indexAtPoint(point) != cell->getIdx()) return;
  tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::touchCancelled(Touch* touch) {
  if (!isTrackingTouch(touch)) return;
  ScrollView::touchCancelled(touch);
  dropTouchedCell();
}

void TableView::dropTouchedCell() {
  // The member is emptied before the delegate is called, so a nested call, such as from a reload,
  // finds nothing and the cell is not reported twice.
  RefPtr<TableViewCell> cell = std::move(touchedCell_);
  touchedCell_.reset();
  if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

}  // namespace engine
