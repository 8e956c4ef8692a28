// The makeup shelf's tools. A tool that is dragged draws its tip where the brush stamps: the tip
// lies at (brush offset − tool offset) from the picture's centre, so the colour appears right at
// the tip on the face.
#include <cmath>

#include "Art.h"
#include "Face.h"
#include "Style.h"

namespace artgen::art {

namespace {

// Draws the tools of the makeup shelf with cairo, around the origin and with y growing upward.
// makeupTool picks the drawing by tool number and builds it from the helpers above it: handle,
// ferrule, brush and pencil for the long tools, jewelBox with a lid shape and two callbacks for
// the jewellery. Most shapes are one path that is filled, kept and then outlined; cairo's plain
// fill and stroke empty the path for the next shape. Nothing is erased, so a later shape covers an
// earlier one and the order of calls decides what lies in front.
void handle(cairo_t* cr, Pt a, Pt b, double w, Color c) {
  cairo_new_path(cr);
  // The direction from a to b, turned a quarter and scaled to half of w, gives the offset to one
  // edge. The two ends must differ, because len is a divisor. From {0, -75} to {0, 45} with w = 9
  // the offset is (-4.5, 0), so the edges lie at x = ±4.5 at a and, after the 0.8 taper, at ±3.6
  // at b.
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  const double nx = -dy / len * w / 2, ny = dx / len * w / 2;
  cairo_move_to(cr, a.x + nx, a.y + ny);
  cairo_line_to(cr, b.x + nx * 0.8, b.y + ny * 0.8);
  cairo_line_to(cr, b.x - nx * 0.8, b.y - ny * 0.8);
  cairo_line_to(cr, a.x - nx, a.y - ny);
  cairo_close_path(cr);
  // The gradient runs across the handle from edge to edge, so the light stop at 0.6 forms a
  // highlight along its whole length, a little off the middle, and the flat shape looks round.
  cairo_pattern_t* p = cairo_pattern_create_linear(a.x - nx, a.y - ny, a.x + nx, a.y + ny);
  const Color d = darker(c, 0.3), l = lighter(c, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 0, d.r, d.g, d.b);
  cairo_pattern_add_color_stop_rgb(p, 0.6, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
  cairo_set_source(cr, p);
  // The context took its own reference when the pattern became the source, so this one can go
  // before the fill; keeping it would leak a pattern on each call.
  cairo_pattern_destroy(p);
  cairo_fill_preserve(cr);
  setColor(cr, darker(c, 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The rectangle is built under the turned matrix, and cairo stores path points already
// transformed. Restoring before painting therefore keeps the shape turned, while the gradient
// still runs straight up the picture. With angle 0 the band is w wide and h tall, centred on `at`.
void ferrule(cairo_t* cr, Pt at, double w, double h, double angle) {
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, angle);
  roundedRectPath(cr, -w / 2, -h / 2, w, h, 3);
  cairo_restore(cr);
  setVGradient(cr, at.y - h, palette::goldDeep, at.y + h, lighter(palette::gold, 0.5));
  cairo_fill_preserve(cr);
  setColor(cr, darker(palette::goldDeep, 0.4));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// A soft brush whose tip is at `tip`, handle running down to `end`.
void brush(cairo_t* cr, Pt tip, Pt end, double headR, Color bristles, Color handleColor, Color load) {
  // (ux, uy) is the unit vector from the handle's end towards the tip. The parts are placed by
  // stepping back from the tip along it, so the tip stays exactly where the caller put it; tip and
  // end must not coincide.
  const double dx = tip.x - end.x, dy = tip.y - end.y, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  const Pt neck = {tip.x - ux * headR * 2.1, tip.y - uy * headR * 2.1};
  handle(cr, end, neck, headR * 0.55, handleColor);
  // atan2 measures from the x axis, but the band and the head are drawn upright, hence the quarter
  // turn taken off. For the blush brush the direction (26, 160) is about 80.8°, which gives a turn
  // of about -9.2°.
  ferrule(cr, neck, headR * 0.9, headR * 0.7, std::atan2(uy, ux) - M_PI / 2);
  const Pt head = {tip.x - ux * headR, tip.y - uy * headR};
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, head.x, head.y);
  cairo_rotate(cr, std::atan2(uy, ux) - M_PI / 2);
  // Centred one headR behind the tip, the head reaches 0.05 headR past the tip and 2.05 headR
  // back. The ferrule starts 1.75 headR back, so the head, drawn later, covers its front edge and
  // no gap shows.
  ellipsePath(cr, 0, 0, headR * 0.8, headR * 1.05);
  cairo_restore(cr);
  setRadial(cr, head.x, head.y, headR * 1.2, lighter(bristles, 0.3), darker(bristles, 0.25));
  cairo_fill_preserve(cr);
  setColor(cr, darker(bristles, 0.45));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A load with alpha 0 stands for a brush without colour and skips this patch. Otherwise the
  // patch sits around the tip, where the stamp lands.
  if (load.a > 0) {
    ellipsePath(cr, tip.x - ux * headR * 0.45, tip.y - uy * headR * 0.45, headR * 0.6, headR * 0.5);
    setColor(cr, withAlpha(load, 0.85));
    cairo_fill(cr);
  }
}

// Lays the body from the end to a point 30 short of the tip, then a wooden cone over the rest and
// the lead over the cone's point. (nx, ny) is the sideways offset of 7, half the body's width of
// 14.
void pencil(cairo_t* cr, Pt tip, Pt end, Color lead, Color body) {
  const double dx = tip.x - end.x, dy = tip.y - end.y, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len, nx = -uy * 7, ny = ux * 7;
  const Pt cone = {tip.x - ux * 30, tip.y - uy * 30};
  handle(cr, end, cone, 14, body);
  cairo_new_path(cr);
  cairo_move_to(cr, cone.x + nx, cone.y + ny);
  cairo_line_to(cr, tip.x, tip.y);
  cairo_line_to(cr, cone.x - nx, cone.y - ny);
  cairo_close_path(cr);
  setColor(cr, rgb(0xE8C89A));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(0x8A6A4A));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The lead takes the last 12 of the cone's 30 units. The cone's half width there is 7 × 12 / 30
  // = 2.8, the same as 0.4 of (nx, ny), so the lead's sides lie exactly on the cone's; change one
  // number and the other must follow.
  cairo_move_to(cr, tip.x - ux * 12 + nx * 0.4, tip.y - uy * 12 + ny * 0.4);
  cairo_line_to(cr, tip.x, tip.y);
  cairo_line_to(cr, tip.x - ux * 12 - nx * 0.4, tip.y - uy * 12 - ny * 0.4);
  cairo_close_path(cr);
  setColor(cr, lead);
  cairo_fill(cr);
  // Drawn last so that the band lies over the body, 6 units in from its end.
  ferrule(cr, {end.x + ux * 6, end.y + uy * 6}, 15, 10, std::atan2(uy, ux) - M_PI / 2);
}

// The light centre is moved up and to the left by 0.3 of each radius, so the powder seems lit from
// that side.
void compactPan(cairo_t* cr, double x, double y, double rx, double ry, Color c) {
  ellipsePath(cr, x, y, rx, ry);
  setRadial(cr, x - rx * 0.3, y + ry * 0.3, rx * 1.3, lighter(c, 0.35), darker(c, 0.1));
  cairo_fill_preserve(cr);
  setColor(cr, darker(c, 0.35));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The lid's outline, inset by `in`: each box has its own lid so the five read apart at a glance.
enum LidShape { kPillLid, kDomeLid, kScallopLid, kChamferLid, kArchLid };

void lidPath(cairo_t* cr, LidShape shape, double in) {
  // An inset of 0 gives the box x -52 to 52, y 0 to 46; an inset of 6 gives x -46 to 46, y 6 to
  // 40. The shoulder height `side` does not move with the inset, so the inner outline is not a
  // scaled copy of the outer one.
  const double l = -52 + in, r = 52 - in, b = in, t = 46 - in, side = 28;
  cairo_new_path(cr);
  switch (shape) {
    case kPillLid:
      roundedRectPath(cr, l, b, r - l, t - b, (t - b) / 2);
      break;
    case kDomeLid:
      cairo_move_to(cr, l, b);
      cairo_line_to(cr, l, side - 6);
      // A cubic curve stays below its control points: with no inset, ends at 22 and controls at 48
      // bring the dome's top to 41.5.
      cairo_curve_to(cr, l, t + 2, r, t + 2, r, side - 6);
      cairo_line_to(cr, r, b);
      cairo_close_path(cr);
      break;
    case kScallopLid: {
      cairo_move_to(cr, r, b);
      cairo_line_to(cr, r, side + 4);
      const double w = (r - l) / 3;
      for (int i = 0; i < 3; ++i) {
        // The three bumps run from right to left, carrying on from the right side. With no inset
        // each is 104 / 3, about 34.7, wide and rises from 32 to 44. The extra in * 0.3 lowers the
        // inner bumps a little more than t alone does.
        const double x0 = r - i * w, x1 = x0 - w;
        cairo_curve_to(cr, x0, t + 2 - in * 0.3, x1, t + 2 - in * 0.3, x1, side + 4);
      }
      cairo_line_to(cr, l, b);
      cairo_close_path(cr);
      break;
    }
    case kChamferLid:
      cairo_move_to(cr, l, b);
      cairo_line_to(cr, l, t - 14);
      cairo_line_to(cr, l + 14, t);
      cairo_line_to(cr, r - 14, t);
      cairo_line_to(cr, r, t - 14);
      cairo_line_to(cr, r, b);
      cairo_close_path(cr);
      break;
    case kArchLid:
      cairo_move_to(cr, l, b);
      cairo_line_to(cr, l, side - 4);
      // Both curves meet at (0, t). Their control points stay at side + 4, well below that, so the
      // sides sweep inwards and rise to a point in the middle.
      cairo_curve_to(cr, l + 20, side + 4, -10, side + 4, 0, t);
      cairo_curve_to(cr, 10, side + 4, r - 20, side + 4, r, side - 4);
      cairo_line_to(cr, r, b);
      cairo_close_path(cr);
      break;
  }
}

// An open velvet jewellery box: a large picture of its jewel on the lid, the jewel itself on the
// cushion.
template <typename F, typename G>
void jewelBox(cairo_t* cr, Color velvet, LidShape lid, F item, G lidIcon) {
  // Paints from back to front: lid, icon, base, cushion, jewel. Both callbacks take no arguments
  // and are called before this returns, so they may capture the caller's context by reference.
  lidPath(cr, lid, 0);  // lid, tilted back
  fillShaded(cr, velvet, 0, 46, 2.5);
  lidPath(cr, lid, 6);
  setColor(cr, lighter(velvet, 0.25));
  cairo_fill_preserve(cr);
  setColor(cr, withAlpha(palette::gold, 0.9));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The icon draws around its own origin, put near the middle of the lid's 0 to 46. The restore
  // must come before the base, which, like item, uses the box's coordinates.
  cairo_save(cr);
  cairo_translate(cr, 0, 22);
  lidIcon();
  cairo_restore(cr);
  // The base reaches up to y = 4 and so hides the lid's lower edge, as if the lid stood behind it.
  roundedRectPath(cr, -56, -46, 112, 50, 10);  // base
  fillShaded(cr, velvet, -46, 4, 2.5);
  cairo_rectangle(cr, -56, -6, 112, 8);
  setVGradient(cr, -6, palette::goldDeep, 2, lighter(palette::gold, 0.4));
  cairo_fill(cr);
  ellipsePath(cr, 0, -18, 40, 16);  // cushion
  setRadial(cr, -8, -12, 44, lighter(velvet, 0.45), darker(velvet, 0.1));
  cairo_fill(cr);
  item();
}

// Strokes the current path twice and uses it up. The dark stroke is 2 wider, so a rim of 1 stays
// visible on each side of the gold; the preserve keeps the path for the second stroke.
void goldLine(cairo_t* cr, double w) {
  setColor(cr, darker(palette::goldDeep, 0.35));
  cairo_set_line_width(cr, w + 2);
  cairo_stroke_preserve(cr);
  setColor(cr, palette::gold);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

}  // namespace

// A tool number without a case draws nothing. Where a tool and its Use form share a case, the
// geometry is the same, so the tip does not shift when one picture replaces the other.
void makeupTool(cairo_t* cr, int tool) {
  const Color pinkCase = rgb(0xF0A0B8);
  switch (tool) {
    case kBlushBox: {
      cairo_new_path(cr);
      ellipsePath(cr, 0, 22, 54, 30);  // open lid with its mirror
      fillShaded(cr, pinkCase, -8, 52, 2.5);
      ellipsePath(cr, 0, 22, 44, 22);
      setVGradient(cr, 0, rgb(0xCFE6F0), 44, rgb(0xFFFFFF));
      cairo_fill(cr);
      ellipsePath(cr, 0, -14, 56, 30);  // base
      fillShaded(cr, pinkCase, -44, 16, 2.5);
      compactPan(cr, 0, -14, 44, 21, blushColor(2));
      glint(cr, -18, -6, 6);
      break;
    }
    case kBlushBrush:
    case kBlushBrushUse:
      brush(cr, {13, 80}, {-13, -80}, 24, rgb(0xE8C8B0), palette::maroon,
            tool == kBlushBrushUse ? blushColor(2) : Color{0, 0, 0, 0});
      break;
    case kShadowBox: {
      cairo_new_path(cr);
      roundedRectPath(cr, -66, 4, 132, 46, 8);  // lid
      fillShaded(cr, rgb(0x2A2A3A), 4, 50, 2.5);
      roundedRectPath(cr, -58, 10, 116, 34, 6);
      setVGradient(cr, 10, rgb(0xB8C8D8), 44, rgb(0xF0F6FA));
      cairo_fill(cr);
      roundedRectPath(cr, -68, -44, 136, 50, 8);  // base
      fillShaded(cr, rgb(0x2A2A3A), -44, 6, 2.5);
      // Two rows of four pans, the first row on top. For i = 5, x = -51 + 1 × 34 = -17 and y =
      // -30, with eyeshadow colour 6, as the colours are asked for from 1 up.
      for (int i = 0; i < 8; ++i) {
        const double x = -51 + (i % 4) * 34, y = i < 4 ? -8 : -30;
        cairo_new_path(cr);
        roundedRectPath(cr, x - 14, y - 9, 28, 18, 4);
        setRadial(cr, x - 5, y + 4, 22, lighter(eyeshadowColor(i + 1), 0.35), eyeshadowColor(i + 1));
        cairo_fill(cr);
      }
      break;
    }
    case kShadowTool:
    case kShadowToolUse: {
      handle(cr, {0, -75}, {0, 45}, 9, palette::magenta);
      cairo_new_path(cr);
      ellipsePath(cr, 0, 60, 10, 16);
      setColor(cr, tool == kShadowToolUse ? eyeshadowColor(1) : rgb(0xF4E4D8));
      cairo_fill_preserve(cr);
      setColor(cr, rgb(0x9A7A6A));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      // Comes after the handle, which ends at 45, and the tip, which starts at 44: the band from
      // 38 to 46 covers the join.
      ferrule(cr, {0, 42}, 11, 8, 0);
      break;
    }
    case kBrowPencil:
    case kBrowPencilUse:
      pencil(cr, {15, 90}, {-15, -90}, rgb(0x3B2416), rgb(0x6A3A2A));
      break;
    case kMascaraTube: {
      cairo_new_path(cr);
      roundedRectPath(cr, -20, -62, 40, 86, 12);
      fillShaded(cr, rgb(0x1A1A2A), -62, 24, 2.5);
      roundedRectPath(cr, -22, 24, 44, 38, 8);
      fillShaded(cr, palette::gold, 24, 62, 2);
      drawText(cr, "LASH", 0, -24, 13, FontId::SansBold, palette::gold);
      cairo_save(cr);
      cairo_rectangle(cr, -14, -56, 6, 74);
      setColor(cr, withAlpha(palette::white, 0.25));
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case kMascaraWand: {
      handle(cr, {-3, -90}, {-1, -40}, 22, palette::gold);
      handle(cr, {-1, -40}, {2, 60}, 5, rgb(0x8A8A9A));
      cairo_new_path(cr);
      // The bristles are twelve separate slanted lines in one path, stroked once. Their half width
      // is 9 at i = 6 and shrinks to 4.2 at i = 0 and 5 at i = 11, which makes the wand bulge in
      // the middle.
      for (int i = 0; i < 12; ++i) {
        const double y = 58 + i * 2.7;
        const double w = 9 - std::abs(i - 6) * 0.8;
        cairo_move_to(cr, 2.5 - w, y);
        cairo_line_to(cr, 2.5 + w, y + 1.5);
      }
      setColor(cr, rgb(0x141414));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      break;
    }
    case kLipstick:
    case kLipstickUse: {
      cairo_new_path(cr);
      roundedRectPath(cr, -16, -75, 32, 70, 5);  // case
      fillShaded(cr, palette::gold, -75, -5, 2);
      roundedRectPath(cr, -13, -5, 26, 40, 3);  // inner sleeve
      fillShaded(cr, rgb(0xE8D8C0), -5, 35, 1.5);
      // Starts at 30, inside the sleeve that ends at 35, so the bullet overlaps it and no gap
      // appears.
      cairo_move_to(cr, -10, 30);  // the bullet, cut on a slant
      cairo_line_to(cr, -10, 60);
      cairo_curve_to(cr, -6, 72, 4, 76, 10, 72);
      cairo_line_to(cr, 10, 30);
      cairo_close_path(cr);
      fillShaded(cr, lipColor(2), 30, 76, 1.5);
      cairo_rectangle(cr, -8, 34, 5, 30);
      setColor(cr, withAlpha(palette::white, 0.35));
      cairo_fill(cr);
      break;
    }
    case kLipstickCap: {
      cairo_new_path(cr);
      roundedRectPath(cr, -17, -30, 34, 60, 6);
      fillShaded(cr, palette::gold, -30, 30, 2);
      break;
    }
    case kLensCase: {
      cairo_new_path(cr);
      roundedRectPath(cr, -58, -16, 116, 32, 14);
      fillShaded(cr, rgb(0x7AC8E0), -16, 16, 2);
      for (int s : {-1, 1}) {
        ellipsePath(cr, s * 34, 0, 28, 28);
        fillShaded(cr, s < 0 ? rgb(0x9AD8F0) : rgb(0xF0A0C0), -28, 28, 2.5);
        ellipsePath(cr, s * 34, 0, 16, 16);
        setRadial(cr, s * 34, 0, 16, lighter(irisColor(s < 0 ? 2 : 3), 0.4), irisColor(s < 0 ? 2 : 3));
        cairo_fill(cr);
        ellipsePath(cr, s * 34 - 5, 5, 4, 4);
        setColor(cr, withAlpha(palette::white, 0.8));
        cairo_fill(cr);
      }
      break;
    }
    case kBindiBox:
      jewelBox(
          cr, rgb(0xC8142A), kPillLid,
          [&] {
            for (int i = 0; i < 3; ++i) {
              ellipsePath(cr, -22 + i * 22, -16, 8, 8);
              fillShaded(cr, i == 1 ? palette::maroon : rgb(0xD0101E), -24, -8, 1.2);
            }
          },
          [&] {
            ellipsePath(cr, 0, 0, 11, 11);
            fillShaded(cr, rgb(0xE0101E), -11, 11, 2);
            ellipsePath(cr, -3, 4, 3, 3);
            setColor(cr, withAlpha(palette::white, 0.85));
            cairo_fill(cr);
            for (int s : {-1, 1}) gem(cr, s * 24, 0, 4, palette::gold);
          });
      break;
    case kNathBox:
      jewelBox(
          cr, rgb(0x2A5AA8), kDomeLid,
          [&] {
            // cairo_arc joins on to a current point if there is one; the cushion's fill has just
            // emptied the path, so the ring starts without a stray line. Its top is at -14 + 16 =
            // 2, where the gem sits.
            cairo_arc(cr, 0, -14, 16, 0, 2 * M_PI);
            setColor(cr, palette::gold);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            gem(cr, 0, 2, 5, jewelColor(1));
            pearl(cr, 12, -24, 3.5);
          },
          [&] {
            // The sweep is a full turn less 0.5 radians, which leaves the ring open by about 29°
            // near the bottom.
            cairo_arc(cr, 0, 0, 12, -M_PI * 0.35, M_PI * 1.65 - 0.5);
            goldLine(cr, 3.5);
            gem(cr, -10, -7, 4.5, jewelColor(1));
            cairo_move_to(cr, 8, 9);
            cairo_curve_to(cr, 22, 14, 30, 6, 34, -4);
            setColor(cr, palette::gold);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            for (int i = 0; i < 3; ++i) pearl(cr, 16 + i * 8, 10 - i * 5, 2.5);
          });
      break;
    case kEarringBox:
      jewelBox(
          cr, rgb(0x6A2A8A), kScallopLid,
          [&] {
            for (int s : {-1, 1}) {
              cairo_move_to(cr, s * 18 - 10, -28);
              cairo_curve_to(cr, s * 18 - 10, -14, s * 18 - 4, -8, s * 18, -8);
              cairo_curve_to(cr, s * 18 + 4, -8, s * 18 + 10, -14, s * 18 + 10, -28);
              cairo_close_path(cr);
              fillShaded(cr, palette::gold, -28, -8, 1.2);
              gem(cr, s * 18, -4, 4, jewelColor(1));
            }
          },
          [&] {
            for (int s : {-1, 1}) {
              const double x = s * 18;
              cairo_arc(cr, x, 10, 3.5, M_PI, 2 * M_PI);  // hook
              goldLine(cr, 1.5);
              gem(cr, x, 4, 3.5, jewelColor(1));
              // Clears the path so that the fill below takes in the bell alone.
              cairo_new_path(cr);
              cairo_move_to(cr, x - 9, -10);  // bell
              cairo_curve_to(cr, x - 8, -2, x - 4, 1, x, 1);
              cairo_curve_to(cr, x + 4, 1, x + 8, -2, x + 9, -10);
              cairo_close_path(cr);
              fillShaded(cr, palette::gold, -10, 1, 1.5);
              for (int i = -1; i <= 1; ++i) pearl(cr, x + i * 6, -12, 2.2);
            }
          });
      break;
    case kNecklaceBox:
      jewelBox(
          cr, rgb(0x1E6A4A), kChamferLid,
          [&] {
            // Goes from -0.2 down through -π/2, the hanging lower half, whose lowest point is 2 -
            // 30 = -28, where the large gem goes. cairo_arc would sweep the other way, over the
            // top.
            cairo_arc_negative(cr, 0, 2, 30, -0.2, -M_PI + 0.2);
            setColor(cr, palette::gold);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            gem(cr, 0, -28, 7, jewelColor(1));
            for (int i = 0; i < 5; ++i)
              gem(cr, -24 + i * 12, -16 - (i == 0 || i == 4 ? -8 : 0), 3, jewelColor(2));
          },
          [&] {
            cairo_move_to(cr, -30, 12);
            cairo_curve_to(cr, -26, -10, 26, -10, 30, 12);
            goldLine(cr, 3);
            // Evaluates the same cubic curve as the line above, so the four control points must
            // match it. The 8.0 keeps the division from being an integer one. For i = 0, t = 0.125
            // puts the gem at about (-26.4, 4.8).
            for (int i = 0; i < 7; ++i) {
              const double t = (i + 1) / 8.0, u = 1 - t;
              const double x = u * u * u * -30 + 3 * u * u * t * -26 + 3 * u * t * t * 26 + t * t * t * 30;
              const double y = u * u * u * 12 + 3 * u * u * t * -10 + 3 * u * t * t * -10 + t * t * t * 12;
              // i = 3 is t = 0.5, the middle of the chain at (0, -4.5), which the large gem takes
              // up.
              if (i != 3) gem(cr, x, y, 2.6, jewelColor(2));
            }
            gem(cr, 0, -9, 6, jewelColor(1));
            pearl(cr, 0, -17, 2.5);
          });
      break;
    case kZoomerBox:
      jewelBox(
          cr, rgb(0xB0246A), kArchLid,
          [&] {
            // The sweep gives the lower half of the circle; closing the path adds the flat upper
            // edge at y = -12.
            cairo_arc(cr, 0, -12, 18, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillShaded(cr, palette::gold, -30, -12, 1.2);
            gem(cr, 0, -18, 5, jewelColor(3));
            for (int i = 0; i < 3; ++i) pearl(cr, -10 + i * 10, -34, 3);
          },
          [&] {
            cairo_move_to(cr, 0, 14);  // chain from the parting
            cairo_line_to(cr, 0, 2);
            goldLine(cr, 2);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 3);  // teardrop pendant
            cairo_curve_to(cr, 9, -3, 9, -12, 0, -14);
            cairo_curve_to(cr, -9, -12, -9, -3, 0, 3);
            cairo_close_path(cr);
            fillShaded(cr, palette::gold, -14, 3, 1.5);
            gem(cr, 0, -6, 4, jewelColor(3));
            pearl(cr, 0, -17, 2.5);
            for (int s : {-1, 1}) gem(cr, s * 20, 10, 3, jewelColor(3));
          });
      break;
  }
}

}  // namespace artgen::art
