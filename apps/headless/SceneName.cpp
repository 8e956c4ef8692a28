/*
 * Turns the runtime class of a scene's first child, or of the scene itself when it has no
 * children, into a short readable name.
 */
#include "SceneName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "scene/Scene.h"

namespace velmora {

std::string sceneName(vel::Scene* scene) {
  if (!scene) return "none";
  vel::Node* subject = scene;
  if (!scene->getChildren().empty()) subject = scene->getChildren().front();
  const char* raw = typeid(*subject).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  // Cutting a template name at its last "::" could split its arguments, so those stay whole.
  if (name.find('<') == std::string::npos) {
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  }
  return name;
}

}  // namespace velmora
