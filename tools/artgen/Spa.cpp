// The spa close-up: the girl with her hair in a towel, what covers her face (dirt, masks,
// pimples, stray hairs, drops), and the spa shelf's tools.
#include <cmath>

#include "Art.h"
#include "Cells.h"
#include "Face.h"

namespace artgen::art {

namespace {

// The face layers in this file take their measures from this one geometry, so dirt, mask, towel
// and lips line up with the head that spaCharacter draws.
const FaceGeom& S() { return spaFace(); }

// Kinds start at 1 and repeat after three: n = 4 gives (4 - 1) % 3 = 0, the first colour again. n
// must be at least 1, because 0 would give -1 % 3 = -1, an index before the array. The mask, the
// bowl's cream and the loaded brush share this table, so one kind keeps one colour across its
// pictures.
Color maskColor(int n) {
  static const unsigned c[] = {0x8DBF6A, 0xE8B84A, 0xF0A0B0};
  return rgb(c[(n - 1) % 3]);
}

// Strokes the current path and clears it, so a caller can start its next line with a plain
// move_to. The colour, width and round caps and joins stay set on the context afterwards, and a
// caller that strokes the same outline twice has to build it again.
void strokeWith(cairo_t* cr, Color c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Deterministic scatter for textures.
double hashUnit(int i, int salt) {
  // Unsigned arithmetic wraps by definition, so the same index and salt give the same value on
  // each run and the pictures come out identical. The salt picks an independent series: callers
  // use one salt for x, another for y and another for size. The result runs from 0 to 1, both ends
  // included.
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xffff) / 65535.0;
}

// Here y is the foot of the candle and x its middle. With y = 210 and h = 70 the wax ends at 280,
// the flame runs from there to 306 and the glow is centred at 294. The glow is painted first so
// that the wax and flame stay clear on top of it.
void candle(cairo_t* cr, double x, double y, double w, double h) {
  cairo_new_path(cr);
  setRadial(cr, x, y + h + 14, 70, withAlpha(rgb(0xFFE6A0), 0.45), withAlpha(rgb(0xFFE6A0), 0));
  cairo_arc(cr, x, y + h + 14, 70, 0, 2 * M_PI);
  cairo_fill(cr);
  roundedRectPath(cr, x - w / 2, y, w, h, 6);
  fillShaded(cr, rgb(0xFFF4E6), y, y + h, 2);
  cairo_move_to(cr, x, y + h + 26);
  cairo_curve_to(cr, x + 9, y + h + 12, x + 6, y + h, x, y + h);
  cairo_curve_to(cr, x - 6, y + h, x - 9, y + h + 12, x, y + h + 26);
  setVGradient(cr, y + h, rgb(0xF29A38), y + h + 26, rgb(0xFFF0A0));
  cairo_fill(cr);
}

// Five petals stand 72 degrees apart, starting straight up, and the gold centre goes on last to
// cover where they meet. For r = 26 the petal centres lie 15.6 out with a radius of 14.3, so
// neighbours overlap and the flower reaches about 30, a little beyond r.
void orchid(cairo_t* cr, double x, double y, double r, Color c) {
  for (int i = 0; i < 5; ++i) {
    const double a = M_PI / 2 + i * 2 * M_PI / 5;
    cairo_new_path(cr);
    ellipsePath(cr, x + r * 0.6 * std::cos(a), y + r * 0.6 * std::sin(a), r * 0.55, r * 0.55);
    fillShaded(cr, c, y - r, y + r, 1.5);
  }
  ellipsePath(cr, x, y, r * 0.3, r * 0.3);
  fillOutlined(cr, palette::gold, 1);
}

}  // namespace

void spaBackground(cairo_t* cr, int) {
  setVGradient(cr, 0, rgb(0xE8CDB0), 1024, rgb(0xF7E9D8));
  cairo_paint(cr);
  // Tiles.
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 8; ++col) {
      // Odd rows shift by 48, half a tile, for a brick pattern. Each tile fills 90 by 66 of its 96
      // by 72 cell, which leaves joints 6 wide.
      const double x = col * 96 + (row % 2) * 48 - 48, y = 200 + row * 72;
      cairo_new_path(cr);
      roundedRectPath(cr, x + 3, y + 3, 90, 66, 6);
      // row * 8 + col is a different index for each tile, so the opacity varies from tile to tile
      // between 0.22 and 0.32. The factor 8 has to match the number of columns.
      setColor(cr, withAlpha(palette::white, 0.22 + 0.1 * hashUnit(row * 8 + col, 1)));
      cairo_fill(cr);
    }
  // An arched window of light behind the girl.
  cairo_new_path(cr);
  cairo_move_to(cr, 150, 200);
  cairo_line_to(cr, 150, 700);
  cairo_arc(cr, 384, 700, 234, M_PI, 0);
  cairo_line_to(cr, 618, 200);
  cairo_close_path(cr);
  setRadial(cr, 384, 640, 420, rgb(0xFFF8EC), rgb(0xF2D9BE));
  // The fill keeps the path so that the gold frame below is stroked along the same outline.
  cairo_fill_preserve(cr);
  setColor(cr, palette::goldDeep);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  // Counter with candles, towels and orchids.
  cairo_rectangle(cr, 0, 150, 768, 60);
  setVGradient(cr, 150, rgb(0xC89A7A), 210, rgb(0xE8C8A8));
  cairo_fill(cr);
  candle(cr, 60, 210, 34, 70);
  candle(cr, 105, 210, 28, 48);
  candle(cr, 690, 210, 34, 62);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    // Each towel is 12 wider than the one below and starts 6 further left, so the pile stays
    // centred on x = 660: 600 to 720 at the bottom, 588 to 732 at the top.
    roundedRectPath(cr, 600 - i * 6, 210 + i * 30, 120 + i * 12, 30, 14);
    fillShaded(cr, i % 2 ? rgb(0xF6B7C1) : rgb(0xFFFFFF), 210 + i * 30, 240 + i * 30, 2);
  }
  cairo_move_to(cr, 70, 300);
  cairo_curve_to(cr, 60, 420, 110, 520, 90, 620);
  strokeWith(cr, rgb(0x5A8A3A), 5);
  orchid(cr, 90, 620, 26, rgb(0xE87AB0));
  orchid(cr, 72, 540, 22, rgb(0xF0A0C8));
  orchid(cr, 100, 460, 20, rgb(0xE87AB0));
  // Soft steam.
  for (int i = 0; i < 6; ++i) {
    cairo_new_path(cr);
    ellipsePath(cr, 120 + i * 110, 860 + 40 * std::sin(i * 1.3), 90, 40);
    setColor(cr, withAlpha(palette::white, 0.12));
    cairo_fill(cr);
  }
}

