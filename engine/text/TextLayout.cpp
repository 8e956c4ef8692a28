/*
 * Turns UTF-8 text into a picture in three passes: decode to code points, break into measured
 * lines, then stamp each glyph's coverage into the alpha of a white, transparent image. Measuring
 * and drawing walk a line the same way, advances plus kerning between neighbours; change both
 * together, or centred and right-aligned lines drift.
 */
#include "text/TextLayout.h"

#include <cmath>
#include <vector>

namespace vel {

std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte,
    // or 0xF8 and above, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The shifted mask strips the length bits from the lead byte. For E2 82 AC extra is 2, so 0xE2
    // & 0x0F leaves 2, and the loop makes that 0x82, then 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips one byte only, so a valid character right after a cut-off sequence is still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

namespace {

struct Line {
  std::u32string text;
  float width = 0.f;
};

float advanceOf(FontFace& face, const std::u32string& s, float size) {
  float w = 0.f;
  for (size_t i = 0; i < s.size(); ++i) {
    w += face.renderGlyph(s[i], size).advance;
    if (i + 1 < s.size()) w += face.kerning(s[i], s[i + 1], size);
  }
  return w;
}

std::vector<Line> breakLines(FontFace& face, const std::u32string& text, const TextStyle& style) {
  std::vector<std::u32string> paragraphs(1);
  for (char32_t c : text) {
    if (c == U'\n')
      paragraphs.emplace_back();
    else
      paragraphs.back().push_back(c);
  }
  std::vector<Line> lines;
  for (const std::u32string& para : paragraphs) {
    if (style.box.width <= 0.f) {
      lines.push_back({para, advanceOf(face, para, style.fontSize)});
      continue;
    }
    // Greedy word wrap at spaces.
    std::u32string current;
    size_t i = 0;
    // The <= lets a trailing space yield one last empty word, which keeps that space on the line.
    while (i <= para.size()) {
      size_t j = para.find(U' ', i);
      if (j == std::u32string::npos) j = para.size();
      std::u32string word = para.substr(i, j - i);
      std::u32string candidate = current.empty() ? word : current + U' ' + word;
      // In a box 100 wide, a line of 60 and a word of 60 do not fit together: the line is stored,
      // the word starts the next one and the space between them is dropped.
      if (!current.empty() && advanceOf(face, candidate, style.fontSize) > style.box.width) {
        lines.push_back({current, advanceOf(face, current, style.fontSize)});
        current = word;
      } else {
        current = candidate;
      }
      i = j + 1;
    }
    lines.push_back({current, advanceOf(face, current, style.fontSize)});
  }
  return lines;
}

}  // namespace

Image renderText(FontFace& face, const std::string& utf8, const TextStyle& style) {
  const std::u32string text = decodeUtf8(utf8);
  if (text.empty() || !(style.fontSize > 0.f)) return Image();
  const FontMetrics m = face.metrics(style.fontSize);
  const std::vector<Line> lines = breakLines(face, text, style);
  float textWidth = 0.f;
  for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
  const float textHeight = m.lineHeight * float(lines.size());
  const int w = int(std::ceil(style.box.width > 0.f ? style.box.width : textWidth));
  const int h = int(std::ceil(style.box.height > 0.f ? style.box.height : textHeight));
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return Image();
  Image img(w, h, {255, 255, 255, 0});

  float top = 0.f;
  // Text taller than the box makes top negative; the bounds tests below then cut off what falls
  // outside.
  if (style.vAlign == TextVAlignment::Center) top = (float(h) - textHeight) / 2.f;
  if (style.vAlign == TextVAlignment::Bottom) top = float(h) - textHeight;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = 0.f;
    if (style.hAlign == TextHAlignment::Center) pen = (float(w) - line.width) / 2.f;
    if (style.hAlign == TextHAlignment::Right) pen = float(w) - line.width;
    const int baseline = int(std::lround(top + m.ascender + m.lineHeight * float(li)));
    for (size_t i = 0; i < line.text.size(); ++i) {
      const GlyphBitmap g = face.renderGlyph(line.text[i], style.fontSize);
      // Only the drawn position is rounded; pen keeps its fraction, so rounding errors do not
      // build up along the line.
      const int gx = int(std::lround(pen)) + g.bearingX, gy = baseline - g.bearingY;
      for (int y = 0; y < g.height; ++y) {
        const int ty = gy + y;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < g.width; ++x) {
          const int tx = gx + x;
          if (tx < 0 || tx >= w) continue;
          uint8_t& a = img.pixels[(size_t(ty) * size_t(w) + size_t(tx)) * 4 + 3];
          // Keeps the larger coverage, since glyph bitmaps can overlap and a plain write would let
          // one glyph's empty pixels erase another's edge.
          a = std::max(a, g.coverage[size_t(y) * size_t(g.width) + size_t(x)]);
        }
      }
      pen += g.advance;
      if (i + 1 < line.text.size()) pen += face.kerning(line.text[i], line.text[i + 1], style.fontSize);
    }
  }
  return img;
}

}  // namespace vel
