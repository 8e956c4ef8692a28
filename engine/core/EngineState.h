// The engine's process-wide state, owned by one object. A host makes an EngineState before it
// touches the engine and destroys it when it is done; everything the engine keeps between frames
// lives in it, one object a floor (base/FloorState.h), built from the bottom floor up and
// destroyed from the top floor down:
//   base     the autorelease pool, the log sink, the assets named as missing or damaged, the
//            count of objects alive
//   services the services in use, the silent sound engine standing in until a host installs one
//   render   the renderer's settings, targets and fast paths' caches, the texture cache, the
//            queued picture saves
//   text     the font cache
//   scene    the scene floor's context: scheduler, actions, touch listeners, window size source
//   core     the scene manager, the surface attributes
// Services are installed by the host once its engine is made and go with it. Objects of the
// engine still alive when it is torn down are named in one log line. One engine at a time: making a second
// while one lives stops the process with a message. After the destructor nothing of the engine is left, so
// the next EngineState starts as a fresh process does.
#pragma once

#include <memory>

namespace vel {

struct BaseState;
struct ServiceState;
struct RenderState;
struct TextState;
struct SceneContext;
struct CoreState;

class EngineState {
 public:
  EngineState();
  // Scenes go first (their destructors may still log, hold faces and textures or queue objects in
  // the pool), then each floor from the top down.
  ~EngineState();
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // Whether an engine lives now.
  static bool running();

 private:
  std::unique_ptr<BaseState> _base;
  std::unique_ptr<ServiceState> _services;
  std::unique_ptr<RenderState> _render;
  std::unique_ptr<TextState> _text;
  std::unique_ptr<SceneContext> _scene;
  std::unique_ptr<CoreState> _core;
};

}  // namespace vel
