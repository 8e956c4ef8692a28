/*
 * Arranges table cells in rows of _colNum columns and keeps cells only for the rows near the view.
 * The layout step works out unflipped positions, with row 0 at y 0, and the content size; the
 * offset methods then flip y under TopDown, so that row 0 ends up at the top. Each scroll turns
 * the view's lower and upper edges into a range of rows, hands back the cells outside it and asks
 * for the missing ones. The chosen index is stored apart from the cells, whose marks are refreshed
 * when they get an index or the choice changes.
 */
#include "grid/GridView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Sprite.h"

using vel::Size;
using vel::Vec2;

namespace {

// a / b with the fraction dropped (towards zero). A cell side of 0 or less puts every point in
// row or column 0 rather than dividing by it; huge quotients are kept inside int.
int truncDiv(float a, float b) {
  // Written as a negation so that a NaN side is caught too, not only 0 and negatives.
  if (!(b > 0.f)) return 0;
  double q = std::trunc(double(a) / double(b));
  if (std::isnan(q)) return 0;
  // Clamped before the cast, since converting a double that int cannot hold is undefined. NaN
  // would pass through the clamp, hence the check before it.
  return int(std::clamp(q, double(INT_MIN / 2), double(INT_MAX / 2)));
}

// The mark's tag among a cell's children, clear of the tags the panels give their pictures.
constexpr int kMarkTag = 0x4d41524b;
// Above the cell's picture.
constexpr int kMarkZ = 10;

int clampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

GridView* GridView::create(vel::TableViewDataSource* dataSource, Size size, vel::Node* container) {
  auto* grid = vel::create<GridView>(&GridView::initWithDataSource, dataSource, size, container);
  if (!grid) vel::logError("GridView: could not be built");
  return grid;
}

GridView* GridView::create(vel::TableViewDataSource* dataSource, Size size) {
  return create(dataSource, size, nullptr);
}

GridView* GridView::create() { return create(nullptr, Size(), nullptr); }

bool GridView::initWithViewSize(const Size& size, vel::Node* container) {
  if (!vel::ScrollView::initWithViewSize(size, container)) return false;
  _indices.clear();
  _vordering = VerticalFillOrder::BottomUp;
  setDirection(Direction::Vertical);
  // The grid listens to its own scrolling, and its scrollViewDidScroll passes the news on to the
  // table delegate.
  vel::ScrollView::setDelegate(this);
  return true;
}

void GridView::setColNum(int colNum) {
  if (colNum < 0) {
    vel::logError("GridView: column count %d is negative; using 0", colNum);
    colNum = 0;
  }
  _colNum = colNum;
}

void GridView::refreshCellInfo() {
  _cellSize = cellSizeAt(0);
  _cellCount = numberOfCells();
}

// Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, the last holding one cell.
int GridView::rowsNeeded() const { return _colNum > 0 ? (_cellCount + _colNum - 1) / _colNum : 0; }

void GridView::_updateCellPositions() {
  refreshCellInfo();
  _cellPositions.resize(size_t(_cellCount), Vec2());
  if ((_rowNum == 0 && _colNum == 0) || _cellCount < 1) return;
  VEL_CHECK(_colNum != 0);
  if (_colNum <= 0) return;
  float x = 0.f, y = 0.f;
  for (int i = 0; i < _cellCount; ++i) {
    if (i > 0) {
      if (i % _colNum == 0) {
        x = 0.f;
        y += _cellSize.height;
      } else {
        x += _cellSize.width;
      }
    }
    _cellPositions[size_t(i)] = Vec2(x, y);
  }
}

void GridView::_updateContentSize() {
  refreshCellInfo();
  if (_rowNum == 0 && _colNum == 0) return;
  Size size;
  if (_cellCount > 0) {
    VEL_CHECK(_colNum != 0);
    size.width = _cellSize.width * float(_colNum);
    // At least as tall as the view, so that a few rows filled from the top start at the view's top
    // edge.
    size.height = std::max(float(rowsNeeded()) * _cellSize.height, getViewSize().height);
  }
  applyContentSize(size);
}

Vec2 GridView::__offsetFromIndex(int index) {
  if (index < 0 || size_t(index) >= _cellPositions.size()) return Vec2();
  return _cellPositions[size_t(index)];
}

Vec2 GridView::_offsetFromIndex(int index) {
  Vec2 p = __offsetFromIndex(index);
  if (_vordering == VerticalFillOrder::TopDown) {
    // The position is the cell's lower-left corner, so its own height comes off as well. In one
    // column of 100-high cells and content 800 high, cell 0 lands at y 700 and cell 7 at 0.
    p.y = getContainerSize().height - p.y - cellSizeAt(index).height;
  }
  return p;
}

int GridView::__indexFromOffset(Vec2 point) {
  refreshCellInfo();
  VEL_CHECK(_colNum != 0);
  int row = truncDiv(point.y, _cellSize.height);
  // A point in the blank strip beside the last column belongs to its own row, not the next one.
  int col = std::clamp(truncDiv(point.x, _cellSize.width), 0, std::max(_colNum - 1, 0));
  // Computed in 64 bits because a far-off point can give a row near INT_MAX / 2, which times the
  // columns would overflow int.
  return clampToInt(int64_t(_colNum) * row + col);
}

int GridView::_indexFromOffset(Vec2 point) {
  int maxIdx = numberOfCells() - 1;
  if (_vordering == VerticalFillOrder::TopDown) point.y = getContainerSize().height - point.y;
  int index = __indexFromOffset(point);
  if (index != vel::TableViewCell::kInvalidIndex) {
    index = std::max(index, 0);
    // With 8 cells maxIdx is 7, so 8 is turned away; with no cells it is -1, and even index 0 is.
    if (index > maxIdx) index = vel::TableViewCell::kInvalidIndex;
  }
  return index;
}

void GridView::_setIndexForCell(int index, vel::TableViewCell* cell) {
  cell->setAnchorPoint(Vec2());
  cell->setPosition(_offsetFromIndex(index));
  cell->setIdx(index);
  // Must follow setIdx, whose index refreshMark reads: a recycled cell may still carry the mark of
  // its former index.
  refreshMark(cell);
}

void GridView::setChosenIndex(int index) {
  _chosenIndex = index;
  for (vel::TableViewCell* cell : _cellsUsed) refreshMark(cell);
}

void GridView::refreshMark(vel::TableViewCell* cell) {
  vel::Node* mark = cell->getChildByTag(kMarkTag);
  const bool chosen = cell->getIdx() != vel::TableViewCell::kInvalidIndex && cell->getIdx() == _chosenIndex;
  // Made the first time a cell needs it, then only shown or hidden, so reuse does not pile up
  // marks.
  if (!mark && chosen && !_markPicture.empty()) {
    vel::Sprite* sprite = vel::Sprite::create(_markPicture);
    const Size picture = sprite->getContentSize();
    sprite->setAnchorPoint(Vec2());
    if (picture.width > 0 && picture.height > 0)
      sprite->setScale(_cellSize.width / picture.width, _cellSize.height / picture.height);
    sprite->setTag(kMarkTag);
    cell->addChild(sprite, kMarkZ);
    mark = sprite;
  }
  if (mark) mark->setVisible(chosen);
}

void GridView::onTouchEnded(vel::Touch* touch) {
  const vel::TableViewCell* cell = getTouchedCell();
  // Noted before the base class handles the release, because the delegate may reload the grid or
  // give the cell another index.
  const int index =
      cell && isVisible() && touchEndsInside(touch) ? cell->getIdx() : vel::TableViewCell::kInvalidIndex;
  // The delegate may take the grid off the screen.
  const vel::RefPtr<GridView> keep(this);
  vel::TableView::onTouchEnded(touch);
  if (index != vel::TableViewCell::kInvalidIndex) setChosenIndex(index);
}

int GridView::rowOfIndex(int index) const { return _colNum > 0 ? index / _colNum : 0; }

int GridView::colOfIndex(int index) const { return _colNum > 0 ? index % _colNum : 0; }

int GridView::maxRowIdx() const {
  VEL_CHECK(_colNum != 0);
  // Less than one full row, or no cells at all, still answers row 0, so the clamp in rowFromOffset
  // cannot yield -1.
  if (_colNum <= 0 || _cellCount < _colNum) return 0;
  return rowsNeeded() - 1;
}

int GridView::maxColIdx() const {
  VEL_CHECK(_colNum != 0);
  return _colNum - 1;
}

int GridView::rowFromOffset(Vec2 point) const {
  float height = std::max(float(rowsNeeded()) * _cellSize.height, getViewSize().height);
  int row = truncDiv(std::trunc(height) - point.y, _cellSize.height);
  int maxRow = maxRowIdx();
  if (row < 0) return 0;
  return std::min(row, maxRow);
}

int GridView::colFromOffset(Vec2 point) const {
  int col = truncDiv(point.x, _cellSize.width);
  int maxCol = maxColIdx();
  if (col < 0) return 0;
  return std::min(col, maxCol);
}

void GridView::scrollViewDidScroll(vel::ScrollView* view) {
  (void)view;
  int count = numberOfCells();
  if (count == 0) return;
  // The two loops that hand cells back look only at the front and the back, so the used cells must
  // be in index order.
  sortUsedCellsIfNeeded();
  if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

  Vec2 p = getContentOffset() * -1.f;
  int maxRow = maxRowIdx();
  VEL_CHECK(_colNum != 0);
  int startRow = rowFromOffset(p);
  p.y += getViewSize().height / _container->getScaleY();
  int endRow = rowFromOffset(p);
  // The lower edge was measured first and has the larger row. With 8 rows of 100 in a 550-high
  // view scrolled to the top, p.y is 250 and gives row 5, then 800 gives row 0; swapped, the range
  // is 0 to 5.
  if (_vordering == VerticalFillOrder::TopDown) std::swap(startRow, endRow);

  while (!_cellsUsed.empty() && rowOfIndex(_cellsUsed.front()->getIdx()) < startRow) {
    _moveCellOutOfSight(_cellsUsed.front());
  }
  while (!_cellsUsed.empty()) {
    int row = rowOfIndex(_cellsUsed.back()->getIdx());
    if (row > maxRow || row <= endRow) break;
    _moveCellOutOfSight(_cellsUsed.back());
  }
  for (int row = startRow; row <= endRow; ++row) {
    for (int col = 0; col < _colNum; ++col) {
      int index = _colNum * row + col;
      if (!_indices.count(index)) updateCellAtIndex(index);
    }
  }
}

void GridView::scrollViewDidZoom(vel::ScrollView* view) { (void)view; }
