// The dress-up scene: backdrop, the full-length bride, and every wardrobe item, each on a canvas
// that lines up with her at (372, 458).
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Cells.h"
#include "Figure.h"
#include "Wardrobe.h"

namespace artgen {

const FigureGeom& figureGeom() {
  static const FigureGeom f = [] {
    FigureGeom g{};
    g.cx = 369;
    g.neckY = 745, g.bustY = 690, g.waistY = 606, g.hipY = 540, g.hemY = 62;
    g.shoulderHalf = 58, g.bustHalf = 44, g.waistHalf = 32, g.hipHalf = 52;
    // The arms hang from the posed shoulders. Her right arm falls relaxed, held a little away
    // from the skirt with the elbow softly bent; her left elbow stays by her waist, the forearm
    // turned out to carry the purse.
    g.shoulderL = bend({313, 733}), g.shoulderR = bend({425, 733});
    g.elbowL = {283, 650}, g.elbowR = {452, 630};
    g.wristL = {219, 594}, g.wristR = {524, 596};
    // Both hands bend down from the wrists, as relaxed hands do.
    for (int s = 0; s < 2; ++s) {
      const Pt w = s ? g.wristR : g.wristL, e = s ? g.elbowR : g.elbowL;
      const double a = std::atan2(w.y - e.y, w.x - e.x) + (s ? -0.3 : 0.5);
      (s ? g.handR : g.handL) = {w.x + std::cos(a) * 11, w.y + std::sin(a) * 11};
    }
    // The standing foot under her, the free one a little forward and turned out.
    g.footL = {343, 44}, g.footR = {386, 50};
    g.turnL = -0.3, g.turnR = 0.1;
    g.purse = {540, 561};
    return g;
  }();
  return f;
}

// Maps a face point p to centre + scale * (p - anchor), so the anchor lands exactly on the centre.
// The transform stays on the context and line widths shrink with it, so callers wrap this in
// cairo_save and cairo_restore.
void enterFace(cairo_t* cr, Pt anchor, double scale, Pt centre) {
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -anchor.x, -anchor.y);
}

