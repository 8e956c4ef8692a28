// Shared pieces of grid cells and panels.
#pragma once

#include <cairo.h>

#include "Face.h"
#include "Style.h"

namespace artgen {

// A rounded cream card with a gold rim filling [x, x + w] × [y, y + h].
void cellCard(cairo_t* cr, double x, double y, double w, double h, Color accent);
// Runs `draw` with `focus` (drawing coordinates) mapped to `centre` at scale k, clipped to the
// card's inside.
template <typename F>
void zoomed(cairo_t* cr, double x, double y, double w, double h, Pt focus, Pt centre, double k, F draw) {
  cairo_save(cr);
  cairo_new_path(cr);
  roundedRectPath(cr, x + 5, y + 5, w - 10, h - 10, 10);
  cairo_clip(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, k, k);
  cairo_translate(cr, -focus.x, -focus.y);
  draw();
  cairo_restore(cr);
}
// The chosen item's mark over a card filling [x, x + w] × [y, y + h] (the card cellCard draws):
// a glow inside the rim, a bright gold and rose ring on it and a small heart badge at the top.
void chosenMark(cairo_t* cr, double x, double y, double w, double h);
// A wooden or marble shelf with a gold edge along its top.
void shelf(cairo_t* cr, double x, double y, double w, double h, Color wood);
// A tall panel backdrop for an item column.
void columnPanel(cairo_t* cr, double x, double y, double w, double h);
// A flat skin-coloured disc, the backdrop of face details in cells.
void skinDisc(cairo_t* cr, const FaceGeom& g, Pt c, double r);

}  // namespace artgen
