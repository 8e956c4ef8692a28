/*
 * Lays thumbnails out row by row, 20 to a row from the top left, on one page and writes it as a
 * PNG, returning writePng's result. The sheet only borrows the thumbnails, so each pointer must be
 * non-null and stay valid until the call returns.
 */
#include "ContactSheet.h"

#include "Style.h"

namespace artgen {

bool writeContactSheet(const std::vector<SheetItem>& items, const std::string& path) {
  const int cellW = 120, cellH = 128, cols = 20;
  // Rounds up so a part-filled row still counts: 41 items give (41 + 19) / 20 = 3 rows.
  const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
  const int w = cols * cellW, h = rows * cellH;
  Frame frame{w / 2.0, h / 2.0, w, h, true};
  Picture sheet = render(frame, [&](cairo_t* cr) {
    for (size_t i = 0; i < items.size(); ++i) {
      const int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
      const double x0 = c * cellW, yTop = h - r * cellH;
      // A checker shows transparency.
      for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
          cairo_rectangle(cr, x0 + 12 + cx * 12, yTop - 6 - (cy + 1) * 12, 12, 12);
          setColor(cr, (cx + cy) % 2 ? rgb(0xE6E6E6) : rgb(0xFAFAFA));
          cairo_fill(cr);
        }
      const Picture& t = *items[i].thumb;
      // Thumbnails keep their own size and are centred on the 96-unit checker; one 60 wide starts
      // 18 in. A larger one would spill over it.
      const double px = x0 + 12 + (96 - t.width()) / 2.0, pyTop = yTop - 6 - (96 - t.height()) / 2.0;
      cairo_save(cr);
      // Thumbnails are stored y down; flip them into the y-up page.
      cairo_translate(cr, px, pyTop);
      cairo_scale(cr, 1, -1);
      cairo_set_source_surface(cr, t.surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string label = items[i].name;
      if (textWidth(cr, label, 10, FontId::Sans) > cellW - 4) {
        while (label.size() > 1 && textWidth(cr, label + "...", 10, FontId::Sans) > cellW - 4)
          label.pop_back();
        label += "...";
      }
      drawText(cr, label, x0 + cellW / 2.0, yTop - 118, 10, FontId::Sans, palette::ink);
    }
  });
  return writePng(sheet, path);
}

}  // namespace artgen
