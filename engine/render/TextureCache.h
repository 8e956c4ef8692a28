// The texture cache: pictures loaded once and shared, keyed by the name they were asked for.
//
// A missing or undecodable file is named once (base/AssetProblem.h) and gives the shared
// placeholder texture; the failure is not cached, so a file that appears later loads.
//
// An asset's picture (a name, not a path) is read for its size and checked whole (PictureSize.h)
// when asked for, and decoded the first time it is drawn (Texture::createDeferred): pictures a
// scene makes and keeps hidden take no memory until shown. One that fails then shows the
// placeholder, is named once, and loads afresh when next asked for. A picture
// saved into the writable folder is forgotten when it is written (core/Director.h, render()).
//
// Memory is bounded: the pictures that only the cache still holds (no sprite, animation or
// particle system shows them) are kept for reuse up to a budget of bytes; trim() forgets the ones
// used longest ago beyond it. Nothing that anything else holds is ever dropped, and a forgotten
// picture loads again when next asked for. The scene manager trims once a step, after the
// autorelease pool is drained, when every picture in use is held by its user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "base/Ref.h"
#include "render/Texture.h"

namespace vel {

class Texture;

class TextureCache {
 public:
  // The running engine's cache (render/RenderState.h).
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

  // Forgets unused pictures, longest unused first, until those kept weigh at most the budget.
  void trim();
  void setUnusedBudget(size_t bytes) { _budget = bytes; }
  size_t unusedBudget() const { return _budget; }
  // The pixel bytes of every picture the cache holds, used or not (a picture not yet drawn has
  // none).
  size_t bytes() const;
  static constexpr size_t kDefaultUnusedBudget = size_t(6) << 20;
  // The density pictures are made at (the frame's, core/View.h): 1 or 2. At 2 an asset "name.png"
  // loads from its 2 × twin "name@2x.png" when the pack has one (density 2), else from itself; a
  // change of density forgets the unused pictures, so the next load takes the other twin.
  void setDensity(float density);
  float density() const { return _density; }
  // The 2 × twin's name of an asset: "a/b.png" gives "a/b@2x.png".
  static std::string twinName(const std::string& name);
  // The placeholder shown for pictures that cannot be loaded.
  Texture* placeholder();

 private:
  struct Entry {
    RefPtr<Texture> texture;
    uint64_t lastUse;
  };
  void forget(std::map<std::string, Entry>::iterator it);

  std::map<std::string, Entry> _textures;
  RefPtr<Texture> _placeholder;
  uint64_t _uses = 0;
  size_t _budget = kDefaultUnusedBudget;
  float _density = 1.f;
};

}  // namespace vel