namespace art {

namespace {

const FigureGeom& G() { return figureGeom(); }
// The face point that enterFace puts on the figure's head centre. The head, hair, forehead jewel
// and earrings share it so they stay lined up with each other.
const Pt kFaceAnchor = {385, 552};
// Whites, irises and liner share this anchor; giving one of them another would slide that layer
// against the other two.
const Pt kEyeAnchor = {384, 551};

// Uses up the current path, so a caller that needs the outline again must copy it first. Width,
// round caps and round joins remain set on the context afterwards.
void stroke(cairo_t* cr, Color c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A limb as a tapered band through three points.
void limb(cairo_t* cr, Pt a, Pt b, Pt c, double wa, double wb, double wc) {
  // Unit vector at a right angle to the segment, turned a quarter anticlockwise: going straight
  // down from (0, 0) to (0, -10) gives (1, 0). The two points must differ.
  auto normal = [](Pt p, Pt q) {
    const double dx = q.x - p.x, dy = q.y - p.y, l = std::hypot(dx, dy);
    return Pt{-dy / l, dx / l};
  };
  // The middle point uses the average of both normals so the two edges bend together. The widths
  // are half-widths, measured from the centre line to each side.
  const Pt n1 = normal(a, b), n2 = normal(b, c), nb = {(n1.x + n2.x) / 2, (n1.y + n2.y) / 2};
  cairo_new_path(cr);
  cairo_move_to(cr, a.x + n1.x * wa, a.y + n1.y * wa);
  // Both control points are the same offset middle point, which pulls the edge towards the elbow
  // in a soft bend without passing through it.
  cairo_curve_to(cr, b.x + nb.x * wb, b.y + nb.y * wb, b.x + nb.x * wb, b.y + nb.y * wb, c.x + n2.x * wc,
                 c.y + n2.y * wc);
  cairo_arc(cr, c.x, c.y, wc, std::atan2(n2.y, n2.x), std::atan2(n2.y, n2.x) + M_PI);
  cairo_curve_to(cr, b.x - nb.x * wb, b.y - nb.y * wb, b.x - nb.x * wb, b.y - nb.y * wb, a.x - n1.x * wa,
                 a.y - n1.y * wa);
  cairo_close_path(cr);
}

void skinFill(cairo_t* cr) {
  // The gradient spans 0 to 800 of the figure rather than the shape's own height, so separately
  // painted arms, feet and torso match in tone where they meet. It follows the transform in force
  // here, so restore any local rotation before calling.
  setVGradient(cr, 0, rgb(0xE2A57E), 800, rgb(0xF6CFAA));
  cairo_fill_preserve(cr);
  stroke(cr, rgb(0xB8705A), 1.5);
}

// The torso outline from the shoulders to the hips.
void torsoPath(cairo_t* cr, double grow) {
  // Only builds the path; the caller fills or clips it. The grow value moves the sides outwards
  // and leaves the heights alone. Clothes pass 1.5, which carries them past the skin outline,
  // whose 1.5 stroke reaches 0.75 outside the body.
  const FigureGeom& g = G();
  const double x = g.cx;
  cairo_new_path(cr);
  cairo_move_to(cr, x - g.shoulderHalf - grow, g.neckY - 14);
  cairo_curve_to(cr, x - g.bustHalf - 10 - grow, g.bustY + 20, x - g.bustHalf - grow, g.bustY - 10,
                 x - g.waistHalf - grow, g.waistY);
  // The first control point lies straight below the waist and the last straight above the hip, so
  // the outline runs vertically at both and has no corner there.
  cairo_curve_to(cr, x - g.waistHalf - grow, g.waistY - 30, x - g.hipHalf - grow, g.hipY + 20,
                 x - g.hipHalf - grow, g.hipY);
  cairo_line_to(cr, x + g.hipHalf + grow, g.hipY);
  cairo_curve_to(cr, x + g.hipHalf + grow, g.hipY + 20, x + g.waistHalf + grow, g.waistY - 30,
                 x + g.waistHalf + grow, g.waistY);
  cairo_curve_to(cr, x + g.bustHalf + grow, g.bustY - 10, x + g.bustHalf + 10 + grow, g.bustY + 20,
                 x + g.shoulderHalf + grow, g.neckY - 14);
  // Round shoulder caps over the tops of the arms, and a gentle slope up to the neck (which is
  // drawn over the middle).
  const double sh = g.shoulderHalf + grow, top = g.neckY - 14;
  cairo_curve_to(cr, x + sh + 16, top + 4, x + sh + 10, top + 18, x + sh - 8, top + 19);
  cairo_curve_to(cr, x + sh - 24, top + 20, x + 30, top + 26, x + 20, top + 30);
  cairo_line_to(cr, x - 20, top + 30);
  cairo_curve_to(cr, x - 30, top + 26, x - sh + 24, top + 20, x - sh + 8, top + 19);
  cairo_curve_to(cr, x - sh - 10, top + 18, x - sh - 16, top + 4, x - sh, top);
  cairo_close_path(cr);
}

// A floor-length skirt from the waist; flare is the half-width at the hem.
void skirtPath(cairo_t* cr, double topY, double topHalf, double flare, double hemY) {
  const double x = G().cx;
  // Below the waist a skirt stays at least as wide as the hips under it.
  const double bulge = std::max(topHalf + 10, G().hipHalf + 28);
  cairo_new_path(cr);
  cairo_move_to(cr, x - topHalf, topY);
  cairo_curve_to(cr, x - bulge, topY - 120, x - flare * 0.9, hemY + 200, x - flare, hemY);
  cairo_curve_to(cr, x - flare * 0.5, hemY - 10, x + flare * 0.5, hemY - 10, x + flare, hemY);
  cairo_curve_to(cr, x + flare * 0.9, hemY + 200, x + bulge, topY - 120, x + topHalf, topY);
  cairo_close_path(cr);
}

void arms(cairo_t* cr) {
  const FigureGeom& g = G();
  // Each arm rounds over at the top into the shoulder, under the torso's shoulder cap.
  for (int s : {-1, 1}) {
    const Pt sh = s < 0 ? g.shoulderL : g.shoulderR, el = s < 0 ? g.elbowL : g.elbowR;
    limb(cr, sh, el, s < 0 ? g.wristL : g.wristR, 15.5, 11.5, 7.2);
    skinFill(cr);
    const double a = std::atan2(el.y - sh.y, el.x - sh.x);
    cairo_new_path(cr);
    cairo_arc(cr, sh.x, sh.y, 15.5, 0, 2 * M_PI);
    setVGradient(cr, 0, rgb(0xE2A57E), 800, rgb(0xF6CFAA));
    cairo_fill(cr);
    // The outline on its outer side only, from the arm's edge round over the top.
    cairo_new_path(cr);
    if (s < 0)
      cairo_arc_negative(cr, sh.x, sh.y, 15.5, a - M_PI / 2, a - M_PI * 1.25);
    else
      cairo_arc(cr, sh.x, sh.y, 15.5, a + M_PI / 2, a + M_PI * 1.25);
    stroke(cr, rgb(0xB8705A), 1.5);
  }
  for (int s : {-1, 1}) {
    const Pt h = s < 0 ? g.handL : g.handR, w = s < 0 ? g.wristL : g.wristR;
    // Paths are laid out along the forearm; the skin gradient stays upright like the arm's.
    const auto along = [&](auto path) {
      cairo_save(cr);
      cairo_translate(cr, h.x, h.y);
      cairo_rotate(cr, std::atan2(h.y - w.y, h.x - w.x) - M_PI / 2);
      cairo_new_path(cr);
      path();
      cairo_restore(cr);
    };
    // A relaxed, slender hand: the palm narrowing into fingers held together that taper to
    // their tips and curl a little, the thumb tucked along the inner side behind it. The hand
    // reaches back into the forearm and its outline stops at the wrist, so the two run together.
    along([&] {
      cairo_move_to(cr, -s * 6.6, -3);
      cairo_curve_to(cr, -s * 9.8, 1, -s * 9.2, 7, -s * 6.4, 10);
      cairo_curve_to(cr, -s * 5.2, 7.5, -s * 4.6, 3, -s * 4.4, -1.5);
      cairo_close_path(cr);
    });
    skinFill(cr);
    const auto outline = [&] {
      cairo_move_to(cr, -7.2, -8);
      cairo_curve_to(cr, -9, -2, -9, 4, -7.2, 9);
      cairo_curve_to(cr, -5.8, 13.5, -2.9, 17.5, s * 1.4, 18.5);
      cairo_curve_to(cr, 4.3, 17, 7.7, 11, 8.2, 4);
      cairo_curve_to(cr, 8.6, -1, 8.1, -5, 7.2, -8);
    };
    along([&] {
      cairo_move_to(cr, -6.8, -13);
      outline();
      cairo_line_to(cr, 6.8, -13);
      cairo_close_path(cr);
    });
    setVGradient(cr, 0, rgb(0xE2A57E), 800, rgb(0xF6CFAA));
    cairo_fill(cr);
    along([&] { outline(); });
    stroke(cr, rgb(0xB8705A), 1.5);
    along([&] {
      for (double x : {-2.6, 0.7, 3.8}) {
        cairo_move_to(cr, x, 7.5);
        cairo_curve_to(cr, x * 1.05, 10.5, x * 0.9 + s * 0.4, 13, x * 0.8 + s * 0.6, 15);
      }
    });
    stroke(cr, withAlpha(rgb(0xB8705A), 0.6), 0.8);
    // A soft light along the back of the hand.
    along([&] { ellipsePath(cr, s * 1.5, 1, 2.4, 6); });
    setColor(cr, withAlpha(palette::white, 0.18));
    cairo_fill(cr);
  }
}

// A foot seen from the front, standing on a heel: the ankle at the top, the instep widening
// to the ball and rounded toes turned a little outwards. `grow` widens it (for shoes over it).
void footPath(cairo_t* cr, Pt f, int side, double grow) {
  const double x = f.x, y = f.y, o = side * 2.2, g = grow;
  cairo_move_to(cr, x - 4.6 - g, y + 20);
  cairo_curve_to(cr, x - 5 - g, y + 9, x - 8.4 - g, y + 3, x - 8 - g + o, y - 5);
  cairo_curve_to(cr, x - 7.6 - g + o, y - 12 - g, x - 3 + o, y - 15 - g, x + o, y - 15 - g);
  cairo_curve_to(cr, x + 3 + o, y - 15 - g, x + 7.6 + g + o, y - 12 - g, x + 8 + g + o, y - 5);
  cairo_curve_to(cr, x + 8.4 + g, y + 3, x + 5 + g, y + 9, x + 4.6 + g, y + 20);
  cairo_close_path(cr);
}

// Where her own lehenga starts: a line dipping a little at the front, from hip to hip.
void beltLine(cairo_t* cr) {
  const FigureGeom& g = G();
  cairo_line_to(cr, g.cx - g.hipHalf + 3, g.hipY + 19);
  cairo_curve_to(cr, g.cx - 20, g.hipY + 11, g.cx + 20, g.hipY + 11, g.cx + g.hipHalf - 3, g.hipY + 19);
}

int sideOf(Pt f) { return f.x < G().cx ? -1 : 1; }

// Turns the drawing about the foot's ankle by that foot's turn, so its toes point out.
void enterFoot(cairo_t* cr, Pt f) {
  const double turn = sideOf(f) < 0 ? G().turnL : G().turnR;
  cairo_translate(cr, f.x, f.y + 20);
  cairo_rotate(cr, turn);
  cairo_translate(cr, -f.x, -f.y - 20);
}

void feet(cairo_t* cr) {
  const FigureGeom& g = G();
  for (const Pt& f : {g.footL, g.footR}) {
    cairo_save(cr);
    enterFoot(cr, f);
    cairo_new_path(cr);
    roundedRectPath(cr, f.x - 5, f.y + 14, 10, 34, 5);
    skinFill(cr);
    footPath(cr, f, sideOf(f), 0);
    skinFill(cr);
    // Toes, just marked.
    cairo_new_path(cr);
    for (int t = -1; t <= 1; ++t) {
      cairo_move_to(cr, f.x + sideOf(f) * 2.2 + t * 3.2, f.y - 14.5);
      cairo_line_to(cr, f.x + sideOf(f) * 2.2 + t * 3.0, f.y - 11);
    }
    stroke(cr, withAlpha(rgb(0xB8705A), 0.6), 0.8);
    cairo_restore(cr);
  }
}

// Sleeves of a blouse, from the shoulder to above the elbow.
void sleeves(cairo_t* cr, Color c) {
  const FigureGeom& g = G();
  for (int s : {-1, 1}) {
    const Pt sh = s < 0 ? g.shoulderL : g.shoulderR, el = s < 0 ? g.elbowL : g.elbowR;
    // The sleeve stops 55% of the way to the elbow: on the left, from (313, 733) towards (262,
    // 652), that is about (285, 688).
    const Pt mid = {sh.x + (el.x - sh.x) * 0.55, sh.y + (el.y - sh.y) * 0.55};
    // The start moves 4 units towards the body so the sleeve's top tucks under the bodice, which
    // is painted after it.
    limb(cr, {sh.x - s * 4, sh.y + 4}, {sh.x + (el.x - sh.x) * 0.3, sh.y + (el.y - sh.y) * 0.3}, mid, 15, 14,
         12);
    fillShaded(cr, c, mid.y, sh.y + 10, 1.5);
  }
}

Color sareeColor(int n) {
  static const unsigned c[] = {0xC8141E, 0x7A0E2A, 0xE8508A, 0xF07A1E,
                               0x1E8A4A, 0x1E3AA8, 0x6A2A9A, 0xE8C87A};
  // Items count from 1 and the mask wraps over the eight entries, so 1 and 9 both give the first
  // colour. The mask works only while the table's length is 8.
  return rgb(c[(n - 1) & 7]);
}
Color dressColor(int n) {
  static const unsigned c[] = {0xF6A890, 0x1EA0A0, 0xB89AE0, 0x0E7A4A,
                               0xA8102A, 0x1A2A6A, 0x9AE0C0, 0xE8D8B0};
  return rgb(c[(n - 1) & 7]);
}

// A gold border band along a path already set, inside the current clip.
void zari(cairo_t* cr, double width, int motif, Color base) {
  // Each stroke uses up the path, so a copy is replayed for every layer: a dark gold band 2 wider
  // than the border, the gold on top, and for odd motifs a dashed line in a darker base colour.
  // The copy belongs to this function and must be destroyed.
  cairo_path_t* p = cairo_copy_path(cr);
  stroke(cr, palette::goldDeep, width + 2);
  cairo_append_path(cr, p);
  stroke(cr, palette::gold, width);
  if (motif % 2) {
    cairo_append_path(cr, p);
    const double dash[] = {2, 6};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, darker(base, 0.1), width * 0.4);
    // The dash pattern would otherwise stay on the context and break up every later stroke.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_path_destroy(p);
}

// A small woven motif of a saree's field: a sparkle, a paisley, a flower or a lozenge, in zari
// gold with the cloth's own colour lightened for the flower's petals.
void buti(cairo_t* cr, double x, double y, int kind, Color cloth) {
  cairo_new_path(cr);
  switch (kind) {
    case 0:
      glint(cr, x, y, 4, palette::gold);
      break;
    case 1:  // a paisley leaning right, its tip curled over
      cairo_move_to(cr, x, y - 4);
      cairo_curve_to(cr, x - 4.5, y - 4, x - 4.5, y + 2, x - 1, y + 3.5);
      cairo_curve_to(cr, x + 1.5, y + 4.8, x + 3.5, y + 5.5, x + 3, y + 7);
      cairo_curve_to(cr, x + 5.5, y + 4, x + 5, y - 4, x, y - 4);
      cairo_close_path(cr);
      setColor(cr, palette::gold);
      cairo_fill_preserve(cr);
      setColor(cr, palette::goldDeep);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
      ellipsePath(cr, x + 0.5, y - 0.5, 1.2, 1.2);
      setColor(cr, darker(cloth, 0.2));
      cairo_fill(cr);
      break;
    case 2:  // five petals round a gold centre
      for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 + M_PI / 2;
        cairo_save(cr);
        cairo_translate(cr, x + 2.6 * std::cos(a), y + 2.6 * std::sin(a));
        cairo_rotate(cr, a);
        ellipsePath(cr, 0, 0, 2.6, 1.7);
        cairo_restore(cr);
        setColor(cr, lighter(cloth, 0.55));
        cairo_fill(cr);
      }
      ellipsePath(cr, x, y, 1.4, 1.4);
      setColor(cr, palette::gold);
      cairo_fill(cr);
      break;
    default:  // a lozenge with a dot
      cairo_move_to(cr, x, y + 4.5);
      cairo_line_to(cr, x + 3, y);
      cairo_line_to(cr, x, y - 4.5);
      cairo_line_to(cr, x - 3, y);
      cairo_close_path(cr);
      setColor(cr, withAlpha(palette::gold, 0.9));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      ellipsePath(cr, x, y, 1, 1);
      setColor(cr, palette::gold);
      cairo_fill(cr);
      break;
  }
}

}  // namespace

void dressupBackground(cairo_t* cr, int) { dressingRoom(cr, true); }

void dressingRoom(cairo_t* cr, bool drapes) {
  setVGradient(cr, 0, rgb(0xD8826A), 1024, rgb(0xFBE0C8));
  cairo_paint(cr);
  // Floor.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, 768, 180);
  setVGradient(cr, 0, rgb(0xA8584A), 180, rgb(0xE8A890));
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    cairo_move_to(cr, 384, 180);
    cairo_line_to(cr, -200 + i * 146, 0);
  }
  stroke(cr, withAlpha(rgb(0x8A3A2A), 0.25), 2);
  // Mandap: four pillars and a canopy with garlands.
  for (double x : {60.0, 708.0}) {
    cairo_new_path(cr);
    roundedRectPath(cr, x - 22, 150, 44, 760, 8);
    fillShaded(cr, palette::gold, 150, 910, 2.5);
    for (int i = 0; i < 6; ++i) {
      ellipsePath(cr, x, 240 + i * 120, 18, 8);
      setColor(cr, palette::maroon);
      cairo_fill(cr);
    }
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 1024);
  cairo_line_to(cr, 768, 1024);
  cairo_line_to(cr, 768, 900);
  cairo_curve_to(cr, 560, 960, 208, 960, 0, 900);
  cairo_close_path(cr);
  fillShaded(cr, palette::maroon, 900, 1024, 3);
  for (int i = 0; i <= 16; ++i) {
    const double t = i / 16.0, x = t * 768, y = 900 + 180 * t * (1 - t) * 0.5;
    for (int k = 0; k < 5; ++k) {
      ellipsePath(cr, x, y - 12 - k * 14, 7, 7);
      setColor(cr, k % 2 ? palette::saffron : rgb(0xF8C838));
      cairo_fill(cr);
    }
  }
  // Drapes.
  for (int s : {-1, 1}) {
    if (!drapes) break;
    cairo_new_path(cr);
    const double x0 = s < 0 ? 0 : 768;
    cairo_move_to(cr, x0, 960);
    cairo_curve_to(cr, x0 - s * 200, 900, x0 - s * 120, 500, x0 - s * 30, 160);
    cairo_line_to(cr, x0, 160);
    cairo_close_path(cr);
    fillShaded(cr, rgb(0xF6D0A0), 160, 960, 2.5);
  }
  // Hanging lamps.
  for (double x : {200.0, 568.0}) {
    cairo_move_to(cr, x, 930);
    cairo_line_to(cr, x, 860);
    stroke(cr, palette::goldDeep, 2);
    setRadial(cr, x, 840, 60, withAlpha(rgb(0xFFE6A0), 0.6), withAlpha(rgb(0xFFE6A0), 0));
    cairo_arc(cr, x, 840, 60, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, x - 18, 860);
    cairo_line_to(cr, x + 18, 860);
    cairo_line_to(cr, x, 820);
    cairo_close_path(cr);
    fillShaded(cr, palette::gold, 820, 860, 2);
  }
}