// Builds the girl from back to front: bare shoulders, the bath towel over them, the hair behind
// the head, then the head and the features on it. Brows and closed lids are not part of it;
// spaBrows and spaClosedEyes draw those separately. The order matters because each step paints
// over the one before.
void spaCharacter(cairo_t* cr, int) {
  const FaceGeom& g = S();
  // Shoulders wrapped in a white bath towel.
  const double nb = g.chinY - 125;
  shouldersPath(cr, g, nb, 30, -20);
  setSkin(cr, g, 0.06);
  cairo_fill_preserve(cr);
  strokeWith(cr, rgb(0xB8705A), 2.5);
  cairo_move_to(cr, g.cx - 320, nb - 60);
  // The towel's top edge sags between its ends: both control points lie at nb - 90, so it drops
  // from nb - 60 at the sides to nb - 82.5 in the middle. The pleats below start at nb - 80, close
  // to that lowest part.
  cairo_curve_to(cr, g.cx - 150, nb - 90, g.cx + 150, nb - 90, g.cx + 320, nb - 60);
  cairo_line_to(cr, g.cx + 340, -20);
  cairo_line_to(cr, g.cx - 340, -20);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xFFFFFF), -20, nb - 60, 2.5);
  for (int i = 0; i < 9; ++i) {
    cairo_move_to(cr, g.cx - 280 + i * 70, nb - 80);
    cairo_line_to(cr, g.cx - 285 + i * 70, -20);
  }
  // The nine pleats are gathered into one path and stroked once with the translucent colour.
  strokeWith(cr, withAlpha(rgb(0xC8C0B8), 0.6), 2);
  drawHairBack(cr, g, palette::hair);
  drawHeadAndNeck(cr, g);
  drawWhites(cr, g);
  drawIrises(cr, g, rgb(0x5A3A22), 0);
  drawLiner(cr, g, 3.5);
  drawLips(cr, g, lipColor(1), 1);
}

// The lips, irises and liner repeat the calls at the end of spaCharacter with the same arguments,
// so a separate layer matches what is painted on the girl. A change of colour or line width has to
// be made in both places.
void spaLips(cairo_t* cr, int) { drawLips(cr, S(), lipColor(1), 1); }
void spaEyeballs(cairo_t* cr, int) { drawIrises(cr, S(), rgb(0x5A3A22), 0); }
void spaEyeliner(cairo_t* cr, int) { drawLiner(cr, S(), 3.5); }
void spaBrows(cairo_t* cr, int) { drawBrows(cr, S(), rgb(0x3B2416), 0); }

void spaClosedEyes(cairo_t* cr, int) {
  // The lids go first, since the liner has to lie on top of them.
  drawClosedLids(cr, S());
  drawClosedLiner(cr, S());
}

