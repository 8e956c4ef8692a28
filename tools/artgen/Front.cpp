// The front screens (loading, title, activity selection), the photo frame and flash, the round
// buttons and the particle textures.
#include <array>
#include <cmath>

#include "Art.h"
#include "Cells.h"
#include "Face.h"
#include "Figure.h"

namespace artgen::art {

namespace {

// Strokes the current path and uses it up, since cairo_stroke clears the path, so a caller can
// start its next shape with a plain move_to. Use cairo_fill_preserve before it when a shape needs
// both a fill and an edge. The source, width, round caps and round joins stay set on `cr`
// afterwards.
void stroke(cairo_t* cr, Color c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Draws three rings of petals from the outside in, so each smaller ring covers the inner part of
// the one before. The rings have radii r, 0.72 r and 0.44 r with 12, 9 and 6 petals. A petal's
// centre lies at 0.6 of its ring's radius and its own radius is 0.42 of it, so the flower reaches
// about 1.02 r.
void marigold(cairo_t* cr, double x, double y, double r) {
  for (int ring = 0; ring < 3; ++ring) {
    const double rr = r * (1 - ring * 0.28);
    const int petals = 12 - ring * 3;
    for (int i = 0; i < petals; ++i) {
      // The extra 0.3 radians per ring turns the petals against those below, so they don't line up
      // in spokes.
      const double a = i * 2 * M_PI / petals + ring * 0.3;
      cairo_new_path(cr);
      ellipsePath(cr, x + rr * 0.6 * std::cos(a), y + rr * 0.6 * std::sin(a), rr * 0.42, rr * 0.42);
      setColor(cr, ring % 2 ? rgb(0xF8C838) : palette::saffron);
      cairo_fill(cr);
    }
  }
  ellipsePath(cr, x, y, r * 0.2, r * 0.2);
  setColor(cr, rgb(0xC86A10));
  cairo_fill(cr);
}

// A garland of marigolds hanging between two points.
void garland(cairo_t* cr, Pt a, Pt b, double sag, double r) {
  // The spacing is 1.3 r or slightly more, so neighbouring flowers overlap. From (40, 900) to
  // (384, 1000) with r = 16 the distance is about 358, and 358 / 20.8 gives n = 17, hence 18
  // flowers with one on each end. The ends must be at least 1.3 r apart, because t is divided by
  // n.
  const int n = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / (r * 1.3));
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    // 4t(1 - t) is 0 at both ends and 1 in the middle, so `sag` is the drop at mid-span. It is
    // subtracted because y grows upwards here. A sag of 0 gives a straight string.
    marigold(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t - sag * 4 * t * (1 - t), r);
  }
}

// The bride's portrait: the makeup face, made up and dressed, scaled around its centre.
void bride(cairo_t* cr, Pt at, double k, bool eyesClosed) {
  // Paints from back to front: hair behind, saree, head and neck, makeup, front hair, jewels,
  // dupatta. From enterFace to the final restore everything is in the makeup face's coordinates,
  // with the face point (f.cx, 560) placed on `at` at scale k. The restore hands the caller's
  // transform back.
  const FaceGeom& f = makeupFace();
  cairo_save(cr);
  enterFace(cr, {f.cx, 560}, k, at);
  drawHairBack(cr, f, palette::hair);
  // Shoulders in a red saree with a gold border.
  cairo_new_path(cr);
  // 125 is also the default `neckLen` of drawHeadAndNeck, which is called below without that
  // argument. Change the two together, or the saree's neckline and the end of the neck drift
  // apart.
  const double nb = f.chinY - 125;
  cairo_move_to(cr, f.cx - 90, nb + 4);
  cairo_curve_to(cr, f.cx - 200, nb, f.cx - 320, nb - 40, f.cx - 340, -200);
  cairo_line_to(cr, f.cx + 340, -200);
  cairo_curve_to(cr, f.cx + 320, nb - 40, f.cx + 200, nb, f.cx + 90, nb + 4);
  cairo_close_path(cr);
  fillShaded(cr, rgb(0xC8141E), -200, nb, 3);
  cairo_move_to(cr, f.cx - 300, nb - 40);
  cairo_curve_to(cr, f.cx - 100, nb - 160, f.cx + 60, -120, f.cx + 120, -200);
  stroke(cr, palette::gold, 22);
  drawHeadAndNeck(cr, f);
  drawBlush(cr, f, 2);
  drawLips(cr, f, lipColor(2), 3);
  // The order differs between the branches. Closed lids are skin, so they go down first and the
  // eyeshadow is painted on them. With open eyes the shadow comes first, and the whites, irises,
  // liner and lashes are then laid over it.
  if (eyesClosed) {
    drawClosedLids(cr, f);
    drawEyeshadow(cr, f, 1);
    drawClosedMascara(cr, f, 1);
  } else {
    drawEyeshadow(cr, f, 1);
    drawWhites(cr, f);
    drawIrises(cr, f, rgb(0x5A3A22), 0);
    drawLiner(cr, f, 5);
    drawMascara(cr, f, 1);
  }
  drawBrows(cr, f, rgb(0x2A1810), 0);
  drawNecklace(cr, f, 1);
  drawHairFront(cr, f, palette::hair);
  // The jewels follow the front hair so that no strand covers them.
  drawEarrings(cr, f, 1);
  drawBindi(cr, f, 1);
  drawNath(cr, f, 1);
  drawZoomer(cr, f, 1);
  // A red dupatta over the head.
  cairo_new_path(cr);
  // The outline runs up over the head and back along a lower, narrower curve, which makes a closed
  // band and leaves the face free. The band is 42 thick at the crown (topY + 170 against topY +
  // 128) and 50 wide at its lower ends.
  cairo_move_to(cr, f.cx - 300, f.jawY - 200);
  cairo_curve_to(cr, f.cx - 330, f.topY + 40, f.cx - 200, f.topY + 170, f.cx, f.topY + 170);
  cairo_curve_to(cr, f.cx + 200, f.topY + 170, f.cx + 330, f.topY + 40, f.cx + 300, f.jawY - 200);
  cairo_line_to(cr, f.cx + 250, f.jawY - 200);
  cairo_curve_to(cr, f.cx + 270, f.topY, f.cx + 180, f.topY + 128, f.cx, f.topY + 128);
  cairo_curve_to(cr, f.cx - 180, f.topY + 128, f.cx - 270, f.topY, f.cx - 250, f.jawY - 200);
  cairo_close_path(cr);
  // At 0.85 alpha a little of the hair shows through. The path is kept after the fill so that the
  // same outline gets the gold edge.
  setColor(cr, withAlpha(rgb(0xD02030), 0.85));
  cairo_fill_preserve(cr);
  stroke(cr, palette::gold, 8);
  cairo_restore(cr);
}

}  // namespace

