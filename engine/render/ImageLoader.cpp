/*
 * Reads a picture's bytes through the file service and tests them in order of cost: whether the
 * file is there, whether the size in its header fits the budget, then its content. checkPicture
 * stops short of decoding, while loadImageOrPlaceholder decodes and falls back to the placeholder.
 * Both share the same messages, so a fault reads alike from either.
 */
#include "render/ImageLoader.h"

#include "base/AssetProblem.h"
#include "render/PictureSize.h"
#include "render/Placeholder.h"
#include "services/Services.h"

namespace vel {

namespace {

const char* const kNotFound = "not found; showing a placeholder";
const char* const kDamaged = "does not decode (damaged or cut short); showing a placeholder";

// Reports as well as tests: after true the caller only has to mark the failure, not name the file
// again.
bool overBudget(const std::string& fileName, int width, int height) {
  if (withinPictureBudget(width, height)) return false;
  const std::string side = std::to_string(kMaxAssetPictureSide);
  reportAssetProblem("picture", fileName,
                     "is " + std::to_string(width) + " x " + std::to_string(height) + ", over the " + side +
                         " x " + side + " a picture may be; showing a placeholder");
  return true;
}

}  // namespace

PictureCheck checkPicture(const std::string& fileName) {
  PictureCheck check;
  std::optional<Bytes> bytes = Services::get().files->readFile(fileName);
  if (!bytes) {
    reportAssetProblem("picture", fileName, kNotFound);
    check.failed = true;
  } else if (std::optional<PixelSize> size = pictureSize(*bytes)) {
    if (overBudget(fileName, size->width, size->height)) {
      check.failed = true;
    } else if (!pictureIsWhole(*bytes)) {
      reportAssetProblem("picture", fileName, kDamaged);
      check.failed = true;
    } else {
      check.size = size;
    }
  }
  return check;
}

Image loadImageOrPlaceholder(const std::string& fileName, bool* ok) {
  const Services& sv = Services::get();
  std::optional<Bytes> bytes = sv.files->readFile(fileName);
  std::optional<Image> image;
  if (!bytes) {
    reportAssetProblem("picture", fileName, kNotFound);
  } else if (auto size = pictureSize(*bytes); size && overBudget(fileName, size->width, size->height)) {
    // Refused from its header, before the memory is spent.
  } else if (!(image = sv.images->decode(*bytes))) {
    reportAssetProblem("picture", fileName, kDamaged);
  } else if (overBudget(fileName, image->width, image->height)) {
    // The size is tested again after decoding because a picture whose header pictureSize cannot
    // read skips the first test; dropping the image here leads to the placeholder below.
    image.reset();
  }
  if (ok) *ok = image.has_value();
  return image ? std::move(*image) : placeholderImage();
}

}  // namespace vel
