/*
 * Loads fonts from memory and draws their glyphs as 8-bit coverage with FreeType. The bytes pass
 * the table check, then a face takes its own copy and opens it; a failure at any of these steps
 * gives null. The service and its faces share one library handle. Metrics, glyphs and kerning set
 * the wanted size on the face before reading from it, so a face carries state from call to call.
 */
#include "native/FreeTypeFontService.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace vel {

namespace {

uint32_t bigEndian(const Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

// FreeType opens a font whose table directory fits even when the tables it lists do not, and then
// draws nothing: a font cut short must be refused when it is loaded, not discovered glyph by glyph.
bool tablesWithinFile(const Bytes& ttf) {
  if (ttf.size() < 12) return false;
  if (bigEndian(ttf, 0, 4) == 0x74746366) return true;  // 'ttcf': a collection; FreeType checks its fonts
  size_t tables = bigEndian(ttf, 4, 2);
  // A 12-byte header, then 16 bytes per table: 10 tables need at least 172 bytes.
  if (12 + tables * 16 > ttf.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    // Held in 64 bits so the sum of two large 32-bit values cannot wrap and pass the test.
    uint64_t offset = bigEndian(ttf, 12 + i * 16 + 8, 4), length = bigEndian(ttf, 12 + i * 16 + 12, 4);
    if (offset + length > ttf.size()) return false;
  }
  return true;
}

class FreeTypeFace final : public FontFace {
 public:
  FreeTypeFace(std::shared_ptr<void> library, Bytes bytes)
      : _library(std::move(library)), _bytes(std::move(bytes)) {}
  ~FreeTypeFace() override {
    // Runs before the members are destroyed, so the face is closed while its bytes and library
    // still exist.
    if (_face) FT_Done_Face(_face);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  bool open() {
    auto lib = static_cast<FT_Library>(_library.get());
    // FreeType does not copy the bytes, so _bytes must stay unchanged while the face is open.
    // Fonts with only fixed bitmaps are refused.
    return FT_New_Memory_Face(lib, _bytes.data(), FT_Long(_bytes.size()), 0, &_face) == 0 &&
           (_face->face_flags & FT_FACE_FLAG_SCALABLE);
  }

  FontMetrics metrics(float pixelSize) override {
    if (!setSize(pixelSize)) return {};
    const FT_Size_Metrics& m = _face->size->metrics;
    // FreeType counts in 1/64 pixel, with depths below the baseline negative: a descender of -320
    // becomes 5.
    return {float(m.ascender) / 64.f, -float(m.descender) / 64.f, float(m.height) / 64.f};
  }

  GlyphBitmap renderGlyph(char32_t codepoint, float pixelSize) override {
    GlyphBitmap g;
    if (!setSize(pixelSize)) return g;
    if (FT_Load_Char(_face, FT_ULong(codepoint), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
    FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // Set before the bitmap is looked at, so a space keeps its advance though it has no pixels.
    g.advance = float(slot->advance.x) / 64.f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
      // Rows in FreeType's buffer lie pitch bytes apart, which may be more than the width; the
      // copy is packed tight.
      const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
      std::copy(row, row + g.width, g.coverage.begin() + std::ptrdiff_t(y) * g.width);
    }
    return g;
  }

  float kerning(char32_t left, char32_t right, float pixelSize) override {
    if (!FT_HAS_KERNING(_face) || !setSize(pixelSize)) return 0.f;
    FT_Vector k{};
    FT_UInt l = FT_Get_Char_Index(_face, FT_ULong(left)), r = FT_Get_Char_Index(_face, FT_ULong(right));
    if (FT_Get_Kerning(_face, l, r, FT_KERNING_DEFAULT, &k) != 0) return 0.f;
    return float(k.x) / 64.f;
  }

 private:
  bool setSize(float pixelSize) {
    // Written as a negation so NaN is refused too.
    if (!(pixelSize > 0.f) || pixelSize > 2048.f) return false;
    if (pixelSize == _size) return true;
    // At 72 dpi a point is a pixel, and sizes go in as 1/64 units: 12.5 becomes 800.
    if (FT_Set_Char_Size(_face, 0, FT_F26Dot6(std::lround(pixelSize * 64.f)), 72, 72) != 0) return false;
    _size = pixelSize;
    return true;
  }

  std::shared_ptr<void> _library;
  Bytes _bytes;
  FT_Face _face = nullptr;
  float _size = 0.f;
};

}  // namespace

FreeTypeFontService::FreeTypeFontService() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0)
    _library = std::shared_ptr<void>(lib, [](void* p) { FT_Done_FreeType(static_cast<FT_Library>(p)); });
}

FreeTypeFontService::~FreeTypeFontService() = default;

std::shared_ptr<FontFace> FreeTypeFontService::loadFace(const Bytes& ttf) {
  if (!_library || !tablesWithinFile(ttf)) return nullptr;
  auto face = std::make_shared<FreeTypeFace>(_library, ttf);
  if (!face->open()) return nullptr;
  return face;
}

}  // namespace vel
