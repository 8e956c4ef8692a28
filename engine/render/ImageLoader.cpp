#include "render/ImageLoader.h"

#include "base/Log.h"
#include "render/Placeholder.h"
#include "services/Services.h"

namespace vel {

Image loadImageOrPlaceholder(const std::string& fileName, bool* ok) {
  const Services& sv = Services::get();
  std::optional<Bytes> bytes = sv.files->readFile(fileName);
  std::optional<Image> image;
  if (!bytes)
    logError("picture \"%s\" not found; showing a placeholder", fileName.c_str());
  else if (!(image = sv.images->decode(*bytes)))
    logError("picture \"%s\" does not decode; showing a placeholder", fileName.c_str());
  if (ok) *ok = image.has_value();
  return image ? std::move(*image) : placeholderImage();
}

}  // namespace vel
