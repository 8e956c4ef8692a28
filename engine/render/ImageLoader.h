// Loads a picture by file name through the file and picture services. The texture cache uses it.
#pragma once

#include <optional>
#include <string>

#include "base/Image.h"
#include "render/PictureSize.h"

namespace vel {

// The decoded picture; when the file is missing, does not decode or is over the picture budget
// (render/PictureSize.h), a copy of placeholderImage(),
// and the file is named once (base/AssetProblem.h). `ok` (if given) tells which happened.
Image loadImageOrPlaceholder(const std::string& fileName, bool* ok = nullptr);

// A picture looked at without decoding it, for decoding when it is first shown: `size` is set
// when the file is a whole PNG or JPEG within the budget. When the file is missing, over the
// budget or cut short, it is named once as above and `failed` is set; a file that is neither
// PNG nor JPEG sets neither, and is left to loadImageOrPlaceholder.
struct PictureCheck {
  std::optional<PixelSize> size;
  bool failed = false;
};
PictureCheck checkPicture(const std::string& fileName);

}  // namespace vel
