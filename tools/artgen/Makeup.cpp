// The makeup close-up: backdrop, the girl, her default features and every item picture, each on
// a canvas centred where the makeup scene places it, drawn from the one face model.
#include <cmath>

#include "Art.h"
#include "Cells.h"
#include "Face.h"

namespace artgen::art {

namespace {

// Every drawing below takes its positions from this one face, so the layers line up when the scene
// stacks them.
const FaceGeom& F() { return makeupFace(); }
const Color kHair = palette::hair;
// The natural brow and iris colours serve the untouched face; chosen items look theirs up by
// number instead.
const Color kNaturalBrow = rgb(0x4A2E20);
const Color kNaturalIris = rgb(0x5A3A22);

// Paints the glow first, three radii wide and fading to nothing at its rim, then the bulb over it.
// The path must be empty on entry, because cairo_arc adds to whatever is already there.
void bulb(cairo_t* cr, double x, double y, double r) {
  setRadial(cr, x, y, r * 3, withAlpha(rgb(0xFFF2C0), 0.5), withAlpha(rgb(0xFFF2C0), 0));
  cairo_arc(cr, x, y, r * 3, 0, 2 * M_PI);
  cairo_fill(cr);
  ellipsePath(cr, x, y, r, r);
  // The bright spot sits up and to the left, since y grows upwards here.
  setRadial(cr, x - r * 0.3, y + r * 0.3, r * 1.2, rgb(0xFFFFFF), rgb(0xFFE08A));
  cairo_fill(cr);
}

// A curtain from x0, at the outer side, to a wavy inner edge near x1. dir mirrors the wave: with
// x1 = 70 and dir 1 the hem ends at x 40, and with x1 = 698 and dir -1 it ends at 728.
void drape(cairo_t* cr, double x0, double x1, double top, Color c, int dir) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, top);
  cairo_line_to(cr, x1, top);
  cairo_curve_to(cr, x1 - dir * 10, top - 300, x1 + dir * 40, top - 600, x1 - dir * 30, 0);
  cairo_line_to(cr, x0, 0);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  // Seven stops alternate light and dark to suggest folds, and both edges come out light. Where
  // the wave bulges past x1, the gradient simply repeats its last colour.
  for (int i = 0; i <= 6; ++i) {
    const Color k = i % 2 ? darker(c, 0.25) : lighter(c, 0.1);
    cairo_pattern_add_color_stop_rgb(p, i / 6.0, k.r, k.g, k.b);
  }
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so ours can be dropped before the fill.
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  setColor(cr, palette::goldDeep);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The close-up's neck is shorter than the shared default, which looked long this near.
constexpr double kNeckLen = 105;

// The girl's shoulders in a maroon blouse with a gold-bordered neckline.
void body(cairo_t* cr, const FaceGeom& g) {
  // The height of the neck's base. makeupCharacter hands the same kNeckLen to drawHeadAndNeck; if
  // the two differed, head and shoulders would no longer meet.
  const double nb = g.chinY - kNeckLen;
  shouldersPath(cr, g, nb, 20, -10);
  setSkin(cr, g, 0.06);
  cairo_fill_preserve(cr);
  setColor(cr, rgb(0xB8705A));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Blouse with a deep round neck.
  cairo_move_to(cr, g.cx - 250, nb - 25);
  cairo_curve_to(cr, g.cx - 180, nb - 120, g.cx + 180, nb - 120, g.cx + 250, nb - 25);
  cairo_curve_to(cr, g.cx + 300, nb - 50, g.cx + 330, nb - 120, g.cx + 340, -10);
  cairo_line_to(cr, g.cx - 340, -10);
  cairo_curve_to(cr, g.cx - 330, nb - 120, g.cx - 300, nb - 50, g.cx - 250, nb - 25);
  cairo_close_path(cr);
  fillShaded(cr, palette::maroon, -10, nb, 2.5);
  // The neckline is traced again by itself so that the gold stroke follows this curve and not the
  // blouse's whole outline.
  cairo_move_to(cr, g.cx - 250, nb - 25);
  cairo_curve_to(cr, g.cx - 180, nb - 120, g.cx + 180, nb - 120, g.cx + 250, nb - 25);
  setColor(cr, palette::gold);
  cairo_set_line_width(cr, 12);
  cairo_stroke(cr);
  // Sets 21 gems along the neckline by working out the same Bézier curve by hand. At t = 0.5 this
  // gives x = cx and y = nb - 96.25, the lowest point. Any change to the neckline's control points
  // must be made here too.
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0, u = 1 - t;
    const double x = u * u * u * (g.cx - 250) + 3 * u * u * t * (g.cx - 180) + 3 * u * t * t * (g.cx + 180) +
                     t * t * t * (g.cx + 250);
    const double y = u * u * u * (nb - 25) + 3 * u * u * t * (nb - 120) + 3 * u * t * t * (nb - 120) +
                     t * t * t * (nb - 25);
    gem(cr, x, y, 3, palette::maroon);
  }
}

}  // namespace

