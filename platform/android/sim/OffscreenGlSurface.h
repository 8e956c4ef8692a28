// The simulator's GL surface: Mesa's windowless context (EglContext) drawing into a framebuffer
// object of the window's size, which each swap reads back and posts into the simulated window,
// as the phone's compositor would show an EGL window surface.
#pragma once

#include <memory>
#include <vector>

#include "EglContext.h"
#include "GlSurface.h"

namespace vel::sim {

class OffscreenGlSurface final : public GlSurface {
 public:
  OffscreenGlSurface() = default;
  ~OffscreenGlSurface() override;

  bool attach(ANativeWindow* window, std::string& error) override;
  void detach() override { _window = nullptr; }
  const gl::Api& api() const override { return _context->api(); }
  uint64_t context() const override { return _context ? 1 : 0; }
  // Of the window's size now: made again when the window was resized.
  GLuint framebuffer() override;
  Swap swap() override;

 private:
  std::unique_ptr<EglContext> _context;
  ANativeWindow* _window = nullptr;
  GLuint _framebuffer = 0, _texture = 0;
  int _width = 0, _height = 0;
  std::vector<uint8_t> _rows;
};

}  // namespace vel::sim
