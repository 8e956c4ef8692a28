/*
 * Keeps a GL backend alive across windows and lost contexts, and decides when a frame needs a
 * swap. attach() goes through makeBackend(), which reuses the backend while the context number is
 * unchanged; show() presents and swaps; a failure to set up ends in giveUp(), after which attach()
 * refuses.
 */
#include "WindowGl.h"

#include <android/log.h>

namespace vel {

WindowGl::~WindowGl() { end(); }

void WindowGl::end() {
  dropBackend(false);
  if (_surface) _surface->detach();
  _surface.reset();
  _attached = false;
}

void WindowGl::dropBackend(bool lost) {
  if (!_backend) return;
  if (lost) _backend->contextLost();  // its objects went with the old context
  // The game lets go of the pointer before the backend is destroyed.
  if (_hand) _hand(nullptr);
  _backend.reset();
}

void WindowGl::giveUp(const std::string& why) {
  _gaveUp = true;
  _problem = why;
  __android_log_print(ANDROID_LOG_WARN, "velmora", "no GL context: %s; drawing with the software renderer",
                      why.c_str());
  end();  // the window is free again for the software copy
}

bool WindowGl::makeBackend(ANativeWindow* window) {
  std::string why;
  if (!_surface->attach(window, why)) {
    giveUp(why);
    return false;
  }
  _attached = true;
  _stale = true;
  if (_backend && _surface->context() == _context) return true;
  dropBackend(true);
  _backend = GlBackend::create(_surface->api(), why);
  if (!_backend) {
    giveUp(why);
    return false;
  }
  _context = _surface->context();
  // No real frame count is expected to equal this, so the new backend's first frame counts as
  // unshown.
  _shownFrames = ~uint64_t(0);
  if (_hand) _hand(_backend.get());
  return true;
}

bool WindowGl::attach(ANativeWindow* window) {
  if (_gaveUp) return false;
  if (!_surface) _surface = _make ? _make() : nullptr;
  if (!_surface) {
    giveUp("this host has no GL surface");
    return false;
  }
  return makeBackend(window);
}

void WindowGl::detach() {
  if (!_attached) return;
  _surface->detach();
  _attached = false;
}

bool WindowGl::show(ANativeWindow* window, const Letterbox& box) {
  if (!_backend || !_attached) return false;
  // The same frame count on an unchanged window means there is nothing new to swap.
  if (!_stale && _backend->framesDrawn() == _shownFrames) return false;
  _backend->presentInto(_surface->framebuffer());
  _backend->present(ANativeWindow_getWidth(window), ANativeWindow_getHeight(window),
                    {box.x, box.y, box.x + box.w, box.y + box.h});
  switch (_surface->swap()) {
    case GlSurface::Swap::Shown:
      _shownFrames = _backend->framesDrawn();
      _stale = false;
      return true;
    case GlSurface::Swap::Failed:
      // Neither the count nor the stale mark was updated, so the next show() tries again.
      return false;  // shown again with the next frame
    case GlSurface::Swap::ContextLost:
      // A new context on the same window; the next frame is drawn whole on it.
      makeBackend(window);
      return false;
  }
  return false;
}

}  // namespace vel