void makeupBackground(cairo_t* cr, int) {
  setVGradient(cr, 0, rgb(0xE9A58A), 1024, rgb(0xFBE3CF));
  cairo_paint(cr);
  // The mirror: an arched frame behind the girl, lit by bulbs.
  cairo_new_path(cr);
  cairo_move_to(cr, 90, 120);
  cairo_line_to(cr, 90, 700);
  cairo_arc(cr, 384, 700, 294, M_PI, 0);
  cairo_line_to(cr, 678, 120);
  cairo_close_path(cr);
  setVGradient(cr, 120, rgb(0xF7D9C4), 994, rgb(0xFFF6EC));
  cairo_fill_preserve(cr);
  setColor(cr, palette::goldDeep);
  cairo_set_line_width(cr, 22);
  cairo_stroke_preserve(cr);
  setColor(cr, lighter(palette::gold, 0.3));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  // Nine bulbs on a half circle, from (90, 700) through (384, 994) to (678, 700).
  for (int i = 0; i < 9; ++i) {
    const double a = M_PI - i * M_PI / 8;
    bulb(cr, 384 + 294 * std::cos(a), 700 + 294 * std::sin(a), 11);
  }
  // The side bulbs run down from y 620 to 180.
  for (int i = 0; i < 5; ++i) {
    bulb(cr, 90, 620 - i * 110, 11);
    bulb(cr, 678, 620 - i * 110, 11);
  }
  // Drawn after the bulbs, so the curtains cover the outer part of the side glows, which reach 33
  // units out from x 90 and 678.
  drape(cr, 0, 70, 1024, palette::maroon, 1);
  drape(cr, 768, 698, 1024, palette::maroon, -1);
  // Valance.
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 1024);
  cairo_line_to(cr, 768, 1024);
  cairo_line_to(cr, 768, 980);
  // Scallops run from right to left, continuing from the point just set. For i = 7 the curve goes
  // from x 768 to 672 and dips to y 950.
  for (int i = 8; i >= 0; --i) cairo_curve_to(cr, i * 96 + 70, 940, i * 96 + 26, 940, i * 96, 980);
  cairo_close_path(cr);
  fillShaded(cr, palette::magenta, 940, 1024, 3);
  // A pearl covers the joint between neighbouring scallops.
  for (int i = 0; i <= 8; ++i) pearl(cr, i * 96, 978, 6);
}

// Painted from back to front: rear hair, shoulders, then head and neck. Brows, eyes and front hair
// have functions of their own below, so the scene can swap or layer them.
void makeupCharacter(cairo_t* cr, int) {
  const FaceGeom& g = F();
  drawHairBack(cr, g, kHair);
  body(cr, g);
  drawHeadAndNeck(cr, g, kNeckLen);
}

void makeupDefaultBrows(cairo_t* cr, int) { drawBrows(cr, F(), kNaturalBrow, 0); }
void makeupWhites(cairo_t* cr, int) { drawWhites(cr, F()); }
void makeupDefaultIrises(cairo_t* cr, int) { drawIrises(cr, F(), kNaturalIris, 0); }
// The same 4.5 is written out in irisCell and eyeshadowCell; keep the three equal so the cells
// match the face.
void makeupDefaultLiner(cairo_t* cr, int) { drawLiner(cr, F(), 4.5); }
void makeupHair(cairo_t* cr, int) { drawHairFront(cr, F(), kHair); }
void makeupClosedEyes(cairo_t* cr, int) { drawClosedLids(cr, F()); }
void makeupClosedLiner(cairo_t* cr, int) { drawClosedLiner(cr, F()); }
void closedMascara(cairo_t* cr, int n) { drawClosedMascara(cr, F(), n); }
void eyeshadowItem(cairo_t* cr, int n) { drawEyeshadow(cr, F(), n); }
void mascaraItem(cairo_t* cr, int n) { drawMascara(cr, F(), n); }
// Brows, irises and lips are given their colour as well as n; the other items pass just n.
void eyebrowItem(cairo_t* cr, int n) { drawBrows(cr, F(), browColor(n), n); }
void irisItem(cairo_t* cr, int n) { drawIrises(cr, F(), irisColor(n), n); }
void blushItem(cairo_t* cr, int n) { drawBlush(cr, F(), n); }
void lipsItem(cairo_t* cr, int n) { drawLips(cr, F(), lipColor(n), n); }
void earringItem(cairo_t* cr, int n) { drawEarrings(cr, F(), n); }
void bindiItem(cairo_t* cr, int n) { drawBindi(cr, F(), n); }
void nathItem(cairo_t* cr, int n) { drawNath(cr, F(), n); }
void necklaceItem(cairo_t* cr, int n) { drawNecklace(cr, F(), n); }
void zoomerItem(cairo_t* cr, int n) { drawZoomer(cr, F(), n); }

// ---- Cells: each shows its item as it looks on the face ----

