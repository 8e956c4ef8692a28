// A cell of a table view: a node that remembers which index of the data source it shows.
#pragma once

#include "scene/Node.h"

namespace vel {

class TableViewCell : public Node {
 public:
  static constexpr int kInvalidIndex = -1;

  static TableViewCell* create() { return vel::create<TableViewCell>(); }

  int getIdx() const { return _idx; }
  void setIdx(int idx) { _idx = idx; }
  // Called when the cell goes to the free cells: it no longer shows any index.
  virtual void reset() { _idx = kInvalidIndex; }

 private:
  int _idx = kInvalidIndex;
};

}  // namespace vel
