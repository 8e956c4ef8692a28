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

// Decoded pictures, frames and shots are megabytes each and come and go with the scenes. Up to
// 4 MB (a frame or a full-screen picture at 1 ×) they stay in the heap, and a freed one is reused
// by the next rather than handed back and faulted in afresh (the tour played 90 k page faults
// that way, most of its system time); up to 16 MB free at the heap's top is kept for them. Bigger
// blocks (2 × frames) are mapped on their own and go back at once.
void keepBigBlocksForReuse() {
#if defined(__GLIBC__)
  static const bool once =
      mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024) != 0 && mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024) != 0;
  (void)once;
#endif
}

}  // namespace

Services nativeServices(const std::string& assetDir, const std::string& writableDir) {
  keepBigBlocksForReuse();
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
