// Pictures the browser decoded before the game started (the pack's JPEGs, see web_library.js),
// found again by their bytes. Chromium decodes JPEG with libjpeg-turbo under the same settings as
// the desktop, so these pixels match the desktop's to the byte where stb_image's would not.
#pragma once

#include <optional>

#include "services/Services.h"

namespace vel {

// The pixels the browser decoded from exactly these bytes, or nullopt.
std::optional<Image> browserDecodedPicture(const Bytes& bytes);

}  // namespace vel
