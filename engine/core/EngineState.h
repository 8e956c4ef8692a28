// The engine's process-wide state, torn down in one call.
#pragma once

namespace vel {

// Puts the engine back as a fresh process has it: the scene manager (scenes, timers, actions,
// touch listeners, the view, the autorelease pool, the texture cache), the queued picture saves,
// the font cache, the assets named as missing or damaged, the log sink and the installed
// services (back to the stand-ins). A host calls it when it starts and when it ends, so one host
// after another sees nothing of the one before.
void resetEngineState();

}  // namespace vel
