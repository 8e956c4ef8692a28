// A scene is named by the class of the layer it holds, without namespaces ("LoadingScreen"); the
// runner's events.log and the monkey's report both use it.
#pragma once

#include <string>

namespace vel {
class Scene;
}

namespace velmora {

// "none" for no scene.
std::string sceneName(vel::Scene* scene);

}  // namespace velmora
