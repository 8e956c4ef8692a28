/*
 * Paints the backdrops of cells and panels, and the mark laid over a chosen card. The framed ones
 * are built back to front: a gold shape first, then a smaller one over it, so the uncovered gold
 * becomes the rim. Heights grow upwards, so y + h is the top edge. The source colour and line
 * width are left changed for the caller.
 */
#include "Cells.h"

#include <cmath>

namespace artgen {

void cellCard(cairo_t* cr, double x, double y, double w, double h, Color accent) {
  cairo_new_path(cr);
  roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 12);
  setVGradient(cr, y, lighter(palette::gold, 0.1), y + h, lighter(palette::gold, 0.55));
  cairo_fill(cr);
  // Inset 3 further than the gold, which leaves a rim 3 wide. zoomed clips to this same rectangle,
  // so change both together or pictures will spill onto the rim.
  roundedRectPath(cr, x + 5, y + 5, w - 10, h - 10, 10);
  setVGradient(cr, y, mix(palette::cream, accent, 0.35), y + h, mix(palette::ivory, accent, 0.08));
  cairo_fill(cr);
  roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 12);
  setColor(cr, palette::goldDeep);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void chosenMark(cairo_t* cr, double x, double y, double w, double h) {
  const Color glow = mix(palette::rose, palette::gold, 0.35);
  // The glow falls off inwards from the rim, inside the card only.
  cairo_save(cr);
  cairo_new_path(cr);
  roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 12);
  cairo_clip(cr);
  for (int i = 0; i < 6; ++i) {
    roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 12);
    setColor(cr, withAlpha(glow, 0.16));
    // Widths run from 22 down to 5 and the clip hides the outer half, so the strokes reach from 11
    // to 2.5 inwards. At the rim all six overlap to an opacity of about 1 - 0.84^6 = 0.65;
    // furthest in only one is left, at 0.16.
    cairo_set_line_width(cr, 22 - i * 3.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  // Centred 2.5 in and 5 wide, the ring ends exactly on the card's box; the gold stroke after it
  // leaves 1.5 of magenta on each side.
  roundedRectPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, 11.5);
  setColor(cr, palette::magenta);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  roundedRectPath(cr, x + 2.5, y + 2.5, w - 5, h - 5, 11.5);
  setColor(cr, lighter(palette::gold, 0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The badge: a rose heart on a gold disc in the top corner.
  const double bx = x + w - 13, by = y + h - 13;
  ellipsePath(cr, bx, by, 9, 9);
  setRadial(cr, bx - 2, by + 3, 10, lighter(palette::gold, 0.5), palette::goldDeep);
  cairo_fill_preserve(cr);
  setColor(cr, darker(palette::goldDeep, 0.35));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_move_to(cr, bx, by - 5.2);
  cairo_curve_to(cr, bx - 3, by - 2.5, bx - 6.2, by + 0.2, bx - 6.2, by + 2.4);
  cairo_curve_to(cr, bx - 6.2, by + 5.6, bx - 1.6, by + 6.2, bx, by + 3.2);
  cairo_curve_to(cr, bx + 1.6, by + 6.2, bx + 6.2, by + 5.6, bx + 6.2, by + 2.4);
  cairo_curve_to(cr, bx + 6.2, by + 0.2, bx + 3, by - 2.5, bx, by - 5.2);
  cairo_close_path(cr);
  setVGradient(cr, by - 5, palette::magenta, by + 6, lighter(palette::rose, 0.2));
  cairo_fill(cr);
  glint(cr, bx - 2.8, by + 3, 2.2);
}

void shelf(cairo_t* cr, double x, double y, double w, double h, Color wood) {
  cairo_new_path(cr);
  cairo_rectangle(cr, x, y, w, h);
  setVGradient(cr, y, darker(wood, 0.3), y + h, lighter(wood, 0.15));
  cairo_fill(cr);
  // Grain.
  for (int i = 0; i < 7; ++i) {
    const double yy = y + h * (0.12 + i * 0.11);
    cairo_move_to(cr, x, yy);
    for (int s = 1; s <= 8; ++s) cairo_line_to(cr, x + w * s / 8.0, yy + 3 * std::sin(s * 1.7 + i));
  }
  // One stroke for all seven lines, so the translucent colour does not build up where they meet.
  setColor(cr, withAlpha(darker(wood, 0.4), 0.25));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Gold edge with beads.
  cairo_rectangle(cr, x, y + h - 14, w, 14);
  setVGradient(cr, y + h - 14, palette::goldDeep, y + h, lighter(palette::gold, 0.4));
  cairo_fill(cr);
  for (double bx = x + 12; bx < x + w; bx += 24) {
    ellipsePath(cr, bx, y + h - 7, 3.5, 3.5);
    setColor(cr, lighter(palette::gold, 0.6));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, x, y + h - 16, w, 2);
  setColor(cr, darker(palette::goldDeep, 0.4));
  cairo_fill(cr);
}

void columnPanel(cairo_t* cr, double x, double y, double w, double h) {
  cairo_new_path(cr);
  roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 22);
  setVGradient(cr, y, palette::goldDeep, y + h, lighter(palette::gold, 0.4));
  cairo_fill(cr);
  // Both the inset and the corner radius change by 6, which keeps the rim even round the corners.
  roundedRectPath(cr, x + 8, y + 8, w - 16, h - 16, 16);
  setVGradient(cr, y, darker(palette::maroon, 0.2), y + h, lighter(palette::maroon, 0.15));
  cairo_fill(cr);
  // A quiet paisley-dot pattern.
  for (double yy = y + 30; yy < y + h - 20; yy += 36)
    for (double xx = x + 24; xx < x + w - 16; xx += 38) {
      // The shift follows yy itself, in whole numbers: 0, 16 or, below zero, -16. At yy = -269, -7
      // % 2 is -1, so that row moves left.
      ellipsePath(cr, xx + (int(yy) / 36 % 2) * 16, yy, 3, 3);
      setColor(cr, withAlpha(palette::gold, 0.35));
      cairo_fill(cr);
    }
  roundedRectPath(cr, x + 2, y + 2, w - 4, h - 4, 22);
  setColor(cr, darker(palette::goldDeep, 0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void skinDisc(cairo_t* cr, const FaceGeom& g, Pt c, double r) {
  cairo_new_path(cr);
  ellipsePath(cr, c.x, c.y, r, r);
  setSkin(cr, g);
  cairo_fill(cr);
}

}  // namespace artgen
