// The item panel of the makeup and dress-up activities: a table view laid out as a grid of
// `_colNum` columns of equal cells, filled from the top, that makes cells only for the rows in
// view and hands the others back to the data source for reuse.
//
// Row 0 is at the top of the content. Every cell is taken to be as big as cell 0. Cell touches
// follow the table view's rules (ui/TableView.h), looking cells up through _indexFromOffset.
// With `_colNum` 0 the formulas that need it log "Assert failed: _colNum != 0" and fall back to
// an empty layout.
//
// The chosen item: a tap that touches a cell (the delegate is told first) makes its index the
// chosen one, and that cell carries the mark picture on top, stretched to the cell's size. The
// mark goes with the index, not the cell object: a recycled cell shows it only while it shows the
// chosen index, so it survives scrolling, reloads and the panel sliding away and back. Without a
// mark picture nothing is drawn.
#pragma once

#include <string>
#include <vector>

#include "ui/TableView.h"

class GridView : public vel::TableView {
 public:
  static GridView* create(vel::TableViewDataSource* dataSource, vel::Size size, vel::Node* container);
  static GridView* create(vel::TableViewDataSource* dataSource, vel::Size size);
  static GridView* create();

  bool initWithViewSize(const vel::Size& size, vel::Node* container = nullptr) override;

  // Takes effect at the next reloadData().
  void setColNum(int colNum);

  // The cell index at a point of the container, or -1 past the last cell.
  int _indexFromOffset(vel::Vec2 point) override;
  // The grid index at an unflipped point; the column is kept inside the grid.
  int __indexFromOffset(vel::Vec2 point) override;
  // Where a cell sits in the container.
  vel::Vec2 _offsetFromIndex(int index) override;
  // A cell's unflipped position; (0, 0) for an index outside the grid.
  vel::Vec2 __offsetFromIndex(int index) override;
  void _setIndexForCell(int index, vel::TableViewCell* cell) override;
  void _updateCellPositions() override;
  void _updateContentSize() override;

  int rowOfIndex(int index) const;
  int colOfIndex(int index) const;
  int maxRowIdx() const;
  int maxColIdx() const;
  // The row under a point, counted from the top of the content and kept inside the grid.
  int rowFromOffset(vel::Vec2 point) const;
  int colFromOffset(vel::Vec2 point) const;

  void setChosenMark(const std::string& picture) { _markPicture = picture; }
  // -1 (or any index outside the grid) chooses none.
  void setChosenIndex(int index);
  int getChosenIndex() const { return _chosenIndex; }
  void onTouchEnded(vel::Touch* touch) override;

  // The visible-range update.
  void scrollViewDidScroll(vel::ScrollView* view) override;
  void scrollViewDidZoom(vel::ScrollView* view) override;

  std::vector<vel::Vec2> _cellPositions;
  vel::Size _cellSize;
  int _cellCount = 0;
  int _rowNum = 0;
  int _colNum = 0;

 private:
  void refreshCellInfo();
  // Shows or hides the cell's mark for the index it now shows.
  void refreshMark(vel::TableViewCell* cell);
  // Rows needed for `_cellCount` cells; 0 without columns.
  int rowsNeeded() const;

  std::string _markPicture;
  int _chosenIndex = vel::TableViewCell::kInvalidIndex;
};
