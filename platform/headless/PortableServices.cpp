#include "PortableServices.h"

#include <memory>
#include <vector>

#include "native/NativeFileService.h"
#include "portable/RapidXmlPlistReader.h"
#include "portable/StbFontService.h"
#include "portable/StbImageCodec.h"

namespace vel {

namespace {

struct PortableSet {
  std::unique_ptr<NativeFileService> files;
  StbImageCodec images;
  StbFontService fonts;
  RapidXmlPlistReader plists;
};

}  // namespace

Services portableServices(const std::string& assetDir, const std::string& writableDir) {
  // Earlier sets stay alive: code may still hold a pointer it got from Services::get().
  static std::vector<std::unique_ptr<PortableSet>> sets;
  auto set = std::make_unique<PortableSet>();
  set->files = std::make_unique<NativeFileService>(assetDir, writableDir);
  Services s{set->files.get(), &set->images, &set->fonts, &set->plists, nullptr, nullptr};
  sets.push_back(std::move(set));
  return s;
}

}  // namespace vel
