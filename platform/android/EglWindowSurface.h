// The phone's GL surface: an EGL window surface on the ANativeWindow, GL ES 2, with the config
// whose channels match the window's buffers (RGBA 8888). The context is made with the first window
// and kept across the windows after it; a context lost (EGL_CONTEXT_LOST, the GPU reset or the
// system taking it back) is made again on the next attach or swap.
#pragma once

#include "GlSurface.h"

namespace vel {

class EglWindowSurface final : public GlSurface {
 public:
  EglWindowSurface() = default;
  ~EglWindowSurface() override;
  EglWindowSurface(const EglWindowSurface&) = delete;
  EglWindowSurface& operator=(const EglWindowSurface&) = delete;

  bool attach(ANativeWindow* window, std::string& error) override;
  void detach() override;
  const gl::Api& api() const override { return _api; }
  uint64_t context() const override { return _generation; }
  Swap swap() override;

 private:
  bool makeContext(std::string& error);
  void dropContext();

  void* _display = nullptr;
  void* _config = nullptr;
  void* _context = nullptr;
  void* _surface = nullptr;
  gl::Api _api;
  uint64_t _generation = 0;
};

}  // namespace vel