void spaDirt(cairo_t* cr, int) {
  const FaceGeom& g = S();
  cairo_save(cr);
  cairo_new_path(cr);
  facePath(cr, g);
  // The blotches are scattered over the face's bounding range, cheek to cheek and chin to top, so
  // many would spill past its outline; the clip cuts them off. Clipping also uses up the path,
  // which is why facePath is called again for the film.
  cairo_clip(cr);
  for (int i = 0; i < 46; ++i) {
    const double x = g.cx - g.cheekHalf + 2 * g.cheekHalf * hashUnit(i, 3);
    const double y = g.chinY + (g.topY - g.chinY) * hashUnit(i, 4);
    // Radii run from 14 to 40, and the factor below flattens the blotch to between 0.6 and 1 of
    // that height. Salts 3 to 6 belong to the blotches, 7 and 8 to the specks, so the two patterns
    // do not follow each other.
    const double r = 14 + 26 * hashUnit(i, 5);
    cairo_new_path(cr);
    ellipsePath(cr, x, y, r, r * (0.6 + 0.4 * hashUnit(i, 6)));
    setRadial(cr, x, y, r, withAlpha(rgb(0x7A5A3A), 0.55), withAlpha(rgb(0x7A5A3A), 0.05));
    cairo_fill(cr);
  }
  for (int i = 0; i < 120; ++i) {
    const double x = g.cx - g.cheekHalf + 2 * g.cheekHalf * hashUnit(i, 7);
    const double y = g.chinY + (g.topY - g.chinY) * hashUnit(i, 8);
    ellipsePath(cr, x, y, 2.5, 2.5);
    setColor(cr, withAlpha(rgb(0x5A3A22), 0.5));
    cairo_fill(cr);
  }
  // A faint grey film over the whole face.
  facePath(cr, g);
  setColor(cr, withAlpha(rgb(0x8A7A6A), 0.22));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Fills the face with openings at the eyes and mouth, scatters lumps of cream inside that shape,
// then outlines it. One saved copy of the path serves the clip and the outline, because filling
// and clipping each consume the current path. Kinds differ in colour and in where the lumps fall.
void spaMask(cairo_t* cr, int n) {
  const FaceGeom& g = S();
  const Color c = maskColor(n);
  cairo_save(cr);
  cairo_new_path(cr);
  // Under the even-odd rule a shape inside another becomes a hole, so the eyes and lips, widened
  // by their margins, stay open. The clip below uses the same rule, which keeps the lumps out of
  // the openings too.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  facePath(cr, g);
  eyePath(cr, g, -1, 10);
  eyePath(cr, g, 1, 10);
  ellipsePath(cr, g.lips.x, g.lips.y, g.lipsHalfW + 10, g.lipsHalfH + 12);
  cairo_path_t* shape = cairo_copy_path(cr);
  setRadial(cr, g.cx - 60, g.cheekY + 120, 420, lighter(c, 0.25), darker(c, 0.15));
  cairo_fill(cr);
  cairo_append_path(cr, shape);
  cairo_clip(cr);
  // Texture: lumps of cream, and herbs or petals by kind.
  for (int i = 0; i < 140; ++i) {
    // Adding n to the salts gives each kind its own scatter: kind 1 uses 11, 21 and 31, kind 2
    // uses 12, 22 and 32.
    const double x = g.cx - g.cheekHalf + 2 * g.cheekHalf * hashUnit(i, 10 + n);
    const double y = g.chinY + (g.topY - g.chinY) * hashUnit(i, 20 + n);
    const double r = 3 + 6 * hashUnit(i, 30 + n);
    cairo_new_path(cr);
    ellipsePath(cr, x, y, r, r * 0.8);
    setColor(cr, withAlpha(i % 2 ? lighter(c, 0.45) : darker(c, 0.2), 0.6));
    cairo_fill(cr);
  }
  // This lifts the clip before the outline is stroked; otherwise the half of the line that lies
  // outside the mask would be cut away.
  cairo_restore(cr);
  cairo_append_path(cr, shape);
  setColor(cr, darker(c, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // cairo_copy_path hands over ownership, so the copy is freed here, after its last use.
  cairo_path_destroy(shape);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void spaTowel(cairo_t* cr, int) {
  const FaceGeom& g = S();
  const Color t = rgb(0xF8F2EA), shade = rgb(0xE2D6C8);
  cairo_new_path(cr);
  // The turban: from the temples over the forehead's top, up into a twist.
  cairo_move_to(cr, g.cx - g.templeHalf - 30, 560);
  cairo_curve_to(cr, g.cx - g.templeHalf - 70, 760, g.cx - 200, 960, g.cx, 975);
  cairo_curve_to(cr, g.cx + 200, 960, g.cx + g.templeHalf + 70, 760, g.cx + g.templeHalf + 30, 560);
  cairo_curve_to(cr, g.cx + g.templeHalf, 600, g.cx + g.templeHalf * 0.9, 650, g.cx + g.templeHalf * 0.8,
                 690);
  cairo_curve_to(cr, g.cx + 100, g.topY - 40, g.cx - 100, g.topY - 40, g.cx - g.templeHalf * 0.8, 690);
  cairo_curve_to(cr, g.cx - g.templeHalf * 0.9, 650, g.cx - g.templeHalf, 600, g.cx - g.templeHalf - 30, 560);
  cairo_close_path(cr);
  setVGradient(cr, 560, shade, 975, t);
  cairo_fill_preserve(cr);
  strokeWith(cr, rgb(0xA89888), 3);
  // Folds and the twist.
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, g.cx - 200 + i * 20, 700 + i * 60);
    cairo_curve_to(cr, g.cx - 80, 760 + i * 50, g.cx + 80, 800 + i * 40, g.cx + 210 - i * 25, 720 + i * 60);
    strokeWith(cr, withAlpha(rgb(0xB8A898), 0.7), 3);
  }
  cairo_new_path(cr);
  ellipsePath(cr, g.cx + 40, 930, 95, 50);
  setVGradient(cr, 880, shade, 980, t);
  cairo_fill_preserve(cr);
  strokeWith(cr, rgb(0xA89888), 3);
  cairo_move_to(cr, g.cx - 30, 905);
  cairo_curve_to(cr, g.cx + 20, 950, g.cx + 80, 950, g.cx + 120, 915);
  strokeWith(cr, withAlpha(rgb(0xB8A898), 0.8), 3);
  // A pink stripe along the hem.
  cairo_move_to(cr, g.cx - g.templeHalf * 0.8, 702);
  cairo_curve_to(cr, g.cx - 100, g.topY - 28, g.cx + 100, g.topY - 28, g.cx + g.templeHalf * 0.8, 702);
  strokeWith(cr, withAlpha(palette::blush, 0.9), 6);
}

void spaPimple(cairo_t* cr, int n) {
  // 1: the pimple; 2..6: it swells, bursts and fades under the remover.
  static const double head[] = {0, 4, 6, 8, 0, 0};
  static const double red[] = {1.0, 1.05, 1.1, 0.9, 0.7, 0.5};
  // n must be 1 to 6, as it indexes both tables without a check. Size and halo follow the same
  // factor: n = 3 gives a radius of 12.1 and a halo opacity of 0.99, n = 6 gives 5.5 and 0.45. A
  // factor above about 1.11 would push that opacity past 1.
  const int k = n - 1;
  const double r = 11 * red[k];
  cairo_new_path(cr);
  setRadial(cr, 0, 0, r * 1.8, withAlpha(rgb(0xE05A50), 0.9 * red[k]), withAlpha(rgb(0xE05A50), 0));
  cairo_arc(cr, 0, 0, r * 1.8, 0, 2 * M_PI);
  cairo_fill(cr);
  ellipsePath(cr, 0, 0, r, r);
  setRadial(cr, -3, 3, r * 1.3, rgb(0xF08A7A), rgb(0xC8423A));
  cairo_fill(cr);
  if (head[k] > 0) {
    ellipsePath(cr, 0, 1, head[k], head[k]);
    setRadial(cr, -1, 2, head[k] * 1.2, rgb(0xFFFFF0), rgb(0xF0E0B0));
    cairo_fill(cr);
  }
  // The burst is picture 4. Its six droplets sit 60 degrees apart at distance 14, clear of the
  // spot itself, whose radius there is 11 * 0.9 = 9.9.
  if (k == 3) {
    for (int i = 0; i < 6; ++i) {
      const double a = i * M_PI / 3;
      ellipsePath(cr, 14 * std::cos(a), 14 * std::sin(a), 2.5, 2.5);
      setColor(cr, rgb(0xFFFAE6));
      cairo_fill(cr);
    }
  }
  if (k == 0) glint(cr, -4, 4, 3);
}

// A stray brow hair: an outline along the curve that narrows from root to tip, so it reads as one
// fine hair rather than a pen stroke.
void strayHair(cairo_t* cr, int n) {
  const bool one = n == 1;
  const Pt p0 = one ? Pt{-3, -15} : Pt{4, -14}, p1 = one ? Pt{4, -6} : Pt{-5, -4};
  const Pt p2 = one ? Pt{-4, 6} : Pt{5, 4}, p3 = one ? Pt{3, 16} : Pt{-3, 15};
  constexpr int kSteps = 24;
  Pt left[kSteps + 1], right[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps, u = 1 - t;
    // This is the cubic Bézier point at t, with its derivative below. The derivative turned by a
    // right angle gives the direction in which the two edges are set off from the centre line.
    const double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    const double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    const double dx = 3 * u * u * (p1.x - p0.x) + 6 * u * t * (p2.x - p1.x) + 3 * t * t * (p3.x - p2.x);
    const double dy = 3 * u * u * (p1.y - p0.y) + 6 * u * t * (p2.y - p1.y) + 3 * t * t * (p3.y - p2.y);
    // Half the width falls from 1.1 at the root, through about 0.7 midway, to 0.15 at the tip. The
    // division by len below needs a curve that never stands still; both hairs climb in y along
    // their whole length, so len stays above zero. New control points must keep that.
    const double len = std::hypot(dx, dy), half = 0.15 + 0.95 * std::pow(u, 0.8);
    left[i] = {x - dy / len * half, y + dx / len * half};
    right[i] = {x + dy / len * half, y - dx / len * half};
  }
  cairo_new_path(cr);
  cairo_move_to(cr, left[0].x, left[0].y);
  // Up one edge and back down the other makes a single closed outline, which is filled rather than
  // stroked because a stroke has one constant width.
  for (int i = 1; i <= kSteps; ++i) cairo_line_to(cr, left[i].x, left[i].y);
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, right[i].x, right[i].y);
  cairo_close_path(cr);
  setColor(cr, rgb(0x24140C));
  cairo_fill(cr);
  ellipsePath(cr, p0.x, p0.y + 0.6, 1.3, 1.0);  // the root, a touch darker
  setColor(cr, withAlpha(rgb(0x140A06), 0.8));
  cairo_fill(cr);
}

void waterDrop(cairo_t* cr, int) {
  cairo_new_path(cr);
  // The drop is 22 wide and 32 high with its point at the top, as y runs upwards here. The two
  // sides mirror each other, so control points have to be changed in pairs.
  cairo_move_to(cr, 0, 16);
  cairo_curve_to(cr, 6, 6, 11, 0, 11, -6);
  cairo_curve_to(cr, 11, -13, 6, -16, 0, -16);
  cairo_curve_to(cr, -6, -16, -11, -13, -11, -6);
  cairo_curve_to(cr, -11, 0, -6, 6, 0, 16);
  cairo_close_path(cr);
  setRadial(cr, -3, -4, 16, withAlpha(rgb(0xE8F6FF), 0.85), withAlpha(rgb(0x7AB8E0), 0.8));
  cairo_fill_preserve(cr);
  strokeWith(cr, withAlpha(rgb(0x4A88B8), 0.8), 1.5);
  ellipsePath(cr, -4, -3, 3, 5);
  setColor(cr, withAlpha(palette::white, 0.9));
  cairo_fill(cr);
}

void spaPanel(cairo_t* cr, int) {
  cairo_new_path(cr);
  // The rectangle is centred on (385, 78), the spot where Preview.cpp puts
  // Spa_girl_bottom_panel.png, so these coordinates are those of the scene.
  cairo_rectangle(cr, -1, -2, 772, 160);
  setVGradient(cr, -2, rgb(0xD8CCC0), 158, rgb(0xFAF6F0));
  cairo_fill(cr);
  // Marble veins.
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, -1, 20 + i * 22);
    // Veins are 22 apart and swing by at most 10 either way, so they do not cross. The highest
    // reaches at most 20 + 110 + 10 = 140, just under the gold strip that starts at 144.
    for (int s = 1; s <= 10; ++s) cairo_line_to(cr, s * 77, 20 + i * 22 + 10 * std::sin(s * 1.3 + i * 2));
  }
  strokeWith(cr, withAlpha(rgb(0xB8A898), 0.35), 1.5);
  cairo_rectangle(cr, -1, 144, 772, 14);
  setVGradient(cr, 144, palette::goldDeep, 158, lighter(palette::gold, 0.4));
  cairo_fill(cr);
  for (double x = 11; x < 772; x += 24) {
    ellipsePath(cr, x, 151, 3.5, 3.5);
    setColor(cr, lighter(palette::gold, 0.6));
    cairo_fill(cr);
  }
}

