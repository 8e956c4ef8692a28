// The browser host: the game drawn into the page's canvas (at the game's design size, scaled by
// the page to fit the window whole), one step per animation frame of the browser at the time that really
// passed, a frame shown only when something in it changed, the first pointer (finger or mouse) as the one
// touch, and the page being hidden or shown again as the app going to the background and coming back.
#pragma once

#include <memory>

#include "core/Application.h"
#include "services/Services.h"

namespace vel {

// Starts the engine (which the page keeps while it is open) with the services given, launches the
// app and hands the frame loop to the browser; returns at once, the page plays on. With `webgl`,
// frames are drawn by the GPU where the browser gives WebGL (platform/web/WebGlCanvas.h), and a
// frame that changed nothing is not shown again; otherwise, or without WebGL, each frame's pixels
// are put into the canvas.
void runWebHost(std::unique_ptr<Application> app, const Services& services, bool webgl = true);

}  // namespace vel
