// The browser's test mode: a headless run (the fixed step, the event log, the shots) that a test
// drives from outside the page. The test sends real pointer events to the canvas, which reach the
// game as the headless host's touches, and between them asks for steps and shots through the
// functions below (called from page.js). Everything lands in the run folder as velmora-headless
// writes it.
#pragma once

#include <string>

#include "Runner.h"

namespace velmora {

// Launches the game into a run writing to `runDir`; false (after one line on standard error)
// when the run cannot start.
bool startDrivenRun(const std::string& assetDir, const std::string& runDir, const vel::Services& platform,
                    const AppFactory& makeApp);

}  // namespace velmora
