#include "WebGlCanvas.h"

#include <emscripten/html5.h>

#include <cstdio>
#include <string>

extern "C" {
// web_library.js: tells the page which renderer draws; sizes the canvas.
void velweb_set_renderer(const char* name);
void velweb_size_canvas(int width, int height);
}

namespace vel {

namespace {

// The page's one WebGL context and its renderer's name, for reopenWebGlCanvas.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE opened = 0;
const char* openedName = "canvas";

// The backend on `context`, made current; null with `why` set when it cannot be.
std::unique_ptr<GlBackend> backendOn(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, std::string& why) {
  if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    why = "its context cannot be made current";
    return nullptr;
  }
  gl::Api api;
  if (!api.load([](const char* fn) { return emscripten_webgl_get_proc_address(fn); }, why)) return nullptr;
  return GlBackend::create(api, why);
}

}  // namespace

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
  std::unique_ptr<GlBackend> backend = context > 0 ? backendOn(context, why) : nullptr;
  if (!backend) {
    std::fprintf(stderr, "velmora: no WebGL (%s); drawing with the software renderer\n", why.c_str());
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
    name = "canvas";
  }
  opened = context;
  openedName = name;
  velweb_set_renderer(name);
  return backend;
}

std::unique_ptr<GlBackend> reopenWebGlCanvas() {
  std::string why = "no WebGL context was made";
  std::unique_ptr<GlBackend> backend = opened > 0 ? backendOn(opened, why) : nullptr;
  if (!backend) {
    std::fprintf(stderr,
                 "velmora: the WebGL context came back but cannot draw (%s); the software renderer goes on\n",
                 why.c_str());
    return nullptr;
  }
  velweb_set_renderer(openedName);
  return backend;
}

void sizeWebGlCanvas(int width, int height) { velweb_size_canvas(width, height); }

}  // namespace vel