void figure(cairo_t* cr, int) {
  const FigureGeom& g = G();
  feet(cr);
  // Her own outfit, worn under everything: an ivory lehenga blushing towards a scalloped gold
  // border, with small woven flowers, and a matching short blouse with a sweetheart neckline.
  // It is narrower than anything worn over it.
  const Color slip = rgb(0xF8F0E2), blush = rgb(0xF4D2D0);
  paintBent(cr, [&](cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, g.cx - g.hipHalf + 3, g.hipY + 19);
    cairo_curve_to(cr, g.cx - g.hipHalf - 2, g.hipY - 160, g.cx - 54, g.hemY + 200, g.cx - 56, g.hemY + 14);
    cairo_line_to(cr, g.cx + 56, g.hemY + 14);
    cairo_curve_to(cr, g.cx + 54, g.hemY + 200, g.cx + g.hipHalf + 2, g.hipY - 160, g.cx + g.hipHalf - 3,
                   g.hipY + 19);
    cairo_curve_to(cr, g.cx + 20, g.hipY + 11, g.cx - 20, g.hipY + 11, g.cx - g.hipHalf + 3, g.hipY + 19);
    cairo_close_path(cr);
    cairo_path_t* skirt = cairo_copy_path(cr);
    setVGradient(cr, g.hemY, blush, g.hipY, slip);
    cairo_fill_preserve(cr);
    stroke(cr, darker(blush, 0.3), 1.6);
    cairo_save(cr);
    cairo_append_path(cr, skirt);
    cairo_clip(cr);
    for (int i = -3; i <= 3; ++i) {  // soft pleats
      cairo_move_to(cr, g.cx + i * 8, g.hipY + 10);
      cairo_line_to(cr, g.cx + i * 15, g.hemY);
    }
    stroke(cr, withAlpha(darker(blush, 0.15), 0.5), 1.2);
    for (int i = 0; i < 22; ++i) {
      const double x = g.cx - 44 + (i * 37) % 88, y = g.hemY + 70 + (i * 83) % 380;
      buti(cr, x, y, 2, rgb(0xE8A0A8));
    }
    // The border: a band of gold with a row of beads and scallops along its top.
    cairo_new_path(cr);
    cairo_rectangle(cr, g.cx - 70, g.hemY, 140, 34);
    setVGradient(cr, g.hemY, palette::goldDeep, g.hemY + 34, lighter(palette::gold, 0.3));
    cairo_fill(cr);
    for (double x = g.cx - 56; x <= g.cx + 56; x += 8) {
      cairo_new_path(cr);
      cairo_arc(cr, x, g.hemY + 34, 4, 0, M_PI);
      setColor(cr, palette::gold);
      cairo_fill(cr);
      ellipsePath(cr, x, g.hemY + 22, 1.6, 1.6);
      setColor(cr, palette::ivory);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_path_destroy(skirt);
  });
  arms(cr);
  paintBent(cr, [&](cairo_t* cr) {
    // The bare waist ends under the belt, where the lehenga starts.
    cairo_save(cr);
    cairo_move_to(cr, 0, g.hipY + 19);
    beltLine(cr);
    cairo_line_to(cr, 768, g.hipY + 19);
    cairo_line_to(cr, 768, 1024);
    cairo_line_to(cr, 0, 1024);
    cairo_close_path(cr);
    cairo_clip(cr);
    torsoPath(cr, 0);
    skinFill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // A short blouse: a saree leaves the midriff bare. Its top dips in the middle.
    cairo_move_to(cr, g.cx - g.bustHalf - 4, g.bustY + 16);
    cairo_curve_to(cr, g.cx - 26, g.bustY + 6, g.cx - 10, g.bustY + 2, g.cx, g.bustY - 4);
    cairo_curve_to(cr, g.cx + 10, g.bustY + 2, g.cx + 26, g.bustY + 6, g.cx + g.bustHalf + 4, g.bustY + 16);
    cairo_line_to(cr, g.cx + g.bustHalf - 2, g.bustY - 38);
    cairo_line_to(cr, g.cx - g.bustHalf + 2, g.bustY - 38);
    cairo_close_path(cr);
    cairo_path_t* blouse = cairo_copy_path(cr);
    setVGradient(cr, g.bustY - 38, blush, g.bustY + 16, slip);
    cairo_fill_preserve(cr);
    stroke(cr, darker(blush, 0.3), 1.4);
    cairo_move_to(cr, g.cx - g.bustHalf - 3, g.bustY + 14);
    cairo_curve_to(cr, g.cx - 26, g.bustY + 4, g.cx - 10, g.bustY, g.cx, g.bustY - 6);
    cairo_curve_to(cr, g.cx + 10, g.bustY, g.cx + 26, g.bustY + 4, g.cx + g.bustHalf + 3, g.bustY + 14);
    stroke(cr, palette::gold, 2.4);
    cairo_save(cr);
    cairo_append_path(cr, blouse);
    cairo_clip(cr);
    cairo_move_to(cr, g.cx - g.bustHalf, g.bustY - 34);
    cairo_line_to(cr, g.cx + g.bustHalf, g.bustY - 34);
    stroke(cr, palette::gold, 4);
    cairo_restore(cr);
    cairo_path_destroy(blouse);
    // A slim gold belt where the lehenga starts, with a small jewel at the front.
    cairo_new_path(cr);
    beltLine(cr);
    stroke(cr, palette::goldDeep, 5);
    beltLine(cr);
    stroke(cr, palette::gold, 3);
    cairo_new_path(cr);
    gem(cr, g.cx, g.hipY + 12, 3.5, palette::rose);
  });
  // The head; the base of the neck fades into the chest instead of ending in an edge.
  cairo_push_group(cr);
  cairo_save(cr);
  enterFace(cr, kFaceAnchor);
  drawHeadAndNeck(cr, makeupFace());
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 744, 0, 758);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
}

