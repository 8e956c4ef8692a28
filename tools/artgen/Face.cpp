/*
 * Builds a cartoon face with cairo from a FaceGeom of landmark points and half-widths, in
 * coordinates where y grows upward. Path helpers append outlines to the context, and the draw
 * functions fill and stroke them, mostly through strokeColor, which consumes the path. Detail
 * sizes are multiplied by s, the eye half-width over 57, so the same strokes fit both built-in
 * faces. Later calls paint over earlier ones: back hair goes before the head, front hair and
 * ornaments after it. Item functions take a number n, usually reduced to a table index 0..7 that
 * picks colour, size and shape.
 */
#include "Face.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The reference face: its eyeHalfW of 57 makes the scale s exactly 1, so detail sizes in the draw
// functions can be read directly as units on this face. The heights must fall from topY through
// temple, cheek and jaw to chinY (812, 690, 545, 420, 336), because facePath joins them in that
// order.
FaceGeom makeMakeupFace() {
  FaceGeom g{};
  g.cx = 378;
  g.topY = 812, g.templeY = 690, g.cheekY = 545, g.jawY = 420, g.chinY = 336;
  g.templeHalf = 172, g.cheekHalf = 171, g.jawHalf = 138, g.chinHalf = 54;
  g.eyeL = {280, 585}, g.eyeR = {480, 585};
  g.eyeHalfW = 57, g.eyeHalfH = 25, g.irisR = 23;
  g.browL = {270, 670}, g.browR = {500, 670};
  g.browHalfLen = 60, g.browThick = 15;
  g.lips = {389, 435};
  g.lipsHalfW = 58, g.lipsHalfH = 24;
  g.noseTip = {384, 500};
  g.earL = {200, 500}, g.earR = {553, 500};
  g.earHalfH = 44;
  g.cheekL = {280, 475}, g.cheekR = {512, 475};
  g.bindi = {384, 650};
  g.nath = {410, 505};
  g.neck = {384, 265};
  g.zoomerSide = {194, 810};
  g.neckHalf = 52;
  g.shadowY = 62;
  return g;
}

// A larger face in the same frame; its eyeHalfW of 62 gives s = 62 / 57, about 1.09. Left and
// right features are placed separately rather than mirrored about cx: the eyes sit at y 532 and
// 530, so code must read both points instead of deriving one from the other.
FaceGeom makeSpaFace() {
  FaceGeom g{};
  g.cx = 377;
  g.topY = 792, g.templeY = 660, g.cheekY = 490, g.jawY = 352, g.chinY = 232;
  g.templeHalf = 192, g.cheekHalf = 198, g.jawHalf = 156, g.chinHalf = 60;
  g.eyeL = {262, 532}, g.eyeR = {487, 530};
  g.eyeHalfW = 62, g.eyeHalfH = 27, g.irisR = 25;
  g.browL = {252, 628}, g.browR = {500, 626};
  g.browHalfLen = 70, g.browThick = 15;
  g.lips = {381, 334};
  g.lipsHalfW = 62, g.lipsHalfH = 25;
  g.noseTip = {378, 436};
  g.earL = {174, 468}, g.earR = {580, 468};
  g.earHalfH = 48;
  g.cheekL = {262, 420}, g.cheekR = {500, 420};
  g.bindi = {377, 610};
  g.nath = {405, 440};
  g.neck = {377, 150};
  g.zoomerSide = {180, 780};
  g.neckHalf = 68;
  g.shadowY = 64;
  return g;
}

constexpr double kPi = M_PI;

// Side is -1 for the eye at the smaller x and +1 for the other. The same sign is used as a
// multiplier elsewhere, pointing from the nose outwards.
Pt eyeCentre(const FaceGeom& g, int side) { return side < 0 ? g.eyeL : g.eyeR; }

void curveTo(cairo_t* cr, Pt a, Pt b, Pt c) { cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y); }

// Points of the eye opening: outer corner, the two upper controls, inner corner, the two lower
// controls. The outer corner sits a little higher, for an almond shape.
struct Almond {
  Pt outer, u1, u2, inner, l1, l2;
};

// Grow is added to both half-extents in plain units, so it widens the opening evenly instead of
// scaling it. For the left eye of the makeup face with grow 0, centre (280, 585) gives an outer
// corner of (223, 592) and an inner corner of about (337, 584). The lower controls run from inner
// to outer, so a curve drawn from the outer corner along the lower lid must take l2 before l1.
Almond almond(const FaceGeom& g, int side, double grow) {
  const Pt c = eyeCentre(g, side);
  const double a = g.eyeHalfW + grow, b = g.eyeHalfH + grow;
  const double o = side;  // direction of the outer corner: the left eye's outer corner is on the left
  Almond al;
  al.outer = {c.x + o * a, c.y + b * 0.28};
  al.u1 = {c.x + o * a * 0.55, c.y + b * 1.38};
  al.u2 = {c.x - o * a * 0.45, c.y + b * 1.32};
  al.inner = {c.x - o * a, c.y - b * 0.05};
  al.l1 = {c.x - o * a * 0.5, c.y - b * 1.02};
  al.l2 = {c.x + o * a * 0.55, c.y - b * 0.95};
  return al;
}