void spaArrow(cairo_t* cr, int) {
  glossyDisc(cr, 0, 0, 34, palette::teal);
  cairo_new_path(cr);
  // The arrow points left. Preview.cpp mirrors the same picture for the button at the right end of
  // the panel.
  cairo_move_to(cr, 8, 16);
  cairo_line_to(cr, -12, 0);
  cairo_line_to(cr, 8, -16);
  strokeWith(cr, palette::white, 8);
}

void scrubBowl(cairo_t* cr, int n) {
  const Color c = maskColor(n);
  static const Color bowls[] = {rgb(0x8A5A3A), rgb(0xE0E8F0), rgb(0xF6C8D0)};
  const Color b = bowls[(n - 1) % 3];
  cairo_new_path(cr);
  // The cream is laid down first and the bowl is painted over its front. The bowl's upper edge
  // dips to y = 3.5 in the middle while the cream reaches down to -6, so the nearer part
  // disappears behind the wall and the bowl looks full.
  ellipsePath(cr, 0, 14, 62, 20);
  setRadial(cr, -10, 20, 70, lighter(c, 0.3), darker(c, 0.1));
  cairo_fill(cr);
  cairo_move_to(cr, -64, 14);
  cairo_curve_to(cr, -60, -36, 60, -36, 64, 14);
  cairo_curve_to(cr, 40, 0, -40, 0, -64, 14);
  cairo_close_path(cr);
  fillShaded(cr, b, -30, 14, 2.5);
  ellipsePath(cr, 0, 14, 64, 21);
  strokeWith(cr, darker(b, 0.4), 2.5);
  for (int i = 0; i < 5; ++i) {
    ellipsePath(cr, -36 + i * 18, 16 + (i % 2) * 4, 6, 3.5);
    setColor(cr, withAlpha(lighter(c, 0.5), 0.8));
    cairo_fill(cr);
  }
}

