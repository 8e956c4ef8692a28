// The cell of every item grid. The panels fill it with one picture (tag 123); it draws as a plain
// node and carries the index its grid gives it.
#pragma once

#include "ui/TableViewCell.h"

class CustomTableViewCell : public vel::TableViewCell {
 public:
  static CustomTableViewCell* create();

  void draw(vel::Renderer& renderer, const vel::AffineTransform& nodeToWorld) override;
};
