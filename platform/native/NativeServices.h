// One call for a host: installs the native files, pictures and property lists, and the fonts
// every backend shares. Audio and the bridge are left for the host to install.
#pragma once

#include <string>

namespace vel {

// Keeps the service objects alive for the rest of the process (a second call replaces them).
void installNativeServices(const std::string& assetDir, const std::string& writableDir);

}  // namespace vel
