// Paints a bridge notice (white text on a dark, half-clear card) into a picture the host lays over
// the game, using the game's own font through the font service.
#pragma once

#include <memory>
#include <string>

#include "services/Services.h"

namespace vel {

class NoticePainter {
 public:
  // `face` may be null (font missing): notices then come out as a plain card without text.
  explicit NoticePainter(std::shared_ptr<FontFace> face) : _face(std::move(face)) {}

  // Loads `fontFile` through the installed services; logs once and goes on without text if it fails.
  static NoticePainter fromAsset(const std::string& fontFile);

  // The card for `text` (lines split at '\n') with glyphs of `pixelSize`; empty text gives an
  // empty picture.
  Image paint(const std::string& text, float pixelSize) const;

 private:
  std::shared_ptr<FontFace> _face;
};

}  // namespace vel