void titleBackground(cairo_t* cr, int) {
  setVGradient(cr, 0, rgb(0xF4A27A), 1024, rgb(0xFCE2C4));
  cairo_paint(cr);
  // Palace arch.
  cairo_new_path(cr);
  cairo_move_to(cr, 40, 0);
  cairo_line_to(cr, 40, 620);
  cairo_curve_to(cr, 40, 860, 250, 960, 384, 1000);
  cairo_curve_to(cr, 518, 960, 728, 860, 728, 620);
  cairo_line_to(cr, 728, 0);
  cairo_close_path(cr);
  setRadial(cr, 384, 560, 560, rgb(0xFFF6E8), rgb(0xF8C8A8));
  cairo_fill_preserve(cr);
  stroke(cr, palette::goldDeep, 18);
  // The arch is traced again because the stroke above used up the path. The lighter line is 8 wide
  // on the 18 wide one, leaving 5 of the deep gold on either side. This time the path stays open,
  // so no light line runs along the bottom.
  cairo_move_to(cr, 40, 0);
  cairo_line_to(cr, 40, 620);
  cairo_curve_to(cr, 40, 860, 250, 960, 384, 1000);
  cairo_curve_to(cr, 518, 960, 728, 860, 728, 620);
  cairo_line_to(cr, 728, 0);
  stroke(cr, lighter(palette::gold, 0.3), 8);
  // Jali pattern in the corners.
  for (int i = 0; i < 30; ++i) {
    for (int s : {-1, 1}) {
      // The x offset cycles through 380, 368 and 356 from the centre, mirrored by `s`, and the
      // rows step down from y 1010 to 24. The last three rows (92, 58 and 24) end up under the
      // floor, which is painted later.
      const double x = 384 + s * (380 - (i % 3) * 12), y = 1010 - i * 34;
      starPath(cr, x, y, 9, 4, 8);
      setColor(cr, withAlpha(palette::gold, 0.4));
      cairo_fill(cr);
    }
  }
  garland(cr, {40, 900}, {384, 1000}, 60, 16);
  garland(cr, {384, 1000}, {728, 900}, 60, 16);
  // The lower end depends on the distance to the nearer side, which keeps the pairs symmetrical: x
  // = 90 and x = 678 both hang down to 790, while 170 and 598 stop at 870.
  for (double x : {90.0, 170.0, 598.0, 678.0})
    garland(cr, {x, 960}, {x, 700 + (x < 384 ? x : 768 - x)}, 0, 13);
  // Floor with rangoli.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, 768, 120);
  setVGradient(cr, 0, rgb(0xC86A4A), 120, rgb(0xE8A07A));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 560, 60);
  // Squashing y makes the round pattern look as if it lies flat on the floor. The largest star's
  // radius of 140 becomes 49 in height, so around y 60 it spans 11 to 109 and stays within the
  // floor's 120.
  cairo_scale(cr, 1, 0.35);
  for (int i = 0; i < 3; ++i) {
    starPath(cr, 0, 0, 140 - i * 40, 90 - i * 30, 8, i * 0.2);
    setColor(cr, i == 0 ? palette::magenta : (i == 1 ? palette::saffron : rgb(0xF8F0D0)));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void loadingPortrait(cairo_t* cr, int) {
  const Pt c = {384, 800};
  cairo_new_path(cr);
  ellipsePath(cr, c.x, c.y + -4, 158, 176);
  setColor(cr, withAlpha(rgb(0x5A1020), 0.3));
  cairo_fill(cr);
  ellipsePath(cr, c.x, c.y, 158, 176);
  setVGradient(cr, c.y - 176, palette::goldDeep, c.y + 176, lighter(palette::gold, 0.5));
  cairo_fill(cr);
  ellipsePath(cr, c.x, c.y, 142, 160);
  setRadial(cr, c.x, c.y + 40, 200, rgb(0xFFF0E0), rgb(0xF2B4A0));
  cairo_fill(cr);
  cairo_save(cr);
  // The clip matches the inner oval, so the bride's shoulders and hair end at the medallion's rim.
  // A clip can only be widened again by a restore, so the flowers must come after it.
  ellipsePath(cr, c.x, c.y, 142, 160);
  cairo_clip(cr);
  bride(cr, {c.x, c.y - 10}, 0.5, false);
  cairo_restore(cr);
  for (int i = 0; i < 16; ++i) {
    const double a = i * M_PI / 8;
    // 150 and 168 lie halfway between the inner oval (142 by 160) and the outer one (158 by 176),
    // so the 16 flowers sit on the middle of the rim.
    marigold(cr, c.x + 150 * std::cos(a), c.y + 168 * std::sin(a), 12);
  }
  // The blinking dots sit at (568..610, 615): the word they trail ends just before them.
  const double wordSize = 40, wordRight = 552;
  // drawText centres its text on x, so the word is measured first and its centre set half a width
  // left of `wordRight`. If it were 140 wide, the centre would be 482 and the word would span 412
  // to 552. Both calls need the same size and font for this to hold.
  const double wordWidth = textWidth(cr, "Loading", wordSize, FontId::Serif);
  drawText(cr, "Loading", wordRight - wordWidth / 2, 599, wordSize, FontId::Serif,
           lighter(palette::gold, 0.25), palette::maroon, 6);
  // The percent label is white text centred on (392, 540); a dark plate in the bar's style
  // keeps it readable over the pale backdrop.
  const Pt l = {392, 540};
  const double w = 188, h = 60;
  cairo_new_path(cr);
  roundedRectPath(cr, l.x - w / 2, l.y - h / 2 - 3, w, h, h / 2);
  setColor(cr, withAlpha(rgb(0x5A1020), 0.25));
  cairo_fill(cr);
  roundedRectPath(cr, l.x - w / 2, l.y - h / 2, w, h, h / 2);
  setVGradient(cr, l.y - h / 2, palette::goldDeep, l.y + h / 2, lighter(palette::gold, 0.5));
  cairo_fill(cr);
  // The inset of 7 is taken off the radius too: 30 - 7 = 23 is half of the inner height of 46, so
  // the ends stay true half circles and the gold rim keeps an even width.
  roundedRectPath(cr, l.x - w / 2 + 7, l.y - h / 2 + 7, w - 14, h - 14, h / 2 - 7);
  setVGradient(cr, l.y - h / 2 + 7, rgb(0x4A1020), l.y + h / 2 - 7, rgb(0x7A2A3A));
  cairo_fill(cr);
  // Gold studs at the ends, like the rivets of a bangle.
  for (int s : {-1, 1}) gem(cr, l.x + s * (w / 2 - 2), l.y, 8, palette::rose);
}

void loadingDot(cairo_t* cr, int) {
  cairo_new_path(cr);
  ellipsePath(cr, 0, 0, 8, 8);
  setRadial(cr, -2, 2, 10, lighter(palette::gold, 0.6), palette::goldDeep);
  cairo_fill(cr);
}

void loadingBarFrame(cairo_t* cr, int) {
  cairo_new_path(cr);
  roundedRectPath(cr, -214, -22, 428, 44, 22);
  setVGradient(cr, -22, palette::goldDeep, 22, lighter(palette::gold, 0.5));
  cairo_fill(cr);
  // The groove measures 412 by 30 around the same origin as loadingBarFill, whose 404 by 26 bar
  // leaves 4 free at each end and 2 above and below. Resize them together.
  roundedRectPath(cr, -206, -15, 412, 30, 15);
  setVGradient(cr, -15, rgb(0x4A1020), 15, rgb(0x7A2A3A));
  cairo_fill(cr);
}

void loadingBarFill(cairo_t* cr, int) {
  cairo_new_path(cr);
  roundedRectPath(cr, -202, -13, 404, 26, 13);
  // The gradient spans the full bar, from its left end at -202 to its right end at 202, so a
  // colour belongs to a place on the bar.
  cairo_pattern_t* p = cairo_pattern_create_linear(-202, 0, 202, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.88, 0.38, 0.49);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.75, 0.3);
  cairo_set_source(cr, p);
  // cairo_set_source holds its own reference to the pattern, so ours can be dropped before the
  // fill uses it.
  cairo_pattern_destroy(p);
  cairo_fill(cr);
  roundedRectPath(cr, -196, 1, 392, 9, 5);
  setColor(cr, withAlpha(palette::white, 0.4));
  cairo_fill(cr);
}

