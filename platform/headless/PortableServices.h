// The services of a headless build without the native picture and sound libraries (the arm64
// cross build): files on disk, and the portable pictures, fonts and property lists every backend
// shares. Sounds are not decoded, so each is heard as lasting no time.
#pragma once

#include <string>

#include "services/Services.h"

namespace vel {

// The four slots (audio and the bridge left null); the objects live for the rest of the process.
Services portableServices(const std::string& assetDir, const std::string& writableDir);

}  // namespace vel
