// The GPU in the browser: a WebGL context on the page's canvas (WebGL 2 where the browser has it,
// else WebGL 1) with the GL backend (platform/gl/GlBackend.h) on it. The page's window.velmora.renderer
// says which: "webgl2", "webgl", or "canvas" where neither can be made (the frame is then put
// into the canvas whole, as pixels).
#pragma once

#include <memory>

#include "GlBackend.h"

namespace vel {

// The backend on a new context, current from now on; null, after one console line, when the
// browser gives no WebGL. Either way the page learns the renderer's name.
std::unique_ptr<GlBackend> openWebGlCanvas();

// A new backend on the context openWebGlCanvas made last, once the browser has given it back after
// taking it away: everything the former backend made went with the loss, so its programs, buffers
// and framebuffer are made again, and pictures and render textures go up from their pixels as they
// are drawn. Null, after one console line, when it cannot be; the page learns the renderer's name
// only when it can.
std::unique_ptr<GlBackend> reopenWebGlCanvas();

// Sizes the canvas to the frame (the page scales it to the window) before a frame is shown.
void sizeWebGlCanvas(int width, int height);

}  // namespace vel