// Evaluates the same cubic that cairo_curve_to draws, so lashes can be rooted exactly on a lid
// curve. Here t = 0 is p0 and t = 1 is p3; the callers pass the outer corner first, so small t
// means near the temple.
Pt bezier(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
  const double u = 1 - t;
  return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
          u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// Strokes the current path and clears it, as cairo_stroke does. Callers rely on that to start the
// next shape without cairo_new_path, and must rebuild or copy the path if they need it again.
// Colour, width, cap and join stay set on the context afterwards.
void strokeColor(cairo_t* cr, Color c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference can be
// held without copying.
const FaceGeom& makeupFace() {
  static const FaceGeom g = makeMakeupFace();
  return g;
}

const FaceGeom& spaFace() {
  static const FaceGeom g = makeSpaFace();
  return g;
}

// Appends a closed curve that passes through each of the n points. Every segment from p1 to p2
// becomes one Bezier whose controls lie a sixth of the neighbours' chord away, which gives both
// segments at a point the same tangent and so no corner. It needs at least one point, and it does
// not clear the path already on the context.
void smoothClosed(cairo_t* cr, const Pt* p, int n) {
  cairo_move_to(cr, p[0].x, p[0].y);
  for (int i = 0; i < n; ++i) {
    // Adding n before the modulo keeps the first index valid: for i = 0 the previous point is (0 -
    // 1 + 12) % 12 = 11, the last one.
    const Pt p0 = p[(i - 1 + n) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
    const Pt c1 = {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    const Pt c2 = {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    curveTo(cr, c1, c2, p2);
  }
  cairo_close_path(cr);
}

// Walks from the crown down the right side, round the chin and up the left. The points are
// symmetric about cx, so the tangents at the crown and chin are horizontal and the outline is
// smooth there. The extra shoulder point keeps the forehead round: on the makeup face it lies at y
// 812 - 122 * 0.35, about 769. Only appends, because callers use it for clipping as well as
// filling.
void facePath(cairo_t* cr, const FaceGeom& g) {
  const Pt pts[] = {
      {g.cx, g.topY},
      {g.cx + g.templeHalf * 0.72, g.topY - (g.topY - g.templeY) * 0.35},
      {g.cx + g.templeHalf, g.templeY},
      {g.cx + g.cheekHalf, g.cheekY},
      {g.cx + g.jawHalf, g.jawY},
      {g.cx + g.chinHalf, g.chinY + 20},
      {g.cx, g.chinY},
      {g.cx - g.chinHalf, g.chinY + 20},
      {g.cx - g.jawHalf, g.jawY},
      {g.cx - g.cheekHalf, g.cheekY},
      {g.cx - g.templeHalf, g.templeY},
      {g.cx - g.templeHalf * 0.72, g.topY - (g.topY - g.templeY) * 0.35},
  };
  cairo_new_sub_path(cr);
  // The count must match the number of entries in pts.
  smoothClosed(cr, pts, 12);
}

// Appends the opening as one closed sub-path, so it can serve as a fill, an outline or a clip. The
// curve goes over the upper lid to the inner corner and returns along the lower lid.
void eyePath(cairo_t* cr, const FaceGeom& g, int side, double grow) {
  const Almond a = almond(g, side, grow);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, a.outer.x, a.outer.y);
  curveTo(cr, a.u1, a.u2, a.inner);
  curveTo(cr, a.l1, a.l2, a.outer);
  cairo_close_path(cr);
}

// Appends just the upper lid, left open for the caller to stroke. The four points move up by the
// same lift, so the curve keeps its shape and only shifts.
void upperLidCurve(cairo_t* cr, const FaceGeom& g, int side, double lift) {
  Almond a = almond(g, side, 0);
  for (Pt* p : {&a.outer, &a.u1, &a.u2, &a.inner}) p->y += lift;
  cairo_move_to(cr, a.outer.x, a.outer.y);
  curveTo(cr, a.u1, a.u2, a.inner);
}

// Clears the context's path, unlike the outline helpers above. The top corners lie at 1.5 times
// neckHalf, the same width as the neck's base in drawHeadAndNeck, and 4 units above neckBase so
// that the two shapes overlap when neckBase is that base. A larger drop lowers the outer controls
// and makes the shoulders slope more; the body is 660 units wide at bottom, whatever the face.
void shouldersPath(cairo_t* cr, const FaceGeom& g, double neckBase, double drop, double bottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, g.cx - g.neckHalf * 1.5, neckBase + 4);
  cairo_curve_to(cr, g.cx - 170, neckBase + 10, g.cx - 300, neckBase - drop, g.cx - 330, bottom);
  cairo_line_to(cr, g.cx + 330, bottom);
  cairo_curve_to(cr, g.cx + 300, neckBase - drop, g.cx + 170, neckBase + 10, g.cx + g.neckHalf * 1.5,
                 neckBase + 4);
  cairo_close_path(cr);
}

// Goes from the left corner over the upper lip to the right corner and back along the lower lip.
// The upper edge peaks at 0.22 of the half-width on either side and dips to 0.68 of the
// half-height at the centre. The lower lip is fuller, reaching 1.12 half-heights down: on the
// makeup face the edges at the centre are about y 451 and 408.
void lipsPath(cairo_t* cr, const FaceGeom& g) {
  const double x = g.lips.x, y = g.lips.y, a = g.lipsHalfW, b = g.lipsHalfH;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - a, y + b * 0.05);
  cairo_curve_to(cr, x - a * 0.75, y + b * 0.5, x - a * 0.45, y + b * 1.05, x - a * 0.22, y + b * 0.98);
  cairo_curve_to(cr, x - a * 0.1, y + b * 0.95, x - a * 0.05, y + b * 0.7, x, y + b * 0.68);
  cairo_curve_to(cr, x + a * 0.05, y + b * 0.7, x + a * 0.1, y + b * 0.95, x + a * 0.22, y + b * 0.98);
  cairo_curve_to(cr, x + a * 0.45, y + b * 1.05, x + a * 0.75, y + b * 0.5, x + a, y + b * 0.05);
  cairo_curve_to(cr, x + a * 0.7, y - b * 0.8, x + a * 0.35, y - b * 1.12, x, y - b * 1.12);
  cairo_curve_to(cr, x - a * 0.35, y - b * 1.12, x - a * 0.7, y - b * 0.8, x - a, y + b * 0.05);
  cairo_close_path(cr);
}

// Sets one gradient placed by the whole face, not by the shape being filled, so neck, ears and
// eyelids take the tone of the skin around them. On the makeup face r is 357, which puts the light
// centre near (335, 616), up and to the left of the middle. Shade darkens both ends, to set a part
// slightly behind the face.
void setSkin(cairo_t* cr, const FaceGeom& g, double shade) {
  const double r = (g.topY - g.chinY) * 0.75;
  setRadial(cr, g.cx - r * 0.12, g.cheekY + r * 0.2, r * 1.2, darker(rgb(0xF8D3B0), shade),
            darker(rgb(0xE2A57E), shade));
}

// One closed mass reaching from above the crown to below the chin, across the area of the face. It
// has to be painted before drawHeadAndNeck, or it would cover the head.
void drawHairBack(cairo_t* cr, const FaceGeom& g, Color hair) {
  const double w = g.templeHalf;
  const Pt pts[] = {{g.cx, g.topY + 95},
                    {g.cx + w * 0.95, g.topY + 20},
                    {g.cx + w * 1.28, g.templeY - 40},
                    {g.cx + w * 1.22, g.jawY - 20},
                    {g.cx + w * 1.0, g.chinY - 70},
                    {g.cx + w * 0.5, g.chinY - 40},
                    {g.cx, g.chinY - 20},
                    {g.cx - w * 0.5, g.chinY - 40},
                    {g.cx - w * 1.0, g.chinY - 70},
                    {g.cx - w * 1.22, g.jawY - 20},
                    {g.cx - w * 1.28, g.templeY - 40},
                    {g.cx - w * 0.95, g.topY + 20}};
  cairo_new_path(cr);
  smoothClosed(cr, pts, 12);
  setVGradient(cr, g.chinY - 90, darker(hair, 0.25), g.topY + 95, lighter(hair, 0.12));
  cairo_fill_preserve(cr);
  strokeColor(cr, darker(hair, 0.5), 3);
}

// The bridge is a single line on the right of the tip, starting just below eye level, which
// suggests light from the left. The nostrils are mirrored about the tip and share one stroke, as
// two sub-paths.
void drawNose(cairo_t* cr, const FaceGeom& g) {
  const double s = g.eyeHalfW / 57.0;
  const Pt t = g.noseTip;
  cairo_new_path(cr);
  cairo_move_to(cr, t.x + 6 * s, g.eyeL.y - 10 * s);
  cairo_curve_to(cr, t.x + 10 * s, t.y + 50 * s, t.x + 18 * s, t.y + 22 * s, t.x + 16 * s, t.y + 6 * s);
  strokeColor(cr, withAlpha(palette::skinShade, 0.55), 3.5 * s);
  // Nostrils.
  cairo_move_to(cr, t.x - 22 * s, t.y + 4 * s);
  cairo_curve_to(cr, t.x - 20 * s, t.y - 8 * s, t.x - 10 * s, t.y - 8 * s, t.x - 4 * s, t.y - 4 * s);
  cairo_move_to(cr, t.x + 22 * s, t.y + 4 * s);
  cairo_curve_to(cr, t.x + 20 * s, t.y - 8 * s, t.x + 10 * s, t.y - 8 * s, t.x + 4 * s, t.y - 4 * s);
  strokeColor(cr, rgb(0xB8705A), 3 * s);
  ellipsePath(cr, t.x - 4 * s, t.y + 8 * s, 7 * s, 5 * s);
  setColor(cr, withAlpha(palette::white, 0.35));
  cairo_fill(cr);
}

// Paints back to front: neck, chin shadow, ears, face, cheek glow, nose. The face's fill hides the
// top of the neck, which starts as high as jawY, and the inner edges of the ears, so the order
// must stay.
void drawHeadAndNeck(cairo_t* cr, const FaceGeom& g, double neckLen) {
  const double s = g.eyeHalfW / 57.0, nh = g.neckHalf;
  // Neck, drawn first so the jaw overlaps it; its base keeps the full flare the shoulders meet.
  cairo_new_path(cr);
  // The neck's base lies neckLen scaled units below the chin: with neckLen 60 on the makeup face
  // it would be at y 336 - 60 = 276.
  const double nb = g.chinY - neckLen * s;
  cairo_move_to(cr, g.cx - nh, g.jawY);
  cairo_curve_to(cr, g.cx - nh, g.chinY - 40 * s, g.cx - nh * 1.05, nb + 40 * s, g.cx - g.neckHalf * 1.5, nb);
  cairo_line_to(cr, g.cx + g.neckHalf * 1.5, nb);
  cairo_curve_to(cr, g.cx + nh * 1.05, nb + 40 * s, g.cx + nh, g.chinY - 40 * s, g.cx + nh, g.jawY);
  cairo_close_path(cr);
  setSkin(cr, g, 0.08);
  cairo_fill_preserve(cr);
  strokeColor(cr, rgb(0xB8705A), 2.5);
  // Shadow under the chin.
  ellipsePath(cr, g.cx, g.chinY - 10 * s, nh * 0.85, 18 * s);
  setColor(cr, withAlpha(rgb(0xC0805F), 0.25));
  cairo_fill(cr);
  // Ears, behind the face's edge.
  for (int side : {-1, 1}) {
    const Pt e = side < 0 ? g.earL : g.earR;
    // The stored ear point is where the earring's stud goes, so the ear is drawn around a centre
    // 16 units higher and 2 further out. On the makeup face the left ear is centred at (198, 516)
    // and reaches down to 472, which leaves the stud at y 500 inside its lower half.
    const double ex = e.x + side * 2 * s, ey = e.y + 16 * s;
    ellipsePath(cr, ex, ey, 22 * s, g.earHalfH * s);
    setSkin(cr, g, 0.04);
    cairo_fill_preserve(cr);
    strokeColor(cr, rgb(0xB8705A), 2.5);
    cairo_new_path(cr);
    // The inner fold is the outward half of a small circle: the left ear sweeps through pi, the
    // right ear through 0, so each fold opens towards the head.
    cairo_arc(cr, ex + side * 2 * s, ey + 6 * s, 11 * s, side < 0 ? kPi * 0.55 : -kPi * 0.45,
              side < 0 ? kPi * 1.45 : kPi * 0.45);
    strokeColor(cr, withAlpha(rgb(0xB8705A), 0.7), 3 * s);
  }
  // The face.
  cairo_new_path(cr);
  facePath(cr, g);
  setSkin(cr, g);
  cairo_fill_preserve(cr);
  strokeColor(cr, rgb(0xB8705A), 2.5);
  // A warm glow on the cheeks, even without blusher.
  for (const Pt& c : {g.cheekL, g.cheekR}) {
    // The source is set before the save, and the save copies it, so the later paint still uses it.
    // Painting through a clip of the face keeps the glow from spilling over the jaw or onto the
    // ears.
    setRadial(cr, c.x, c.y, 60 * s, withAlpha(rgb(0xF0A090), 0.25), withAlpha(rgb(0xF0A090), 0));
    cairo_save(cr);
    facePath(cr, g);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
  }
  drawNose(cr, g);
}

// The shape is a band: up over the crown from left to right, then back along the hairline with a
// narrow gap of 6 scaled units at the centre. It overlaps the forehead, so it belongs after
// drawHeadAndNeck.
void drawHairFront(cairo_t* cr, const FaceGeom& g, Color hair) {
  const double w = g.templeHalf, s = g.eyeHalfW / 57.0;
  cairo_new_path(cr);
  // Outer edge over the crown, inner edge along the hairline with a middle parting.
  cairo_move_to(cr, g.cx - w * 1.12, g.templeY - 70 * s);
  cairo_curve_to(cr, g.cx - w * 1.22, g.topY + 20 * s, g.cx - w * 0.6, g.topY + 100 * s, g.cx,
                 g.topY + 100 * s);
  cairo_curve_to(cr, g.cx + w * 0.6, g.topY + 100 * s, g.cx + w * 1.22, g.topY + 20 * s, g.cx + w * 1.12,
                 g.templeY - 70 * s);
  cairo_curve_to(cr, g.cx + w * 1.0, g.templeY - 40 * s, g.cx + w * 0.92, g.templeY - 10 * s, g.cx + w * 0.88,
                 g.templeY + 10 * s);
  cairo_curve_to(cr, g.cx + w * 0.7, g.topY - 40 * s, g.cx + w * 0.25, g.topY - 22 * s, g.cx + 3 * s,
                 g.topY - 34 * s);
  cairo_line_to(cr, g.cx - 3 * s, g.topY - 34 * s);
  cairo_curve_to(cr, g.cx - w * 0.25, g.topY - 22 * s, g.cx - w * 0.7, g.topY - 40 * s, g.cx - w * 0.88,
                 g.templeY + 10 * s);
  cairo_curve_to(cr, g.cx - w * 0.92, g.templeY - 10 * s, g.cx - w * 1.0, g.templeY - 40 * s, g.cx - w * 1.12,
                 g.templeY - 70 * s);
  cairo_close_path(cr);
  setVGradient(cr, g.templeY - 70 * s, darker(hair, 0.1), g.topY + 100 * s, lighter(hair, 0.18));
  cairo_fill_preserve(cr);
  // Stroking the outline consumes the path, but the strands need it as a clip, so a copy is taken
  // first and put back afterwards. The copy belongs to this function and must be destroyed.
  cairo_path_t* outline = cairo_copy_path(cr);
  strokeColor(cr, darker(hair, 0.55), 3);
  cairo_append_path(cr, outline);
  cairo_path_destroy(outline);
  // Strands and a soft shine, inside the hair.
  cairo_save(cr);
  cairo_clip(cr);
  for (int side : {-1, 1}) {
    for (int i = 0; i < 4; ++i) {
      // Each strand bulges further out than the one before: k is 0.25, 0.45, 0.65 and 0.85 of the
      // temple half-width. Ends that overshoot the hair are cut by the clip.
      const double k = 0.25 + i * 0.2;
      cairo_move_to(cr, g.cx + side * 6 * s, g.topY + 70 * s - i * 8 * s);
      cairo_curve_to(cr, g.cx + side * w * k, g.topY + 70 * s - i * 6 * s, g.cx + side * w * (k + 0.35),
                     g.topY - 20 * s - i * 15 * s, g.cx + side * w * (0.95 + i * 0.04),
                     g.templeY - 30 * s - i * 10 * s);
      strokeColor(cr, withAlpha(lighter(hair, 0.35), 0.55), 2.2 * s);
    }
  }
  cairo_restore(cr);
  // Sindoor in the parting.
  cairo_move_to(cr, g.cx, g.topY - 30 * s);
  // Drawn after the restore, so the hair's clip no longer applies. The mark runs from 30 units
  // below topY to 30 above, stopping 4 short of the hairline's centre.
  cairo_line_to(cr, g.cx, g.topY + 30 * s);
  strokeColor(cr, rgb(0xD0202A), 5 * s);
}

// The gradient greys towards the top, where the lid would shade the eyeball. The irises go on
// afterwards.
void drawWhites(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {
    const Pt c = eyeCentre(g, side);
    cairo_new_path(cr);
    eyePath(cr, g, side);
    setVGradient(cr, c.y - g.eyeHalfH, rgb(0xFFFFFF), c.y + g.eyeHalfH, rgb(0xE6DCD8));
    cairo_fill_preserve(cr);
    strokeColor(cr, rgb(0xB8705A), 1.5);
  }
}

// Everything is drawn inside the eye opening and from the outside in, so the pupil covers the
// inner ends of nothing but its own disc and the highlights stay on top. Style changes only the
// pattern and ring widths; the colour comes from the caller.
void drawIrises(cairo_t* cr, const FaceGeom& g, Color iris, int style) {
  for (int side : {-1, 1}) {
    const Pt c = eyeCentre(g, side);
    const double r = g.irisR;
    cairo_save(cr);
    cairo_new_path(cr);
    eyePath(cr, g, side);
    // The lids cut the iris through this clip. On the makeup face the iris radius is 23, while the
    // opening reaches only about 18 below the eye's centre, so the bottom of the disc is hidden.
    cairo_clip(cr);
    ellipsePath(cr, c.x, c.y, r, r);
    setRadial(cr, c.x, c.y, r, lighter(iris, 0.35), darker(iris, 0.35));
    cairo_fill(cr);
    // The pattern that tells one lens from another.
    const int rays = 10 + 2 * (style % 4);
    // Rays are spaced evenly and run from 0.45 to 0.9 of the radius. Their number follows style %
    // 4: style 3 gives 10 + 2 * 3 = 16, style 4 goes back to 10. Adding style to the angle, in
    // radians, also turns the pattern, so styles with equal counts do not line up.
    for (int i = 0; i < rays; ++i) {
      const double a = i * 2 * kPi / rays + style;
      cairo_move_to(cr, c.x + r * 0.45 * std::cos(a), c.y + r * 0.45 * std::sin(a));
      cairo_line_to(cr, c.x + r * 0.9 * std::cos(a), c.y + r * 0.9 * std::sin(a));
    }
    strokeColor(cr, withAlpha(style % 2 ? lighter(iris, 0.6) : darker(iris, 0.4), 0.6),
                style >= 5 ? 2.5 : 1.4);
    if (style >= 3) {
      ellipsePath(cr, c.x, c.y, r * 0.62, r * 0.62);
      strokeColor(cr, withAlpha(lighter(iris, 0.7), 0.5), r * 0.12);
    }
    ellipsePath(cr, c.x, c.y, r - 1, r - 1);
    strokeColor(cr, darker(iris, 0.6), style == 4 || style == 7 ? r * 0.2 : r * 0.1);
    ellipsePath(cr, c.x, c.y, r * 0.4, r * 0.4);
    setColor(cr, rgb(0x140A08));
    cairo_fill(cr);
    ellipsePath(cr, c.x - r * 0.35, c.y + r * 0.35, r * 0.2, r * 0.2);
    setColor(cr, withAlpha(palette::white, 0.95));
    cairo_fill(cr);
    // The small second highlight is filled with the white still set from the first.
    ellipsePath(cr, c.x + r * 0.3, c.y - r * 0.3, r * 0.09, r * 0.09);
    cairo_fill(cr);
    // The upper lid's shadow on the iris.
    setVGradient(cr, c.y + r * 0.3, withAlpha(rgb(0x000000), 0), c.y + g.eyeHalfH * 1.1,
                 withAlpha(rgb(0x000000), 0.3));
    // Paints the whole clip, so the shadow falls across the white of the eye as well as the iris
    // and reads as one lid.
    cairo_paint(cr);
    cairo_restore(cr);
  }
}

// The parameter t is the band's thickness, and the wing grows with it: at t = 5 the tip lies 8
// units outside the outer corner and 7 above it.
void drawLiner(cairo_t* cr, const FaceGeom& g, double t) {
  for (int side : {-1, 1}) {
    const Almond a = almond(g, side, 0);
    const double o = side;
    cairo_new_path(cr);
    // A band along the upper lid, thickest at the outer corner, ending in a short wing.
    cairo_move_to(cr, a.outer.x + o * t * 1.6, a.outer.y + t * 1.4);
    cairo_curve_to(cr, a.u1.x, a.u1.y + t * 1.1, a.u2.x, a.u2.y + t * 0.5, a.inner.x, a.inner.y + t * 0.2);
    // The way back runs from inner to outer, so the upper controls are taken in reverse. Lowering
    // them by 0.2 of t lets the band slightly overlap the eye and leaves no pale gap at the lid.
    curveTo(cr, {a.u2.x, a.u2.y - t * 0.2}, {a.u1.x, a.u1.y - t * 0.2}, a.outer);
    cairo_close_path(cr);
    setColor(cr, rgb(0x1E1212));
    cairo_fill(cr);
    // A fine lower line.
    cairo_move_to(cr, a.outer.x, a.outer.y - 2);
    curveTo(cr, a.l2, a.l1, a.inner);
    strokeColor(cr, withAlpha(rgb(0x5A3A30), 0.6), 1.6);
  }
}

// Shuts the eyes by painting skin over them, so it must come after any whites and irises and
// before the closed liner or mascara.
void drawClosedLids(cairo_t* cr, const FaceGeom& g) {
  const double s = g.eyeHalfW / 57.0;
  for (int side : {-1, 1}) {
    const Pt c = eyeCentre(g, side);
    cairo_new_path(cr);
    // Growing the opening by 14 scaled units covers the open eye together with its outline.
    eyePath(cr, g, side, 14 * s);
    setSkin(cr, g, 0.05);
    cairo_fill(cr);
    // The lid's crease.
    const Almond a = almond(g, side, 2 * s);
    cairo_move_to(cr, a.outer.x, a.outer.y + 2 * s);
    curveTo(cr, {a.u1.x, a.u1.y - 4 * s}, {a.u2.x, a.u2.y - 4 * s}, a.inner);
    strokeColor(cr, withAlpha(rgb(0xB8705A), 0.6), 2.2 * s);
    (void)c;
  }
}

namespace {
// The closed eye's lash line: a gentle smile from the outer to the inner corner.
void closedLine(cairo_t* cr, const FaceGeom& g, int side) {
  // The corners stay near those of the open eye, while both controls drop to 0.75 of the
  // half-height below the centre. On the makeup face the line sags to about y 571 between corners
  // at 587 and 584.
  const Almond a = almond(g, side, 0);
  const Pt c = eyeCentre(g, side);
  cairo_move_to(cr, a.outer.x, a.outer.y - g.eyeHalfH * 0.2);
  cairo_curve_to(cr, a.outer.x - side * g.eyeHalfW * 0.4, c.y - g.eyeHalfH * 0.75,
                 a.inner.x + side * g.eyeHalfW * 0.4, c.y - g.eyeHalfH * 0.75, a.inner.x, a.inner.y);
}
// Returns a point on the curve that closedLine draws. The control points are repeated here, so a
// change to one function must be made in the other, or the lashes will come away from the line.
Pt closedLinePoint(const FaceGeom& g, int side, double t) {
  const Almond a = almond(g, side, 0);
  const Pt c = eyeCentre(g, side);
  return bezier({a.outer.x, a.outer.y - g.eyeHalfH * 0.2},
                {a.outer.x - side * g.eyeHalfW * 0.4, c.y - g.eyeHalfH * 0.75},
                {a.inner.x + side * g.eyeHalfW * 0.4, c.y - g.eyeHalfH * 0.75}, a.inner, t);
}
}  // namespace

void drawClosedLiner(cairo_t* cr, const FaceGeom& g) {
  const double s = g.eyeHalfW / 57.0;
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    closedLine(cr, g, side);
    strokeColor(cr, rgb(0x2A1814), 4.5 * s);
    for (int i = 0; i < 6; ++i) {
      // Six lashes at t from 0.08 to 0.83. They hang downwards, and the outward lean shrinks by 1
      // - t, so those near the nose are almost straight.
      const double t = 0.08 + i * 0.15;
      const Pt p = closedLinePoint(g, side, t);
      cairo_move_to(cr, p.x, p.y);
      cairo_line_to(cr, p.x + side * 4 * s * (1 - t), p.y - 8 * s);
    }
    strokeColor(cr, rgb(0x2A1814), 2 * s);
  }
}

namespace {
// A brow as a tapered band along an arch. dir = +1 when the inner end is on the right.
void browShape(cairo_t* cr, Pt c, double halfLen, double thick, int dir, double arch, double tail) {
  // The centre is a copy, so the shift stays local. With arch 9 the base drops 6.3 and the peak
  // ends 2.7 above the given spot instead of 9.
  c.y -= arch * 0.7;  // so the band runs through the brow's spot, whatever its arch
  const Pt inner = {c.x + dir * halfLen, c.y - 6};
  const Pt peak = {c.x - dir * halfLen * 0.3, c.y + arch};
  const Pt outer = {c.x - dir * halfLen, c.y - tail};
  cairo_new_sub_path(cr);
  cairo_move_to(cr, inner.x, inner.y + thick * 0.55);
  cairo_curve_to(cr, c.x + dir * halfLen * 0.4, c.y + arch * 0.8 + thick * 0.55,
                 peak.x + dir * halfLen * 0.15, peak.y + thick * 0.5, peak.x, peak.y + thick * 0.45);
  // Upper and lower edges meet in the single outer point, which is what tapers the brow to a tip;
  // the inner end keeps its thickness and is rounded by the last curve.
  cairo_curve_to(cr, peak.x - dir * halfLen * 0.25, peak.y + thick * 0.4, outer.x + dir * halfLen * 0.15,
                 outer.y + thick * 0.2, outer.x, outer.y);
  cairo_curve_to(cr, outer.x + dir * halfLen * 0.2, outer.y - thick * 0.05, peak.x - dir * halfLen * 0.2,
                 peak.y - thick * 0.35, peak.x, peak.y - thick * 0.45);
  cairo_curve_to(cr, peak.x + dir * halfLen * 0.2, peak.y - thick * 0.5, c.x + dir * halfLen * 0.4,
                 c.y + arch * 0.7 - thick * 0.5, inner.x, inner.y - thick * 0.45);
  cairo_curve_to(cr, inner.x + dir * 4, inner.y - thick * 0.2, inner.x + dir * 4, inner.y + thick * 0.4,
                 inner.x, inner.y + thick * 0.55);
  cairo_close_path(cr);
}
}  // namespace

// Style indexes the nine-entry tables directly, without the wrapping used for item numbers, so it
// must be in 0..8.
void drawBrows(cairo_t* cr, const FaceGeom& g, Color c, int style) {
  const double s = g.eyeHalfW / 57.0;
  // style 0 is the natural brow; 1..8 the choices, each with its own arch and weight.
  static const double arch[] = {9, 12, 6, 11, 3, 10, 10, 8, 11};
  static const double thick[] = {1.0, 1.25, 0.9, 1.0, 1.35, 0.95, 0.9, 1.15, 1.05};
  static const double len[] = {1.0, 0.98, 0.95, 1.0, 0.97, 0.92, 1.0, 0.96, 0.94};
  for (int side : {-1, 1}) {
    const Pt b = side < 0 ? g.browL : g.browR;
    cairo_new_path(cr);
    // The tail's drop cycles with the style, since % and * are applied from left to right: style 5
    // gives 4 + (5 % 3) * 3 = 10. The direction is the opposite of side, because browShape wants
    // the way towards the nose.
    browShape(cr, b, g.browHalfLen * len[style] * s, g.browThick * thick[style] * s, side < 0 ? 1 : -1,
              arch[style] * s, (4 + style % 3 * 3) * s);
    setVGradient(cr, b.y - 10 * s, darker(c, 0.15), b.y + 14 * s, lighter(c, 0.1));
    cairo_fill_preserve(cr);
    strokeColor(cr, withAlpha(darker(c, 0.4), 0.8), 1.2 * s);
    // Fine hairs for texture.
    for (int i = 0; i < 9; ++i) {
      // The hairs start at the inner end and step outwards by 0.22 of the half-length, with their
      // tops leaning back towards the nose.
      const double x = b.x + side * (-g.browHalfLen + i * g.browHalfLen * 0.22) * s;
      cairo_move_to(cr, x, b.y - 2 * s);
      cairo_line_to(cr, x - side * 5 * s, b.y + 6 * s);
    }
    strokeColor(cr, withAlpha(lighter(c, 0.3), 0.5), 1.2 * s);
  }
}

// Style selects the finish over a shared shape: 2 has no shine, 3 and 8 a large one, 4 a radial
// blend, 5 and 8 glitter, 6 a heavy outline and 7 a darker upper lip. Other values fall through to
// the plain gradient with normal shine.
void drawLips(cairo_t* cr, const FaceGeom& g, Color c, int style) {
  const double x = g.lips.x, y = g.lips.y, a = g.lipsHalfW, b = g.lipsHalfH;
  cairo_new_path(cr);
  lipsPath(cr, g);
  if (style == 4) {  // ombre: deep at the edges, bright inside
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, a);
    const Color in = lighter(c, 0.45), out = darker(c, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, in.r, in.g, in.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, out.r, out.g, out.b, 1);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern after cairo_set_source, so ours is
    // released at once. The same pairing is used for the other patterns built by hand.
    cairo_pattern_destroy(p);
  } else {
    setVGradient(cr, y - b, lighter(c, 0.12), y + b, darker(c, 0.12));
  }
  cairo_fill_preserve(cr);
  strokeColor(cr, darker(c, style == 6 ? 0.55 : 0.3), style == 6 ? 3.5 : 1.8);
  if (style == 7) {  // two-tone: a deeper upper lip
    cairo_save(cr);
    // The outline stroke consumed the lip path, so it is built again for the clip. The rectangle
    // starts just above the mouth line and is taller than the upper lip; the clip trims it to
    // shape.
    lipsPath(cr, g);
    cairo_clip(cr);
    cairo_rectangle(cr, x - a, y + 1, 2 * a, b * 1.2);
    setColor(cr, withAlpha(darker(c, 0.35), 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The mouth line.
  cairo_move_to(cr, x - a * 0.96, y + b * 0.06);
  cairo_curve_to(cr, x - a * 0.4, y - b * 0.12, x + a * 0.4, y - b * 0.12, x + a * 0.96, y + b * 0.06);
  strokeColor(cr, darker(c, 0.5), 2.2);
  // Shine on the lower lip.
  if (style != 2) {
    const double k = (style == 3 || style == 8) ? 1.6 : 1.0;
    ellipsePath(cr, x - a * 0.12, y - b * 0.58, a * 0.28 * k, b * 0.16 * k);
    setColor(cr, withAlpha(palette::white, style == 3 || style == 8 ? 0.7 : 0.4));
    cairo_fill(cr);
  }
  if (style == 5 || style == 8) {  // glitter
    cairo_save(cr);
    lipsPath(cr, g);
    cairo_clip(cr);
    for (int i = 0; i < 26; ++i) {
      // The steps wrap within the lips' bounding box, giving a scattered look that is identical on
      // every run. On the makeup face i = 4 gives 149.2 mod 116 = 33.2 across and 78.8 mod 48 =
      // 30.8 up, a glint near (364, 442). The clip cuts those that land outside the lips.
      const double px = x - a + std::fmod(i * 37.3, 2 * a), py = y - b + std::fmod(i * 19.7, 2 * b);
      glint(cr, px, py, 3.2, withAlpha(palette::white, 0.85));
    }
    cairo_restore(cr);
  }
}

// ---- Item palettes ----

Color eyeshadowColor(int n) {
  static const unsigned c[] = {0xC97B6B, 0xA8642A, 0x7A3A78, 0x3E3A40,
                               0xD9A441, 0x1F8A9A, 0x2E8B4E, 0xC2237A};
  // Item numbers start at 1, and the mask wraps them to 0..7: 1 gives index 0, 8 gives 7 and 9
  // starts again at 0. The table must keep eight entries for the mask to hold; the palettes below
  // follow the same rule.
  return rgb(c[(n - 1) & 7]);
}
Color mascaraColor(int n) {
  static const unsigned c[] = {0x101010, 0x4A2A18, 0x1A2A6A, 0x4A1A5A,
                               0x0E5A3A, 0x6A1020, 0x0A6A7A, 0x5A4A10};
  return rgb(c[(n - 1) & 7]);
}
Color browColor(int n) {
  static const unsigned c[] = {0x1A1010, 0x3B2416, 0x6A4028, 0x8A3A1E,
                               0x7A6A5A, 0x2A2A3A, 0x5A1E28, 0xA07A4A};
  return rgb(c[(n - 1) & 7]);
}
Color irisColor(int n) {
  static const unsigned c[] = {0x8A6A2A, 0x3A7AD0, 0x3A9A4A, 0x7A8A9A,
                               0x8A4AC0, 0xC08A2A, 0x20B0B0, 0xB05A30};
  return rgb(c[(n - 1) & 7]);
}
Color blushColor(int n) {
  static const unsigned c[] = {0xF4A07A, 0xF07A9A, 0xF0644A, 0xD65A6A,
                               0xB0305A, 0xC0804A, 0xB08AD0, 0xF6B060};
  return rgb(c[(n - 1) & 7]);
}
Color lipColor(int n) {
  static const unsigned c[] = {0xD4787A, 0xC8141E, 0x7A0E22, 0xF0645A,
                               0xE8308A, 0xA86450, 0x7A2A5A, 0xE8501A};
  return rgb(c[(n - 1) & 7]);
}
Color jewelColor(int n) {
  static const unsigned c[] = {0xD01E3A, 0x1E9A5A, 0x2A4AC8, 0xF0EEE8,
                               0x8A3AC0, 0x1EB0B8, 0xF06AA0, 0xF08A1E};
  return rgb(c[(n - 1) & 7]);
}

namespace {
const Color kSilver = rgb(0xC8D0DC);

// Compares n itself rather than a wrapped index, so the metals match the tables only for n in
// 1..8.
Color metalOf(int n) {
  // Gold for most, rose gold and silver for a few, so sets differ beyond their stones.
  if (n == 4 || n == 8) return kSilver;
  if (n == 7) return rgb(0xE8A890);
  return palette::gold;
}

// Metal is recognised by its colour, with a small tolerance for rounding. Alpha is ignored, so a
// translucent silver still counts. A tinted or blended silver does not, and would be treated like
// gold by the helpers below.
bool isSilver(Color m) {
  return std::abs(m.r - kSilver.r) + std::abs(m.g - kSilver.g) + std::abs(m.b - kSilver.b) < 0.01;
}

// The rim round a stone, in the piece's own metal.
Color setting(Color m) { return isSilver(m) ? rgb(0x6A7484) : palette::goldDeep; }

// A gold piece's face is enamelled in its stone's colour; silver stays bright metal.
Color enamel(Color m, Color j) { return isSilver(m) ? m : mix(j, m, 0.25); }

// Fills and outlines the current path and leaves it empty. The heights y0 and y1 are the bottom
// and top of the piece; they place the gradient, so they should match the shape's real extent or
// the bright band will sit in the wrong place.
void metalFill(cairo_t* cr, Color m, double y0, double y1) {
  if (isSilver(m)) {
    // Polished silver: a cool dark foot, a bright band above the middle and a blue-grey top, with
    // a crisp dark edge, so it reads as metal beside the gold rather than as grey paint.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    const struct {
      double at;
      unsigned c;
    } stops[] = {{0, 0x687284}, {0.38, 0xB8C2D0}, {0.6, 0xFFFFFF}, {0.76, 0xDCE3EE}, {1, 0x8E98AA}};
    for (const auto& st : stops) {
      const Color c = rgb(st.c);
      cairo_pattern_add_color_stop_rgba(p, st.at, c.r, c.g, c.b, m.a);
    }
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    strokeColor(cr, rgb(0x4A5262), 1.2);
    return;
  }
  setVGradient(cr, y0, darker(m, 0.25), y1, lighter(m, 0.35));
  cairo_fill_preserve(cr);
  strokeColor(cr, darker(m, 0.5), 1.2);
}

// A wire or chain of metal along the current path: a dark edge, the metal and a bright line of
// light along its middle.
void metalStroke(cairo_t* cr, Color m, double w) {
  // Three strokes over one path, each narrower than the last: at w = 5 they are 5, 3.5 and 1.25
  // wide, leaving 0.75 of dark edge on either side. The first two preserve the path and the last
  // consumes it.
  const bool silver = isSilver(m);
  setColor(cr, silver ? rgb(0x4E5868) : darker(m, 0.3));
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, silver ? rgb(0xB4BECC) : m);
  cairo_set_line_width(cr, w * 0.7);
  cairo_stroke_preserve(cr);
  setColor(cr, withAlpha(silver ? palette::white : lighter(m, 0.4), 0.9));
  cairo_set_line_width(cr, w * 0.25);
  cairo_stroke(cr);
}
}  // namespace

// Colour, crease height and wing come from tables by wrapped index, while the special finishes
// test n itself. For each eye the shape is built and copied, painted softly inside a clip that
// follows the lid, and finally given its shimmer.
void drawEyeshadow(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Color c = eyeshadowColor(n);
  static const double crease[] = {1.0, 1.02, 1.08, 1.15, 1.04, 1.1, 1.0, 1.12};
  static const double wing[] = {1.0, 1.2, 1.05, 1.15, 1.0, 1.1, 0.9, 1.2};
  for (int side : {-1, 1}) {
    const Pt e = eyeCentre(g, side);
    const Almond a = almond(g, side, 0);
    // Here k is the crease's height above the eye's centre. On the makeup face n = 4 gives 1.15 *
    // 62 = 71.3, so the shadow reaches close to the brow at y 670.
    const double o = side, k = crease[(n - 1) & 7] * g.shadowY * s, w = wing[(n - 1) & 7];
    cairo_new_path(cr);
    // Lower edge: the lid line from the inner to the outer corner; upper edge: the crease.
    cairo_move_to(cr, a.inner.x, a.inner.y + 3 * s);
    curveTo(cr, {a.u2.x, a.u2.y + 3 * s}, {a.u1.x, a.u1.y + 3 * s}, {a.outer.x, a.outer.y + 2 * s});
    cairo_curve_to(cr, a.outer.x + o * 8 * s * w, a.outer.y + 6 * s, e.x + o * (g.eyeHalfW + 15 * w) * s,
                   e.y + k * 0.8, e.x + o * (g.eyeHalfW + 12 * w) * s, e.y + k * 1.02);
    cairo_curve_to(cr, e.x + o * g.eyeHalfW * 0.6 * s, e.y + k * 1.12, e.x - o * g.eyeHalfW * 0.4 * s,
                   e.y + k * 1.05, a.inner.x - o * 4 * s, a.inner.y + k * 0.55);
    cairo_close_path(cr);
    // The shape is kept aside because the path is needed next for the clip; it is put back inside
    // the painting callback and freed once that has run.
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_new_path(cr);
    // Drawn apart and blurred, so the colour blends into the skin instead of ending in a cut;
    // along the lid it keeps its edge (the lashes sit there), so nothing spills onto the eye.
    cairo_save(cr);
    // The clip's lower edge repeats the shadow's lid curve exactly, and its other sides lie well
    // away from the shape: 40 units past the inner corner, 60 past the outer and 200 up. The blur
    // can therefore spread in those directions but is cut along the lid. Changes to the lid curve
    // have to be made in both places.
    cairo_move_to(cr, a.inner.x - o * 40 * s, a.inner.y + 3 * s);
    cairo_line_to(cr, a.inner.x, a.inner.y + 3 * s);
    curveTo(cr, {a.u2.x, a.u2.y + 3 * s}, {a.u1.x, a.u1.y + 3 * s}, {a.outer.x, a.outer.y + 2 * s});
    cairo_line_to(cr, a.outer.x + o * 60 * s, a.outer.y + 24 * s);
    cairo_line_to(cr, a.outer.x + o * 60 * s, e.y + 200 * s);
    cairo_line_to(cr, a.inner.x - o * 40 * s, e.y + 200 * s);
    cairo_close_path(cr);
    cairo_clip(cr);
    paintSoftened(cr, 5 * s, [&] {
      cairo_append_path(cr, outline);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, e.y + g.eyeHalfH * s, 0, e.y + k * 1.1);
      const Color deep = darker(c, n == 4 ? 0.1 : 0.05), soft = lighter(c, n == 7 ? 0.5 : 0.25);
      cairo_pattern_add_color_stop_rgba(p, 0, deep.r, deep.g, deep.b, 0.95);
      cairo_pattern_add_color_stop_rgba(p, 1, soft.r, soft.g, soft.b, n == 3 ? 0.9 : 0.6);
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
      cairo_fill_preserve(cr);
      // Confines the crease band and the second colour to the shadow's own shape. The callback
      // does not undo this clip itself; the restore after the call does.
      cairo_clip(cr);
      if (n == 3 || n == 8) {  // cut crease: a deeper band under the crease
        ellipsePath(cr, e.x + o * 6 * s, e.y + k * 0.95, g.eyeHalfW * 1.15 * s, 12 * s);
        setColor(cr, withAlpha(darker(c, 0.3), 0.55));
        cairo_fill(cr);
      }
      if (n == 6) {  // two-tone: a second colour at the outer third
        ellipsePath(cr, a.outer.x - o * 18 * s, a.outer.y + 16 * s, 20 * s, 12 * s);
        setColor(cr, withAlpha(rgb(0x2A3A9A), 0.65));
        cairo_fill(cr);
      }
    });
    cairo_restore(cr);
    cairo_path_destroy(outline);
    if (n == 5 || n == 6) {  // shimmer, crisp over the blended colour
      for (int i = 0; i < 14; ++i) {
        // Glints step 9 units outwards from the inner part of the lid, and (i * 7) % 22 scatters
        // their heights: 0, 7, 14, 21, 6 and so on. On the makeup face they lie 33 to 54 above the
        // eye's centre, over the coloured lid.
        const double px = e.x + o * (-g.eyeHalfW * 0.7 + i * 9) * s,
                     py = e.y + (g.eyeHalfH + 8 + (i * 7) % 22) * s;
        glint(cr, px, py, 3 * s, withAlpha(palette::white, 0.8));
      }
    }
  }
}

