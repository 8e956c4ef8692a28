#include "WebGlCanvas.h"

#include <emscripten/html5.h>

#include <cstdio>

extern "C" {
// web_library.js: tells the page which renderer draws; sizes the canvas.
void velweb_set_renderer(const char* name);
void velweb_size_canvas(int width, int height);
}

namespace vel {

std::unique_ptr<GlBackend> openWebGlCanvas() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  // An opaque frame, no depth or multisampling: the backend draws quads into its own framebuffer.
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = false;
  attributes.failIfMajorPerformanceCaveat = false;
  const char* name = "webgl2";
  attributes.majorVersion = 2;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#velmora", &attributes);
  if (context <= 0) {
    name = "webgl";
    attributes.majorVersion = 1;
    context = emscripten_webgl_create_context("#velmora", &attributes);
  }
  std::string why = "the browser gives no WebGL";
  std::unique_ptr<GlBackend> backend;
  if (context > 0 && emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS) {
    gl::Api api;
    if (api.load([](const char* fn) { return emscripten_webgl_get_proc_address(fn); }, why))
      backend = GlBackend::create(api, why);
  }
  if (!backend) {
    std::fprintf(stderr, "velmora: no WebGL (%s); drawing with the software renderer\n", why.c_str());
    if (context > 0) emscripten_webgl_destroy_context(context);
    name = "canvas";
  }
  velweb_set_renderer(name);
  return backend;
}

void sizeWebGlCanvas(int width, int height) { velweb_size_canvas(width, height); }

}  // namespace vel
