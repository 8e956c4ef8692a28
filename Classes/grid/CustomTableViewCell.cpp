/*
 * Creates the item grids' cells and leaves their drawing to the base class.
 */
#include "grid/CustomTableViewCell.h"

CustomTableViewCell* CustomTableViewCell::create() { return vel::create<CustomTableViewCell>(); }

void CustomTableViewCell::draw(vel::Renderer& renderer, const vel::AffineTransform& nodeToWorld) {
  vel::TableViewCell::draw(renderer, nodeToWorld);
}