namespace {
// A face brush pointing right: handle on the left, a flat fan head at the right.
void scrubber(cairo_t* cr, int n, bool loaded) {
  static const Color handles[] = {rgb(0x8A5A3A), rgb(0x5A8AC8), rgb(0xE07A9A)};
  const Color h = handles[(n - 1) % 3];
  cairo_new_path(cr);
  roundedRectPath(cr, -100, -9, 120, 18, 9);
  fillShaded(cr, h, -9, 9, 2);
  // The gold collar spans x 16 to 38 and overlaps both the handle, which ends at 20, and the head,
  // which starts at 36, so no gap shows between them.
  roundedRectPath(cr, 16, -12, 22, 24, 4);
  fillShaded(cr, palette::gold, -12, 12, 1.5);
  cairo_move_to(cr, 36, -12);
  cairo_curve_to(cr, 70, -34, 100, -26, 104, 0);
  cairo_curve_to(cr, 100, 26, 70, 34, 36, 12);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xF4ECE0), -30, 30, 2);
  for (int i = 0; i < 6; ++i) {
    // The bristle lines fan out from y -8 to 8 at the collar to -24 to 24 near the tip.
    cairo_move_to(cr, 40, -8 + i * 3.2);
    cairo_line_to(cr, 98, -24 + i * 9.6);
  }
  strokeWith(cr, withAlpha(rgb(0xC8B8A8), 0.8), 1.2);
  if (loaded) {
    const Color c = maskColor(n);
    cairo_new_path(cr);
    ellipsePath(cr, 84, 0, 22, 24);
    setRadial(cr, 80, 6, 26, lighter(c, 0.3), c);
    cairo_fill(cr);
  }
}
}  // namespace

