#include "core/EngineState.h"

#include <cstdio>
#include <cstdlib>

#include "base/BaseState.h"
#include "core/CoreState.h"
#include "render/RenderState.h"
#include "scene/SceneContext.h"
#include "services/ServiceState.h"
#include "text/TextState.h"

namespace vel {

namespace {

// Objects released by the pool may autorelease others; drain until it stays empty.
void drainPool() {
  for (int i = 0; i < 8 && AutoreleasePool::getInstance().size() > 0; ++i)
    AutoreleasePool::getInstance().clear();
}

}  // namespace

bool EngineState::running() { return BaseState::current() != nullptr; }

EngineState::EngineState() {
  if (running()) {
    std::fprintf(stderr,
                 "vel: a second engine was started while one runs; a process runs one engine at a "
                 "time, so a host destroys its EngineState before the next is made\n");
    std::abort();
  }
  _base = std::make_unique<BaseState>();
  _services = std::make_unique<ServiceState>();
  _render = std::make_unique<RenderState>();
  _text = std::make_unique<TextState>();
  _scene = std::make_unique<SceneContext>();
  _core = std::make_unique<CoreState>();
}

EngineState::~EngineState() {
  _core->director.reset();
  _core.reset();
  drainPool();
  _scene.reset();
  drainPool();
  _text.reset();
  _render.reset();
  drainPool();
  _services.reset();
  // Whatever is left is held by something outside the engine and would outlive it.
  if (_base->liveRefs != 0)
    logError("the engine was torn down with %lld of its objects still alive", (long long)_base->liveRefs);
  _base.reset();
}

}  // namespace vel
