// The Android host: a NativeActivity's callbacks, run on the game's own thread.
//
// Android calls the activity's callbacks on its main thread. Each one is handed to the game
// thread as a command through a pipe on that thread's looper, and the callback returns once the
// game thread has carried it out, so the game sees the callbacks in Android's order and a window
// or input queue is never used after Android has taken it back.
//
// Lifecycle onto the app (core/Application.h): the first window launches the engine and the app;
// onPause sends the app to the background and onResume brings it back (each only once a launch
// has happened, and never twice in a row); onDestroy ends the game thread and tears the engine
// down, so an activity created again in the same process starts on a fresh engine. Frames are
// drawn while the activity is resumed and has a window; touches come from the input queue on
// the same looper and reach the view in frame pixels through the letterbox (Letterbox.h).
//
// Drawing: with a GL surface to make (AndroidHostConfig::glSurface), the frames are drawn on the
// GPU and shown letterboxed in the window (WindowGl.h); without one, or where GL cannot draw
// (said once), the software frame is copied into the window. On the GPU a frame that changed
// nothing is neither drawn nor swapped.
//
// Driven (the simulator): the game thread takes no frame of its own; each step() is one frame
// of the fixed step, with the touches queued before it delivered first.
#pragma once

#include <android/native_activity.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "HostedGame.h"
#include "Letterbox.h"
#include "WindowGl.h"

namespace vel {

struct AndroidHostConfig {
  bool driven = false;
  float dt = 1.f / 60.f;  // the driven step
  // Makes the GL surface frames are drawn on, on the game thread; none copies software frames.
  WindowGl::MakeSurface glSurface;
};

class AndroidHost {
 public:
  AndroidHost(ANativeActivity* activity, std::unique_ptr<HostedGame> game, AndroidHostConfig config = {});
  ~AndroidHost();
  AndroidHost(const AndroidHost&) = delete;
  AndroidHost& operator=(const AndroidHost&) = delete;

  // Points the activity's callbacks at this host (activity->instance).
  void attach();

  // Driven only: one frame of the fixed step.
  void step();
  // Runs `work` on the game thread and returns when it is done.
  void onGameThread(std::function<void()> work);
  // On the game thread: the GL driver drawing the frames, or empty with glProblem() saying why not.
  std::string glRenderer() const;
  std::string glProblem() const;

  // The callbacks, as Android makes them (also what attach() installs, through the activity).
  void onStart();
  void onResume();
  void onPause();
  void onStop();
  void onDestroy();
  void onWindowFocusChanged(bool focused);
  void onNativeWindowCreated(ANativeWindow* window);
  void onNativeWindowResized(ANativeWindow* window);
  void onNativeWindowRedrawNeeded(ANativeWindow* window);
  void onNativeWindowDestroyed(ANativeWindow* window);
  void onInputQueueCreated(AInputQueue* queue);
  void onInputQueueDestroyed(AInputQueue* queue);
  void onConfigurationChanged();
  void* onSaveInstanceState(size_t* outSize);
  void onLowMemory();

 private:
  enum class Cmd {
    Start,
    Resume,
    Pause,
    Stop,
    Destroy,
    Focus,
    WindowCreated,
    WindowResized,
    WindowRedraw,
    WindowDestroyed,
    InputCreated,
    InputDestroyed,
    Config,
    SaveState,
    LowMemory,
    Step,
    Work
  };
  struct Command {
    Cmd cmd = Cmd::Step;
    bool flag = false;
    ANativeWindow* window = nullptr;
    AInputQueue* queue = nullptr;
    std::function<void()> work;
  };

  static Command command(Cmd cmd, bool flag = false, ANativeWindow* window = nullptr,
                         AInputQueue* queue = nullptr);
  void send(Command command);
  void gameLoop();
  void handle(Command& command);
  void readInput();
  void frame(float dt);
  void present();
  void orientationChanged();

  ANativeActivity* _activity;
  std::unique_ptr<HostedGame> _game;
  AndroidHostConfig _config;

  // Handing one command over and waiting for it.
  std::mutex _mutex;
  std::condition_variable _done;
  Command _pending;
  bool _hasPending = false;
  int _pipe[2] = {-1, -1};
  std::thread _thread;

  // The game thread's own.
  ALooper* _looper = nullptr;
  AInputQueue* _queue = nullptr;
  ANativeWindow* _window = nullptr;
  bool _launched = false, _resumed = false, _background = false, _running = true;
  int32_t _orientation = 0;
  int64_t _lastFrameNs = 0;
  Letterbox _box;
  std::unique_ptr<WindowGl> _gl;
};

}  // namespace vel
