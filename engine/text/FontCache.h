// TrueType faces by file name, loaded once through the file and font services.
#pragma once

#include <memory>
#include <string>

#include "services/Services.h"

namespace vel {

// The face of a font file ("fonts/arial.ttf"); null when the file is missing or is not a font,
// which is named once (base/AssetProblem.h). A failed name is tried again on the next call.
std::shared_ptr<FontFace> fontFace(const std::string& fontFile);

// Forgets every loaded face (tests, or a host that swaps services).
void clearFontCache();

}  // namespace vel
