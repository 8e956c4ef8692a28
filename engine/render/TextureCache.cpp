#include "render/TextureCache.h"

#include <algorithm>
#include <vector>

#include "render/ImageLoader.h"
#include "render/RenderState.h"
#include "render/Texture.h"
#include "services/Services.h"

namespace vel {

TextureCache* TextureCache::getInstance() { return &RenderState::get().textures; }

TextureCache::~TextureCache() { removeAllTextures(); }

Texture* TextureCache::placeholder() {
  if (!_placeholder) _placeholder = Texture::create(Texture::placeholderImage(), "<placeholder>", true);
  return _placeholder;
}

Texture* TextureCache::addImage(const std::string& nameOrPath) {
  auto it = _textures.find(nameOrPath);
  // A deferred picture that failed when first drawn shows the placeholder; asked for again, it
  // loads afresh, as a failure is never cached.
  if (it != _textures.end() && it->second.texture->decoded() && it->second.texture->isPlaceholder())
    forget(it), it = _textures.end();
  if (it != _textures.end()) {
    it->second.lastUse = ++_uses;
    return it->second.texture;
  }
  // Assets are decoded when first drawn: a scene's hidden pictures cost nothing until shown.
  // Pictures by path (the player's photos) load at once. A 2 × frame takes the asset's 2 × twin
  // where the pack has one; a broken twin is named once and the 1 × picture shown instead.
  const bool asset = !nameOrPath.empty() && nameOrPath.front() != '/';
  std::string twin;
  if (asset && _density >= 2.f) {
    FileService* files = Services::get().files;
    if (files && files->fileExists(twinName(nameOrPath))) twin = twinName(nameOrPath);
  }
  bool twinUnread = !twin.empty();  // a twin whose header says nothing is loaded below
  if (!twin.empty()) {
    const PictureCheck check = checkPicture(twin);
    if (check.size) {
      Texture* texture = Texture::createDeferred(twin, *check.size, nameOrPath, 2.f, nameOrPath);
      _textures[nameOrPath] = {texture, ++_uses};
      return texture;
    }
    twinUnread = !check.failed;
  }
  if (asset && !twinUnread) {
    const PictureCheck check = checkPicture(nameOrPath);
    if (check.failed) return placeholder();
    if (check.size) {
      Texture* texture = Texture::createDeferred(nameOrPath, *check.size, nameOrPath);
      _textures[nameOrPath] = {texture, ++_uses};
      return texture;
    }
  }
  bool ok = false;
  Image image;
  if (twinUnread) {
    image = loadImageOrPlaceholder(twin, &ok);
    image.density = 2.f;
  }
  // The loader writes the one log line naming a missing or broken file.
  if (!ok) image = loadImageOrPlaceholder(nameOrPath, &ok);
  // Not cached: a file that turns up later still loads.
  if (!ok || image.empty()) return placeholder();
  Texture* texture = Texture::create(std::move(image), nameOrPath);
  _textures[nameOrPath] = {texture, ++_uses};
  return texture;
}

void TextureCache::setDensity(float density) {
  if (density == _density) return;
  _density = density;
  removeUnusedTextures();
}

std::string TextureCache::twinName(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  const size_t at =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name.size() : dot;
  return name.substr(0, at) + "@2x" + name.substr(at);
}

// A lookup here does not count as a use, so it leaves the trimming order alone.
Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second.texture;
}

void TextureCache::forget(std::map<std::string, Entry>::iterator it) { _textures.erase(it); }

size_t TextureCache::bytes() const {
  size_t total = 0;
  for (const auto& [name, entry] : _textures) total += entry.texture->bytes();
  return total;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // Taken before forget() erases the entry, which invalidates its iterator.
    auto next = std::next(it);
    if (it->second.texture->getReferenceCount() == 1) forget(it);
    it = next;
  }
}

void TextureCache::trim() {
  std::vector<std::map<std::string, Entry>::iterator> unused;
  size_t unusedBytes = 0;
  for (auto it = _textures.begin(); it != _textures.end(); ++it)
    if (it->second.texture->getReferenceCount() == 1) {
      unused.push_back(it);
      unusedBytes += it->second.texture->bytes();
    }
  if (unusedBytes <= _budget) return;
  std::sort(unused.begin(), unused.end(),
            [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
  for (auto it : unused) {
    if (unusedBytes <= _budget) break;
    unusedBytes -= it->second.texture->bytes();
    forget(it);
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  auto it = _textures.find(name);
  if (it != _textures.end()) forget(it);
}

void TextureCache::removeTexturesUnder(const std::string& folder) {
  // Every key starts with the empty string, so without this the whole map would go.
  if (folder.empty()) return;
  for (auto it = _textures.begin(); it != _textures.end();) {
    auto next = std::next(it);
    if (it->first.starts_with(folder)) forget(it);
    it = next;
  }
}

void TextureCache::removeAllTextures() {
  _textures.clear();
  _placeholder = nullptr;
}

}  // namespace vel