// Draws the lash line, then single lashes rooted on the same upper-lid curve, from the outer
// corner to near the inner one. Count, length and curl come from parallel tables, so an entry at
// one index describes one mascara.
void drawMascara(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Color c = mascaraColor(n);
  static const int count[] = {9, 12, 8, 14, 10, 11, 13, 9};
  static const double length[] = {14, 18, 12, 18, 16, 15, 17, 17};
  static const double curl[] = {0.5, 0.8, 0.3, 0.9, 0.6, 0.4, 1.0, 0.7};
  const int k = (n - 1) & 7;
  for (int side : {-1, 1}) {
    const Almond a = almond(g, side, 0);
    const Pt e = eyeCentre(g, side);
    const double o = side;
    cairo_new_path(cr);
    // Lash line.
    cairo_move_to(cr, a.outer.x, a.outer.y + 1);
    curveTo(cr, {a.u1.x, a.u1.y + 1}, {a.u2.x, a.u2.y + 1}, a.inner);
    strokeColor(cr, c, 3.5 * s);
    for (int i = 0; i < count[k]; ++i) {
      // Spreads the lashes evenly from t = 0.04 to 0.90. The division needs at least two lashes;
      // the smallest count in the table is 8.
      const double t = 0.04 + 0.86 * i / (count[k] - 1);
      const Pt p = bezier(a.outer, a.u1, a.u2, a.inner, t);
      // Lashes shorten towards the nose: with length 14 and s = 1 the first is about 15.8 long and
      // the last about 9.2.
      const double len = length[k] * s * (1.15 - 0.55 * t);
      const double lean = o * (0.9 - t) * 0.9;  // lashes fan towards the outer corner
      cairo_move_to(cr, p.x, p.y);
      // More curl pushes the tip further outwards and lowers it a little, from 0.99 of the length
      // at curl 0.3 to 0.85 at curl 1.
      cairo_curve_to(cr, p.x + lean * len * 0.3, p.y + len * 0.6, p.x + lean * len * (0.5 + curl[k]),
                     p.y + len, p.x + lean * len * (0.6 + curl[k]) + o * len * 0.15,
                     p.y + len * (1.05 - curl[k] * 0.2));
      strokeColor(cr, c, (2.2 + (k % 3) * 0.5) * s);
    }
    if (k % 2 == 1) {  // lower lashes too
      for (int i = 0; i < 6; ++i) {
        const double t = 0.1 + i * 0.14;
        // The lower lid is walked from the outer corner, hence l2 before l1, to match the
        // direction of t on the upper lid. The even item numbers have these lashes.
        const Pt p = bezier(a.outer, a.l2, a.l1, a.inner, t);
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + o * 3 * s, p.y - 7 * s);
      }
      strokeColor(cr, c, 1.6 * s);
    }
    (void)e;
  }
}

