/*
 * Reads the bytes, then decodes them; a failure at either step leaves the image empty, and that
 * alone picks the placeholder.
 */
#include "render/ImageLoader.h"

#include "base/AssetProblem.h"
#include "render/Placeholder.h"
#include "services/Services.h"

namespace vel {

Image loadImageOrPlaceholder(const std::string& fileName, bool* ok) {
  const Services& sv = Services::get();
  std::optional<Bytes> bytes = sv.files->readFile(fileName);
  std::optional<Image> image;
  if (!bytes)
    reportAssetProblem("picture", fileName, "not found; showing a placeholder");
  else if (!(image = sv.images->decode(*bytes)))
    reportAssetProblem("picture", fileName, "does not decode (damaged or cut short); showing a placeholder");
  if (ok) *ok = image.has_value();
  // The decoded picture is moved out, while the shared placeholder is const and so gets copied.
  return image ? std::move(*image) : placeholderImage();
}

}  // namespace vel
