// Loads a picture by file name through the file and picture services. The texture cache uses it.
#pragma once

#include <string>

#include "base/Image.h"

namespace vel {

// The decoded picture; when the file is missing or does not decode, one log line naming the file
// and a copy of placeholderImage(). `ok` (if given) tells which happened.
Image loadImageOrPlaceholder(const std::string& fileName, bool* ok = nullptr);

}  // namespace vel