// Picture 2 has closed eyes and any other number open ones. Position and scale are the same for
// both, so the face doesn't jump when one picture replaces the other.
void titleGirl(cairo_t* cr, int n) { bride(cr, {215, 300}, 0.56, n == 2); }

void titleWord(cairo_t* cr, int) {
  drawText(cr, "Velmora", 0, -20, 96, FontId::Serif, palette::gold, palette::maroon, 8);
}

void titleText(cairo_t* cr, int) {
  drawText(cr, "Velmora", 0, 10, 120, FontId::Serif, lighter(palette::gold, 0.2), palette::maroon, 10);
  // The second pass has a fully transparent fill, so the first pass's letters show through, and it
  // adds just a thin bright line over the wide maroon outline. It must use the same position, size
  // and font as the first.
  drawText(cr, "Velmora", 0, 10, 120, FontId::Serif, {0, 0, 0, 0}, lighter(palette::gold, 0.6), 2);
  // Ribbon.
  cairo_new_path(cr);
  cairo_move_to(cr, -240, -40);
  cairo_curve_to(cr, -120, -20, 120, -20, 240, -40);
  cairo_line_to(cr, 250, -96);
  cairo_curve_to(cr, 120, -76, -120, -76, -250, -96);
  cairo_close_path(cr);
  fillShaded(cr, palette::magenta, -96, -20, 3);
  drawText(cr, "Bridal Spa & Makeup", 0, -74, 34, FontId::SansBold, palette::white,
           darker(palette::magenta, 0.4), 3);
  for (int i = 0; i < 4; ++i) glint(cr, -200 + i * 130, 70 - (i % 2) * 30, 10, lighter(palette::gold, 0.7));
}

