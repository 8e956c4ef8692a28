#include "WebIcons.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "Canvas.h"
#include "Style.h"

namespace artgen {

namespace {

constexpr double kUnits = 512;  // every icon is drawn on a 512-unit square, then scaled

// A gold wedding ring with a rose gem on plum silk. `bleed` fills the whole square (a maskable
// icon, which the launcher crops to its own shape), and keeps the ring inside its safe circle.
void paintIcon(cairo_t* cr, int size, bool bleed) {
  cairo_scale(cr, size / kUnits, size / kUnits);
  const double h = kUnits / 2;
  if (bleed)
    cairo_rectangle(cr, -h, -h, kUnits, kUnits);
  else
    roundedRectPath(cr, -h + 8, -h + 8, kUnits - 16, kUnits - 16, 96);
  setRadial(cr, -60, 90, 380, palette::magenta, palette::plum);
  cairo_fill(cr);

  const double scale = bleed ? 0.78 : 1.0;  // the safe circle is 80 % of the square
  cairo_scale(cr, scale, scale);
  // The ring: a thick gold band, darker at its inner edge, lit from the top left.
  const double cy = -40, r = 128, band = 30;
  cairo_new_path(cr);
  cairo_arc(cr, 0, cy, r, 0, 2 * M_PI);
  cairo_set_line_width(cr, band + 10);
  setColor(cr, palette::goldDeep);
  cairo_stroke(cr);
  cairo_arc(cr, 0, cy, r, 0, 2 * M_PI);
  cairo_set_line_width(cr, band);
  setRadial(cr, -70, cy + 90, 260, lighter(palette::gold, 0.5), palette::gold);
  cairo_stroke(cr);
  cairo_arc(cr, 0, cy, r + band * 0.2, M_PI * 0.55, M_PI * 0.95);
  cairo_set_line_width(cr, band * 0.25);
  setColor(cr, withAlpha(palette::white, 0.7));
  cairo_stroke(cr);

  // The setting and its gem on top of the band.
  cairo_move_to(cr, -34, cy + r - 6);
  cairo_line_to(cr, 34, cy + r - 6);
  cairo_line_to(cr, 22, cy + r + 26);
  cairo_line_to(cr, -22, cy + r + 26);
  cairo_close_path(cr);
  fillShaded(cr, palette::gold, cy + r - 6, cy + r + 26, 4);
  gem(cr, 0, cy + r + 62, 50, palette::rose);

  glint(cr, 150, 170, 30);
  glint(cr, -160, -150, 22, palette::blush);
}

bool writeIcon(const std::filesystem::path& dir, const std::string& name, int size, bool bleed) {
  Picture p = render(Frame{0, 0, size, size, false}, [&](cairo_t* cr) { paintIcon(cr, size, bleed); });
  return writePng(p, (dir / name).string());
}

}  // namespace

bool writeWebIcons(const std::string& dir) {
  const std::filesystem::path out(dir);
  return writeIcon(out, "favicon.png", 32, false) && writeIcon(out, "apple-touch-icon.png", 180, true) &&
         writeIcon(out, "icon-192.png", 192, false) && writeIcon(out, "icon-512.png", 512, false) &&
         writeIcon(out, "icon-maskable-512.png", 512, true);
}

}  // namespace artgen