void figureBrows(cairo_t* cr, int) {
  cairo_save(cr);
  // An anchor 3 higher than the face's draws the brows lower by 3 face units times the scale.
  enterFace(cr, {385, 555});
  drawBrows(cr, makeupFace(), rgb(0x4A2E20), 0);
  cairo_restore(cr);
}
void figureIrises(cairo_t* cr, int) {
  cairo_save(cr);
  enterFace(cr, kEyeAnchor);
  drawIrises(cr, makeupFace(), rgb(0x5A3A22), 0);
  cairo_restore(cr);
}
void figureLips(cairo_t* cr, int) {
  cairo_save(cr);
  // Compared with the face anchor this moves the lips 2 face units left and 1 up, before scaling.
  enterFace(cr, {387, 551});
  drawLips(cr, makeupFace(), lipColor(1), 1);
  cairo_restore(cr);
}
void figureWhites(cairo_t* cr, int) {
  cairo_save(cr);
  enterFace(cr, kEyeAnchor);
  drawWhites(cr, makeupFace());
  cairo_restore(cr);
}
void figureLiner(cairo_t* cr, int) {
  cairo_save(cr);
  enterFace(cr, kEyeAnchor);
  drawLiner(cr, makeupFace(), 4.5);
  cairo_restore(cr);
}

namespace {

// Fine strands down the hair that falls beside the face and a band of shine over the crown.
void hairStrands(cairo_t* cr, const FaceGeom& f, Color hair) {
  const double w = f.templeHalf;
  for (int side : {-1, 1})
    for (int i = 0; i < 7; ++i) {
      const double x = f.cx + side * w * (0.62 + i * 0.1);
      cairo_move_to(cr, f.cx + side * w * 0.2, f.topY + 80);
      cairo_curve_to(cr, x + side * 40, f.topY + 20, x + side * 30, f.templeY - 80, x + side * (i % 3) * 6,
                     f.chinY - 70);
      stroke(cr, withAlpha(i % 2 ? lighter(hair, 0.3) : darker(hair, 0.4), 0.55), 3);
    }
  cairo_new_path(cr);
  cairo_arc(cr, f.cx, f.templeY - 40, w * 1.1, M_PI * 0.12, M_PI * 0.88);
  stroke(cr, withAlpha(lighter(hair, 0.6), 0.3), 22);
}

// A coiled bun: the twist of hair wound round in turns that grow smaller to the middle, each
// dark at its edges and lit along its upper side, with a shine over the top of the coil.
void bunCoil(cairo_t* cr, Pt at, double r, Color hair) {
  for (int i = 0; i < 7; ++i) {
    const double a0 = -0.4 + i * 1.75, rr = r * (0.74 - i * 0.085);
    const auto turn = [&] {
      cairo_save(cr);
      cairo_translate(cr, at.x, at.y);
      cairo_scale(cr, 1, 0.85);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, rr, a0, a0 + 2.1);
      cairo_restore(cr);
    };
    turn();
    stroke(cr, darker(hair, 0.5), r * 0.3);
    turn();
    stroke(cr, mix(hair, lighter(hair, 0.25), i / 7.0), r * 0.22);
    turn();
    stroke(cr, withAlpha(lighter(hair, 0.5), 0.6), r * 0.05);
  }
  cairo_new_path(cr);
  cairo_arc(cr, at.x, at.y + r * 0.1, r * 0.62, M_PI * 0.55, M_PI * 0.85);
  stroke(cr, withAlpha(palette::white, 0.35), r * 0.1);
}

}  // namespace

