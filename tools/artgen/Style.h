// The house style: flat shapes with soft vertical gradients, a darker outline of the same hue,
// a warm bridal palette, and glossy round buttons. Every painter draws through these helpers so
// the pack looks like one set.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace artgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

Color rgb(unsigned hex, double alpha = 1.0);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double t);  // towards white
Color darker(Color c, double t);   // towards black
Color withAlpha(Color c, double a);

namespace palette {
inline const Color gold = rgb(0xE8B14A);
inline const Color goldDeep = rgb(0xB8842A);
inline const Color maroon = rgb(0x8E1B3A);
inline const Color rose = rgb(0xE0607E);
inline const Color blush = rgb(0xF6B7C1);
inline const Color saffron = rgb(0xF29A38);
inline const Color cream = rgb(0xFFF4E0);
inline const Color ivory = rgb(0xFFFBF3);
inline const Color teal = rgb(0x2A9D8F);
inline const Color magenta = rgb(0xB0246A);
inline const Color plum = rgb(0x5E2750);
inline const Color ink = rgb(0x3A1F2B);
inline const Color white = rgb(0xFFFFFF);
inline const Color skin = rgb(0xF2C29B);
inline const Color skinShade = rgb(0xD99A74);
inline const Color hair = rgb(0x2B1A16);
}  // namespace palette

void setColor(cairo_t* cr, Color c);
// Vertical two-stop gradient from `top` at y1 to `bottom` at y0 (y up).
void setVGradient(cairo_t* cr, double y0, Color bottom, double y1, Color top);
// Radial gradient centred at (x, y).
void setRadial(cairo_t* cr, double x, double y, double r, Color inner, Color outer);

// Paths (y up).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);

// Fills the current path with a vertical gradient lit from above, then outlines it.
void fillShaded(cairo_t* cr, Color base, double yBottom, double yTop, double outline = 2.5);
// Fills the current path flat, then outlines it with a darker shade of the fill.
void fillOutlined(cairo_t* cr, Color base, double outline = 2.5);
// A soft white sheen over the upper part of an ellipse.
void sheen(cairo_t* cr, double cx, double cy, double rx, double ry, double strength = 0.45);
// A small four-pointed glint.
void glint(cairo_t* cr, double x, double y, double size, Color c = palette::white);
// A faceted round jewel with a glint, in a setting of the given metal. Clear stones (near white)
// are cut as diamonds: ice-blue facets and a larger sparkle.
void gem(cairo_t* cr, double x, double y, double r, Color c, Color setting = palette::goldDeep);
// A pearl.
void pearl(cairo_t* cr, double x, double y, double r);

// A round glossy button face of radius r centred at (cx, cy), with a gold rim.
void glossyDisc(cairo_t* cr, double cx, double cy, double r, Color base);

// Runs `draw` into a group and paints it blurred by about `radius` drawing units (a Gaussian of
// that standard deviation, measured through the current transform, so every scale of a picture
// blurs alike). Leaves the current path empty.
void paintSoftened(cairo_t* cr, double radius, const std::function<void()>& draw);

enum class FontId { Sans, SansBold, Serif };
// Text centred on (x, y) baseline-middle, y up. Outline 0 draws no outline.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double size, FontId font, Color fill,
              Color outline = {}, double outlineWidth = 0);
double textWidth(cairo_t* cr, const std::string& text, double size, FontId font);

}  // namespace artgen
