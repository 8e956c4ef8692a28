// TrueType fonts through stb_truetype, the one font rasteriser of every backend, so text comes out
// the same to the byte on the desktop, headless and in the browser. The pixel size is the em size;
// metrics, advances and kerning are rounded to whole pixels, so lines and pens sit on pixel rows.
#pragma once

#include "services/Services.h"

namespace vel {

class StbFontService final : public FontService {
 public:
  // The face keeps its own copy of the bytes.
  std::shared_ptr<FontFace> loadFace(const Bytes& ttf) override;
};

}  // namespace vel
