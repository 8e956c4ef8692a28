/*
 * Draws decorated shapes and text onto a cairo context whose y axis points up, which is why
 * gradients run from a lower to an upper y and text is flipped. The path helpers append outlines
 * to the current path and the source helpers set the colour, so a caller builds a path, sets a
 * source, then fills or strokes, which empties the path. The ornament painters bundle those steps
 * inside save and restore, but cairo keeps the path outside that saved state, so leftover outlines
 * would still be painted or lost. Text uses a set of font faces held per thread, and softened
 * drawing goes to a temporary group that is blurred and painted back.
 */
#include "Style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace artgen {

// Takes 0xRRGGBB and ignores higher bits; 0xB8C8E0 gives red 184 / 255, about 0.72.
Color rgb(unsigned hex, double alpha) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Interpolates alpha along with the colours and does not clamp t: 0 gives a, 1 gives b. The two
// shading helpers below pass c.a in the target, so their alpha stays unchanged.
Color mix(Color a, Color b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color lighter(Color c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Color darker(Color c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Color withAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Beyond y0 and y1 the end colours simply continue, as cairo pads gradients by default. The
// context holds its own reference after cairo_set_source, so the local one can be dropped at once.
void setVGradient(cairo_t* cr, double y0, Color bottom, double y1, Color top) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_pattern_add_color_stop_rgba(p, 1, top.r, top.g, top.b, top.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double x, double y, double r, Color inner, Color outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// Scales a unit circle, then restores the matrix before anything is stroked, so an outline keeps
// an even width. Both radii must be nonzero, because a zero scale puts the context into an error
// state.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so that corners cannot overlap: a 40 by 10 box
  // asked for 8 gets 5.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Alternates outer and inner vertices, starting with a tip straight up when turn is 0. With 5
// points there are 10 vertices, 36 degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double a = M_PI / 2 + turn + i * M_PI / points;
    const double r = (i % 2) ? inner : outer;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

namespace {

// Fills the current path with the source already set, then, with a positive width, strokes it in
// a darker shade of the base colour.
void fillAndOutline(cairo_t* cr, Color base, double outline) {
  if (outline > 0) {
    // Filling must come first, while the caller's source is still set, and must preserve the path
    // for the stroke. The stroke is centred on the edge, so half of its width lies outside the
    // shape.
    cairo_fill_preserve(cr);
    setColor(cr, darker(withAlpha(base, 1), 0.45));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

}  // namespace

void fillShaded(cairo_t* cr, Color base, double yBottom, double yTop, double outline) {
  setVGradient(cr, yBottom, darker(base, 0.12), yTop, lighter(base, 0.22));
  fillAndOutline(cr, base, outline);
}

void fillOutlined(cairo_t* cr, Color base, double outline) {
  setColor(cr, base);
  fillAndOutline(cr, base, outline);
}

// Covers the upper half only: the ellipse spans cy to cy + 0.84 ry, and the gradient runs over the
// same span from transparent to strength. The current path should be empty on entry, since the
// ellipse is added to it.
void sheen(cairo_t* cr, double cx, double cy, double rx, double ry, double strength) {
  cairo_save(cr);
  ellipsePath(cr, cx, cy + ry * 0.42, rx * 0.72, ry * 0.42);
  setVGradient(cr, cy, {1, 1, 1, 0}, cy + ry * 0.84, {1, 1, 1, strength});
  cairo_fill(cr);
  cairo_restore(cr);
}

void glint(cairo_t* cr, double x, double y, double size, Color c) {
  cairo_save(cr);
  starPath(cr, x, y, size, size * 0.22, 4);
  setColor(cr, c);
  cairo_fill(cr);
  cairo_restore(cr);
}

void gem(cairo_t* cr, double x, double y, double r, Color c, Color setting) {
  cairo_save(cr);
  cairo_new_path(cr);
  for (int i = 0; i < 8; ++i) {
    // The offset of an eighth of pi puts flat sides, not corners, at the top, bottom, left and
    // right.
    const double a = i * M_PI / 4 + M_PI / 8;
    const double px = x + r * std::cos(a), py = y + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, px, py);
    else
      cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
  // Even the weakest channel must exceed 0.85, so only near-white stones count as clear; they get
  // a bluish edge instead of a darker shade of their own colour.
  const bool clear = std::min({c.r, c.g, c.b}) > 0.85;
  if (clear)
    setRadial(cr, x - r * 0.3, y + r * 0.3, r * 1.3, palette::white, rgb(0xB8C8E0));
  else
    setRadial(cr, x - r * 0.3, y + r * 0.3, r * 1.3, lighter(c, 0.55), darker(c, 0.25));
  cairo_fill_preserve(cr);
  setColor(cr, setting);
  cairo_set_line_width(cr, std::max(0.8, r * 0.22));
  cairo_stroke(cr);
  if (clear) {  // the table and a few facet lines catch the light
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
      // These spokes point at the middles of the diagonal sides, which lie about 0.92 r from the
      // centre, so they stop just short of the edge.
      const double a = i * M_PI / 2 + M_PI / 4;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + r * 0.85 * std::cos(a), y + r * 0.85 * std::sin(a));
    }
    setColor(cr, withAlpha(rgb(0x6A7E9C), 0.5));
    cairo_set_line_width(cr, std::max(0.4, r * 0.1));
    cairo_stroke(cr);
    glint(cr, x - r * 0.2, y + r * 0.25, r * 0.9);
  } else {
    glint(cr, x - r * 0.3, y + r * 0.3, r * 0.55);
  }
  cairo_restore(cr);
}

void pearl(cairo_t* cr, double x, double y, double r) {
  cairo_save(cr);
  cairo_new_path(cr);
  ellipsePath(cr, x, y, r, r);
  setRadial(cr, x - r * 0.35, y + r * 0.35, r * 1.4, {1, 1, 1, 1}, rgb(0xD9CFC2));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(0xA89C8C));
  cairo_set_line_width(cr, std::max(0.6, r * 0.15));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Paints from back to front, each layer covering part of the last. At r = 100 the shadow shifts 4
// right and 8 down, the face has radius 86, leaving a rim of 14, and the closing edge line is 4
// wide.
void glossyDisc(cairo_t* cr, double cx, double cy, double r, Color base) {
  cairo_save(cr);
  cairo_new_path(cr);
  // Drop shadow.
  ellipsePath(cr, cx + r * 0.04, cy - r * 0.08, r, r);
  setColor(cr, {0.2, 0.05, 0.1, 0.3});
  cairo_fill(cr);
  // Gold rim.
  ellipsePath(cr, cx, cy, r, r);
  setVGradient(cr, cy - r, palette::goldDeep, cy + r, lighter(palette::gold, 0.5));
  cairo_fill(cr);
  // Face.
  const double f = r * 0.86;
  ellipsePath(cr, cx, cy, f, f);
  // The highlight sits 0.35 f above the centre, so a gradient radius of 1.35 f reaches its darkest
  // colour exactly at the bottom of the face.
  setRadial(cr, cx, cy + f * 0.35, f * 1.35, lighter(base, 0.35), darker(base, 0.3));
  cairo_fill(cr);
  sheen(cr, cx, cy, f, f, 0.55);
  ellipsePath(cr, cx, cy, r, r);
  setColor(cr, darker(palette::goldDeep, 0.35));
  cairo_set_line_width(cr, std::max(1.5, r * 0.04));
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {

struct Fonts {
  FT_Library lib = nullptr;
  FT_Face faces[3] = {};
  cairo_font_face_t* cairoFaces[3] = {};
  Fonts() {
    if (FT_Init_FreeType(&lib)) {
      std::fprintf(stderr, "artgen: FreeType did not start\n");
      std::exit(1);
    }
    // FontId values index this array directly, so its order must match the enum.
    const char* paths[3] = {ARTGEN_SANS, ARTGEN_SANS_BOLD, ARTGEN_SERIF};
    for (int i = 0; i < 3; ++i) {
      if (FT_New_Face(lib, paths[i], 0, &faces[i])) {
        std::fprintf(stderr, "artgen: cannot load the font %s\n", paths[i]);
        std::exit(1);
      }
      cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(faces[i], 0);
    }
  }
  ~Fonts() {
    for (int i = 0; i < 3; ++i) cairo_font_face_destroy(cairoFaces[i]);
    // The FT faces stay alive until cairo lets go of them; the process is ending anyway.
  }
};

// One FreeType instance a thread: FT faces are not safe to share across threads.
Fonts& fonts() {
  thread_local Fonts f;
  return f;
}

// Changes the context's font state, so callers wrap it in save and restore. With hinting and
// metric rounding off, advances scale smoothly with size instead of snapping to whole pixels.
void selectFont(cairo_t* cr, double size, FontId font) {
  cairo_set_font_face(cr, fonts().cairoFaces[static_cast<int>(font)]);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, double size, FontId font) {
  cairo_save(cr);
  selectFont(cr, size, font);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  // The advance includes side bearings and trailing spaces, unlike the inked width, and matches
  // what drawText uses for centring.
  return e.x_advance;
}

// x is the horizontal centre and y the baseline: text with an advance of 120 starts 60 left of x.
// Translating before flipping keeps the baseline at y.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, FontId font, Color fill,
              Color outline, double outlineWidth) {
  cairo_save(cr);
  selectFont(cr, size, font);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, -1);  // glyphs are drawn y down
  cairo_new_path(cr);
  cairo_move_to(cr, -e.x_advance / 2, 0);
  cairo_text_path(cr, text.c_str());
  if (outlineWidth > 0) {
    setColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, which then covers the inner half; with an opaque fill, a width of 4
    // shows as about 2 around the letters.
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {

// One pass of a box blur of half-width r along rows (or columns) of premultiplied ARGB pixels.
void boxBlurPass(uint8_t* data, int w, int h, int stride, int r, bool rows) {
  const int lines = rows ? h : w, length = rows ? w : h;
  std::vector<int> sum(4);
  std::vector<uint8_t> line(size_t(length) * 4);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) {
      return rows ? data + size_t(l) * stride + size_t(i) * 4 : data + size_t(i) * stride + size_t(l) * 4;
    };
    // Works from a copy because the output overwrites the same pixels that later windows still
    // have to read.
    for (int i = 0; i < length; ++i) std::memcpy(&line[size_t(i) * 4], at(i), 4);
    std::fill(sum.begin(), sum.end(), 0);
    // Pixels beyond the ends count as transparent, so content touching the border fades there.
    auto px = [&](int i, int c) { return i < 0 || i >= length ? 0 : int(line[size_t(i) * 4 + size_t(c)]); };
    for (int i = -r; i <= r; ++i)
      for (int c = 0; c < 4; ++c) sum[size_t(c)] += px(i, c);
    const int width = 2 * r + 1;
    for (int i = 0; i < length; ++i) {
      uint8_t* out = at(i);
      for (int c = 0; c < 4; ++c) {
        // Rounds to nearest: with r = 1, a lone 255 among zeros becomes 85, 85, 85. The next line
        // slides the window by one pixel, so the cost per pixel does not grow with r.
        out[c] = uint8_t((sum[size_t(c)] + width / 2) / width);
        sum[size_t(c)] += px(i + r + 1, c) - px(i - r, c);
      }
    }
  }
}

}  // namespace

// The radius is in user units and acts as the blur's sigma. draw must balance its own saves and
// groups, or popping the group here fails. On return the path is empty and the group is still the
// source.
void paintSoftened(cairo_t* cr, double radius, const std::function<void()>& draw) {
  cairo_push_group(cr);
  draw();
  cairo_new_path(cr);
  cairo_pattern_t* group = cairo_pop_group(cr);
  cairo_surface_t* surface = nullptr;
  double dx = radius, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  // Measures the radius in device pixels, so the blur follows the context's scale; only the x
  // direction is measured, and it serves both axes.
  const double sigma = std::hypot(dx, dy);
  // Three box passes of half-width r approximate a Gaussian of sigma² = r (r + 1).
  const int r = int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
  // The blur edits 4-byte pixels directly, so any other kind of surface is painted back unblurred.
  // The surface belongs to the pattern and is not released separately.
  if (r > 0 && cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
      cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards,
    // so that pending drawing and cached copies stay consistent.
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int pass = 0; pass < 3; ++pass) {
      boxBlurPass(data, w, h, stride, r, true);
      boxBlurPass(data, w, h, stride, r, false);
    }
    cairo_surface_mark_dirty(surface);
  }
  cairo_set_source(cr, group);
  cairo_paint(cr);
  cairo_pattern_destroy(group);
}

}  // namespace artgen