void selectionBackground(cairo_t* cr, int) {
  setVGradient(cr, 0, rgb(0x8E1B3A), 1024, rgb(0xE0607E));
  cairo_paint(cr);
  cairo_new_path(cr);
  ellipsePath(cr, 384, 520, 420, 440);
  setRadial(cr, 384, 520, 440, withAlpha(rgb(0xFFE0C0), 0.55), withAlpha(rgb(0xFFE0C0), 0));
  cairo_fill(cr);
  // Curtains gathered at the sides.
  for (int s : {-1, 1}) {
    // Subtracting `s` times a distance from x0 moves towards the middle on both sides: 260 in from
    // the edge is x = 260 on the left and x = 508 on the right.
    const double x0 = s < 0 ? 0 : 768;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 1024);
    cairo_line_to(cr, x0 - s * 260, 1024);
    cairo_curve_to(cr, x0 - s * 120, 800, x0 - s * 40, 600, x0 - s * 60, 0);
    cairo_line_to(cr, x0, 0);
    cairo_close_path(cr);
    fillShaded(cr, rgb(0x6A0E26), 0, 1024, 3);
    for (int i = 1; i < 5; ++i) {
      // Each fold shrinks the curtain edge's own offsets in proportion or nearly so: 260 at the
      // top becomes 210, 160, 110 and 60, and 60 at the bottom becomes 48, 36, 24 and 12. The
      // folds therefore gather like the edge and stay inside the cloth.
      cairo_move_to(cr, x0 - s * (260 - i * 50), 1024);
      cairo_curve_to(cr, x0 - s * (120 - i * 24), 800, x0 - s * (40 - i * 6), 600, x0 - s * (60 - i * 12), 0);
      stroke(cr, withAlpha(rgb(0x3A0010), 0.35), 3);
    }
  }
  // Lanterns.
  for (int i = 0; i < 5; ++i) {
    const double x = 130 + i * 127, y = 980 - (i % 2) * 40;
    cairo_move_to(cr, x, 1024);
    // The cord ends at y + 20, just inside the lantern's top at y + 22, so the lantern painted
    // later hides its end.
    cairo_line_to(cr, x, y + 20);
    stroke(cr, palette::goldDeep, 2);
    setRadial(cr, x, y, 60, withAlpha(rgb(0xFFD080), 0.5), withAlpha(rgb(0xFFD080), 0));
    // cairo_arc would draw a line from a current point to the start of the arc. The stroke of the
    // cord has emptied the path, so the glow is a plain circle.
    cairo_arc(cr, x, y, 60, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipsePath(cr, x, y, 16, 22);
    fillShaded(cr, palette::saffron, y - 22, y + 22, 2);
  }
  // Floor.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, 768, 100);
  setVGradient(cr, 0, rgb(0x4A0818), 100, rgb(0x7A1A30));
  cairo_fill(cr);
}