void figureHair(cairo_t* cr, int n) {
  // 0: the default shoulder-length hair; 1..8: the hairstyles of the wardrobe.
  static const unsigned colours[] = {0x2B1A16, 0x1A1210, 0x4A2A1A, 0x2E1E34, 0x6A3A22,
                                     0x8A4A2A, 0x3A2A1A, 0x5A2226, 0x7A5A3A};
  const Color hair = rgb(colours[n]);
  const FaceGeom& f = makeupFace();
  cairo_save(cr);
  enterFace(cr, kFaceAnchor);
  // Hair behind the head, then the face, ears and neck it sits behind cut back out of it.
  // (In a group of its own, so the cut leaves whatever lies under the hair alone.)
  cairo_push_group(cr);
  drawHairBack(cr, f, hair);
  const Pt lowBun = {f.cx + f.templeHalf + 22, f.chinY + 20};
  if (n == 4) {
    // The low bun sits behind the neck, so only its outer side shows below the ear.
    cairo_new_path(cr);
    ellipsePath(cr, lowBun.x, lowBun.y, 66, 58);
    setRadial(cr, lowBun.x - 20, lowBun.y + 20, 90, lighter(hair, 0.25), darker(hair, 0.2));
    cairo_fill_preserve(cr);
    stroke(cr, darker(hair, 0.5), 3);
  }
  // Strands and a band of shine, only where there is hair under them.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  hairStrands(cr, f, hair);
  if (n == 4) bunCoil(cr, lowBun, 66, hair);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  // One fill each: overlapping shapes of opposite winding would cancel in a single path.
  cairo_new_path(cr);
  facePath(cr, f);
  cairo_fill(cr);
  for (const Pt& e : {f.earL, f.earR}) {
    ellipsePath(cr, e.x, e.y + 16, 24, f.earHalfH + 2);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, f.cx - f.neckHalf * 1.1, f.chinY - 140, f.neckHalf * 2.2, f.jawY - f.chinY + 150);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Each style's own shape: buns, braids and open hair falling in front of the shoulders.
  cairo_new_path(cr);
  auto lock = [&](int side, double len, double width, double wave, double out = 0) {
    const double x0 = f.cx + side * (f.templeHalf * 1.05 + out);
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - side * width, f.templeY);
    cairo_curve_to(cr, x0 + side * (width + wave), f.jawY, x0 - side * wave, f.chinY - len * 0.4,
                   x0 + side * width * 0.5, f.chinY - len);
    cairo_curve_to(cr, x0 + side * width * 1.6, f.chinY - len * 0.8, x0 + side * (width * 2 + wave), f.jawY,
                   x0 + side * width * 1.6, f.templeY + 20);
    cairo_close_path(cr);
    setVGradient(cr, f.chinY - len, darker(hair, 0.2), f.templeY, lighter(hair, 0.12));
    cairo_fill_preserve(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    stroke(cr, darker(hair, 0.5), 3);
    // Strands following the lock from the temple to its tip, and a shine where it turns.
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    for (int i = 1; i <= 5; ++i) {
      const double t = i / 6.0, dx = side * width * 2.6 * t;
      cairo_move_to(cr, x0 - side * width + dx, f.templeY + 10);
      cairo_curve_to(cr, x0 + side * (width + wave) + dx * 0.6, f.jawY, x0 - side * wave + dx * 0.5,
                     f.chinY - len * 0.4, x0 + side * width * (0.5 + t * 0.4), f.chinY - len + 10);
      stroke(cr, withAlpha(i % 2 ? lighter(hair, 0.3) : darker(hair, 0.35), 0.6), 3);
    }
    cairo_move_to(cr, x0 + side * width * 0.2, f.jawY + 40);
    cairo_curve_to(cr, x0 + side * width * 0.6, f.jawY - 10, x0 + side * width * 0.4, f.chinY,
                   x0 + side * width * 0.3, f.chinY - 60);
    stroke(cr, withAlpha(lighter(hair, 0.55), 0.45), 12);
    cairo_restore(cr);
    cairo_path_destroy(shape);
  };
  auto bun = [&](Pt at, double r, bool gajra) {
    cairo_new_path(cr);
    ellipsePath(cr, at.x, at.y, r, r * 0.85);
    setRadial(cr, at.x - r * 0.3, at.y + r * 0.3, r * 1.3, lighter(hair, 0.1), darker(hair, 0.3));
    cairo_fill_preserve(cr);
    stroke(cr, darker(hair, 0.55), 3);
    bunCoil(cr, at, r, hair);
    if (gajra)
      for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        ellipsePath(cr, at.x + r * 1.02 * std::cos(a), at.y + r * 0.87 * std::sin(a), 9, 9);
        setColor(cr, palette::white);
        cairo_fill_preserve(cr);
        stroke(cr, rgb(0xC8C8B8), 1.5);
      }
  };
  auto braid = [&](int side, double len) {
    // A plait: overlapping strands leaning left and right in turn, tapering to a gold tassel.
    const double x0 = f.cx + side * f.templeHalf * 0.95, step = 34;
    const int count = static_cast<int>(len / step);
    for (int i = 0; i < count; ++i) {
      const double y = f.jawY - 10 - i * step, x = x0 + side * i * 2.5;
      const double rx = 30 - i * 0.7, ry = 20;
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, i % 2 ? 0.5 : -0.5);
      cairo_new_path(cr);
      ellipsePath(cr, 0, 0, rx, ry);
      cairo_restore(cr);
      setRadial(cr, x - 6, y + 6, 34, lighter(hair, 0.28), darker(hair, 0.15));
      cairo_fill_preserve(cr);
      stroke(cr, darker(hair, 0.5), 2.5);
      // Each crossing strand shows its own hairs and catches the light on its upper edge.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, i % 2 ? 0.5 : -0.5);
      for (double k : {-0.45, 0.0, 0.45}) {
        cairo_move_to(cr, -rx * 0.8, k * ry);
        cairo_curve_to(cr, -rx * 0.3, k * ry + ry * 0.35, rx * 0.3, k * ry + ry * 0.35, rx * 0.8, k * ry);
      }
      cairo_restore(cr);
      stroke(cr, withAlpha(darker(hair, 0.4), 0.7), 2);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, i % 2 ? 0.5 : -0.5);
      cairo_new_path(cr);
      cairo_arc(cr, 0, -ry * 0.2, rx * 0.75, M_PI * 0.2, M_PI * 0.8);
      cairo_restore(cr);
      stroke(cr, withAlpha(lighter(hair, 0.55), 0.55), 4);
    }
    const Pt end = {x0 + side * count * 2.5, f.jawY - 10 - count * step + 6};
    gem(cr, end.x, end.y, 12, palette::gold);
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, end.x + k * 5, end.y - 10);
      cairo_line_to(cr, end.x + k * 8, end.y - 40);
    }
    stroke(cr, palette::goldDeep, 3);
  };
  switch (n) {
    case 0:
      break;  // the default: shoulder length, nothing added
    case 1:
      lock(-1, 620, 40, 30);
      lock(1, 620, 40, 30);
      break;  // long open waves
    case 2:
      braid(1, 560);
      break;  // side braid
    case 3:
      bun({f.cx, f.topY + 150}, 80, true);
      break;  // high bun, jasmine
    case 4:
      for (int i = 0; i < 7; ++i) {  // a jasmine string around the bun
        const double a = -1.3 + i * 0.38;
        ellipsePath(cr, lowBun.x + 70 * std::cos(a), lowBun.y + 62 * std::sin(a), 9, 9);
        setColor(cr, palette::white);
        cairo_fill_preserve(cr);
        stroke(cr, rgb(0xC8C8B8), 1.5);
      }
      break;  // low side bun
    case 5:
      lock(-1, 380, 36, 50);
      lock(1, 380, 36, 50);
      bun({f.cx, f.topY + 120}, 55, false);
      break;
    case 6:
      lock(-1, 700, 30, 0);
      lock(1, 700, 30, 0);
      break;  // long straight
    case 7:
      // Swept to one side, falling beside the face rather than over it.
      lock(1, 520, 60, 60, 58);
      break;  // side-swept
    default:
      braid(-1, 480);
      braid(1, 480);
      break;  // two braids
  }
  drawHairFront(cr, f, hair);
  cairo_restore(cr);
}

