/*
 * Gives the host a framebuffer object to draw into and, on each swap, copies its pixels into the
 * simulated window. attach comes first: it makes the GL context once and keeps it for later
 * windows, since detach only drops the window pointer. framebuffer then builds the texture-backed
 * target that swap reads, so a swap before it fails.
 */
#include "OffscreenGlSurface.h"

#include <android/native_window.h>

#include <cstring>

namespace vel::sim {

// The body runs before the _context member is released, so the GL objects can still be deleted
// through it.
OffscreenGlSurface::~OffscreenGlSurface() {
  if (!_context) return;
  const gl::Api& gl = _context->api();
  if (_framebuffer) gl.DeleteFramebuffers(1, &_framebuffer);
  if (_texture) gl.DeleteTextures(1, &_texture);
}

bool OffscreenGlSurface::attach(ANativeWindow* window, std::string& error) {
  if (!_context) _context = EglContext::create(error);
  if (!_context) return false;
  _window = window;
  return true;
}

GLuint OffscreenGlSurface::framebuffer() {
  if (!_window || !_context) return 0;
  const int w = ANativeWindow_getWidth(_window), h = ANativeWindow_getHeight(_window);
  // On a new size the texture's storage is redefined under the same ids, and what was drawn there
  // is lost.
  if (_framebuffer && w == _width && h == _height) return _framebuffer;
  const gl::Api& gl = _context->api();
  if (!_texture) gl.GenTextures(1, &_texture);
  gl.BindTexture(GL_TEXTURE_2D, _texture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  if (!_framebuffer) gl.GenFramebuffers(1, &_framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
  _width = w;
  _height = h;
  return _framebuffer;
}

GlSurface::Swap OffscreenGlSurface::swap() {
  if (!_window || !_framebuffer) return Swap::Failed;
  const gl::Api& gl = _context->api();
  gl.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  const size_t row = size_t(_width) * 4;
  _rows.resize(row * size_t(_height));
  gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, _rows.data());
  ANativeWindow_Buffer buffer{};
  if (ANativeWindow_lock(_window, &buffer, nullptr) != 0) return Swap::Failed;
  if (buffer.width == _width && buffer.height == _height) {
    // GL's rows run up; the window's run down.
    auto* bits = static_cast<uint8_t*>(buffer.bits);
    // With a height of 4, window row 0 takes row 3 of _rows. The window's stride counts pixels and
    // may exceed the width, so the rows are copied one by one.
    for (int y = 0; y < _height; ++y)
      std::memcpy(bits + size_t(y) * size_t(buffer.stride) * 4, _rows.data() + size_t(_height - 1 - y) * row,
                  row);
  }
  ANativeWindow_unlockAndPost(_window);
  return Swap::Shown;
}

}  // namespace vel::sim
