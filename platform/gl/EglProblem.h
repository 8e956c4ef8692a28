// What the phone's window surface and the offscreen context share of EGL: its entry points for
// GlApi::load, a failure said in words with EGL's own error code, and the GL ES 2 context.
#pragma once

#include <EGL/egl.h>

#include <cstdio>
#include <string>

namespace vel::egl {

inline void* lookup(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

inline std::string problem(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

// A GL ES 2 context on the config, or EGL_NO_CONTEXT with `error` saying why.
inline EGLContext makeEs2Context(EGLDisplay display, EGLConfig config, std::string& error) {
  const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) error = problem("no GL ES 2 context can be made");
  return context;
}

}  // namespace vel::egl