void sareeItem(cairo_t* cr, int n) {
  const FigureGeom& g = G();
  const Color c = sareeColor(n);
  const int motif = n - 1;
  // Blouse.
  sleeves(cr, darker(c, 0.15));
  paintBent(cr, [&](cairo_t* cr) {
    torsoPath(cr, 1.5);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, g.cx - 80, g.bustY - 40, 160, 120);
    setVGradient(cr, g.bustY - 40, darker(c, 0.25), g.neckY, darker(c, 0.05));
    cairo_fill(cr);
    cairo_restore(cr);
    // Pleated skirt to the floor, with a border at the hem.
    skirtPath(cr, g.waistY - 6, g.waistHalf + 6, 108 + motif % 3 * 8, g.hemY);
    cairo_path_t* skirt = cairo_copy_path(cr);
    fillShaded(cr, c, g.hemY, g.waistY, 2);
    cairo_save(cr);
    cairo_append_path(cr, skirt);
    cairo_clip(cr);
    for (int i = -4; i <= 4; ++i) {
      cairo_move_to(cr, g.cx + i * 6, g.hipY - 40);
      cairo_line_to(cr, g.cx + i * 22, g.hemY - 10);
    }
    stroke(cr, withAlpha(darker(c, 0.3), 0.6), 1.6);
    // Butis: small motifs scattered over the drape.
    for (int i = 0; i < 40; ++i) {
      const double x = g.cx - 110 + (i * 53) % 220, y = g.hemY + 40 + (i * 97) % 460;
      buti(cr, x, y, motif % 4, c);
    }
    cairo_move_to(cr, g.cx - 140, g.hemY + 12);
    cairo_curve_to(cr, g.cx - 60, g.hemY + 2, g.cx + 60, g.hemY + 2, g.cx + 140, g.hemY + 12);
    zari(cr, 16 + motif % 2 * 6, motif, c);
    cairo_restore(cr);
    cairo_path_destroy(skirt);
    // The pallu: from the right hip across the chest, over the left shoulder, hanging down behind.
    cairo_new_path(cr);
    cairo_move_to(cr, g.cx - g.hipHalf - 6, g.hipY + 10);
    cairo_curve_to(cr, g.cx - 30, g.waistY + 20, g.cx + 10, g.bustY - 20, g.shoulderR.x - 28, g.neckY - 8);
    cairo_line_to(cr, g.shoulderR.x + 16, g.shoulderR.y + 4);
    cairo_curve_to(cr, g.shoulderR.x + 40, g.bustY - 40, g.shoulderR.x + 50, g.hipY + 40, g.shoulderR.x + 60,
                   340);
    cairo_line_to(cr, g.shoulderR.x + 22, 350);
    cairo_curve_to(cr, g.shoulderR.x + 20, g.hipY + 40, g.cx + g.waistHalf + 10, g.waistY - 10,
                   g.cx + g.waistHalf, g.waistY - 30);
    cairo_curve_to(cr, g.cx + 10, g.hipY - 10, g.cx - 20, g.hipY - 30, g.cx - g.hipHalf + 4, g.hipY - 20);
    cairo_close_path(cr);
    cairo_path_t* pallu = cairo_copy_path(cr);
    setVGradient(cr, 340, darker(c, 0.1), g.neckY, lighter(c, 0.15));
    cairo_fill_preserve(cr);
    stroke(cr, darker(c, 0.45), 2);
    cairo_save(cr);
    cairo_append_path(cr, pallu);
    cairo_clip(cr);
    cairo_move_to(cr, g.cx - g.hipHalf - 6, g.hipY + 4);
    cairo_curve_to(cr, g.cx - 30, g.waistY + 14, g.cx + 10, g.bustY - 26, g.shoulderR.x - 26, g.neckY - 14);
    zari(cr, 10, motif, c);
    cairo_move_to(cr, g.shoulderR.x + 28, 352);
    cairo_line_to(cr, g.shoulderR.x + 62, 346);
    zari(cr, 14, motif, c);
    cairo_restore(cr);
    cairo_path_destroy(pallu);
  });
}

void dressItem(cairo_t* cr, int n) {
  const FigureGeom& g = G();
  const Color c = dressColor(n);
  const int k = n - 1;
  static const double flare[] = {150, 96, 74, 170, 120, 68, 110, 140};
  // Bodice.
  if (k % 2 == 0) sleeves(cr, c);
  paintBent(cr, [&](cairo_t* cr) {
    // Skirt, from the waist (lehenga) or the hips (gown); the bodice ends where it starts.
    const double top = k == 2 || k == 5 ? g.hipY + 10 : g.waistY - 4;
    const double topHalf = k == 2 || k == 5 ? g.hipHalf + 2 : g.waistHalf + 4;
    cairo_save(cr);
    cairo_rectangle(cr, 0, top - 3, 768, 500);
    cairo_clip(cr);
    torsoPath(cr, 1.5);
    fillShaded(cr, c, g.hipY, g.neckY, 2);
    cairo_restore(cr);
    skirtPath(cr, top, topHalf, flare[k], g.hemY);
    cairo_path_t* skirt = cairo_copy_path(cr);
    fillShaded(cr, c, g.hemY, top, 2);
    cairo_save(cr);
    cairo_append_path(cr, skirt);
    cairo_clip(cr);
    // Panels or tiers, and embroidery.
    if (k % 3 == 0) {
      for (int i = 1; i < 4; ++i) {
        const double y = top - i * (top - g.hemY) / 4;
        cairo_move_to(cr, g.cx - 200, y);
        cairo_curve_to(cr, g.cx - 60, y - 12, g.cx + 60, y - 12, g.cx + 200, y);
        zari(cr, 6, k, c);
      }
    } else {
      for (int i = -5; i <= 5; ++i) {
        cairo_move_to(cr, g.cx + i * 5, top);
        cairo_line_to(cr, g.cx + i * flare[k] / 5, g.hemY - 10);
      }
      stroke(cr, withAlpha(darker(c, 0.25), 0.6), 1.5);
    }
    for (int i = 0; i < 36; ++i) {
      const double x = g.cx - flare[k] + (i * 41) % int(2 * flare[k]),
                   y = g.hemY + 30 + (i * 71) % int(top - g.hemY);
      glint(cr, x, y, 3.5, withAlpha(k == 7 ? palette::goldDeep : palette::white, 0.8));
    }
    cairo_move_to(cr, g.cx - flare[k] - 10, g.hemY + 12);
    cairo_curve_to(cr, g.cx - 60, g.hemY, g.cx + 60, g.hemY, g.cx + flare[k] + 10, g.hemY + 12);
    zari(cr, 12, k, c);
    cairo_restore(cr);
    cairo_path_destroy(skirt);
    // Waistband and neckline.
    cairo_new_path(cr);
    cairo_move_to(cr, g.cx - g.waistHalf - 2, g.waistY - 2);
    cairo_line_to(cr, g.cx + g.waistHalf + 2, g.waistY - 2);
    zari(cr, 6, k, c);
    cairo_move_to(cr, g.cx - 30, g.neckY - 8);
    cairo_curve_to(cr, g.cx - 14, g.bustY + 20, g.cx + 14, g.bustY + 20, g.cx + 30, g.neckY - 8);
    zari(cr, 4, k, c);
    // The lehengas' dupatta: over her right shoulder, falling between the arm and the bodice and
    // down the front of the skirt, sheer enough to show it, with a gold edge and border.
    if (k % 2 == 0) {
      cairo_new_path(cr);
      cairo_move_to(cr, 316, 744);
      cairo_curve_to(cr, 298, 700, 306, 620, 302, 520);
      cairo_curve_to(cr, 298, 420, 290, 330, 284, 262);
      cairo_line_to(cr, 320, 276);
      cairo_curve_to(cr, 322, 360, 326, 450, 326, 530);
      cairo_curve_to(cr, 328, 620, 326, 690, 344, 738);
      cairo_close_path(cr);
      cairo_path_t* dupatta = cairo_copy_path(cr);
      setVGradient(cr, 262, withAlpha(lighter(c, 0.2), 0.85), 744, withAlpha(lighter(c, 0.4), 0.8));
      cairo_fill(cr);
      cairo_save(cr);
      cairo_append_path(cr, dupatta);
      cairo_clip(cr);
      for (double x : {-6.0, 6.0}) {  // soft folds
        cairo_move_to(cr, 318 + x * 0.5, 700);
        cairo_curve_to(cr, 314 + x, 560, 310 + x, 420, 302 + x * 1.4, 270);
      }
      stroke(cr, withAlpha(darker(c, 0.15), 0.35), 1.4);
      for (int i = 0; i < 9; ++i)
        glint(cr, 304 + (i * 7) % 16, 300 + i * 48, 2.6, withAlpha(palette::gold, 0.9));
      cairo_move_to(cr, 280, 272);
      cairo_line_to(cr, 324, 288);
      zari(cr, 9, k, c);
      cairo_restore(cr);
      cairo_append_path(cr, dupatta);
      stroke(cr, palette::gold, 1.6);
      cairo_path_destroy(dupatta);
    }
  });
}

