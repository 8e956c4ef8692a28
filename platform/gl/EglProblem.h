// What the phone's window surface and the offscreen context share of EGL: its entry points for
// GlApi::load, and a failure said in words with EGL's own error code.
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

}  // namespace vel::egl