void scrubIcon(cairo_t* cr, int n) {
  cairo_save(cr);
  // About 29 degrees anticlockwise and three quarters of the size, so the icon and the brush in
  // the hand stay one drawing.
  cairo_rotate(cr, 0.5);
  cairo_scale(cr, 0.75, 0.75);
  scrubber(cr, n, true);
  cairo_restore(cr);
}

void scrubInHand(cairo_t* cr, int n) { scrubber(cr, n, true); }

void shower(cairo_t* cr, int n) {
  // Drawn with its head at the upper right; the scenes mirror it so the head faces left. The
  // shelf's copy is smaller so it fits on the shelf.
  cairo_save(cr);
  if (n == 1) {  // lying on the shelf: drawn below its anchor, so it rests on the marble
    // Points are scaled first, then turned, then moved down, the reverse of the order of these
    // calls. The head's centre (10, 88) becomes (7, 61.6), then about (60, 16), and ends near (60,
    // -36): the shower lies on its side below the anchor.
    cairo_translate(cr, 0, -52);
    cairo_rotate(cr, -1.2);
    cairo_scale(cr, 0.7, 0.7);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -58, -92);
  cairo_curve_to(cr, -40, -40, -10, 20, 2, 58);
  strokeWith(cr, darker(rgb(0xC8D0D8), 0.4), 24);
  // The same curve is built again because strokeWith cleared it. A width of 18 over 24 leaves a
  // dark rim of 3 on each side.
  cairo_move_to(cr, -58, -92);
  cairo_curve_to(cr, -40, -40, -10, 20, 2, 58);
  strokeWith(cr, rgb(0xE0E8F0), 18);
  cairo_move_to(cr, -50, -80);
  cairo_curve_to(cr, -34, -36, -8, 18, 4, 50);
  strokeWith(cr, withAlpha(palette::white, 0.8), 4);
  // The head, facing down.
  cairo_new_path(cr);
  ellipsePath(cr, 10, 88, 46, 22);
  fillShaded(cr, rgb(0xD8E0E8), 66, 110, 2.5);
  ellipsePath(cr, 10, 82, 38, 12);
  setColor(cr, rgb(0xA8B8C8));
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    ellipsePath(cr, -18 + i * 7, 82 + 4 * std::sin(i), 1.6, 1.6);
    setColor(cr, rgb(0x5A6A7A));
    cairo_fill(cr);
  }
  if (n == 1) {  // on the shelf: a coil of hose behind the handle
    cairo_new_path(cr);
    cairo_arc(cr, -58, -100, 16, 0, 2 * M_PI);
    strokeWith(cr, rgb(0xB8C0C8), 5);
  }
  cairo_restore(cr);
}

void towel(cairo_t* cr, int n) {
  const Color t = rgb(0xFFFFFF), pink = palette::blush;
  cairo_new_path(cr);
  if (n == 1) {
    for (int i = 0; i < 3; ++i) {
      // Layers are 30 high but only 26 apart, so each overlaps the one below by 4 and the pile has
      // no gaps.
      roundedRectPath(cr, -64, -40 + i * 26, 128, 30, 12);
      fillShaded(cr, i == 1 ? pink : t, -40 + i * 26, -10 + i * 26, 2.5);
      cairo_move_to(cr, -54, -32 + i * 26);
      cairo_line_to(cr, 54, -32 + i * 26);
      strokeWith(cr, withAlpha(rgb(0xC8B8B0), 0.6), 1.5);
    }
  } else {
    const Pt pts[] = {{-60, 10}, {-40, 50}, {0, 56}, {44, 46}, {62, 6}, {48, -40}, {0, -54}, {-48, -38}};
    // The count passed here has to match the number of points in the array above.
    smoothClosed(cr, pts, 8);
    fillShaded(cr, t, -54, 56, 2.5);
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, -44 + i * 8, 30 - i * 22);
      cairo_curve_to(cr, -10, 40 - i * 22, 20, 20 - i * 22, 46 - i * 4, 26 - i * 20);
      strokeWith(cr, withAlpha(rgb(0xC8B8B0), 0.7), 2);
    }
    cairo_move_to(cr, -56, -10);
    cairo_curve_to(cr, -20, -30, 20, -30, 58, -12);
    strokeWith(cr, pink, 6);
  }
}

void cucumberPlate(cairo_t* cr, int) {
  cairo_new_path(cr);
  // The plate is drawn from its lower left corner, spanning x 2 to 182 and y 10 to 90. Preview.cpp
  // lays the slices at (135, 76) and (45, 77) in the same space, so moving the plate within its
  // picture would shift it under them.
  ellipsePath(cr, 92, 50, 90, 40);
  setRadial(cr, 80, 60, 100, rgb(0xFFFFFF), rgb(0xD8E0E8));
  cairo_fill_preserve(cr);
  strokeWith(cr, rgb(0x98A8B8), 2.5);
  ellipsePath(cr, 92, 54, 66, 26);
  strokeWith(cr, withAlpha(rgb(0xB8C8D8), 0.8), 2);
  ellipsePath(cr, 92, 50, 86, 36);
  strokeWith(cr, withAlpha(palette::teal, 0.5), 3);
}