void shoesItem(cairo_t* cr, int n) {
  const FigureGeom& g = G();
  static const unsigned cols[] = {0xC8141E, 0xE8B14A, 0xE8508A, 0x1E3AA8,
                                  0x1E8A4A, 0xF6EEDC, 0x6A2A9A, 0xB0246A};
  const Color c = rgb(cols[(n - 1) & 7]);
  const Color trim = n == 2 ? palette::maroon : palette::gold;
  const int k = n - 1;
  const bool sandal = k % 2 == 1;
  for (const Pt& f : {g.footL, g.footR}) {
    const int s = sideOf(f);
    cairo_save(cr);
    enterFoot(cr, f);
    // A sandal's slim heel behind the foot, showing on its inner side; juttis are flat.
    cairo_new_path(cr);
    const double hx = f.x - s * 6.5, w = 1.6;
    cairo_move_to(cr, hx - w - 1.5, f.y + 6);
    cairo_line_to(cr, hx + w + 1.5, f.y + 6);
    cairo_line_to(cr, hx + w * 0.6, f.y - 13);
    cairo_line_to(cr, hx - w * 0.6, f.y - 13);
    cairo_close_path(cr);
    if (sandal) {
      fillShaded(cr, darker(c, 0.25), f.y - 13, f.y + 6, 1);
      // A sole under the toes, a jewelled strap across them and one round the ankle.
      cairo_new_path(cr);
      footPath(cr, f, s, 1.6);
      cairo_save(cr);
      cairo_clip(cr);
      cairo_new_path(cr);
      cairo_rectangle(cr, f.x - 20, f.y - 20, 40, 7.5);
      fillShaded(cr, c, f.y - 20, f.y - 12, 0);
      cairo_restore(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, f.x - 9.5 + s * 1.6, f.y - 4);
      cairo_curve_to(cr, f.x - 4, f.y - 8.5, f.x + 4, f.y - 8.5, f.x + 9.5 + s * 1.6, f.y - 4);
      stroke(cr, darker(c, 0.3), 4.6);
      cairo_move_to(cr, f.x - 9.5 + s * 1.6, f.y - 4);
      cairo_curve_to(cr, f.x - 4, f.y - 8.5, f.x + 4, f.y - 8.5, f.x + 9.5 + s * 1.6, f.y - 4);
      stroke(cr, c, 3);
      cairo_move_to(cr, f.x - 6, f.y + 13);
      cairo_curve_to(cr, f.x - 3, f.y + 10, f.x + 3, f.y + 10, f.x + 6, f.y + 13);
      stroke(cr, darker(c, 0.3), 3.6);
      cairo_move_to(cr, f.x - 6, f.y + 13);
      cairo_curve_to(cr, f.x - 3, f.y + 10, f.x + 3, f.y + 10, f.x + 6, f.y + 13);
      stroke(cr, c, 2.2);
      // The strap down the instep.
      cairo_move_to(cr, f.x, f.y + 11);
      cairo_line_to(cr, f.x + s * 0.8, f.y - 6);
      stroke(cr, c, 1.8);
      cairo_new_path(cr);
      gem(cr, f.x + s * 1.2, f.y - 6.6, 2.6, k == 5 ? palette::rose : trim);
      gem(cr, f.x, f.y + 10.6, 1.8, trim);
    } else {
      // A closed jutti over the foot: its vamp dips at the instep, embroidered along the edge.
      cairo_new_path(cr);
      footPath(cr, f, s, 1.6);
      cairo_save(cr);
      cairo_clip(cr);
      cairo_new_path(cr);
      cairo_move_to(cr, f.x - 20, f.y + 7);
      cairo_curve_to(cr, f.x - 8, f.y + 7, f.x - 5, f.y - 1, f.x, f.y - 1);
      cairo_curve_to(cr, f.x + 5, f.y - 1, f.x + 8, f.y + 7, f.x + 20, f.y + 7);
      cairo_line_to(cr, f.x + 20, f.y - 25);
      cairo_line_to(cr, f.x - 20, f.y - 25);
      cairo_close_path(cr);
      fillShaded(cr, c, f.y - 16, f.y + 7, 0);
      for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0, ex = f.x - 8 + 16 * t;
        const double ey = f.y + 5.6 - 6.4 * (1 - std::pow(2 * t - 1, 2));
        gem(cr, ex, ey - 1.5, 1.3, trim);
      }
      if (k % 4 == 2) {  // a paisley of thread on the toe
        ellipsePath(cr, f.x + s * 2.2, f.y - 9, 3.4, 2.4);
        setColor(cr, withAlpha(trim, 0.85));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
      // Its outline, below the vamp.
      cairo_new_path(cr);
      cairo_rectangle(cr, f.x - 20, f.y - 25, 40, 24);
      cairo_clip(cr);
      footPath(cr, f, s, 1.6);
      stroke(cr, darker(c, 0.45), 1.2);
      cairo_restore(cr);
      cairo_new_path(cr);
      gem(cr, f.x + s * 2.2, f.y - 8, 2.4, k == 4 ? palette::white : trim);
    }
    glint(cr, f.x - s * 3, f.y - 10, 3);
    cairo_restore(cr);
  }
}

