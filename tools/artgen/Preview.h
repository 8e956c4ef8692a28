// Scene previews for reviewing the art: each activity's pictures placed where its scene puts
// them, composed into 768 × 1024 stills. They are written on request only, never into the pack.
#pragma once

#include <string>

namespace artgen {

// Writes the previews into `dir` (created if missing); false when one cannot be written.
bool writePreviews(const std::string& dir);

}  // namespace artgen
