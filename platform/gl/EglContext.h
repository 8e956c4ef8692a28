// A GL ES 2 context with no window, through EGL: Mesa's surfaceless platform where there is one,
// else the default display with a 1 × 1 pbuffer. It draws into framebuffer objects only (the
// headless runner, tests). Current from creation until destroyed.
#pragma once

#include <memory>
#include <string>

#include "GlApi.h"

namespace vel {

class EglContext {
 public:
  // Null, with `error` saying why, where no context can be made.
  static std::unique_ptr<EglContext> create(std::string& error);
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  const gl::Api& api() const { return _api; }
  // "surfaceless" or "pbuffer".
  const std::string& platform() const { return _platform; }

 private:
  EglContext() = default;
  void* _display = nullptr;
  void* _surface = nullptr;
  void* _context = nullptr;
  gl::Api _api;
  std::string _platform;
};

}  // namespace vel
