#include "render/TextureCache.h"

#include "render/ImageLoader.h"
#include "render/Texture.h"

namespace vel {

TextureCache* TextureCache::getInstance() {
  // Never destroyed, like the scene manager that hands it out.
  static TextureCache* cache = new TextureCache();
  return cache;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::placeholder() {
  if (!_placeholder)
    _placeholder = retained(Texture::create(Texture::placeholderImage(), "<placeholder>", true));
  return _placeholder;
}

Texture* TextureCache::addImage(const std::string& nameOrPath) {
  auto it = _textures.find(nameOrPath);
  if (it != _textures.end()) return it->second;
  bool ok = false;
  // The loader writes the one log line naming a missing or broken file.
  Image image = loadImageOrPlaceholder(nameOrPath, &ok);
  // Not cached: a file that turns up later still loads.
  if (!ok || image.empty()) return placeholder();
  Texture* texture = retained(Texture::create(std::move(image), nameOrPath));
  _textures[nameOrPath] = texture;
  return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  auto it = _textures.find(name);
  if (it == _textures.end()) return;
  it->second->release();
  _textures.erase(it);
}

void TextureCache::removeTexturesUnder(const std::string& folder) {
  if (folder.empty()) return;
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->first.starts_with(folder)) {
      it->second->release();
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAllTextures() {
  for (auto& [name, texture] : _textures) texture->release();
  _textures.clear();
  if (_placeholder) {
    _placeholder->release();
    _placeholder = nullptr;
  }
}

}  // namespace vel
