// One call for a host: installs the native files, pictures, fonts and property lists. Audio and
// the bridge are left for the host to install.
#pragma once

#include <string>

namespace vel {

// Keeps the service objects alive for the rest of the process (a second call replaces them).
void installNativeServices(const std::string& assetDir, const std::string& writableDir);

}  // namespace vel
