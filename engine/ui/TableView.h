// The table view: a scroll view that shows the cells of a data source and makes cells only for
// what is visible, recycling the rest. On its own it is a list, one cell per line, in its scroll
// direction; subclasses change the layout through the virtual hooks (_updateCellPositions,
// _updateContentSize, the index/offset conversions, _setIndexForCell, scrollViewDidScroll).
//
// Rules the game relies on:
// - The table view is its own scroll delegate; its scrollViewDidScroll is the visible-range
//   update, which first tells the table delegate scrollViewDidScroll (not when there are 0
//   cells). initWithViewSize sets the vertical direction and the bottom-up fill order.
// - Used cells are kept with a set of their indices; appending a used cell marks the array
//   unsorted and the visible-range update sorts it by index before recycling from the front and
//   the back. Free cells are handed out oldest first by dequeueCell.
// - updateCellAtIndex ignores a negative index, a count of 0 and an index above count - 1;
//   otherwise it recycles a used cell with that index, asks the data source for the cell, places
//   it with _setIndexForCell, adds it to the container (if not already its child) and to the used
//   cells. A data source that gives no cell gets a log line and nothing is added.
// - Moving a cell out of sight: the delegate hears tableCellWillRecycle, the cell joins the free
//   cells, leaves the used cells and the index set, is reset and taken out of the container.
// - reloadData recycles every used cell that way, lays out again, brings an offset that the new
//   content size leaves out of bounds back inside, and runs the visible-range update when there
//   is at least one cell. Setting the fill order or direction lays nothing
//   out; the next reload does.
// - Touches: a touch the scroll view claims while it is the only one highlights the used cell
//   under it; a second finger, a move that counts as a scroll, or a cancel unhighlights it; the
//   touch ending unhighlights it and, when it ends inside the table's on-screen rectangle,
//   reports it touched.
// - A negative cell count or an unusable cell size from the data source is logged once and read
//   as 0.
#pragma once

#include <deque>
#include <set>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace vel {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size tableCellSizeForIndex(TableView* table, int idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  virtual Size cellSizeForTable(TableView* table) {
    (void)table;
    return Size();
  }
  // A free cell can be had from table->dequeueCell().
  virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
  virtual int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView, public ScrollViewDelegate {
 public:
  enum class VerticalFillOrder { TopDown, BottomUp };

  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

  bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
  // initWithViewSize, then the data source's cells laid out (what create() does).
  bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize, Node* container);

  void setDataSource(TableViewDataSource* source) { _dataSource = source; }
  TableViewDataSource* getDataSource() const { return _dataSource; }
  // The table delegate; the scroll delegate stays the table itself.
  void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
  TableViewDelegate* getDelegate() const { return _tableViewDelegate; }
  void setVerticalFillOrder(VerticalFillOrder order) { _vordering = order; }
  VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

  void reloadData();
  void updateCellAtIndex(int idx);
  // The used cell showing idx, or null.
  TableViewCell* cellAtIndex(int idx) const;
  // Takes the oldest free cell (autoreleased), or null.
  TableViewCell* dequeueCell();

  const std::vector<RefPtr<TableViewCell>>& getUsedCells() const { return _cellsUsed; }
  const std::set<int>& getUsedIndices() const { return _indices; }
  size_t getFreeCellCount() const { return _cellsFreed.size(); }
  TableViewCell* getTouchedCell() const { return _touchedCell; }

  // Layout hooks.
  virtual int _indexFromOffset(Vec2 offset);
  virtual int __indexFromOffset(Vec2 offset);
  virtual Vec2 _offsetFromIndex(int index);
  virtual Vec2 __offsetFromIndex(int index);
  virtual void _setIndexForCell(int index, TableViewCell* cell);
  virtual void _updateCellPositions();
  virtual void _updateContentSize();

  void scrollViewDidScroll(ScrollView* view) override;
  void scrollViewDidZoom(ScrollView* view) override { (void)view; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  // The data source's answers, made safe (no source, negative count, unusable size).
  int numberOfCells();
  Size cellSizeAt(int idx);
  void _moveCellOutOfSight(TableViewCell* cell);
  void _addCellIfNecessary(TableViewCell* cell);
  void sortUsedCellsIfNeeded();
  // Sets the content size; after a change of direction the offset starts again at the top of the
  // content (vertical) or at its left edge (horizontal).
  void applyContentSize(const Size& size);
  // Drops the touched cell, unhighlighting it first.
  void forgetTouchedCell();
  // The table's bounding box with its origin taken to world space through the parent.
  bool touchEndsInside(const Touch* touch) const;

  TableViewCell* _touchedCell = nullptr;
  VerticalFillOrder _vordering = VerticalFillOrder::BottomUp;
  std::set<int> _indices;
  std::vector<float> _vCellsPositions;
  std::vector<RefPtr<TableViewCell>> _cellsUsed;
  std::deque<RefPtr<TableViewCell>> _cellsFreed;  // oldest first
  TableViewDataSource* _dataSource = nullptr;
  TableViewDelegate* _tableViewDelegate = nullptr;
  Direction _oldDirection = Direction::None;
  bool _isUsedCellsDirty = false;

 private:
  bool _warnedCount = false;
  bool _warnedSize = false;
};

}  // namespace vel