// Draws a 440 by 540 card around the origin: shadow, gold rim, tinted panel, a picture clipped to
// the panel, then the name plate. `n` must be 1 to 3, as it indexes both `tints` and `names` as n
// - 1.
void activityCard(cairo_t* cr, int n) {
  const double w = 440, h = 540;
  cairo_new_path(cr);
  roundedRectPath(cr, -w / 2 + 6, -h / 2 - 10, w, h, 36);
  setColor(cr, withAlpha(rgb(0x2A0010), 0.35));
  cairo_fill(cr);
  roundedRectPath(cr, -w / 2, -h / 2, w, h, 36);
  setVGradient(cr, -h / 2, palette::goldDeep, h / 2, lighter(palette::gold, 0.5));
  cairo_fill(cr);
  roundedRectPath(cr, -w / 2 + 14, -h / 2 + 14, w - 28, h - 28, 26);
  static const unsigned tints[] = {0xCDEBE4, 0xFBD9E0, 0xFBE6C4};
  setRadial(cr, 0, 60, 340, palette::ivory, rgb(tints[n - 1]));
  cairo_fill(cr);
  cairo_save(cr);
  // The fill above used up the panel's path, so the same rectangle is built again for the clip.
  // Keep the two calls equal, or the picture will spill onto the rim or stop short of it.
  roundedRectPath(cr, -w / 2 + 14, -h / 2 + 14, w - 28, h - 28, 26);
  cairo_clip(cr);
  if (n == 1) {
    const FaceGeom& f = spaFace();
    cairo_save(cr);
    enterFace(cr, {f.cx, 470}, 0.62, {0, 40});
    spaCharacter(cr, 0);
    spaMask(cr, 1);
    spaTowel(cr, 0);
    // A slice is drawn around its own origin, so the origin is moved to each eye in turn. Each
    // move has its own save and restore, otherwise the second eye's offset would be added to the
    // first.
    cairo_save(cr);
    cairo_translate(cr, f.eyeL.x, f.eyeL.y);
    cucumberSlice(cr, 2);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, f.eyeR.x, f.eyeR.y);
    cucumberSlice(cr, 2);
    cairo_restore(cr);
    cairo_restore(cr);
  } else if (n == 2) {
    bride(cr, {0, 30}, 0.62, false);
  } else {
    // Head to knees in her own dressing room, so the saree and jewellery read at card size.
    cairo_save(cr);
    // Here enterFace is used on the whole figure: its point (372, 650) lands at (0, -10) at scale
    // 0.8. The panel reaches from -256 to 256, so it shows the scene from about y 342 to 982.
    enterFace(cr, {372, 650}, 0.8, {0, -10});
    dressingRoom(cr, false);  // the drapes' edges would cut across the card
    figure(cr, 0);
    figureWhites(cr, 0);
    figureIrises(cr, 0);
    figureLiner(cr, 0);
    figureBrows(cr, 0);
    // The made-up face, placed as the dress-up scene places the makeup pictures.
    const auto onFace = [&](Pt anchor, double k, void (*paint)(cairo_t*, int), int n) {
      // This transform is nested in the card's, so a makeup picture ends up at 0.8 times 0.2, or
      // 0.16, of its own size. The restore keeps one picture's anchor from shifting the next.
      cairo_save(cr);
      enterFace(cr, anchor, k, {k < 0.2 ? 371.0 : 370.0, 813});  // eye pictures at 0.19
      paint(cr, n);
      cairo_restore(cr);
    };
    onFace({384, 550}, 0.2, blushItem, 2);
    onFace({387, 551}, 0.2, lipsItem, 2);
    onFace({383, 554}, 0.19, eyeshadowItem, 1);
    onFace({387, 551}, 0.2, bindiItem, 1);
    onFace({387, 551}, 0.2, nathItem, 1);
    sareeItem(cr, 1);
    figureNecklace(cr, 1);
    figureHair(cr, 3);
    figureZoomer(cr, 1);
    figureEarrings(cr, 1);
    banglesItem(cr, 1);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // Name plate.
  static const char* names[] = {"SPA", "MAKEUP", "DRESS UP"};
  cairo_new_path(cr);
  // The plate spans y -274 to -204 and so overhangs the card's lower edge at -270. It has to come
  // after the clip is undone, as the panel's clip would cut off everything below -256.
  roundedRectPath(cr, -150, -h / 2 - 4, 300, 70, 35);
  fillShaded(cr, palette::magenta, -h / 2 - 4, -h / 2 + 66, 3);
  drawText(cr, names[n - 1], 0, -h / 2 + 18, 40, FontId::SansBold, palette::white,
           darker(palette::magenta, 0.45), 4);
}

void selectionArrow(cairo_t* cr, int n) {
  glossyDisc(cr, 0, 0, 46, palette::saffron);
  // Only x is mirrored, since the arrow is symmetrical in y: 1 points right and any other number
  // left.
  const double s = n == 1 ? 1 : -1;
  cairo_new_path(cr);
  cairo_move_to(cr, s * -10, 22);
  cairo_line_to(cr, s * 14, 0);
  cairo_line_to(cr, s * -10, -22);
  stroke(cr, palette::white, 11);
}

