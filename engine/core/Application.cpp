/*
 * Keeps one process-wide pointer to the most recently constructed application; a destructor clears
 * it only while it still points at that object.
 */
#include "core/Application.h"

namespace vel {

namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application() {
  if (g_instance == this) g_instance = nullptr;
}

void Application::setAnimationInterval(float interval) { _animationInterval = interval; }

Application* Application::getInstance() { return g_instance; }

}  // namespace vel