// The counterpart of drawMascara for shut eyes: lashes are rooted on the closed line and point
// down. Lengths have their own table, while the counts repeat those of the open eye.
void drawClosedMascara(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Color c = mascaraColor(n);
  static const int count[] = {9, 12, 8, 14, 10, 11, 13, 9};
  static const double length[] = {12, 16, 10, 18, 14, 13, 19, 15};
  const int k = (n - 1) & 7;
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    closedLine(cr, g, side);
    strokeColor(cr, c, 4 * s);
    for (int i = 0; i < count[k]; ++i) {
      const double t = 0.05 + 0.85 * i / (count[k] - 1);
      const Pt p = closedLinePoint(g, side, t);
      const double len = length[k] * s * (1.1 - 0.5 * t);
      cairo_move_to(cr, p.x, p.y);
      cairo_curve_to(cr, p.x, p.y - len * 0.5, p.x + side * len * 0.3 * (1 - t), p.y - len * 0.9,
                     p.x + side * len * 0.5 * (1 - t), p.y - len);
      strokeColor(cr, c, (2 + (k % 3) * 0.5) * s);
    }
  }
}

// The face is used as a clip for both cheeks, so wide colours stop at its outline. Inside it each
// cheek has its own save and restore, which undoes the stretching before the highlight and shimmer
// are placed.
void drawBlush(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Color c = blushColor(n);
  static const double rx[] = {50, 58, 46, 62, 52, 56, 44, 60};
  static const double ry[] = {34, 30, 36, 28, 38, 32, 34, 30};
  static const double tilt[] = {0, 0.35, 0, 0.5, 0.2, 0.3, 0, 0.4};
  const int k = (n - 1) & 7;
  cairo_save(cr);
  cairo_new_path(cr);
  facePath(cr, g);
  cairo_clip(cr);
  for (int side : {-1, 1}) {
    const Pt p = side < 0 ? g.cheekL : g.cheekR;
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // Multiplying by side mirrors the tilt, so on both cheeks the outer end is the one that rises.
    cairo_rotate(cr, side * tilt[k]);
    cairo_scale(cr, rx[k] * s, ry[k] * s);
    // The gradient and circle have radius 1 in the scaled space, so they stretch together into an
    // ellipse: 50 by 34 units for n = 1 on the makeup face. Alpha reaches 0 at the rim, so no edge
    // shows.
    cairo_pattern_t* pat = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(pat, 0, c.r, c.g, c.b, 0.8);
    cairo_pattern_add_color_stop_rgba(pat, 0.55, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(pat, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    if (k == 2 || k == 5) {  // a highlight on the cheekbone
      ellipsePath(cr, p.x - side * 10 * s, p.y + 26 * s, 26 * s, 8 * s);
      setColor(cr, withAlpha(palette::white, 0.35));
      cairo_fill(cr);
    }
    if (k == 6) {  // shimmer
      for (int i = 0; i < 10; ++i)
        glint(cr, p.x + (i * 13 % 60 - 30) * s, p.y + (i * 7 % 30 - 15) * s, 3 * s);
    }
  }
  cairo_restore(cr);
}

// The shape repeats every four items and the metal and stone vary, so n = 1 and n = 5 are the same
// design in different colours. The ear point is the top of the piece, and y is subtracted to hang
// things below it.
void drawEarrings(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Color m = metalOf(n), j = jewelColor(n);
  const int k = (n - 1) & 7;
  for (int side : {-1, 1}) {
    const Pt e = side < 0 ? g.earL : g.earR;
    cairo_new_path(cr);
    // Every earring hangs from a stud at the lobe.
    const double drop = (k == 3 || k == 7) ? 90 : 62;
    switch (k % 4) {
      case 0: {  // jhumka: a bell under the stud, pearls on its rim
        cairo_move_to(cr, e.x - 20 * s, e.y - drop * s);
        cairo_curve_to(cr, e.x - 20 * s, e.y - 25 * s, e.x - 8 * s, e.y - 14 * s, e.x, e.y - 14 * s);
        cairo_curve_to(cr, e.x + 8 * s, e.y - 14 * s, e.x + 20 * s, e.y - 25 * s, e.x + 20 * s,
                       e.y - drop * s);
        cairo_close_path(cr);
        metalFill(cr, m, e.y - drop * s, e.y - 14 * s);
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) pearl(cr, e.x - 18 * s + i * 9 * s, e.y - (drop + 6) * s, 4.5 * s);
        gem(cr, e.x, e.y - (drop * 0.6) * s, 7 * s, j, setting(m));
        break;
      }
      case 1: {  // chandbali: a crescent with stones
        // With y upward, angles between pi and 2 pi are the lower half of a circle. The inner arc
        // has a smaller radius and a centre 10 units higher, so the crescent is 18 thick at the
        // bottom (from -70 to -52) and narrows towards its tips. It runs backwards so that the two
        // arcs enclose one band.
        cairo_arc(cr, e.x, e.y - 40 * s, 30 * s, kPi * 1.05, kPi * 1.95);
        cairo_arc_negative(cr, e.x, e.y - 30 * s, 22 * s, kPi * 1.95, kPi * 1.05);
        cairo_close_path(cr);
        metalFill(cr, m, e.y - 70 * s, e.y - 30 * s);
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) {
          // Five stones from 1.15 pi to 1.85 pi at radius 26, between the crescent's two edges.
          const double a = kPi * (1.15 + i * 0.175);
          gem(cr, e.x + 26 * s * std::cos(a), e.y - 40 * s + 26 * s * std::sin(a), 5 * s, j, setting(m));
        }
        for (int i = 0; i < 3; ++i) pearl(cr, e.x - 16 * s + i * 16 * s, e.y - 76 * s, 4 * s);
        break;
      }
      case 2: {  // a long drop
        cairo_move_to(cr, e.x, e.y);
        cairo_line_to(cr, e.x, e.y - drop * 0.6 * s);
        metalStroke(cr, m, 3 * s);
        cairo_new_path(cr);
        cairo_move_to(cr, e.x, e.y - drop * 0.55 * s);
        cairo_curve_to(cr, e.x + 16 * s, e.y - drop * 0.8 * s, e.x + 12 * s, e.y - drop * s, e.x,
                       e.y - drop * s);
        cairo_curve_to(cr, e.x - 12 * s, e.y - drop * s, e.x - 16 * s, e.y - drop * 0.8 * s, e.x,
                       e.y - drop * 0.55 * s);
        cairo_close_path(cr);
        setRadial(cr, e.x - 4 * s, e.y - drop * 0.75 * s, 20 * s, lighter(j, 0.5), darker(j, 0.2));
        cairo_fill_preserve(cr);
        strokeColor(cr, darker(m, 0.3), 2 * s);
        pearl(cr, e.x, e.y - (drop + 6) * s, 5 * s);
        break;
      }
      default: {  // a hoop with beads
        // Centre 32 below the ear point and radius 30 put the top of the ring 2 units below it,
        // where the stud covers the join.
        cairo_arc(cr, e.x, e.y - 32 * s, 30 * s, 0, 2 * kPi);
        metalStroke(cr, m, 5.5 * s);
        glint(cr, e.x - side * 21 * s, e.y - 11 * s, 6 * s);
        for (int i = 0; i < 7; ++i) {
          const double a = kPi * (1.1 + i * 0.13);
          gem(cr, e.x + 30 * s * std::cos(a), e.y - 32 * s + 30 * s * std::sin(a), 4.5 * s, j, setting(m));
        }
        break;
      }
    }
    gem(cr, e.x, e.y, 8 * s, j, setting(m));  // the stud
  }
}

