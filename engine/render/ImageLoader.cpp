#include "render/ImageLoader.h"

#include "base/AssetProblem.h"
#include "render/PictureSize.h"
#include "render/Placeholder.h"
#include "services/Services.h"

namespace vel {

Image loadImageOrPlaceholder(const std::string& fileName, bool* ok) {
  const Services& sv = Services::get();
  std::optional<Bytes> bytes = sv.files->readFile(fileName);
  std::optional<Image> image;
  auto overBudget = [&fileName](int width, int height) {
    if (withinPictureBudget(width, height)) return false;
    const std::string side = std::to_string(kMaxAssetPictureSide);
    reportAssetProblem("picture", fileName,
                       "is " + std::to_string(width) + " x " + std::to_string(height) + ", over the " + side +
                           " x " + side + " a picture may be; showing a placeholder");
    return true;
  };
  if (!bytes) {
    reportAssetProblem("picture", fileName, "not found; showing a placeholder");
  } else if (auto size = pictureSize(*bytes); size && overBudget(size->width, size->height)) {
    // Refused from its header, before the memory is spent.
  } else if (!(image = sv.images->decode(*bytes))) {
    reportAssetProblem("picture", fileName, "does not decode (damaged or cut short); showing a placeholder");
  } else if (overBudget(image->width, image->height)) {
    image.reset();
  }
  if (ok) *ok = image.has_value();
  return image ? std::move(*image) : placeholderImage();
}

}  // namespace vel
