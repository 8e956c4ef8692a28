/*
 * Keeps a label's text as a ready-made picture and draws that picture. The setters store a value
 * and call relayout(), which rebuilds _image and the content size together; draw() only reads
 * _image, so a frame costs no text layout.
 */
#include "scene/Label.h"

#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "text/FontCache.h"

namespace vel {

Label::Label() { _anchor = {0.5f, 0.5f}; }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& box, TextHAlignment hAlign, TextVAlignment vAlign) {
  Label* label = vel::create<Label>();
  if (!label) return nullptr;
  label->_text = text;
  label->_fontFile = fontFile;
  label->_style = {fontSize, box, hAlign, vAlign};
  // The fields above are written directly, not through the setters, so creation lays the text out
  // once.
  label->relayout();
  return label;
}

void Label::relayout() {
  _image = Image();
  if (!_fontFile.empty() && !_text.empty()) {
    if (std::shared_ptr<FontFace> face = fontFace(_fontFile)) {
      // Rasterised at the frame's density: the font and the box grow, the points stay.
      const float d = TextureCache::getInstance()->density();
      // Scale a copy: _style stays in points, or each relayout would multiply it again. Size 20 at
      // density 2 is rasterised at 40 while getFontSize() still returns 20.
      TextStyle style = _style;
      style.fontSize *= d;
      style.box = Size(style.box.width * d, style.box.height * d);
      _image = renderText(*face, _text, style);
      _image.density = d;
    }
  }
  // With no picture the box gives the size, negative sides counting as 0.
  setContentSize(_image.empty() ? Size(std::max(0.f, _style.box.width), std::max(0.f, _style.box.height))
                                : _image.pointSize());
}

void Label::setString(const std::string& text) {
  if (text == _text) return;
  _text = text;
  relayout();
}

void Label::setFontFile(const std::string& fontFile) {
  if (fontFile == _fontFile) return;
  _fontFile = fontFile;
  relayout();
}

void Label::setFontSize(float size) {
  if (size == _style.fontSize) return;
  _style.fontSize = size;
  relayout();
}

void Label::setDimensions(float width, float height) {
  _style.box = Size(width, height);
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) { setAlignment(a, _style.vAlign); }
void Label::setVerticalAlignment(TextVAlignment a) { setAlignment(_style.hAlign, a); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
  if (h == _style.hAlign && v == _style.vAlign) return;
  _style.hAlign = h;
  _style.vAlign = v;
  relayout();
}

// Needs no relayout: the picture is white, and draw() applies colour and opacity.
void Label::setTextColor(const Color4B& color) {
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
}

const Image& Label::getTextImage() { return _image; }

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (_image.empty()) return;
  // The source rectangle is in the picture's pixels, not in points.
  renderer.drawTexture(_image, Rect(0, 0, float(_image.width), float(_image.height)), nodeToWorld, _opacity,
                       _color, _blend);
}

}  // namespace vel
