// The texture cache: pictures loaded once and shared, keyed by the name they were asked for.
//
// A missing or undecodable file is named once (base/AssetProblem.h) and gives the shared
// placeholder texture; the failure is not cached, so a file that appears later loads. A picture
// saved into the writable folder is forgotten when it is written (core/Director.h, render()).
#pragma once

#include <map>
#include <string>

namespace vel {

class Texture;

class TextureCache {
 public:
  static TextureCache* getInstance();
  ~TextureCache();

  // An asset name ("ms_bg.jpg") or an absolute path. Never null.
  Texture* addImage(const std::string& nameOrPath);
  Texture* getTextureForKey(const std::string& name) const;
  // Drops the textures that only the cache holds.
  void removeUnusedTextures();
  void removeTextureForKey(const std::string& name);
  // Forgets every texture loaded by a path inside `folder` (the writable folder after a picture
  // was saved there), so the next load reads the file again. Sprites keep what they show.
  void removeTexturesUnder(const std::string& folder);
  void removeAllTextures();
  size_t count() const { return _textures.size(); }
  // The placeholder shown for pictures that cannot be loaded.
  Texture* placeholder();

 private:
  std::map<std::string, Texture*> _textures;
  Texture* _placeholder = nullptr;
};

}  // namespace vel