// Each item has its own shape, built around the forehead point and scaled by s. Where shapes
// overlap, the later one is meant to lie on top, such as the coloured disc that leaves a gold rim
// of 4 units in the third design.
void drawBindi(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Pt b = g.bindi;
  static const unsigned cols[] = {0xD0101E, 0x8A0E2A, 0xC8142A, 0x1E8A4A,
                                  0xE0308A, 0x2A4AC8, 0xF07A10, 0x9A3AC8};
  const Color c = rgb(cols[(n - 1) & 7]);
  cairo_new_path(cr);
  switch ((n - 1) & 7) {
    case 0:
      ellipsePath(cr, b.x, b.y, 10 * s, 10 * s);
      fillShaded(cr, c, b.y - 10 * s, b.y + 10 * s, 1.5);
      break;
    case 1:  // teardrop
      cairo_move_to(cr, b.x, b.y + 22 * s);
      cairo_curve_to(cr, b.x + 12 * s, b.y + 2 * s, b.x + 10 * s, b.y - 12 * s, b.x, b.y - 12 * s);
      cairo_curve_to(cr, b.x - 10 * s, b.y - 12 * s, b.x - 12 * s, b.y + 2 * s, b.x, b.y + 22 * s);
      fillShaded(cr, c, b.y - 12 * s, b.y + 22 * s, 1.5);
      break;
    case 2:  // gold-rimmed with white dots
      ellipsePath(cr, b.x, b.y, 13 * s, 13 * s);
      setColor(cr, palette::gold);
      cairo_fill(cr);
      ellipsePath(cr, b.x, b.y, 9 * s, 9 * s);
      fillShaded(cr, c, b.y - 9 * s, b.y + 9 * s, 0);
      for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        ellipsePath(cr, b.x + 17 * s * std::cos(a), b.y + 17 * s * std::sin(a), 2.2 * s, 2.2 * s);
        setColor(cr, palette::white);
        cairo_fill(cr);
      }
      break;
    case 3:  // crescent over a dot
      // The same two-arc crescent as in the earrings: its lowest points are 4 below and 4 above
      // the bindi's spot, so it is 8 thick there. The dot that follows overlaps its lower edge.
      cairo_arc(cr, b.x, b.y + 10 * s, 14 * s, kPi * 1.1, kPi * 1.9);
      cairo_arc_negative(cr, b.x, b.y + 16 * s, 12 * s, kPi * 1.85, kPi * 1.15);
      cairo_close_path(cr);
      fillOutlined(cr, palette::gold, 1);
      ellipsePath(cr, b.x, b.y - 2 * s, 8 * s, 8 * s);
      fillShaded(cr, c, b.y - 10 * s, b.y + 6 * s, 1.2);
      break;
    case 4:
      starPath(cr, b.x, b.y, 14 * s, 6 * s, 5);
      fillShaded(cr, c, b.y - 14 * s, b.y + 14 * s, 1.2);
      gem(cr, b.x, b.y, 4 * s, palette::white);
      break;
    case 5:  // diamond of stones
      cairo_move_to(cr, b.x, b.y + 18 * s);
      cairo_line_to(cr, b.x + 11 * s, b.y);
      cairo_line_to(cr, b.x, b.y - 18 * s);
      cairo_line_to(cr, b.x - 11 * s, b.y);
      cairo_close_path(cr);
      fillShaded(cr, c, b.y - 18 * s, b.y + 18 * s, 1.2);
      gem(cr, b.x, b.y, 5 * s, lighter(c, 0.4));
      break;
    case 6:  // tilak: a tall line with a dot
      roundedRectPath(cr, b.x - 4 * s, b.y - 6 * s, 8 * s, 34 * s, 4 * s);
      fillShaded(cr, c, b.y - 6 * s, b.y + 28 * s, 1);
      ellipsePath(cr, b.x, b.y - 10 * s, 6 * s, 6 * s);
      fillShaded(cr, rgb(0xC8142A), b.y - 16 * s, b.y - 4 * s, 1);
      ellipsePath(cr, b.x, b.y, 5 * s, 5 * s);
      setColor(cr, c);
      cairo_fill(cr);
      break;
    default:  // a cluster
      ellipsePath(cr, b.x, b.y, 9 * s, 9 * s);
      fillShaded(cr, c, b.y - 9 * s, b.y + 9 * s, 1.2);
      for (int i = 0; i < 3; ++i) gem(cr, b.x - 10 * s + i * 10 * s, b.y + 16 * s, 3.5 * s, palette::white);
      gem(cr, b.x, b.y - 15 * s, 3.5 * s, palette::white);
      break;
  }
}

