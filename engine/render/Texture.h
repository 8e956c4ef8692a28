// A picture loaded into memory, shared through the texture cache. Sizes are in pixels; its size in
// points is that over its density (base/Image.h), which its shrink levels keep.
//
// Shrink levels, for pictures drawn much smaller than they are: level 0 is the picture; level
// k + 1 halves level k, each side ceil(side / 2), each texel the box mean of its 2 × 2 block
// (an edge block of an odd side repeats its last column or row): alpha = (Σa + 2) >> 2 and each
// colour the alpha-weighted mean round(Σ(c·a) / Σa), 0 where Σa is 0, so clear texels never
// darken their neighbours. Levels are made the first time they are asked for and kept.
//
// Clear margins: an asset picture, 64 texels a side or more, keeps only a window of itself once
// decoded when that drops a sixteenth of it or more: every texel but the clear ones (0, 0, 0, 0)
// around them, with at least kMarginTexels clear ones beside them wherever the window does not
// reach the picture's edge, its sides on multiples of kMarginTexels (or on the picture's edge). width(),
// height() and pointSize() stay the whole picture's; window() says where the kept pixels sit. Drawn with the
// source rectangle shifted by the window's place, the renderer clamps to the kept pixels' clear edge where it
// would have read clear texels, so every pixel comes out as for the whole picture. The alignment
// keeps levels 1 to 4 windows of the whole picture's levels, exactly; deeper ones are made from
// level 4 laid back into its whole size, and are whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Image.h"
#include "base/Ref.h"
#include "render/PictureSize.h"

namespace vel {

class Texture : public Ref {
 public:
  static Texture* create(Image image, std::string name, bool placeholder = false);
  // A picture decoded from `file` the first time its pixels are asked for (the first frame that
  // draws it): until then it holds only the size its header gave, and no memory for pixels. A
  // file that then fails to decode is named once (render/ImageLoader.h) and `fallback` shown, or,
  // with none, the placeholder. `density` is the file's pixels per point (a 2 × twin's 2), so the
  // size in points is right before the pixels are there.
  static Texture* createDeferred(std::string file, PixelSize size, std::string name, float density = 1.f,
                                 std::string fallback = {});

  // The pixels kept: the whole picture, or its window (above).
  const Image& image() const {
    if (!_deferredFile.empty()) decode();
    return _image;
  }
  Image& image() {
    if (!_deferredFile.empty()) decode();
    return _image;
  }
  // The whole picture's size in pixels, and in points: known from the header before decoding.
  int width() const { return _width; }
  int height() const { return _height; }
  Size pointSize() const { return {float(_width) / _image.density, float(_height) / _image.density}; }

  // Where shrink level k's kept pixels (level(k)) sit in that level's whole picture, y down.
  struct Window {
    int x = 0, y = 0;           // the kept pixels' top-left texel
    int width = 0, height = 0;  // the whole level's size
  };
  Window window(int k = 0) const;
  static constexpr int kMarginTexels = 16;
  static constexpr int kWindowedLevels = 4;  // 2^4 = kMarginTexels
  // Lets the pixels (and levels) of a picture decoded from its file go, to be decoded again the
  // next time they are asked for: for pictures shown only now and then. Pictures made in memory,
  // or shown by a stand-in (a placeholder, a 1 × picture for a broken twin), keep theirs.
  void releasePixels();
  // Whether the pixels are in memory yet, and how many bytes they take.
  bool decoded() const { return _deferredFile.empty(); }
  size_t bytes() const { return _image.pixels.size(); }
  const std::string& name() const { return _name; }
  // The stand-in shown for a picture that could not be loaded.
  bool isPlaceholder() const { return _placeholder; }

  // A copy of the renderer's placeholder picture (render/Placeholder.h).
  static Image placeholderImage();

  // Shrink level k's kept pixels (0 is the picture itself); k is held to the levels there are (down
  // to a whole level of 1 × 1).
  const Image& level(int k);
  // Halves a picture by the rule above.
  static Image halve(const Image& image);

 private:
  Texture(Image image, std::string name, bool placeholder)
      : _image(std::move(image)),
        _name(std::move(name)),
        _width(_image.width),
        _height(_image.height),
        _placeholder(placeholder) {}

  void decode() const;
  // Keeps only the window of _image when its clear margins are worth dropping.
  void cropClearMargins() const;
  int levelCount() const;

  mutable Image _image;
  std::vector<std::unique_ptr<Image>> _levels;  // levels 1, 2, ...
  std::string _name;
  mutable int _width = 0, _height = 0;  // the whole picture
  mutable int _x = 0, _y = 0;           // the window's place in it
  mutable std::string _deferredFile;    // the file still to decode, or empty
  mutable std::string _fallbackFile;    // the 1 × picture, should a deferred twin not decode
  mutable bool _placeholder = false;
  std::string _file, _fallback;  // what createDeferred was given, to decode again
  float _fileDensity = 1.f;
  mutable bool _fromFile = false;  // the pixels are _file's own
};

}  // namespace vel
