/*
 * Opens an EGL display, makes a GL ES 2 context on it, makes that context current and loads the GL
 * functions. It tries the surfaceless platform first and falls back to the default display, where
 * a tiny pbuffer stands in for a window. The context object takes each handle as soon as it
 * exists, so a return on failure lets the destructor free whatever was made so far.
 */
#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "EglProblem.h"

namespace vel {

std::unique_ptr<EglContext> EglContext::create(std::string& error) {
  std::unique_ptr<EglContext> ctx(new EglContext());
  EGLDisplay display = EGL_NO_DISPLAY;
  // Without a display this asks for the client extensions; an EGL that has none to report returns
  // null, hence the check below.
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (extensions && std::string(extensions).find("EGL_MESA_platform_surfaceless") != std::string::npos &&
      getPlatformDisplay) {
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A display that does not initialise is reset to EGL_NO_DISPLAY, which sends control into the
    // fallback.
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr)) display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) ctx->_platform = "surfaceless";
  }
  if (display == EGL_NO_DISPLAY) {
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      error = egl::problem("no EGL display can be opened");
      return nullptr;
    }
    ctx->_platform = "pbuffer";
  }
  ctx->_display = display;
  const bool surfaceless = ctx->_platform == "surfaceless";
  // EGL_SURFACE_TYPE defaults to window surfaces when left out, so the surfaceless case passes 0
  // to ask for no surface kind at all.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                     surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs == 0) {
    error = egl::problem("EGL offers no GL ES 2 configuration");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = egl::problem("EGL cannot bind GL ES");
    return nullptr;
  }
  EGLContext context = egl::makeEs2Context(display, config, error);
  if (context == EGL_NO_CONTEXT) return nullptr;
  ctx->_context = context;
  EGLSurface surface = EGL_NO_SURFACE;
  if (!surfaceless) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
    if (surface == EGL_NO_SURFACE) {
      error = egl::problem("no EGL pbuffer can be made");
      return nullptr;
    }
    ctx->_surface = surface;
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    error = egl::problem("the GL ES context cannot be made current");
    return nullptr;
  }
  if (!ctx->_api.load(egl::lookup, error)) return nullptr;
  return ctx;
}

EglContext::~EglContext() {
  if (!_display) return;
  // EGL puts off destroying a context or surface that is current, so both are unbound first.
  eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (_surface) eglDestroySurface(_display, _surface);
  if (_context) eglDestroyContext(_display, _context);
  // The display stays initialised: EGL hands every caller the same one, so terminating it would
  // pull the driver from under any other context of this process.
}

}  // namespace vel