// The ring is sized from a table and hung from the piercing point. Odd indexes carry pearls and
// even ones stones, and the last four items add a drop.
void drawNath(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Pt p = g.nath;
  const Color m = metalOf(n), j = jewelColor(n);
  const int k = (n - 1) & 7;
  static const double radius[] = {27, 32, 20, 36, 24, 30, 22, 34};
  const double r = radius[k] * s;
  // The hoop's centre lies below and to the right of the piercing, so the ring passes through it.
  const Pt c = {p.x + r * 0.3, p.y - r * 0.95};
  // The centre's offset of 0.3 and -0.95 radii is almost exactly one radius long (0.996), which is
  // why the ring meets the piercing. On the makeup face n = 1 has radius 27 and its centre near
  // (418, 479).
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  metalStroke(cr, m, (k % 3 == 0 ? 5.5 : 4) * s);
  glint(cr, c.x - r * 0.7, c.y + r * 0.7, 6 * s);
  const int beads = 3 + k % 4;
  for (int i = 0; i < beads; ++i) {
    // Negative angles lie below the centre, so the beads start low on the right and follow the
    // ring under towards the left, 0.32 radians apart.
    const double a = -kPi * 0.1 - i * 0.32;
    const Pt q = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    if (k % 2)
      pearl(cr, q.x, q.y, 3.6 * s);
    else
      gem(cr, q.x, q.y, 3.6 * s, j, setting(m));
  }
  if (k >= 4) {  // a hanging drop
    const Pt q = {c.x + r * std::cos(-kPi * 0.5), c.y + r * std::sin(-kPi * 0.5)};
    cairo_move_to(cr, q.x, q.y);
    cairo_line_to(cr, q.x, q.y - 12 * s);
    strokeColor(cr, m, 1.5 * s);
    gem(cr, q.x, q.y - 16 * s, 5 * s, j, setting(m));
  }
  // Drawn last, so it hides the place where the ring meets the nose.
  gem(cr, p.x, p.y, 6.5 * s, j, setting(m));  // the stone at the piercing
}

