// Loads a picture by file name through the file and picture services. The texture cache uses it.
#pragma once

#include <string>

#include "base/Image.h"

namespace vel {

// The decoded picture; when the file is missing, does not decode or is over the picture budget
// (render/PictureSize.h), a copy of placeholderImage(),
// and the file is named once (base/AssetProblem.h). `ok` (if given) tells which happened.
Image loadImageOrPlaceholder(const std::string& fileName, bool* ok = nullptr);

}  // namespace vel
