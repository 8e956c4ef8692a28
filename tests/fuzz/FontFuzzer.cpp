// The TrueType loader: any bytes give a face or nothing, and a face answers metrics, glyphs and
// kerning at the game's sizes without overrunning, whatever its tables hold.
#include <cstdint>
#include <cstdlib>

#include "portable/StbFontService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vel::StbFontService fonts;
  std::shared_ptr<vel::FontFace> face = fonts.loadFace(vel::Bytes(data, data + size));
  if (!face) return 0;
  for (float px : {12.f, 40.f}) {
    face->metrics(px);
    for (char32_t c : {U'A', U'g', U'%', U' ', U'\u00e9', char32_t(0x1F600)}) {
      vel::GlyphBitmap g = face->renderGlyph(c, px);
      if (g.coverage.size() != size_t(g.width) * size_t(g.height)) std::abort();
    }
    face->kerning(U'A', U'V', px);
  }
  return 0;
}
