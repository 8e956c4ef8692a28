#include "render/Texture.h"

#include <new>

#include "render/Placeholder.h"

namespace vel {

Texture* Texture::create(Image image, std::string name, bool placeholder) {
  auto* texture = new (std::nothrow) Texture(std::move(image), std::move(name), placeholder);
  if (texture) texture->autorelease();
  return texture;
}

Image Texture::placeholderImage() { return vel::placeholderImage(); }

}  // namespace vel
