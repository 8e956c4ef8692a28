#include "StbFontService.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "services/BigEndian.h"

namespace vel {

namespace {

// The sum of a table's big-endian words, the last one zero-padded; `skip` names a word read as 0
// (the head table's checkSumAdjustment, which is left out of its own table's sum).
uint32_t tableChecksum(const Bytes& b, size_t offset, size_t length, size_t skip) {
  uint32_t sum = 0;
  for (size_t at = 0; at < length; at += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (at + k < length ? b[offset + at + k] : 0);
    if (at != skip) sum += word;
  }
  return sum;
}

// The TrueType reader trusts every offset inside the file, so a damaged font must never reach it:
// each table the directory lists must lie within the file and add up to the checksum the directory
// gives it. A font cut short, overwritten or flipped anywhere is refused at load, where it is named
// once. Fonts only ever come from the game's own pack; this guards against damage, not forgery.
bool fontIsWhole(const Bytes& ttf) {
  if (ttf.size() < 12) return false;
  size_t directory = 0;
  if (bigEndian(ttf, 0, 4) == 0x74746366) {  // 'ttcf': a collection; the first font is the one read
    if (ttf.size() < 16) return false;
    directory = bigEndian(ttf, 12, 4);
    if (uint64_t(directory) + 12 > ttf.size()) return false;
  }
  const size_t tables = bigEndian(ttf, directory + 4, 2);
  if (tables == 0 || directory + 12 + tables * 16 > ttf.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = directory + 12 + i * 16;
    const uint32_t tag = bigEndian(ttf, record, 4), checksum = bigEndian(ttf, record + 4, 4);
    const uint64_t offset = bigEndian(ttf, record + 8, 4), length = bigEndian(ttf, record + 12, 4);
    if (offset + length > ttf.size()) return false;
    const size_t skip = tag == 0x68656164 ? 8 : size_t(-1);  // 'head'
    if (tableChecksum(ttf, size_t(offset), size_t(length), skip) != checksum) return false;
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
    if (!validSize(pixelSize)) return {};
    // Each glyph is drawn once a size: a label is measured glyph by glyph before it is drawn, and
    // one whose text changes every frame (a percentage) would draw the same few glyphs each time.
    uint32_t sizeBits;
    std::memcpy(&sizeBits, &pixelSize, 4);
    const uint64_t key = uint64_t(codepoint) << 32 | sizeBits;
    if (auto known = _glyphs.find(key); known != _glyphs.end()) return known->second;
    if (_glyphs.size() >= kMaxGlyphs) _glyphs.clear();
    return _glyphs.emplace(key, drawGlyph(codepoint, pixelSize)).first->second;
  }

  float kerning(char32_t left, char32_t right, float pixelSize) override {
    if (!validSize(pixelSize)) return 0.f;
    return std::round(float(stbtt_GetCodepointKernAdvance(&_font, int(left), int(right))) * scale(pixelSize));
  }

 private:
  // Enough for every glyph of a few sizes; past it the glyphs are forgotten and drawn afresh.
  static constexpr size_t kMaxGlyphs = 2048;

  GlyphBitmap drawGlyph(char32_t codepoint, float pixelSize) {
    GlyphBitmap g;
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

  static bool validSize(float pixelSize) { return pixelSize > 0.f && pixelSize <= 2048.f; }
  float scale(float pixelSize) { return stbtt_ScaleForMappingEmToPixels(&_font, pixelSize); }

  Bytes _bytes;
  stbtt_fontinfo _font{};
  std::unordered_map<uint64_t, GlyphBitmap> _glyphs;  // by codepoint and size
};

}  // namespace

std::shared_ptr<FontFace> StbFontService::loadFace(const Bytes& ttf) {
  if (!fontIsWhole(ttf)) return nullptr;
  auto face = std::make_shared<StbFace>(ttf);
  if (!face->open()) return nullptr;
  return face;
}

}  // namespace vel
