// A text label drawn with a TrueType font that it names ("fonts/arial.ttf").
//
// The text is laid out and rasterized once per change of text, font, size, box or alignment
// (text/TextLayout.h has the layout rules); drawing then is one picture, like a sprite: the node's
// colour (white by default) tints it, its opacity applies, the normal alpha blend combines it.
// Content size = the laid-out picture's size in points. The text is rasterised at the density
// pictures are made at when it is laid out (render/TextureCache.h): at 2 × the font size and the
// box double and the picture has density 2, so the label's points are the same at any density. Anchor (0.5,
// 0.5). A missing font gives a label that draws nothing, with content size 0, and is named once
// (base/AssetProblem.h).
#pragma once

#include <string>

#include "base/Image.h"
#include "scene/Node.h"
#include "text/TextLayout.h"

namespace vel {

class Label : public Node {
 public:
  // `box` 0 × 0 means no box: the label is as large as its text.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& box = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                              TextVAlignment vAlign = TextVAlignment::Top);
  Label();

  void setString(const std::string& text);
  const std::string& getString() const { return _text; }
  void setFontFile(const std::string& fontFile);
  const std::string& getFontFile() const { return _fontFile; }
  void setFontSize(float size);
  float getFontSize() const { return _style.fontSize; }
  void setDimensions(float width, float height);
  const Size& getDimensions() const { return _style.box; }
  void setHorizontalAlignment(TextHAlignment a);
  void setVerticalAlignment(TextVAlignment a);
  void setAlignment(TextHAlignment h, TextVAlignment v);
  TextHAlignment getHorizontalAlignment() const { return _style.hAlign; }
  TextVAlignment getVerticalAlignment() const { return _style.vAlign; }
  // The text colour, the same as the node colour (alpha goes to the opacity).
  void setTextColor(const Color4B& color);

  void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
  const BlendFunc& getBlendFunc() const { return _blend; }

  // The rasterized text (white, coverage in alpha); empty when there is nothing to draw.
  const Image& getTextImage();

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

 private:
  void relayout();

  std::string _text;
  std::string _fontFile;
  TextStyle _style;
  BlendFunc _blend = BlendFunc::alphaBlend();
  Image _image;
};

}  // namespace vel
