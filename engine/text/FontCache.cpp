/*
 * Finds a face by its exact name in TextState's map, and on a miss reads the file and has the font
 * service load it. A hit asks no service, so faces loaded before a swap of services stay until
 * clearFontCache().
 */
#include "text/FontCache.h"

#include <map>

#include "base/AssetProblem.h"
#include "text/TextState.h"

namespace vel {

namespace {
std::map<std::string, std::shared_ptr<FontFace>>& faces() { return TextState::get().faces; }
}  // namespace

std::shared_ptr<FontFace> fontFace(const std::string& fontFile) {
  auto it = faces().find(fontFile);
  if (it != faces().end()) return it->second;
  const Services& sv = Services::get();
  std::optional<Bytes> bytes = sv.files->readFile(fontFile);
  if (!bytes) {
    reportAssetProblem("font", fontFile, "not found; the text is not drawn");
    return nullptr;
  }
  std::shared_ptr<FontFace> face = sv.fonts->loadFace(*bytes);
  if (!face) {
    reportAssetProblem("font", fontFile,
                       "is damaged, cut short or not a TrueType font; the text is not drawn");
    return nullptr;
  }
  faces()[fontFile] = face;
  return face;
}

// Drops only the cache's share; a face still held elsewhere lives on.
void clearFontCache() { faces().clear(); }

}  // namespace vel