void cucumberSlice(cairo_t* cr, int n) {
  // All further sizes are fractions of r, so the shelf slice and the larger one keep the same
  // proportions. The rind is a tenth of r: 3.6 for the small slice, 7 for the other.
  const double r = n == 1 ? 36 : 70;
  cairo_new_path(cr);
  ellipsePath(cr, 0, 0, r, r * 0.92);
  setColor(cr, rgb(0x3A7A2A));
  cairo_fill(cr);
  ellipsePath(cr, 0, 0, r * 0.9, r * 0.82);
  setRadial(cr, 0, 0, r, rgb(0xE8F6C8), rgb(0xA8D878));
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    ellipsePath(cr, r * 0.45 * std::cos(a), r * 0.42 * std::sin(a), r * 0.08, r * 0.13);
    setColor(cr, rgb(0xF6FAE6));
    cairo_fill(cr);
  }
  ellipsePath(cr, 0, 0, r * 0.18, r * 0.16);
  setColor(cr, withAlpha(rgb(0xC8E8A0), 0.9));
  cairo_fill(cr);
}

void steamer(cairo_t* cr, int) {
  // Drawn in the picture's own corner-based coordinates: the nozzle opens at (100, 200).
  cairo_new_path(cr);
  roundedRectPath(cr, 30, 4, 140, 26, 10);
  fillShaded(cr, rgb(0xD8D8E0), 4, 30, 2);
  cairo_move_to(cr, 40, 30);
  cairo_curve_to(cr, 30, 90, 60, 130, 100, 130);
  cairo_curve_to(cr, 140, 130, 170, 90, 160, 30);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xF6B7C1), 30, 130, 2.5);
  ellipsePath(cr, 80, 80, 20, 28);
  setColor(cr, withAlpha(palette::white, 0.4));
  cairo_fill(cr);
  // The pipe starts at 126, below the body's top at 130, and the nozzle starts at 182, below the
  // pipe's end at 184. These overlaps keep the parts joined.
  roundedRectPath(cr, 88, 126, 24, 58, 8);
  fillShaded(cr, rgb(0xE0E0E8), 126, 184, 2);
  cairo_move_to(cr, 80, 182);
  cairo_line_to(cr, 120, 182);
  cairo_line_to(cr, 112, 202);
  cairo_line_to(cr, 88, 202);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xC8C8D0), 182, 202, 2);
  ellipsePath(cr, 130, 60, 9, 9);
  fillOutlined(cr, palette::teal, 1.5);
}

void tweezers(cairo_t* cr, int n) {
  // Points left: the tips meet at (−70, 10) when closed.
  const double open = n == 3 ? 9 : (n == 1 ? 5 : 0);
  cairo_save(cr);
  if (n == 1) cairo_rotate(cr, -0.35);
  for (int s : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 10 + s * 9);
    cairo_curve_to(cr, 20, 10 + s * 12, -30, 10 + s * (4 + open), -70, 10 + s * (0.8 + open * 0.5));
    cairo_line_to(cr, -70, 10 + s * (2.5 + open * 0.5));
    cairo_curve_to(cr, -30, 10 + s * (7 + open), 20, 10 + s * 16, 70, 10 + s * 13);
    cairo_close_path(cr);
    fillShaded(cr, rgb(0xC8D0D8), -10, 30, 1.8);
  }
  // The grip is drawn last to cover the ends of both arms, which lie at x = 70 between y -3 and
  // 23.
  roundedRectPath(cr, 58, -6, 16, 32, 5);
  fillShaded(cr, palette::rose, -6, 26, 1.5);
  cairo_restore(cr);
}