namespace {
// The card's size and the point where the focus lands, (42.5, 59), which is 4 above the middle.
// makeupCellMark repeats 85 and 110 as plain numbers, so change them together.
constexpr double kCellW = 85, kCellH = 110;
const Pt kCellCentre = {kCellW / 2, kCellH / 2 + 4};

// Draws the card, then the real item from the face, moved and scaled by k so that focus falls on
// kCellCentre. Items worn on skin ask for a patch of it behind them; earrings, nath, necklace and
// zoomer do not.
template <typename Fn>
void faceCell(cairo_t* cr, int n, Color accent, Pt focus, double k, bool skin, Fn draw) {
  cellCard(cr, 0, 0, kCellW, kCellH, accent);
  zoomed(cr, 0, 0, kCellW, kCellH, focus, kCellCentre, k, [&] {
    // Dividing by k cancels the zoom, so the patch keeps a radius of 36 on the card: at k = 0.6 it
    // is 60 face units.
    if (skin) skinDisc(cr, F(), focus, 36 / k);
    draw();
  });
  (void)n;
}
// A natural eye for cells that show makeup around it; the iris must follow the white or be hidden.
void eyeBase(const FaceGeom& g, cairo_t* cr) {
  drawWhites(cr, g);
  drawIrises(cr, g, kNaturalIris, 0);
}
}  // namespace

void makeupCellMark(cairo_t* cr, int) { chosenMark(cr, 0, 0, 85, 110); }

void irisCell(cairo_t* cr, int n) {
  faceCell(cr, n, irisColor(n), F().eyeL, 0.62, true, [&] {
    drawWhites(cr, F());
    drawIrises(cr, F(), irisColor(n), n);
    drawLiner(cr, F(), 4.5);
  });
}
void eyebrowCell(cairo_t* cr, int n) {
  faceCell(cr, n, browColor(n), F().browL, 0.6, true, [&] { drawBrows(cr, F(), browColor(n), n); });
}
void eyeshadowCell(cairo_t* cr, int n) {
  // The focus lies 22 above the eye to bring the lid into view, which leaves the eye about 12
  // below the card's focus point.
  faceCell(cr, n, eyeshadowColor(n), {F().eyeL.x - 6, F().eyeL.y + 22}, 0.55, true, [&] {
    eyeBase(F(), cr);
    drawLiner(cr, F(), 4.5);
    drawEyeshadow(cr, F(), n);
  });
}
void mascaraCell(cairo_t* cr, int n) {
  faceCell(cr, n, mascaraColor(n), {F().eyeL.x, F().eyeL.y + 8}, 0.6, true, [&] {
    eyeBase(F(), cr);
    drawMascara(cr, F(), n);
  });
}
void earringCell(cairo_t* cr, int n) {
  // Aims 40 below the ear to make room for the hanging part; at 0.85 the ear lands at y 93 of 110.
  faceCell(cr, n, jewelColor(n), {F().earL.x, F().earL.y - 40}, 0.85, false,
           [&] { drawEarrings(cr, F(), n); });
}
void blushCell(cairo_t* cr, int n) {
  faceCell(cr, n, blushColor(n), F().cheekL, 0.5, true, [&] { drawBlush(cr, F(), n); });
}
void lipsCell(cairo_t* cr, int n) {
  faceCell(cr, n, lipColor(n), F().lips, 0.7, true, [&] { drawLips(cr, F(), lipColor(n), n); });
}
void bindiCell(cairo_t* cr, int n) {
  faceCell(cr, n, jewelColor(n), F().bindi, 1.9, true, [&] { drawBindi(cr, F(), n); });
}
void nathCell(cairo_t* cr, int n) {
  faceCell(cr, n, jewelColor(n), {F().nath.x + 8, F().nath.y - 32}, 0.8, false,
           [&] { drawNath(cr, F(), n); });
}
void necklaceCell(cairo_t* cr, int n) {
  faceCell(cr, n, jewelColor(n), {F().neck.x, F().neck.y - 10}, 0.42, false,
           [&] { drawNecklace(cr, F(), n); });
}
void zoomerCell(cairo_t* cr, int n) {
  // The zoomer's hanging point is computed from the face, not stored in it. The focus 28 below
  // puts that point about 32 above kCellCentre.
  const Pt h = zoomerHang(F());
  faceCell(cr, n, jewelColor(n), {h.x, h.y - 28}, 1.15, false, [&] { drawZoomer(cr, F(), n); });
}

void makeupPanel(cairo_t* cr, int) { shelf(cr, -3, -1, 772, 150, rgb(0x8A4A3A)); }
// The offsets are minus half the size, which centres the panel on the origin.
void makeupSidePanel(cairo_t* cr, int) { columnPanel(cr, -62, -295, 124, 590); }

// The chevron is an open line of three points, stroked and not filled, with its tip to the right
// at x 12. The round cap and join stay set on cr afterwards.
void makeupArrow(cairo_t* cr, int) {
  glossyDisc(cr, 0, 0, 34, palette::rose);
  cairo_new_path(cr);
  cairo_move_to(cr, -8, 16);
  cairo_line_to(cr, 12, 0);
  cairo_line_to(cr, -8, -16);
  setColor(cr, palette::white);
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace artgen::art
