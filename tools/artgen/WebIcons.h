// The web page's icons: the favicon, the home-screen icon for Apple's browsers and the manifest's
// icons (192 and 512 pixels, and a 512 one with the picture inside the safe circle of a maskable
// icon). They are the page's, not the game's, and so are written outside the pack.
#pragma once

#include <string>

namespace artgen {

bool writeWebIcons(const std::string& dir);

}  // namespace artgen