void photoFrame(cairo_t* cr, int) {
  // The opening runs close to the bottom edge: the dress-up figure's heels reach down to y 28.
  const double ox = 30, oy = 20, ow = 708, oh = 958, orad = 36;
  cairo_new_path(cr);
  // With the even-odd rule the area inside both shapes counts as outside, so the opening stays
  // unpainted and the photo can show through. The rule remains set on `cr`, which is why it is put
  // back to winding after the two ring-shaped fills.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, 0, 0, 768, 1024);
  roundedRectPath(cr, ox, oy, ow, oh, orad);
  setVGradient(cr, 0, palette::goldDeep, 1024, lighter(palette::gold, 0.45));
  cairo_fill(cr);
  // The maroon band is uneven by design of these two shapes: 12 wide at the sides (7 to 19), 6 at
  // the bottom (7 to 13) and 28 at the top (989 to 1017).
  cairo_rectangle(cr, 7, 7, 754, 1010);
  roundedRectPath(cr, 19, 13, 730, 976, orad + 8);
  setColor(cr, withAlpha(palette::maroon, 0.9));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  roundedRectPath(cr, ox, oy, ow, oh, orad);
  stroke(cr, darker(palette::goldDeep, 0.3), 3);
  // Gold studs along the maroon band.
  for (int i = 0; i < 32; ++i) {
    // Dividing by 31 for 32 studs puts the first at t = 0 and the last at t = 1. Their x of 13 and
    // 755 is the middle of the side bands.
    const double t = i / 31.0;
    glint(cr, 13, 40 + t * 944, 4.5, lighter(palette::gold, 0.6));
    glint(cr, 755, 40 + t * 944, 4.5, lighter(palette::gold, 0.6));
  }
  for (int i = 0; i < 24; ++i) {
    // The studs at the top leave out t from 0.3 to 0.7, about x 246 to 522, which clears the name
    // plate at 254 to 514. The bottom row is unbroken.
    const double t = i / 23.0;
    glint(cr, 40 + t * 688, 10, 4, lighter(palette::gold, 0.6));
    if (t < 0.3 || t > 0.7) glint(cr, 40 + t * 688, 1012, 4.5, lighter(palette::gold, 0.6));
  }
  // A string of pearls just inside the opening, broken only by the corner flowers.
  for (int i = 0; i < 30; ++i) {
    const double t = (i + 0.5) / 30;
    pearl(cr, ox + 6, oy + 70 + t * (oh - 140), 3.2);
    pearl(cr, ox + ow - 6, oy + 70 + t * (oh - 140), 3.2);
  }
  for (int i = 0; i < 22; ++i) {
    // The half step centres each pearl in its share of the side, so both ends of the row stay
    // equally clear of the corner flowers. The gap in the bottom row runs from about x 270 to 498.
    const double t = (i + 0.5) / 22;
    // Not under the feet.
    if (t < 0.3 || t > 0.7) pearl(cr, ox + 70 + t * (ow - 140), oy + 6, 3.2);
    pearl(cr, ox + 70 + t * (ow - 140), oy + oh - 6, 3.2);
  }
  // Gems at the middle of each side.
  for (const Pt& c : {Pt{13, 512}, Pt{755, 512}}) gem(cr, c.x, c.y, 9, palette::rose);
  for (const Pt& c : {Pt{ox + 10, oy + 10}, Pt{ox + ow - 10, oy + 10}, Pt{ox + 10, oy + oh - 10},
                      Pt{ox + ow - 10, oy + oh - 10}}) {
    marigold(cr, c.x, c.y, 26);
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2 + M_PI / 4;
      marigold(cr, c.x + 34 * std::cos(a), c.y + 34 * std::sin(a), 12);
    }
  }
  cairo_new_path(cr);
  // The plate starts at y 982, 4 above the top of the opening at 978, so it doesn't cover the
  // photo.
  roundedRectPath(cr, 254, 982, 260, 40, 20);
  fillShaded(cr, palette::magenta, 982, 1022, 2);
  drawText(cr, "Velmora", 384, 992, 28, FontId::Serif, palette::white);
  for (int s : {-1, 1}) gem(cr, 384 + s * 118, 1002, 7, palette::gold);
}

void flash(cairo_t* cr, int) {
  // The radius of 640 is exactly the distance from the centre to a corner of the 768 by 1024
  // picture (384 and 512 along the sides), so the last colour stop is reached right in the
  // corners.
  cairo_pattern_t* p = cairo_pattern_create_radial(384, 512, 0, 384, 512, 640);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.97, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.97, 0.92, 0.85);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_paint(cr);
}

// ---- Buttons ----

namespace {

// The shape ends at x = 4, which leaves the right side free for the sound waves or the cross that
// button() adds.
void speaker(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, -22, 9);
  cairo_line_to(cr, -10, 9);
  cairo_line_to(cr, 4, 22);
  cairo_line_to(cr, 4, -22);
  cairo_line_to(cr, -10, -9);
  cairo_line_to(cr, -22, -9);
  cairo_close_path(cr);
  setColor(cr, palette::white);
  cairo_fill(cr);
}

// A null `outline` gives a plain white house. Otherwise the 6 wide edge is stroked first and the
// white fill then covers its inner half, so 3 units of it remain visible around the shape.
void house(cairo_t* cr, const Color* outline = nullptr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 24);
  cairo_line_to(cr, 26, 0);
  cairo_line_to(cr, 17, 0);
  cairo_line_to(cr, 17, -22);
  cairo_line_to(cr, 5, -22);
  cairo_line_to(cr, 5, -8);
  cairo_line_to(cr, -5, -8);
  cairo_line_to(cr, -5, -22);
  cairo_line_to(cr, -17, -22);
  cairo_line_to(cr, -17, 0);
  cairo_line_to(cr, -26, 0);
  cairo_close_path(cr);
  if (outline) {
    setColor(cr, *outline);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColor(cr, palette::white);
  cairo_fill(cr);
}

}  // namespace

