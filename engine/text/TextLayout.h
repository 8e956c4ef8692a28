// Lays text out in lines and rasterizes it into a coverage picture: white, with the glyphs'
// coverage as alpha.
//
// Rules: lines break at '\n', and, when a box width is given, before the word that would pass it
// (a word longer than the box stays whole). Line height is the font's; the first baseline sits
// one ascender below the top. The picture is the box when one is given (a zero side takes the
// text's extent), else the text's extent: the widest line's advance by lines × line height, each
// rounded up to whole pixels. Lines are aligned left, centred or right in the picture's width,
// and the block top, centred or bottom in its height.
#pragma once

#include <string>

#include "base/Types.h"
#include "services/Services.h"

namespace vel {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
  float fontSize = 12.f;
  Size box;  // 0 × 0: no box
  TextHAlignment hAlign = TextHAlignment::Left;
  TextVAlignment vAlign = TextVAlignment::Top;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

// An empty picture for empty text.
Image renderText(FontFace& face, const std::string& text, const TextStyle& style);

}  // namespace vel
