// One call for a browser host: installs the files (the preloaded pack and the persistent writable
// folder), pictures, fonts and property lists, and with `sound` also Web Audio and the web bridge
// (a scripted run keeps the recording ones).
#pragma once

#include <string>

namespace vel {

// Keeps the service objects alive for the rest of the page's life.
void installWebServices(const std::string& assetDir, const std::string& writableDir, bool sound);

}  // namespace vel