// A single curve function places the band, the stones and the pendant, so changing its depth moves
// them together. The band goes first and the ornaments on top of it.
void drawNecklace(cairo_t* cr, const FaceGeom& g, int n) {
  const double s = g.eyeHalfW / 57.0;
  const Pt c = g.neck;
  const Color m = metalOf(n), j = jewelColor(n);
  const int k = (n - 1) & 7;
  const double hw = g.neckHalf * 1.25;
  // The band follows the neck's curve; longer sets drape further down the chest.
  const double depth[] = {18, 40, 26, 60, 20, 50, 90, 24};
  const double d = depth[k] * s;
  // A parabola: the ends are 22 scaled units above the neck point and the middle hangs d + extra
  // below them. On the makeup face n = 1 has d = 18, so it runs from y 287 at the ends to 269 in
  // the middle. Extra also widens the curve slightly, which keeps strands from meeting at the
  // sides.
  auto along = [&](double t, double extra) -> Pt {  // t in [-1, 1] across the neck
    return {c.x + t * (hw + extra * 0.3), c.y + 22 * s - (1 - t * t) * (d + extra)};
  };
  cairo_new_path(cr);
  for (int row = 0; row < (k == 1 ? 3 : 1); ++row) {
    // The second item has three strands, each 16 units deeper than the last. Its pendant is later
    // placed with extra 32, on the lowest of them.
    const double ex = row * 16 * s;
    for (int i = 0; i <= 24; ++i) {
      const Pt q = along(-1 + i / 12.0, ex);
      if (i == 0)
        cairo_move_to(cr, q.x, q.y);
      else
        cairo_line_to(cr, q.x, q.y);
    }
    if (k == 5)  // black beads of the mangalsutra
      strokeColor(cr, rgb(0x181818), 5 * s);
    else
      metalStroke(cr, m, (k == 0 || k == 4 || k == 7 ? 11 : 5) * s);
  }
  // Stones or pearls along the band.
  const int count = 9 + k % 3 * 2;
  for (int i = 0; i < count; ++i) {
    // Spaced from -0.9 to 0.9, short of the ends. The counts are 9, 11 or 13, always odd, so one
    // stone falls on the centre line, where the pendant goes over it.
    const double t = -0.9 + 1.8 * i / (count - 1);
    const Pt q = along(t, 0);
    if (k == 1 || k == 6)
      pearl(cr, q.x, q.y, 4.5 * s);
    else if (k == 3)  // temple coins
    {
      ellipsePath(cr, q.x, q.y - 8 * s, 7 * s, 7 * s);
      metalFill(cr, m, q.y - 15 * s, q.y - 1 * s);
      cairo_new_path(cr);
    } else
      gem(cr, q.x, q.y, (k == 4 ? 4 : 5) * s, j, setting(m));
  }
  // The pendant, centred on the neck's spot.
  const Pt bottom = along(0, k == 1 ? 32 * s : 0);
  if (k == 5) {
    ellipsePath(cr, bottom.x, bottom.y - 10 * s, 10 * s, 12 * s);
    metalFill(cr, palette::gold, bottom.y - 22 * s, bottom.y + 2 * s);
    cairo_new_path(cr);
  } else {
    cairo_move_to(cr, bottom.x, bottom.y + 6 * s);
    cairo_curve_to(cr, bottom.x + 22 * s, bottom.y, bottom.x + 14 * s, bottom.y - 26 * s, bottom.x,
                   bottom.y - 34 * s);
    cairo_curve_to(cr, bottom.x - 14 * s, bottom.y - 26 * s, bottom.x - 22 * s, bottom.y, bottom.x,
                   bottom.y + 6 * s);
    cairo_close_path(cr);
    metalFill(cr, m, bottom.y - 34 * s, bottom.y + 6 * s);
    cairo_new_path(cr);
    glint(cr, bottom.x + 9 * s, bottom.y - 4 * s, 7 * s);
    gem(cr, bottom.x, bottom.y - 12 * s, 9 * s, j, setting(m));
    for (int i = -1; i <= 1; ++i) pearl(cr, bottom.x + i * 9 * s, bottom.y - 40 * s, 3.5 * s);
  }
  // The neck's own spot carries the jewel.
  gem(cr, c.x, c.y, 6 * s, j, setting(m));
}

