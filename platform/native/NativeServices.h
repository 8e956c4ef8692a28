// The native files, pictures, fonts and property lists, for a host to install together with its
// own audio and bridge: Services s = nativeServices(assets, writable); s.audio = ...; install(s).
#pragma once

#include <string>

#include "services/Services.h"

namespace vel {

// The four native slots (audio and the bridge left null). The objects live for the rest of the
// process: code may still hold a pointer it got from Services::get().
Services nativeServices(const std::string& assetDir, const std::string& writableDir);

}  // namespace vel
