#include "EglWindowSurface.h"

#include <EGL/egl.h>

#include "EglProblem.h"

namespace vel {

namespace {

// The first GL ES 2 window config of eight bits a channel, alpha included: the window's buffers
// are RGBA 8888, and a config of other channels would make EGL convert every frame.
EGLConfig windowConfig(EGLDisplay display) {
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_ES2_BIT,
                           EGL_SURFACE_TYPE,
                           EGL_WINDOW_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_NONE};
  EGLConfig configs[32];
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, configs, 32, &count) || count <= 0) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    EGLint r = 0, g = 0, b = 0, a = 0;
    eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
    eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
    eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
    eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
    if (r == 8 && g == 8 && b == 8 && a == 8) return configs[i];
  }
  return configs[0];
}

}  // namespace

EglWindowSurface::~EglWindowSurface() {
  detach();
  dropContext();
}

bool EglWindowSurface::makeContext(std::string& error) {
  if (!_display) {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      error = egl::problem("no EGL display can be opened");
      return false;
    }
    _display = display;
  }
  if (!_config) _config = windowConfig(_display);
  if (!_config) {
    error = egl::problem("EGL offers no GL ES 2 window configuration");
    return false;
  }
  EGLContext context = egl::makeEs2Context(_display, _config, error);
  if (context == EGL_NO_CONTEXT) return false;
  _context = context;
  ++_generation;
  return true;
}

void EglWindowSurface::dropContext() {
  if (!_context) return;
  eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(_display, _context);
  _context = nullptr;
}

bool EglWindowSurface::attach(ANativeWindow* window, std::string& error) {
  detach();
  if (!_context && !makeContext(error)) return false;
  EGLSurface surface =
      eglCreateWindowSurface(_display, _config, reinterpret_cast<EGLNativeWindowType>(window), nullptr);
  if (surface == EGL_NO_SURFACE) {
    error = egl::problem("no EGL surface can be made on the window");
    return false;
  }
  _surface = surface;
  if (!eglMakeCurrent(_display, _surface, _surface, _context)) {
    // A context lost while no window was there: made again, once.
    if (eglGetError() != EGL_CONTEXT_LOST) {
      error = egl::problem("the GL ES context cannot be made current");
      detach();
      return false;
    }
    dropContext();
    if (!makeContext(error) || !eglMakeCurrent(_display, _surface, _surface, _context)) {
      if (error.empty()) error = egl::problem("the GL ES context cannot be made current");
      detach();
      return false;
    }
  }
  if (_api.load(egl::lookup, error)) return true;
  detach();
  return false;
}

void EglWindowSurface::detach() {
  if (!_surface) return;
  // The context stays current with no surface where EGL allows it, so that the render textures
  // it holds can still be read while there is no window.
  if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context))
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(_display, _surface);
  _surface = nullptr;
}

GlSurface::Swap EglWindowSurface::swap() {
  if (!_surface) return Swap::Failed;
  if (eglSwapBuffers(_display, _surface)) return Swap::Shown;
  if (eglGetError() != EGL_CONTEXT_LOST) return Swap::Failed;
  // Everything made on the old context is gone; the next attach makes a new one.
  detach();
  dropContext();
  return Swap::ContextLost;
}

}  // namespace vel
