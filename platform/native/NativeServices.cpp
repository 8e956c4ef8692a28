#include "native/NativeServices.h"

#include <memory>
#include <vector>

#include "native/FreeTypeFontService.h"
#include "native/NativeFileService.h"
#include "native/NativeImageCodec.h"
#include "native/PugiPlistReader.h"

namespace vel {

namespace {

struct NativeSet {
  std::unique_ptr<NativeFileService> files;
  NativeImageCodec images;
  FreeTypeFontService fonts;
  PugiPlistReader plists;
};

}  // namespace

Services nativeServices(const std::string& assetDir, const std::string& writableDir) {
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