// The hanging point on the hairline, (378, 782) on the makeup face. It depends on the face alone,
// so a bolder jewel still hangs from the same place.
Pt zoomerHang(const FaceGeom& g) { return {g.cx, g.topY - 30 * (g.eyeHalfW / 57.0)}; }

// Bold multiplies the sizes of the jewel through s, while the chain's length uses the plain face
// scale: larger ornaments still follow the same parting. The chain and side strands go first, then
// the side drop, the crown setting and the pendant with its stones.
void drawZoomer(cairo_t* cr, const FaceGeom& g, int n, double bold) {
  const double s = g.eyeHalfW / 57.0 * bold;
  const Pt h = zoomerHang(g);
  const Color m = metalOf(n), j = jewelColor(n);
  const int k = (n - 1) & 7;
  // The chain runs down the parting and the pendant hangs from the hairline onto the forehead.
  const double up = 110 * g.eyeHalfW / 57.0;
  cairo_new_path(cr);
  cairo_move_to(cr, h.x + 3 * s, h.y + up);
  cairo_curve_to(cr, h.x - 2 * s, h.y + up * 0.6, h.x + 2 * s, h.y + up * 0.3, h.x, h.y);
  strokeColor(cr, darker(m, 0.45), 4.2 * s);
  // The curve is repeated because the dark stroke consumed it. The narrower light stroke on top
  // leaves a dark edge; the side strands below are made the same way and need both copies kept
  // equal.
  cairo_move_to(cr, h.x + 3 * s, h.y + up);
  cairo_curve_to(cr, h.x - 2 * s, h.y + up * 0.6, h.x + 2 * s, h.y + up * 0.3, h.x, h.y);
  strokeColor(cr, lighter(m, 0.15), 2.2 * s);
  for (int i = 1; i <= 3; ++i) pearl(cr, h.x + (i % 2 ? -0.6 : 0.8) * s, h.y + up * i / 4.0, 3.2 * s);
  // The side piece: strands of pearls along the hairline to a small drop on the hair by the
  // left temple, as bridal head jewels are worn.
  const Pt sp = g.zoomerSide;
  const Pt crown = {h.x - 4 * s, h.y + up * 0.55};
  for (int i = 0; i < 2; ++i) {
    // The second strand sags 46 instead of 26, so the two separate on their way to the same end
    // point at the side drop.
    const double sag = 26 + i * 20;
    cairo_new_path(cr);
    cairo_move_to(cr, crown.x, crown.y - i * 8);
    cairo_curve_to(cr, crown.x - 60, crown.y - sag, sp.x + 60, sp.y + 30 - i * 10, sp.x + 4, sp.y + 16 * s);
    strokeColor(cr, darker(m, 0.4), 2.6 * s);
    cairo_move_to(cr, crown.x, crown.y - i * 8);
    cairo_curve_to(cr, crown.x - 60, crown.y - sag, sp.x + 60, sp.y + 30 - i * 10, sp.x + 4, sp.y + 16 * s);
    strokeColor(cr, lighter(m, 0.2), 1.3 * s);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, sp.x, sp.y + 20 * s);
  cairo_curve_to(cr, sp.x + 9 * s, sp.y + 10 * s, sp.x + 11 * s, sp.y - 8 * s, sp.x, sp.y - 20 * s);
  cairo_curve_to(cr, sp.x - 11 * s, sp.y - 8 * s, sp.x - 9 * s, sp.y + 10 * s, sp.x, sp.y + 20 * s);
  cairo_close_path(cr);
  // Enamel returns silver unchanged, so metalFill still recognises it and uses the polished
  // gradient. Gold and rose gold arrive here blended with the stone's colour.
  metalFill(cr, enamel(m, j), sp.y - 20 * s, sp.y + 20 * s);
  cairo_new_path(cr);
  gem(cr, sp.x, sp.y - 2 * s, 4.5 * s, j, setting(m));
  for (int b = 0; b < 2; ++b) pearl(cr, sp.x, sp.y - 24 * s - b * 6 * s, 2.6 * s);
  // A small crown setting at the hairline.
  ellipsePath(cr, h.x, h.y, 6 * s, 6 * s);
  metalFill(cr, m, h.y - 6 * s, h.y + 6 * s);
  cairo_new_path(cr);
  gem(cr, h.x, h.y, 3.2 * s, palette::white, setting(m));
  // The pendant: its shape and stone colour make each jewel its own.
  const double r = (17 + k % 3 * 2.5) * s;
  const Pt c = {h.x, h.y - 6 * s - r};
  // Only builds the path, so the same outline can be used at full size for the metal and again,
  // shrunk, for the silver inlay.
  const auto pendant = [&] {
    cairo_new_path(cr);
    switch (k % 4) {
      case 0:  // a half moon, points up
        // Going in the negative direction from 0.05 pi to 0.95 pi takes the long way round through
        // the bottom, giving the moon's lower edge. The curve after it returns to the exact
        // starting point, so the tips stay sharp.
        cairo_arc_negative(cr, c.x, c.y + r * 0.35, r, kPi * 0.05, kPi * 0.95);
        cairo_curve_to(cr, c.x - r * 0.5, c.y - r * 0.1, c.x + r * 0.5, c.y - r * 0.1,
                       c.x + r * std::cos(kPi * 0.05), c.y + r * 0.35 + r * std::sin(kPi * 0.05));
        cairo_close_path(cr);
        break;
      case 1:
        starPath(cr, c.x, c.y, r, r * 0.62, 8, kPi / 8);
        break;
      case 2:  // a drop
        cairo_move_to(cr, c.x, c.y + r * 1.05);
        cairo_curve_to(cr, c.x + r * 0.35, c.y + r * 0.5, c.x + r * 0.95, c.y - r * 0.1, c.x, c.y - r * 0.95);
        cairo_curve_to(cr, c.x - r * 0.95, c.y - r * 0.1, c.x - r * 0.35, c.y + r * 0.5, c.x, c.y + r * 1.05);
        cairo_close_path(cr);
        break;
      default:
        ellipsePath(cr, c.x, c.y, r * 0.82, r);
        break;
    }
  };
  pendant();
  metalFill(cr, enamel(m, j), c.y - r, c.y + r);
  if (isSilver(m)) {  // silver carries an inlay of its stone's colour inside the rim
    cairo_save(cr);
    // Scales about the pendant's centre: move it to the origin, shrink to 0.66, move back. Cairo
    // transforms points as they are added and a restore leaves the path alone, so the small
    // outline survives while the gradient and stroke are set in normal units.
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, 0.66, 0.66);
    cairo_translate(cr, -c.x, -c.y);
    pendant();
    cairo_restore(cr);
    setRadial(cr, c.x - r * 0.2, c.y + r * 0.2, r * 0.8, lighter(j, 0.3), darker(j, 0.15));
    cairo_fill_preserve(cr);
    strokeColor(cr, rgb(0x4A5262), 1);
  }
  cairo_new_path(cr);
  // Small stones round the rim and a large one in the middle, so it sparkles even when small.
  for (int i = 0; i < 6; ++i) {
    // Six stones 60 degrees apart, the first straight above the centre.
    const double a = kPi * (i / 3.0 + 0.5);
    gem(cr, c.x + r * 0.62 * std::cos(a), c.y + r * 0.62 * std::sin(a), 2.4 * s, k % 2 ? palette::white : j,
        setting(m));
  }
  gem(cr, c.x, c.y, 6.5 * s, j, setting(m));
  glint(cr, c.x + r * 0.45, c.y + r * 0.55, 5 * s);
  const int strands = 3 + k % 2 * 2;
  for (int i = 0; i < strands; ++i) {
    // Spreads the strands evenly over 1.1 radii, centred under the pendant. There are 3 for even
    // indexes and 5 for odd ones, so the divisor is never zero and there is a true middle strand.
    const double x = c.x - r * 0.55 + i * (1.1 * r / (strands - 1));
    // The comparison adds 1 for the middle strand, which gets three pearls while the others get
    // two.
    const int beads = 2 + (i == strands / 2);
    for (int b = 0; b < beads; ++b) pearl(cr, x, c.y - r - 4 * s - b * 6.5 * s, 2.8 * s);
  }
}

}  // namespace artgen
