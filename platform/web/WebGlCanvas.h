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

// Sizes the canvas to the frame (the page scales it to the window) before a frame is shown.
void sizeWebGlCanvas(int width, int height);

}  // namespace vel