void button(cairo_t* cr, int icon) {
  struct Look {
    double r;
    unsigned color;
  };
  // The table is indexed directly by the icon's number, and entry 0 is a filler with radius 0.
  // `icon` must lie within 0 to 13, and a new icon needs its entry at the position of its number.
  static const Look looks[] = {{0, 0},         {66, 0xE0607E}, {44, 0xF29A38}, {42, 0x2A9D8F}, {42, 0x2A9D8F},
                               {44, 0xB0246A}, {44, 0xE0607E}, {44, 0xE0607E}, {42, 0xF29A38}, {44, 0x7A3A78},
                               {46, 0x2A9D8F}, {44, 0x3A5A98}, {40, 0xC8142A}, {40, 0xC8142A}};
  const Look& l = looks[icon];
  glossyDisc(cr, 0, 0, l.r, rgb(l.color));
  cairo_save(cr);
  // The disc is drawn at its real radius before this scale, while the icons are designed for a
  // disc of radius 44. A radius of 66 enlarges its icon 1.5 times.
  const double k = l.r / 44;
  cairo_scale(cr, k, k);
  // Several cases begin with a bare move_to, which would add to any path still pending, so they
  // all start from an empty one.
  cairo_new_path(cr);
  // The photo card's buttons are shown at about half size: their icons get a dark edge to stay
  // readable there.
  const Color edge = darker(rgb(l.color), 0.55);
  switch (icon) {
    case kPlay:
      cairo_move_to(cr, -11, 20);
      cairo_line_to(cr, 21, 0);
      cairo_line_to(cr, -11, -20);
      cairo_close_path(cr);
      setColor(cr, palette::white);
      cairo_fill_preserve(cr);
      // Stroking the triangle in its own white rounds its corners and makes it 3 units larger all
      // round.
      stroke(cr, palette::white, 6);
      break;
    case kMore:
      for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and i / 2 the row, which gives the four corners of a
        // square: (-11, -11), (11, -11), (-11, 11), (11, 11).
        ellipsePath(cr, (i % 2 ? 11 : -11), (i / 2 ? 11 : -11), 7.5, 7.5);
        setColor(cr, palette::white);
        cairo_fill(cr);
      }
      break;
    case kSound:
      speaker(cr);
      for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 4, 0, 11 + i * 9, -0.8, 0.8);
        stroke(cr, palette::white, 4.5);
      }
      break;
    case kMute:
      speaker(cr);
      cairo_move_to(cr, 12, 10);
      cairo_line_to(cr, 28, -10);
      cairo_move_to(cr, 12, -10);
      cairo_line_to(cr, 28, 10);
      stroke(cr, palette::white, 5);
      break;
    case kHome:
      cairo_save(cr);
      cairo_scale(cr, 1.1, 1.1);
      house(cr, &edge);
      cairo_restore(cr);
      break;
    case kPrevious:
    case kNext: {
      const double s = icon == kNext ? 1 : -1;
      cairo_move_to(cr, -s * 18, 0);
      cairo_line_to(cr, s * 14, 0);
      cairo_move_to(cr, s * 2, 14);
      cairo_line_to(cr, s * 18, 0);
      cairo_line_to(cr, s * 2, -14);
      stroke(cr, palette::white, 7);
      break;
    }
    case kRefresh:
      cairo_arc(cr, 0, 0, 18, 0.5, 2 * M_PI - 0.3);
      stroke(cr, palette::white, 6);
      cairo_move_to(cr, 18 * std::cos(-0.3) + 9, 18 * std::sin(-0.3) + 2);
      cairo_line_to(cr, 18 * std::cos(-0.3), 18 * std::sin(-0.3) - 10);
      cairo_line_to(cr, 18 * std::cos(-0.3) - 9, 18 * std::sin(-0.3) + 3);
      cairo_close_path(cr);
      setColor(cr, palette::white);
      cairo_fill(cr);
      break;
    case kSettings:
      starPath(cr, 0, 0, 25, 19, 8, M_PI / 8);
      setColor(cr, palette::white);
      cairo_fill(cr);
      ellipsePath(cr, 0, 0, 8, 8);
      // The hub repeats the purple from `looks` so that it reads as a hole in the gear. Change
      // both together.
      setColor(cr, rgb(0x7A3A78));
      cairo_fill(cr);
      break;
    case kCamera:
      roundedRectPath(cr, -24, -16, 48, 32, 7);
      setColor(cr, palette::white);
      cairo_fill(cr);
      roundedRectPath(cr, -9, 14, 18, 8, 3);
      // White is still the source from the camera's body, so it isn't set again.
      cairo_fill(cr);
      ellipsePath(cr, 0, 0, 11, 11);
      setColor(cr, rgb(0x2A9D8F));
      cairo_fill(cr);
      ellipsePath(cr, 0, 0, 6, 6);
      setColor(cr, palette::white);
      cairo_fill(cr);
      break;
    case kShare: {
      const Pt a = {-14, 0}, b = {14, 15}, c = {14, -15};
      for (int pass = 0; pass < 2; ++pass) {
        const Color ink = pass == 0 ? edge : palette::white;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, c.x, c.y);
        stroke(cr, ink, pass == 0 ? 10 : 6);
        for (const Pt& p : {a, b, c}) {
          ellipsePath(cr, p.x, p.y, pass == 0 ? 11 : 9, pass == 0 ? 11 : 9);
          setColor(cr, ink);
          cairo_fill(cr);
        }
      }
      break;
    }
    case kCancel:
      for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, -15, -15);
        cairo_line_to(cr, 15, 15);
        cairo_move_to(cr, 15, -15);
        cairo_line_to(cr, -15, 15);
        // The 14 wide dark cross leaves an edge of 2.5 around the 9 wide white one.
        stroke(cr, pass == 0 ? edge : palette::white, pass == 0 ? 14 : 9);
      }
      break;
    case kClose:
      cairo_move_to(cr, -14, -14);
      cairo_line_to(cr, 14, 14);
      cairo_move_to(cr, 14, -14);
      cairo_line_to(cr, -14, 14);
      stroke(cr, palette::white, 8);
      break;
  }
  cairo_restore(cr);
}

