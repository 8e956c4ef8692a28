#include "StbFontService.h"

#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace vel {

namespace {

uint32_t bigEndian(const Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

// A font whose table directory fits while the tables it lists run past the end would be opened and
// then draw nothing (or read past its bytes): a font cut short is refused when it is loaded.
bool tablesWithinFile(const Bytes& ttf) {
  if (ttf.size() < 12) return false;
  if (bigEndian(ttf, 0, 4) == 0x74746366) return true;  // 'ttcf': a collection; its fonts are checked on open
  size_t tables = bigEndian(ttf, 4, 2);
  if (12 + tables * 16 > ttf.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    uint64_t offset = bigEndian(ttf, 12 + i * 16 + 8, 4), length = bigEndian(ttf, 12 + i * 16 + 12, 4);
    if (offset + length > ttf.size()) return false;
  }
  return true;
}

class StbFace final : public FontFace {
 public:
  explicit StbFace(Bytes bytes) : _bytes(std::move(bytes)) {}

  bool open() {
    int offset = stbtt_GetFontOffsetForIndex(_bytes.data(), 0);
    return offset >= 0 && stbtt_InitFont(&_font, _bytes.data(), offset) != 0;
  }

  FontMetrics metrics(float pixelSize) override {
    if (!validSize(pixelSize)) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_font, &ascent, &descent, &gap);
    const float s = scale(pixelSize);
    return {std::ceil(float(ascent) * s), -std::floor(float(descent) * s),
            std::round(float(ascent - descent + gap) * s)};
  }

  GlyphBitmap renderGlyph(char32_t codepoint, float pixelSize) override {
    GlyphBitmap g;
    if (!validSize(pixelSize)) return g;
    const int glyph = stbtt_FindGlyphIndex(&_font, int(codepoint));
    const float s = scale(pixelSize);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_font, glyph, &advance, &lsb);
    g.advance = std::round(float(advance) * s);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_font, glyph, s, s, &x0, &y0, &x1, &y1);
    g.bearingX = x0;
    g.bearingY = -y0;
    if (x1 <= x0 || y1 <= y0) return g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    stbtt_MakeGlyphBitmap(&_font, g.coverage.data(), g.width, g.height, g.width, s, s, glyph);
    return g;
  }

  float kerning(char32_t left, char32_t right, float pixelSize) override {
    if (!validSize(pixelSize)) return 0.f;
    return std::round(float(stbtt_GetCodepointKernAdvance(&_font, int(left), int(right))) * scale(pixelSize));
  }

 private:
  static bool validSize(float pixelSize) { return pixelSize > 0.f && pixelSize <= 2048.f; }
  float scale(float pixelSize) { return stbtt_ScaleForMappingEmToPixels(&_font, pixelSize); }

  Bytes _bytes;
  stbtt_fontinfo _font{};
};

}  // namespace

std::shared_ptr<FontFace> StbFontService::loadFace(const Bytes& ttf) {
  if (!tablesWithinFile(ttf)) return nullptr;
  auto face = std::make_shared<StbFace>(ttf);
  if (!face->open()) return nullptr;
  return face;
}

}  // namespace vel