void banglesItem(cairo_t* cr, int n) {
  const FigureGeom& g = G();
  static const unsigned cols[] = {0xE8B14A, 0xC8141E, 0x1E9A5A, 0x2A4AC8,
                                  0xF0EEE8, 0xF06AA0, 0x8A3AC0, 0xF08A1E};
  const Color c = rgb(cols[(n - 1) & 7]);
  const int k = n - 1;
  for (int s : {-1, 1}) {
    const Pt w = s < 0 ? g.wristL : g.wristR, e = s < 0 ? g.elbowL : g.elbowR;
    const double dx = e.x - w.x, dy = e.y - w.y, l = std::hypot(dx, dy), a = std::atan2(dy, dx);
    const int count = 4 + k % 3;
    for (int i = 0; i < count; ++i) {
      // Bangles climb from 2 units above the wrist towards the elbow, 5.5 apart, so a set of six
      // ends at 29.5.
      const double t = 2 + i * 5.5;
      cairo_save(cr);
      cairo_translate(cr, w.x + dx / l * t, w.y + dy / l * t);
      // The extra quarter turn lays the ellipse's long axis across the arm. Its half-width of 11
      // exceeds the wrist's 8.5, so the bangle stands out on both sides.
      cairo_rotate(cr, a + M_PI / 2);
      cairo_new_path(cr);
      ellipsePath(cr, 0, 0, 11, 3.4);
      // The last set gives each bangle a different colour; the others alternate their colour with
      // gold, except the first, which is gold already.
      const Color bc = (k == 7) ? rgb(cols[i % 8]) : (i % 2 && k != 0 ? palette::gold : c);
      setColor(cr, darker(bc, 0.35));
      cairo_set_line_width(cr, 4.6);
      cairo_stroke_preserve(cr);
      setColor(cr, bc);
      cairo_set_line_width(cr, 3.2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    gem(cr, w.x, w.y, 3, c);
  }
}

void figureZoomer(cairo_t* cr, int n) {
  cairo_save(cr);
  enterFace(cr, kFaceAnchor);
  // Bolder than the close-up's, so it still reads as a jewel on the small face.
  drawZoomer(cr, makeupFace(), n, 1.35);
  cairo_restore(cr);
}

void figureNecklace(cairo_t* cr, int n) {
  cairo_save(cr);
  // A little larger than the close-up's, so the bridal set reads on the small figure.
  const FaceGeom& f = makeupFace();
  // Puts the neck point at (369.5, 747) at a scale of 0.27, so a detail 100 face units below it
  // ends up 27 below on the figure.
  enterFace(cr, f.neck, 0.27, {369.5, 747});
  drawNecklace(cr, f, n);
  cairo_restore(cr);
}

void figureEarrings(cairo_t* cr, int n) {
  cairo_save(cr);
  enterFace(cr, kFaceAnchor);
  drawEarrings(cr, makeupFace(), n);
  cairo_restore(cr);
}

void purseItem(cairo_t* cr, int n) {
  const FigureGeom& g = G();
  static const unsigned cols[] = {0xC8141E, 0xE8B14A, 0x1E8A4A, 0xE8508A,
                                  0x2A4AC8, 0x6A2A9A, 0xF6EEDC, 0xF07A1E};
  const Color c = rgb(cols[(n - 1) & 7]);
  const int k = n - 1;
  const Pt p = g.purse, h = g.handR;
  // The handle rises into the curled fingers, which close over it: she holds it.
  const double hx = h.x - g.wristR.x, hy = h.y - g.wristR.y, hl = std::hypot(hx, hy);
  const Pt d = {hx / hl, hy / hl}, across = {-d.y, d.x};
  const Pt grip = {h.x + d.x * 9, h.y + d.y * 9};
  cairo_new_path(cr);
  cairo_move_to(cr, grip.x - across.x * 2.5, grip.y - across.y * 2.5);
  cairo_curve_to(cr, grip.x - 8, grip.y - 14, p.x - 12, p.y + 14, p.x - 10, p.y + 6);
  cairo_move_to(cr, grip.x + across.x * 2.5, grip.y + across.y * 2.5);
  cairo_curve_to(cr, grip.x + 8, grip.y - 14, p.x + 12, p.y + 14, p.x + 10, p.y + 6);
  stroke(cr, k % 2 ? palette::goldDeep : darker(c, 0.3), 1.8);
  cairo_save(cr);
  cairo_translate(cr, grip.x, grip.y);
  cairo_rotate(cr, std::atan2(d.y, d.x));
  cairo_new_path(cr);
  roundedRectPath(cr, -4.5, -7.5, 9, 15, 4.5);
  skinFill(cr);
  cairo_new_path(cr);
  for (double y : {-2.6, 2.4}) {
    cairo_move_to(cr, -2.5, y);
    cairo_line_to(cr, 3.8, y * 1.05);
  }
  stroke(cr, withAlpha(rgb(0xB8705A), 0.75), 0.9);
  cairo_restore(cr);
  if (k % 2 == 0) {  // potli: a drawstring pouch
    cairo_new_path(cr);
    cairo_move_to(cr, p.x - 8, p.y + 8);
    cairo_curve_to(cr, p.x - 26, p.y - 4, p.x - 24, p.y - 28, p.x, p.y - 30);
    cairo_curve_to(cr, p.x + 24, p.y - 28, p.x + 26, p.y - 4, p.x + 8, p.y + 8);
    cairo_close_path(cr);
    fillShaded(cr, c, p.y - 30, p.y + 8, 1.6);
    cairo_move_to(cr, p.x - 9, p.y + 6);
    cairo_line_to(cr, p.x + 9, p.y + 6);
    stroke(cr, palette::gold, 3);
    for (int i = 0; i < 3; ++i) pearl(cr, p.x - 8 + i * 8, p.y - 33, 2.4);
  } else {  // clutch
    roundedRectPath(cr, p.x - 20, p.y - 22, 40, 28, 6);
    fillShaded(cr, c, p.y - 22, p.y + 6, 1.6);
    cairo_move_to(cr, p.x - 20, p.y - 4);
    cairo_curve_to(cr, p.x - 6, p.y - 14, p.x + 6, p.y - 14, p.x + 20, p.y - 4);
    stroke(cr, palette::gold, 2);
  }
  gem(cr, p.x, p.y - 12, 4, jewelColor(n));
}

// ---- Wardrobe cells: the worn picture, framed to fit the card ----

namespace {
template <typename F>
void wardrobeCell(cairo_t* cr, int category, Color accent, Pt focus, double k, F draw) {
  // The draw callback keeps the figure's full-size coordinates: focus names the point that lands
  // in the card's middle, and k is the scale there. What falls outside the card's face is clipped.
  const CellBox b = wardrobeCellBox(category);
  cellCard(cr, b.cardX, 0, b.cardW, b.height, accent);
  zoomed(cr, b.cardX, 0, b.cardW, b.height, focus, {b.cardX + b.cardW / 2, b.height / 2.0}, k, draw);
}
}  // namespace

void wardrobeCellMark(cairo_t* cr, int) { chosenMark(cr, kWardrobeCardLeft, 0, kWardrobeCardWidth, 150); }

void sareeCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kSaree, sareeColor(n), {G().cx + 20, 420}, 0.2, [&] { sareeItem(cr, n); });
}
void dressCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kDress, dressColor(n), {G().cx, 420}, 0.21, [&] { dressItem(cr, n); });
}
namespace {
// The pair stands side by side on the figure, too wide for a cell or a button: here one foot
// steps in front of the other, each in its shoe, so both show whole and large.
void shoePair(cairo_t* cr, int n) {
  for (int s : {-1, 1}) {
    // Each foot moved to its place in the cell: the left one behind and up, the right in front.
    const Pt f = s < 0 ? G().footL : G().footR, to = s < 0 ? Pt{363, 67} : Pt{379, 33};
    cairo_save(cr);
    cairo_translate(cr, to.x - f.x, to.y - f.y);
    cairo_rectangle(cr, s < 0 ? 0 : G().cx, 0, s < 0 ? G().cx : 768, 200);
    // Straight up, undoing the turn the foot has on the figure.
    cairo_translate(cr, f.x, f.y + 20);
    cairo_rotate(cr, -(s < 0 ? G().turnL : G().turnR));
    cairo_translate(cr, -f.x, -f.y - 20);
    cairo_clip(cr);
    feet(cr);
    shoesItem(cr, n);
    cairo_restore(cr);
  }
}
}  // namespace

void shoesCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kShoes, palette::rose, {371, 52}, 1.45, [&] { shoePair(cr, n); });
}
void banglesCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kBangles, palette::gold, {G().wristL.x + 10, G().wristL.y + 10}, 2.0, [&] {
    cairo_save(cr);
    limb(cr, G().elbowL, {(G().elbowL.x + G().wristL.x) / 2, (G().elbowL.y + G().wristL.y) / 2}, G().wristL,
         9, 8, 6.5);
    skinFill(cr);
    ellipsePath(cr, G().handL.x, G().handL.y, 8, 11);
    skinFill(cr);
    cairo_restore(cr);
    banglesItem(cr, n);
  });
}
void hairCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kHair, palette::rose, {369, 790}, 0.55, [&] {
    cairo_save(cr);
    enterFace(cr, kFaceAnchor);
    drawHeadAndNeck(cr, makeupFace());
    cairo_restore(cr);
    figureHair(cr, n);
  });
}
void zoomerWardrobeCell(cairo_t* cr, int n) {
  // The jewel drawn at the close-up's size, so its design reads in the cell.
  const FaceGeom& f = makeupFace();
  const Pt h = zoomerHang(f);
  wardrobeCell(cr, kZoomer, jewelColor(n), {h.x, h.y - 20}, 1.05, [&] { drawZoomer(cr, f, n); });
}
void necklaceWardrobeCell(cairo_t* cr, int n) {
  const FaceGeom& f = makeupFace();
  wardrobeCell(cr, kNecklace, jewelColor(n), {f.neck.x, f.neck.y - 10}, 0.42,
               [&] { drawNecklace(cr, f, n); });
}
void purseCell(cairo_t* cr, int n) {
  wardrobeCell(cr, kPurse, palette::rose, {540, 556}, 1.3, [&] { purseItem(cr, n); });
}

void categoryButton(cairo_t* cr, int n) {
  // Gold items (shoes, necklace) get dark discs, so the icon stands out from the rim.
  static const unsigned discs[] = {0xE0607E, 0xB0246A, 0x5E2750, 0x8E1B3A,
                                   0x3A5AB8, 0x2A9D8F, 0xC8462A, 0x6A9A3A};
  glossyDisc(cr, 0, 0, 43, rgb(discs[(n - 1) & 7]));
  cairo_save(cr);
  cairo_new_path(cr);
  ellipsePath(cr, 0, 0, 34, 34);
  cairo_clip(cr);
  struct View {
    Pt focus;
    double k;
  };
  static const View views[] = {{{372, 400}, 0.1},  {{369, 400}, 0.1}, {{371, 50}, 1.2},    {{225, 600}, 1.6},
                               {{369, 800}, 0.42}, {{369, 855}, 1.8}, {{369.5, 738}, 1.5}, {{540, 556}, 1.2}};
  const View& v = views[(n - 1) & 7];
  cairo_scale(cr, v.k, v.k);
  cairo_translate(cr, -v.focus.x, -v.focus.y);
  switch (n) {
    case 1:
      sareeItem(cr, 1);
      break;
    case 2:
      dressItem(cr, 4);
      break;
    case 3:
      shoePair(cr, 1);
      break;
    case 4:
      banglesItem(cr, 2);
      break;
    case 5:
      cairo_save(cr);
      enterFace(cr, kFaceAnchor);
      drawHeadAndNeck(cr, makeupFace());
      cairo_restore(cr);
      figureHair(cr, 3);
      break;
    case 6:
      figureZoomer(cr, 1);
      break;
    case 7:
      figureNecklace(cr, 1);
      break;
    default:
      purseItem(cr, 1);
      break;
  }
  cairo_restore(cr);
}

// Centred on the origin, so the frame's own position decides where the panel appears.
void dressupSidePanel(cairo_t* cr, int) { columnPanel(cr, -62, -335, 124, 670); }

}  // namespace art
}  // namespace artgen
