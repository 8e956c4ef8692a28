// A picture loaded into memory, shared through the texture cache. Sizes are in pixels, which are
// also its size in points.
#pragma once

#include <string>

#include "base/Image.h"
#include "base/Ref.h"

namespace vel {

class Texture : public Ref {
 public:
  static Texture* create(Image image, std::string name, bool placeholder = false);

  const Image& image() const { return _image; }
  Image& image() { return _image; }
  int width() const { return _image.width; }
  int height() const { return _image.height; }
  const std::string& name() const { return _name; }
  // The stand-in shown for a picture that could not be loaded.
  bool isPlaceholder() const { return _placeholder; }

  // A copy of the renderer's placeholder picture (render/Placeholder.h).
  static Image placeholderImage();

 private:
  Texture(Image image, std::string name, bool placeholder)
      : _image(std::move(image)), _name(std::move(name)), _placeholder(placeholder) {}

  Image _image;
  std::string _name;
  bool _placeholder = false;
};

}  // namespace vel
