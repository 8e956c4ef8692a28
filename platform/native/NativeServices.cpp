#include "native/NativeServices.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <vector>

#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "native/PugiPlistReader.h"
#include "portable/StbFontService.h"

namespace vel {

namespace {

struct NativeSet {
  std::unique_ptr<NativeFileService> files;
  NativeImageCodec images;
  StbFontService fonts;
  PugiPlistReader plists;
};

// Decoded pictures and frames are megabytes each, and a scene's go when it goes. Blocks from
// 256 KB up are mapped on their own, so freeing one hands its memory back at once instead of
// leaving the heap at its highest.
void mapBigBlocksApart() {
#if defined(__GLIBC__)
  static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
  (void)once;
#endif
}

}  // namespace

Services nativeServices(const std::string& assetDir, const std::string& writableDir) {
  mapBigBlocksApart();
  // Earlier sets stay alive: code may still hold a pointer it got from Services::get().
  static std::vector<std::unique_ptr<NativeSet>> sets;
  auto set = std::make_unique<NativeSet>();
  set->files = std::make_unique<NativeFileService>(assetDir, writableDir);
  Services s;
  s.files = set->files.get();
  s.images = &set->images;
  s.fonts = &set->fonts;
  s.plists = &set->plists;
  sets.push_back(std::move(set));
  return s;
}

}  // namespace vel
