// How a floor of the engine reaches its process-wide state. Each floor keeps that state in one
// object (base/BaseState.h, render/RenderState.h, text/TextState.h, scene/SceneContext.h,
// core/CoreState.h); only the engine's owner (core/EngineState.h) makes and destroys them, bottom
// floor first and top floor last. While one lives, current() is it; before the engine starts and
// after it is torn down current() is null, and get() stops the process with a message naming the
// floor, since whatever asked would otherwise work on state nobody owns.
#pragma once

namespace vel {

[[noreturn]] void noEngineRunning(const char* floor);

template <class State>
class FloorState {
 public:
  FloorState(const FloorState&) = delete;
  FloorState& operator=(const FloorState&) = delete;

  static State* current() { return _current; }
  static State& get() {
    if (!_current) noEngineRunning(State::kFloor);
    return *_current;
  }

 protected:
  FloorState() { _current = static_cast<State*>(this); }
  ~FloorState() { _current = nullptr; }

 private:
  static inline State* _current = nullptr;
};

}  // namespace vel