void bigHomeButton(cairo_t* cr, int) {
  glossyDisc(cr, 0, 0, 52, palette::magenta);
  cairo_save(cr);
  // The house is designed for a disc of radius 44, so it is scaled up by the same ratio as the
  // disc, about 1.18.
  cairo_scale(cr, 52 / 44.0, 52 / 44.0);
  house(cr);
  cairo_restore(cr);
}

// Each texture is drawn around the origin. A number without a case of its own gets the round dot
// at the end.
void particleTexture(cairo_t* cr, int n) {
  // A soft white glow of radius r round the middle.
  const auto halo = [cr](double r, double alpha) {
    // The glow fades to the same white at alpha 0, so it ends without a visible rim.
    setRadial(cr, 0, 0, r, withAlpha(palette::white, alpha), withAlpha(palette::white, 0));
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
  };
  cairo_new_path(cr);
  switch (n) {
    case kSparkle:
      halo(16, 0.7);
      glint(cr, 0, 0, 16);
      break;
    case kPetal:
    case kBlossom:
      // A rose petal in pale tones (the burst tints it): notched at the top, with a vein and a
      // sheen; the blossom adds a glow and a sparkle at its tip.
      if (n == kBlossom) halo(16, 0.35);
      // The two halves mirror each other in x. They start from the point at (0, -11) and meet
      // again at (0, 7), below the lobes on either side, which forms the notch.
      cairo_move_to(cr, 0, -11);
      cairo_curve_to(cr, 9, -7, 12, 4, 7, 10);
      cairo_curve_to(cr, 4, 13, 1, 10, 0, 7);
      cairo_curve_to(cr, -1, 10, -4, 13, -7, 10);
      cairo_curve_to(cr, -12, 4, -9, -7, 0, -11);
      cairo_close_path(cr);
      setRadial(cr, -2, 3, 15, rgb(0xFFFFFF), rgb(0xD8B8C0));
      cairo_fill_preserve(cr);
      setColor(cr, withAlpha(rgb(0xB89098), 0.8));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_move_to(cr, 0, -9);
      cairo_curve_to(cr, -1, -3, -1, 2, 0, 6);
      setColor(cr, withAlpha(rgb(0xC8A0A8), 0.6));
      // The vein uses the 0.8 line width set for the outline, as a stroke doesn't reset it.
      cairo_stroke(cr);
      sheen(cr, -3, 4, 4, 4, 0.7);
      if (n == kBlossom) glint(cr, 6, 8, 7);
      break;
    case kStar:
      halo(16, 0.5);
      starPath(cr, 0, 0, 12, 5, 5);
      setColor(cr, palette::white);
      cairo_fill(cr);
      break;
    case kDrop:
      cairo_move_to(cr, 0, 12);
      cairo_curve_to(cr, 5, 2, 6, -4, 6, -6);
      cairo_curve_to(cr, 6, -10, 3, -12, 0, -12);
      cairo_curve_to(cr, -3, -12, -6, -10, -6, -6);
      cairo_curve_to(cr, -6, -4, -5, 2, 0, 12);
      cairo_close_path(cr);
      setRadial(cr, -2, -4, 12, rgb(0xFFFFFF), rgb(0xC8E4F8));
      cairo_fill(cr);
      break;
    case kSmoke:
      // A puff of a few soft lobes, so rising steam looks like billows rather than one disc.
      for (const auto& [x, y, r] :
           {std::array<double, 3>{0, 0, 32}, {-11, 6, 19}, {12, 8, 17}, {2, -12, 18}, {-4, 14, 15}}) {
        // The first lobe has radius 32 around the middle and the others stay within it: the one at
        // (-11, 6) reaches about 12.5 + 19 = 31.5. Keep to that limit when moving a lobe, so the
        // puff doesn't grow.
        cairo_new_path(cr);
        setRadial(cr, x, y, r, withAlpha(palette::white, 0.6), withAlpha(rgb(0xC8D4E4), 0));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      break;
    default:
      setRadial(cr, 0, 0, 12, withAlpha(palette::white, 1), withAlpha(palette::white, 0));
      cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
      cairo_fill(cr);
      // A solid core of radius 4 on the fading glow keeps the dot's centre crisp.
      ellipsePath(cr, 0, 0, 4, 4);
      setColor(cr, palette::white);
      cairo_fill(cr);
      break;
  }
}

}  // namespace artgen::art
