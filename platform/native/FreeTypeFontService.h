// TrueType fonts through FreeType: glyph coverage bitmaps at any pixel size.
#pragma once

#include "services/Services.h"

namespace vel {

class FreeTypeFontService final : public FontService {
 public:
  FreeTypeFontService();
  ~FreeTypeFontService() override;
  FreeTypeFontService(const FreeTypeFontService&) = delete;
  FreeTypeFontService& operator=(const FreeTypeFontService&) = delete;

  // The face keeps its own copy of the bytes and shares the library; it stays usable after the
  // service is gone.
  std::shared_ptr<FontFace> loadFace(const Bytes& ttf) override;

 private:
  std::shared_ptr<void> _library;  // FT_Library, released when the last face is gone
};

}  // namespace vel
