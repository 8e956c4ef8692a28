/*
 * Turns a notice's text into a finished RGBA card in two passes. The bytes become code points and
 * then lines; the first pass renders each glyph and adds up advances to find the widest line,
 * which fixes the card's size, and the second blends the kept glyphs towards white on the card. A
 * missing font changes only the measures and leaves the glyphs blank.
 */
#include "NoticePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"

namespace vel {

namespace {

constexpr Color4B kCard{24, 20, 32, 210};

// Decodes UTF-8; a broken sequence shows as '?' rather than ending the line.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = uint8_t(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra <= 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // The bounds test comes before the loop reads the following bytes, so a sequence cut off by
    // the end of the text is broken, not read past.
    bool ok = extra >= 0 && i + size_t(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto next = uint8_t(s[i + size_t(k)]);
      ok = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    out += ok ? cp : U'?';
    i += ok ? size_t(extra) + 1 : 1;
  }
  return out;
}

std::vector<std::u32string> splitLines(const std::u32string& text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

}  // namespace

NoticePainter NoticePainter::fromAsset(const std::string& fontFile) {
  const auto& services = Services::get();
  std::shared_ptr<FontFace> face;
  if (auto bytes = services.files->readFile(fontFile)) face = services.fonts->loadFace(*bytes);
  if (!face) logError("notices will have no text: the font %s could not be loaded", fontFile.c_str());
  return NoticePainter(std::move(face));
}

Image NoticePainter::paint(const std::string& text, float pixelSize) const {
  if (text.empty()) return {};
  auto lines = splitLines(decodeUtf8(text));
  FontMetrics m = _face ? _face->metrics(pixelSize) : FontMetrics{};
  float lineHeight = m.lineHeight > 0.f ? m.lineHeight : pixelSize * 1.25f;
  float ascender = m.ascender > 0.f ? m.ascender : pixelSize * 0.9f;
  int pad = int(std::lround(pixelSize * 0.6f));

  std::vector<std::vector<GlyphBitmap>> glyphs(lines.size());
  float widest = 0.f;
  for (size_t l = 0; l < lines.size(); ++l) {
    float width = 0.f;
    for (char32_t c : lines[l]) {
      GlyphBitmap g = _face ? _face->renderGlyph(c, pixelSize) : GlyphBitmap{};
      // Half the glyph size for each character keeps the blank card about as wide as its text
      // would be.
      if (!_face) g.advance = pixelSize * 0.5f;
      width += g.advance;
      glyphs[l].push_back(std::move(g));
    }
    widest = std::max(widest, width);
  }
  int w = int(std::ceil(widest)) + 2 * pad;
  int h = int(std::ceil(lineHeight * float(lines.size()))) + 2 * pad;
  Image card(w, h, kCard);

  for (size_t l = 0; l < lines.size(); ++l) {
    float pen = float(pad);
    // Measured from the top for each line, so rounding does not add up. At size 20 without a font,
    // pad is 12, ascender 18 and line height 25: the baselines are 30 and 55.
    int baseline = pad + int(std::lround(ascender + lineHeight * float(l)));
    for (const auto& g : glyphs[l]) {
      int left = int(std::lround(pen)) + g.bearingX;
      int top = baseline - g.bearingY;
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          int px = left + x, py = top + y;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          unsigned c = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
          Color4B d = card.at(px, py);
          // Moves a channel towards 255 by the coverage, rounded to nearest: 24 at coverage 128
          // becomes 24 + 29695 / 255 = 140. Alpha is mixed too, so full coverage gives opaque
          // white.
          auto mix = [c](uint8_t from) { return uint8_t(from + ((255u - from) * c + 127u) / 255u); };
          card.set(px, py, {mix(d.r), mix(d.g), mix(d.b), mix(d.a)});
        }
      }
      pen += g.advance;
    }
  }
  return card;
}

}  // namespace vel
