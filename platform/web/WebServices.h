// The browser's services: the files (the preloaded pack and the writable folder, kept in the
// browser's storage), pictures, fonts and property lists, and Web Audio and the web bridge. A
// scripted run takes the first four and records sound and bridge calls instead.
#pragma once

#include <string>

#include "services/Services.h"

namespace vel {

// The objects live for the rest of the page's life.
Services webServices(const std::string& assetDir, const std::string& writableDir);

}  // namespace vel
