/*
 * Shows a long list through a small set of cells: it lays out where each index lies along the
 * scroll direction, works out which indices the window covers, and recycles cells that leave it. A
 * layout runs in two steps, first _updateCellPositions and then _updateContentSize, which reads
 * the result. Offset changes made by drags, flings and setContentOffset come back as
 * scrollViewDidScroll, which trims the used cells at both ends and fills gaps through
 * updateCellAtIndex. Cells pass between the used array and the free queue, and the index set
 * mirrors the used array so that gaps are found quickly.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "input/Touch.h"

namespace vel {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  auto* table = vel::create<TableView>(&TableView::initWithDataSource, dataSource, viewSize, container);
  if (!table) logError("TableView: could not be built");
  return table;
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  if (!initWithViewSize(viewSize, container)) return false;
  setDataSource(dataSource);
  // Positions come first, since the content size is read from their last entry. The first layout
  // also sets the offset, which already makes the visible cells if there are any.
  _updateCellPositions();
  _updateContentSize();
  return true;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!ScrollView::initWithViewSize(viewSize, container)) return false;
  _indices.clear();
  _vordering = VerticalFillOrder::BottomUp;
  setDirection(Direction::Vertical);
  ScrollView::setDelegate(this);
  return true;
}

int TableView::numberOfCells() {
  if (!_dataSource) return 0;
  int count = _dataSource->numberOfCellsInTableView(this);
  if (count >= 0) return count;
  if (!_warnedCount) logError("TableView: the data source reports %d cells; showing none", count);
  _warnedCount = true;
  return 0;
}

Size TableView::cellSizeAt(int idx) {
  if (!_dataSource) return Size();
  Size size = _dataSource->tableCellSizeForIndex(this, idx);
  // Sizes that are finite and not negative keep the start positions from decreasing, which the
  // binary search in __indexFromOffset relies on.
  bool usable =
      std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0.f && size.height >= 0.f;
  if (usable) return size;
  if (!_warnedSize)
    logError("TableView: cell size %f x %f is not usable; using 0 x 0", size.width, size.height);
  _warnedSize = true;
  return Size();
}

void TableView::reloadData() {
  forgetTouchedCell();
  // Taken out first, so that a delegate call cannot change the array being walked.
  std::vector<RefPtr<TableViewCell>> leaving;
  leaving.swap(_cellsUsed);
  _indices.clear();
  for (TableViewCell* cell : leaving) {
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
  }
  _isUsedCellsDirty = false;
  _updateCellPositions();
  _updateContentSize();
  keepOffsetInBounds();
  if (numberOfCells() > 0) scrollViewDidScroll(this);
}

void TableView::updateCellAtIndex(int idx) {
  if (idx < 0) return;
  int count = numberOfCells();
  if (count == 0 || idx > count - 1) return;
  // Recycled before the data source is asked, so the old cell is already in the free queue when
  // the source calls dequeueCell.
  if (TableViewCell* old = cellAtIndex(idx)) _moveCellOutOfSight(old);
  TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
  if (!cell) {
    logError("TableView: the data source gave no cell for index %d", idx);
    return;
  }
  // The index has to be set before the cell is added, because adding rebuilds the index set from
  // the cells' own indices.
  _setIndexForCell(idx, cell);
  _addCellIfNecessary(cell);
}

TableViewCell* TableView::cellAtIndex(int idx) const {
  if (!_indices.count(idx)) return nullptr;
  for (TableViewCell* cell : _cellsUsed) {
    if (cell->getIdx() == idx) return cell;
  }
  return nullptr;
}

TableViewCell* TableView::dequeueCell() {
  if (_cellsFreed.empty()) return nullptr;
  TableViewCell* cell = _cellsFreed.front().toPool();  // lives until the caller takes it
  _cellsFreed.pop_front();
  return cell;
}

void TableView::_moveCellOutOfSight(TableViewCell* cell) {
  auto used = [&] { return std::find(_cellsUsed.begin(), _cellsUsed.end(), cell); };
  if (used() == _cellsUsed.end()) return;
  if (cell == _touchedCell) forgetTouchedCell();
  if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
  // Looked up again: the delegate may have changed the table.
  auto it = used();
  if (it == _cellsUsed.end()) return;
  _cellsFreed.push_back(std::move(*it));
  _cellsUsed.erase(it);
  _indices.erase(cell->getIdx());
  _isUsedCellsDirty = true;
  cell->reset();
  if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
  // Held through the move from another parent and the bookkeeping below.
  RefPtr<TableViewCell> held = cell;
  if (cell->getParent() != _container) {
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
    _container->addChild(cell);
  }
  // A data source may hand back a cell it had already given out; keep one entry per cell.
  auto it = std::find(_cellsUsed.begin(), _cellsUsed.end(), cell);
  if (it != _cellsUsed.end()) _cellsUsed.erase(it);
  _cellsUsed.push_back(std::move(held));
  // Rebuilt instead of extended: if the used cell for index 3 comes back as index 7, a leftover 3
  // would make the visible-range update skip index 3.
  _indices.clear();
  for (TableViewCell* used : _cellsUsed) _indices.insert(used->getIdx());
  _isUsedCellsDirty = true;
}

void TableView::sortUsedCellsIfNeeded() {
  if (!_isUsedCellsDirty) return;
  _isUsedCellsDirty = false;
  std::sort(_cellsUsed.begin(), _cellsUsed.end(),
            [](const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); });
}

void TableView::_setIndexForCell(int index, TableViewCell* cell) {
  cell->setAnchorPoint(Vec2());
  cell->setPosition(_offsetFromIndex(index));
  cell->setIdx(index);
}

// The list layout: _vCellsPositions[i] is where cell i starts along the scroll direction, with
// one more entry for the end of the last cell.
void TableView::_updateCellPositions() {
  int count = numberOfCells();
  // Cells 40 and 60 long give 0, 40, 100. With no cells the single 0 remains, which
  // __indexFromOffset reads as having no index.
  _vCellsPositions.assign(size_t(count) + 1, 0.f);
  float along = 0.f;
  for (int i = 0; i < count; ++i) {
    _vCellsPositions[size_t(i)] = along;
    Size size = cellSizeAt(i);
    along += _direction == Direction::Horizontal ? size.width : size.height;
  }
  _vCellsPositions[size_t(count)] = along;
}

void TableView::_updateContentSize() {
  int count = numberOfCells();
  Size size;
  if (count > 0 && _vCellsPositions.size() == size_t(count) + 1) {
    float total = _vCellsPositions.back();
    if (_direction == Direction::Horizontal) {
      size = Size(std::max(total, getViewSize().width), getViewSize().height);
    } else {
      // At least as tall as the view, so a short top-down list starts at the top: a total of 120
      // in a view of 300 puts a first cell of height 40 at y = 260.
      size = Size(getViewSize().width, std::max(total, getViewSize().height));
    }
  }
  applyContentSize(size);
}

void TableView::applyContentSize(const Size& size) {
  setContainerSize(size);
  // _oldDirection begins as None, so the first layout comes through here too. setContentOffset
  // calls back into scrollViewDidScroll, so cells can be made at this point, and the positions and
  // container size must be ready by then.
  if (_oldDirection != _direction) {
    if (_direction == Direction::Horizontal) {
      setContentOffset(Vec2());
    } else {
      setContentOffset(Vec2(0.f, minContainerOffset().y));
    }
    _oldDirection = _direction;
  }
}

Vec2 TableView::__offsetFromIndex(int index) {
  if (index < 0 || size_t(index) >= _vCellsPositions.size()) return Vec2();
  float along = _vCellsPositions[size_t(index)];
  return _direction == Direction::Horizontal ? Vec2(along, 0.f) : Vec2(0.f, along);
}

Vec2 TableView::_offsetFromIndex(int index) {
  Vec2 p = __offsetFromIndex(index);
  if (_direction != Direction::Horizontal && _vordering == VerticalFillOrder::TopDown) {
    // Turns a distance from the top into the cell's lower edge: in content 300 tall, a cell of
    // height 50 that starts 100 along lies at 300 - 100 - 50 = 150.
    p.y = getContainerSize().height - p.y - cellSizeAt(index).height;
  }
  return p;
}

int TableView::__indexFromOffset(Vec2 offset) {
  if (_vCellsPositions.size() < 2) return TableViewCell::kInvalidIndex;
  float along = _direction == Direction::Horizontal ? offset.x : offset.y;
  if (along < 0.f) return 0;
  // The last start at or before `along`; past the end of the last cell there is no index.
  if (along >= _vCellsPositions.back()) return TableViewCell::kInvalidIndex;
  // Finds the first start beyond the wanted point and steps back one: with starts 0, 40, 100, a
  // value of 40 finds 100 and gives index 1.
  auto it = std::upper_bound(_vCellsPositions.begin(), _vCellsPositions.end(), along);
  return int(it - _vCellsPositions.begin()) - 1;
}

int TableView::_indexFromOffset(Vec2 offset) {
  int maxIdx = numberOfCells() - 1;
  if (_direction != Direction::Horizontal && _vordering == VerticalFillOrder::TopDown) {
    offset.y = getContainerSize().height - offset.y;
  }
  int index = __indexFromOffset(offset);
  if (index != TableViewCell::kInvalidIndex) {
    index = std::max(0, index);
    if (index > maxIdx) index = TableViewCell::kInvalidIndex;
  }
  return index;
}

void TableView::scrollViewDidScroll(ScrollView* view) {
  (void)view;
  int count = numberOfCells();
  if (count == 0) return;
  sortUsedCellsIfNeeded();
  if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

  Vec2 offset = getContentOffset() * -1.f;
  int maxIdx = count - 1;
  float viewW = getViewSize().width / _container->getScaleX();
  float viewH = getViewSize().height / _container->getScaleY();
  bool topDown = _vordering == VerticalFillOrder::TopDown;
  // Top-down lists have index 0 at the top, so the start is looked up at the view's upper edge and
  // the end at its lower one. With 20 cells of height 50, a view of 300 and an offset of -700, the
  // edges are 1000 and 700, which lead to indices 0 and 6.
  if (topDown) offset.y += viewH;
  int startIdx = _indexFromOffset(offset);
  // No index means the point is past the last cell, as happens at the far end of the content, so
  // the last cell stands in.
  if (startIdx == TableViewCell::kInvalidIndex) startIdx = maxIdx;
  offset.y += topDown ? -viewH : viewH;
  offset.x += viewW;
  int endIdx = _indexFromOffset(offset);
  if (endIdx == TableViewCell::kInvalidIndex) endIdx = maxIdx;

  while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx)
    _moveCellOutOfSight(_cellsUsed.front());
  while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() <= maxIdx &&
         _cellsUsed.back()->getIdx() > endIdx) {
    _moveCellOutOfSight(_cellsUsed.back());
  }
  for (int i = startIdx; i <= endIdx; ++i) {
    // Indices already shown are skipped, so a small scroll asks the data source only for the cells
    // that come into view.
    if (!_indices.count(i)) updateCellAtIndex(i);
  }
}

void TableView::forgetTouchedCell() {
  if (!_touchedCell) return;
  if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
  _touchedCell = nullptr;
}

bool TableView::touchEndsInside(const Touch* touch) const {
  Rect box = getBoundingBox();
  if (getParent()) box.origin = getParent()->convertToWorldSpace(box.origin);
  return box.containsPoint(touch->getLocation());
}

bool TableView::onTouchBegan(Touch* touch) {
  if (!isVisible()) return false;
  bool claimed = ScrollView::onTouchBegan(touch);
  // A touch we refused leaves the finger that is already down in charge.
  if (!claimed) return false;
  if (getTouchCount() == 1) {
    int index = _indexFromOffset(_container->convertTouchToNodeSpace(touch));
    _touchedCell = index == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(index);
    if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
  } else {
    forgetTouchedCell();
  }
  return true;
}

void TableView::onTouchMoved(Touch* touch) {
  ScrollView::onTouchMoved(touch);
  if (_touchedCell && isTouchMoved()) forgetTouchedCell();
}

void TableView::onTouchEnded(Touch* touch) {
  // The delegate may take the table off the screen; it must outlive this call.
  RefPtr<TableView> keep = this;
  // Read before forgetTouchedCell clears it. After a scroll or a second finger it is already null,
  // and no touch is reported.
  TableViewCell* cell = _touchedCell;
  bool counts = cell && isVisible() && touchEndsInside(touch);
  forgetTouchedCell();
  if (counts && _tableViewDelegate) _tableViewDelegate->tableCellTouched(this, cell);
  // If the delegate took the table out of the scene, onExit has already cleared the tracked
  // touches and this call does nothing.
  ScrollView::onTouchEnded(touch);
}

void TableView::onExit() {
  forgetTouchedCell();
  ScrollView::onExit();
}

void TableView::onTouchCancelled(Touch* touch) {
  ScrollView::onTouchCancelled(touch);
  forgetTouchedCell();
}

}  // namespace vel