namespace {
// A finger (or thumb) as a rounded band along a gentle curve, outlined, with its nail at `tip`.
void finger(cairo_t* cr, Pt base, Pt bend, Pt tip, double w, Color skin, bool nail) {
  // The first pass strokes a darker band 2.4 wider, and the second lays the skin over it, leaving
  // an outline of 1.2 on each side.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    cairo_move_to(cr, base.x, base.y);
    cairo_curve_to(cr, bend.x, bend.y, bend.x, bend.y, tip.x, tip.y);
    setColor(cr, pass == 0 ? darker(skin, 0.3) : skin);
    cairo_set_line_width(cr, pass == 0 ? w + 2.4 : w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  if (!nail) return;
  // The direction from bend to tip places the nail slightly back from the end. The two points must
  // differ when a nail is wanted, since l is a divisor.
  const double dx = tip.x - bend.x, dy = tip.y - bend.y, l = std::hypot(dx, dy);
  ellipsePath(cr, tip.x - dx / l * w * 0.12, tip.y - dy / l * w * 0.12 + w * 0.12, w * 0.34, w * 0.26);
  setColor(cr, rgb(0xF8DCD6));
  cairo_fill_preserve(cr);
  setColor(cr, withAlpha(darker(skin, 0.3), 0.7));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// A hand reaching in from the lower left, its arm in a robe sleeve, pinching a tool that points
// right to (50, 10) between the thumb above and the curled fingers below.
void hand(cairo_t* cr, bool squeeze) {
  const Color skin = rgb(0xF2C29B);
  // The forearm, from beyond the sleeve's cuff to the wrist.
  cairo_new_path(cr);
  cairo_move_to(cr, -196, -92);
  cairo_curve_to(cr, -150, -66, -110, -40, -78, -26);
  cairo_line_to(cr, -60, 8);
  cairo_curve_to(cr, -96, -6, -150, -32, -204, -60);
  cairo_close_path(cr);
  fillShaded(cr, skin, -92, 8, 2.2);
  // The palm and the back of the hand.
  cairo_new_path(cr);
  cairo_move_to(cr, -84, -28);
  cairo_curve_to(cr, -70, -34, -44, -32, -26, -20);
  cairo_curve_to(cr, -14, -10, -18, 10, -30, 18);
  cairo_curve_to(cr, -46, 26, -66, 20, -74, 8);
  cairo_close_path(cr);
  fillShaded(cr, skin, -34, 26, 2.2);
  // The robe's sleeve, going on out of the picture, and its cuff round the arm.
  cairo_new_path(cr);
  cairo_move_to(cr, -176, -98);
  cairo_curve_to(cr, -210, -120, -240, -140, -262, -150);
  cairo_line_to(cr, -284, -66);
  cairo_curve_to(cr, -250, -58, -224, -50, -200, -40);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xF6C8D0), -150, -40, 2);
  cairo_new_path(cr);
  cairo_move_to(cr, -186, -104);
  cairo_line_to(cr, -160, -88);
  cairo_line_to(cr, -184, -32);
  cairo_line_to(cr, -212, -50);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xF6B7C1), -104, -32, 2);
  cairo_move_to(cr, -168, -93);
  cairo_line_to(cr, -192, -38);
  setColor(cr, withAlpha(palette::white, 0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The two fingers behind the tool, curled under it.
  const double close = squeeze ? 3 : 0;
  finger(cr, {-44, -22}, {-26, -24}, {-18, -14 + close}, 11, darker(skin, 0.04), false);
  finger(cr, {-40, -12}, {-20, -14}, {-10, -4 + close}, 12, skin, false);
  // The tool: a steel rod with a loop at its tip.
  cairo_new_path(cr);
  roundedRectPath(cr, -40, 6, 90, 8, 4);
  fillShaded(cr, rgb(0xC8D0D8), 6, 14, 1.5);
  cairo_move_to(cr, -30, 12);
  cairo_line_to(cr, 40, 12);
  setColor(cr, withAlpha(palette::white, 0.7));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 50, 10, 6, 0, 2 * M_PI);
  setColor(cr, rgb(0x8A98A8));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The index finger under the rod and the thumb over it; they close on it when squeezing.
  const double g = squeeze ? 1 : 8;
  finger(cr, {-36, -2}, {-14, 4 - g}, {4, 4 - g * 0.4}, 12, skin, true);
  finger(cr, {-46, 18}, {-22, 22 + g}, {squeeze ? 4.0 : -4.0, 18 + g * 0.4}, 13, skin, true);
}
}  // namespace

void pimpleTool(cairo_t* cr, int n) {
  if (n == 1) {
    cairo_save(cr);
    cairo_rotate(cr, 0.4);
    cairo_new_path(cr);
    roundedRectPath(cr, -70, -5, 140, 10, 5);
    fillShaded(cr, rgb(0xC8D0D8), -5, 5, 1.5);
    roundedRectPath(cr, -30, -8, 60, 16, 8);
    fillShaded(cr, palette::teal, -8, 8, 1.5);
    for (int s : {-1, 1}) {
      cairo_new_path(cr);
      // The rings reach in to 67 while the rod ends at 70, so they join. The new path before each
      // arc prevents a line from being drawn to it from an earlier point.
      cairo_arc(cr, s * 74, 0, 7, 0, 2 * M_PI);
      setColor(cr, rgb(0x8A98A8));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  } else {
    hand(cr, n == 3);
  }
}

void magnifier(cairo_t* cr, int) {
  cairo_new_path(cr);
  // The handle goes first so that the rim covers its end. Its round cap comes within about 61 of
  // the centre and the rim covers 58 to 70, so nothing of the handle shows through the translucent
  // glass.
  cairo_move_to(cr, 50, -50);
  cairo_line_to(cr, 110, -110);
  setColor(cr, palette::maroon);
  cairo_set_line_width(cr, 20);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  ellipsePath(cr, 0, 0, 64, 64);
  setRadial(cr, -20, 20, 80, withAlpha(rgb(0xF0FAFF), 0.25), withAlpha(rgb(0xB8D8F0), 0.35));
  cairo_fill(cr);
  ellipsePath(cr, 0, 0, 64, 64);
  setColor(cr, palette::gold);
  cairo_set_line_width(cr, 12);
  // The path is kept for a second, thin stroke, which runs along the middle of the gold rim.
  cairo_stroke_preserve(cr);
  setColor(cr, palette::goldDeep);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 46, M_PI * 0.6, M_PI * 0.9);
  setColor(cr, withAlpha(palette::white, 0.8));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// Here the number is the radius, not a picture index. The white is solid out to 0.6 of it and then
// fades to nothing at the edge: with r = 50 it is full up to 30 and gone at 50.
void softBrush(cairo_t* cr, int r) {
  cairo_new_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern once it is the source, so this one can be
  // released before the fill.
  cairo_pattern_destroy(p);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

}  // namespace artgen::art
