// Where the Android host draws with GL ES 2: an EGL window surface on the phone's window
// (EglWindowSurface), or an offscreen one the simulator shows in its window. The host makes the
// surface when a window is given and lets it go when the window goes; the context may outlive
// the window, and the surface says when it had to be made anew (everything made on the old one
// is gone with it).
#pragma once

#include <android/native_window.h>

#include <cstdint>
#include <string>

#include "GlApi.h"

namespace vel {

class GlSurface {
 public:
  virtual ~GlSurface() = default;
  // A surface on `window`, current with the context (made now if there is none). False, with
  // `error` saying why, when GL cannot draw there.
  virtual bool attach(ANativeWindow* window, std::string& error) = 0;
  // The window is going: its surface is destroyed. The context is kept.
  virtual void detach() = 0;
  // The entry points of the current context.
  virtual const gl::Api& api() const = 0;
  // Which context is current: a new number whenever the context had to be made again.
  virtual uint64_t context() const = 0;
  // The framebuffer that shows in the window, of the window's size: 0 on a window surface.
  virtual GLuint framebuffer() { return 0; }
  enum class Swap { Shown, Failed, ContextLost };
  // Shows what was drawn into framebuffer() since the last swap.
  virtual Swap swap() = 0;
};

}  // namespace vel
