/*
 * Every activity callback becomes a Command that send() puts in one slot, waking gameLoop() with a
 * byte down the pipe. The loop passes it to handle(), which changes the window, input queue and
 * lifecycle flags on the game thread, then clears the slot so that the sender can return. Between
 * commands the same flags decide whether the loop sleeps or draws. present() keeps in _box where
 * the frame was placed, and readInput() uses that box to map touches. The constructor starts the
 * thread, attach() connects the activity, and onDestroy() must stop the thread before the host is
 * deleted.
 */
#include "AndroidHost.h"

#include <android/configuration.h>
#include <android/looper.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "MotionInput.h"
#include "core/Director.h"
#include "core/View.h"

namespace vel {

namespace {

// ALooper_pollOnce returns these for descriptors added without a callback. They must not be
// negative, because the looper's own results, such as ALOOPER_POLL_TIMEOUT, are.
enum : int { kCommandIdent = 1, kInputIdent = 2 };
// A long stall (a debugger, a slow resume) must not make the game leap ahead.
constexpr float kMaxStep = 0.1f;

AndroidHost* host(ANativeActivity* activity) { return static_cast<AndroidHost*>(activity->instance); }

// The steady clock does not jump when the phone's time is set, so the difference between two
// readings can serve as a frame's length.
int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

AndroidHost::AndroidHost(ANativeActivity* activity, std::unique_ptr<HostedGame> game,
                         AndroidHostConfig config)
    : _activity(activity), _game(std::move(game)), _config(config) {
  // The callback uses _game through this. _gl is declared after _game, so it is destroyed first
  // and the callback never outlives the game it calls.
  if (_config.glSurface)
    _gl = std::make_unique<WindowGl>(_config.glSurface,
                                     [this](FrameBackend* backend) { _game->drawWith(backend); });
  if (::pipe(_pipe) != 0) {
    std::perror("velmora: the game thread's pipe");
    _pipe[0] = _pipe[1] = -1;
  }
  // The thread starts last, when the game, the GL and the pipe it uses are set up. With the lock
  // held here, it cannot publish _looper until the wait below releases the mutex.
  std::unique_lock lock(_mutex);
  _thread = std::thread([this] { gameLoop(); });
  // The looper exists before the first callback is handed over.
  _done.wait(lock, [this] { return _looper != nullptr; });
}

// After a normal onDestroy() the thread is already joined and only the pipe is left to close.
// Otherwise the engine is torn down here first. The pipe is closed last because the game thread
// polls its read end.
AndroidHost::~AndroidHost() {
  if (_running && _thread.joinable()) onDestroy();
  if (_thread.joinable()) _thread.join();
  for (int fd : _pipe)
    if (fd >= 0) ::close(fd);
}

// The callbacks are plain function pointers and can capture nothing, so each finds its host
// through activity->instance, which is therefore set first.
void AndroidHost::attach() {
  _activity->instance = this;
  ANativeActivityCallbacks* c = _activity->callbacks;
  c->onStart = [](ANativeActivity* a) { host(a)->onStart(); };
  c->onResume = [](ANativeActivity* a) { host(a)->onResume(); };
  c->onPause = [](ANativeActivity* a) { host(a)->onPause(); };
  c->onStop = [](ANativeActivity* a) { host(a)->onStop(); };
  c->onDestroy = [](ANativeActivity* a) {
    // The host goes with its activity; the engine is torn down on the game thread first.
    AndroidHost* h = host(a);
    a->instance = nullptr;
    // This returns after the game thread has been joined, so nothing still runs inside the host
    // when it is deleted.
    h->onDestroy();
    delete h;
  };
  c->onWindowFocusChanged = [](ANativeActivity* a, int focused) {
    host(a)->onWindowFocusChanged(focused != 0);
  };
  c->onNativeWindowCreated = [](ANativeActivity* a, ANativeWindow* w) { host(a)->onNativeWindowCreated(w); };
  c->onNativeWindowResized = [](ANativeActivity* a, ANativeWindow* w) { host(a)->onNativeWindowResized(w); };
  c->onNativeWindowRedrawNeeded = [](ANativeActivity* a, ANativeWindow* w) {
    host(a)->onNativeWindowRedrawNeeded(w);
  };
  c->onNativeWindowDestroyed = [](ANativeActivity* a, ANativeWindow* w) {
    host(a)->onNativeWindowDestroyed(w);
  };
  c->onInputQueueCreated = [](ANativeActivity* a, AInputQueue* q) { host(a)->onInputQueueCreated(q); };
  c->onInputQueueDestroyed = [](ANativeActivity* a, AInputQueue* q) { host(a)->onInputQueueDestroyed(q); };
  c->onConfigurationChanged = [](ANativeActivity* a) { host(a)->onConfigurationChanged(); };
  c->onSaveInstanceState = [](ANativeActivity* a, size_t* size) {
    return host(a)->onSaveInstanceState(size);
  };
  c->onLowMemory = [](ANativeActivity* a) { host(a)->onLowMemory(); };
  c->onContentRectChanged = nullptr;
}

// Blocks until the game thread has carried out the command. There is a single slot, so commands
// must come one at a time, and never from the game thread itself, which would wait for its own
// answer. Once _running is false, commands are dropped without waiting.
void AndroidHost::send(Command command) {
  std::unique_lock lock(_mutex);
  if (!_running || _pipe[1] < 0) return;
  _pending = std::move(command);
  _hasPending = true;
  const char wake = 1;
  // With no byte in the pipe the loop would not wake for this command, so it is withdrawn instead
  // of waited for.
  if (::write(_pipe[1], &wake, 1) != 1) {
    _hasPending = false;
    return;
  }
  _done.wait(lock, [this] { return !_hasPending; });
}

std::string AndroidHost::glRenderer() const {
  return _gl && _gl->backend() ? _gl->backend()->rendererName() : std::string();
}

std::string AndroidHost::glProblem() const { return _gl ? _gl->problem() : "this host draws in software"; }

AndroidHost::Command AndroidHost::command(Cmd cmd, bool flag, ANativeWindow* window, AInputQueue* queue) {
  Command c;
  c.cmd = cmd;
  c.flag = flag;
  c.window = window;
  c.queue = queue;
  return c;
}

void AndroidHost::onStart() { send(command(Cmd::Start)); }
void AndroidHost::onResume() { send(command(Cmd::Resume)); }
void AndroidHost::onPause() { send(command(Cmd::Pause)); }
void AndroidHost::onStop() { send(command(Cmd::Stop)); }
void AndroidHost::onDestroy() {
  // Handling Destroy clears _running, which ends gameLoop() and lets the join return.
  send(command(Cmd::Destroy));
  if (_thread.joinable()) _thread.join();
}
void AndroidHost::onWindowFocusChanged(bool focused) { send(command(Cmd::Focus, focused)); }
void AndroidHost::onNativeWindowCreated(ANativeWindow* w) { send(command(Cmd::WindowCreated, false, w)); }
void AndroidHost::onNativeWindowResized(ANativeWindow* w) { send(command(Cmd::WindowResized, false, w)); }
void AndroidHost::onNativeWindowRedrawNeeded(ANativeWindow* w) { send(command(Cmd::WindowRedraw, false, w)); }
void AndroidHost::onNativeWindowDestroyed(ANativeWindow* w) { send(command(Cmd::WindowDestroyed, false, w)); }
void AndroidHost::onInputQueueCreated(AInputQueue* q) { send(command(Cmd::InputCreated, false, nullptr, q)); }
void AndroidHost::onInputQueueDestroyed(AInputQueue* q) {
  send(command(Cmd::InputDestroyed, false, nullptr, q));
}
void AndroidHost::onConfigurationChanged() { send(command(Cmd::Config)); }
void AndroidHost::onLowMemory() { send(command(Cmd::LowMemory)); }
void AndroidHost::step() { send(command(Cmd::Step)); }
// The work may refer to the caller's locals, since send() waits for it to finish. It is not run if
// the host has already stopped.
void AndroidHost::onGameThread(std::function<void()> work) {
  Command c = command(Cmd::Work);
  c.work = std::move(work);
  send(std::move(c));
}

// The game's lasting state is process-wide and outlives the activity; nothing goes in the bundle.
void* AndroidHost::onSaveInstanceState(size_t* outSize) {
  send(command(Cmd::SaveState));
  if (outSize) *outSize = 0;
  return nullptr;
}

void AndroidHost::gameLoop() {
  {
    std::lock_guard lock(_mutex);
    // A looper belongs to the thread that prepares it, so this must run here. The option allows
    // descriptors that report an ident instead of calling back.
    _looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
    if (_pipe[0] >= 0) ALooper_addFd(_looper, _pipe[0], kCommandIdent, ALOOPER_EVENT_INPUT, nullptr, nullptr);
  }
  _done.notify_all();
  while (_running) {
    const bool drawing = !_config.driven && _launched && _resumed && _window;
    int events = 0;
    void* data = nullptr;
    // While drawing, the poll returns at once, and a timeout means nothing was waiting, so
    // commands and touches go ahead of the next frame. Otherwise -1 sleeps until one arrives, and
    // a paused game takes no processor time.
    const int ident = ALooper_pollOnce(drawing ? 0 : -1, nullptr, &events, &data);
    if (ident == kCommandIdent) {
      char wake;
      if (::read(_pipe[0], &wake, 1) != 1) continue;
      std::unique_lock lock(_mutex);
      if (!_hasPending) continue;
      Command command = std::move(_pending);
      // The lock is not held while the command runs, but _hasPending stays true, so the sender
      // keeps waiting until the work is really done.
      lock.unlock();
      handle(command);
      lock.lock();
      _hasPending = false;
      lock.unlock();
      _done.notify_all();
    } else if (ident == kInputIdent) {
      readInput();
    } else if (ident == ALOOPER_POLL_TIMEOUT && drawing) {
      const int64_t now = nowNs();
      // Nanoseconds to seconds: 16,000,000 gives 0.016, a stall of two seconds is cut to 0.1, and
      // the first frame after a resume gets 0.
      const float dt = _lastFrameNs ? std::clamp(float(now - _lastFrameNs) * 1e-9f, 0.f, kMaxStep) : 0.f;
      _lastFrameNs = now;
      frame(dt);
    }
  }
  if (_queue) AInputQueue_detachLooper(_queue);
  if (_pipe[0] >= 0) ALooper_removeFd(_looper, _pipe[0]);
  _looper = nullptr;
}

void AndroidHost::handle(Command& c) {
  switch (c.cmd) {
    case Cmd::Start:
      _game->lifecycle("onStart");
      break;
    case Cmd::Resume:
      _game->lifecycle("onResume");
      _resumed = true;
      // Zero makes the next frame's step 0, so the time spent paused is not played.
      _lastFrameNs = 0;
      if (_launched && _background) {
        _background = false;
        _game->foreground();
      }
      break;
    case Cmd::Pause:
      _game->lifecycle("onPause");
      _resumed = false;
      if (_launched && !_background) {
        _background = true;
        _game->background();
      }
      break;
    case Cmd::Stop:
      _game->lifecycle("onStop");
      break;
    case Cmd::Destroy:
      _game->lifecycle("onDestroy");
      // The game ends before the GL does, so the engine is torn down while its backend is still
      // there.
      if (_launched) _game->end();
      if (_gl) _gl->end();
      _launched = false;
      _running = false;
      break;
    case Cmd::Focus:
      _game->lifecycle(std::string("onWindowFocusChanged ") + (c.flag ? "1" : "0"));
      break;
    case Cmd::WindowCreated:
    case Cmd::WindowResized:
    case Cmd::WindowRedraw: {
      // Indexed by distance from WindowCreated: WindowResized is 1 and picks the second name. The
      // order must match the three enumerators in Cmd.
      static const char* const names[] = {"onNativeWindowCreated", "onNativeWindowResized",
                                          "onNativeWindowRedrawNeeded"};
      _window = c.window;
      // Four bytes a pixel in the window's own size; the frame is letterboxed into it.
      if (c.cmd == Cmd::WindowCreated)
        ANativeWindow_setBuffersGeometry(_window, 0, 0, WINDOW_FORMAT_RGBA_8888);
      // The GL surface before the launch, so that the game draws its first frame with it.
      if (_gl && c.cmd == Cmd::WindowCreated)
        _gl->attach(_window);
      else if (_gl)
        _gl->stale();
      _game->lifecycle(std::string(names[int(c.cmd) - int(Cmd::WindowCreated)]) + " " +
                       std::to_string(ANativeWindow_getWidth(_window)) + "x" +
                       std::to_string(ANativeWindow_getHeight(_window)));
      // Comes before launch(), which gives the size to the view it creates.
      _game->windowSized(ANativeWindow_getWidth(_window), ANativeWindow_getHeight(_window));
      if (!_launched) {
        _launched = true;
        _game->launch();
        // Launched behind the lock screen: the app waits in the background for onResume.
        if (!_resumed) {
          _background = true;
          _game->background();
        }
      }
      // Draws before the callback returns, even when not resumed; Android expects a redraw request
      // to be finished by then.
      present();
      break;
    }
    case Cmd::WindowDestroyed:
      _game->lifecycle("onNativeWindowDestroyed");
      // The GL surface lets go of the window before the callback returns, after which Android may
      // free it.
      if (_gl) _gl->detach();
      _window = nullptr;
      break;
    case Cmd::InputCreated:
      _game->lifecycle("onInputQueueCreated");
      if (_queue) AInputQueue_detachLooper(_queue);
      _queue = c.queue;
      AInputQueue_attachLooper(_queue, _looper, kInputIdent, nullptr, nullptr);
      break;
    case Cmd::InputDestroyed:
      _game->lifecycle("onInputQueueDestroyed");
      if (_queue) AInputQueue_detachLooper(_queue);
      _queue = nullptr;
      break;
    case Cmd::Config:
      orientationChanged();
      break;
    case Cmd::SaveState:
      _game->lifecycle("onSaveInstanceState");
      break;
    case Cmd::LowMemory:
      _game->lifecycle("onLowMemory");
      if (_launched) _game->lowMemory();
      break;
    case Cmd::Step:
      // The touches queued before the step reach the game in it, as on the headless host.
      readInput();
      frame(_config.dt);
      break;
    case Cmd::Work:
      if (c.work) c.work();
      break;
  }
}

void AndroidHost::orientationChanged() {
  AConfiguration* config = AConfiguration_new();
  AConfiguration_fromAssetManager(config, _activity->assetManager);
  _orientation = AConfiguration_getOrientation(config);
  AConfiguration_delete(config);
  const char* name = _orientation == ACONFIGURATION_ORIENTATION_PORT   ? "portrait"
                     : _orientation == ACONFIGURATION_ORIENTATION_LAND ? "landscape"
                                                                       : "any";
  _game->lifecycle(std::string("onConfigurationChanged ") + name);
}

void AndroidHost::readInput() {
  if (!_queue) return;
  AInputEvent* event = nullptr;
  while (AInputQueue_getEvent(_queue, &event) >= 0) {
    // A true result means the event went to the input method first, so it must not be finished
    // here.
    if (AInputQueue_preDispatchEvent(_queue, event)) continue;
    bool handled = false;
    View* view = Director::getInstance()->getView();
    // Touches before the launch, or with no window to have been made on, have nowhere to go.
    if (_launched && _window && view) handled = deliverMotion(event, _box, *view);
    // Every other event taken must be finished, handled or not; 0 leaves it to the system's
    // default action.
    AInputQueue_finishEvent(_queue, event, handled ? 1 : 0);
  }
}

void AndroidHost::frame(float dt) {
  if (!_launched) return;
  _game->step(dt);
  present();
}

void AndroidHost::present() {
  if (!_window || !_launched) return;
  const int windowW = ANativeWindow_getWidth(_window), windowH = ANativeWindow_getHeight(_window);
  // Touches land in design points whatever the frame's pixels; the frame fills the same box.
  const Size points = Director::getInstance()->getWinSize();
  _box = Letterbox::fit(int(std::lround(points.width)), int(std::lround(points.height)), windowW, windowH);
  if (_gl && _gl->backend()) {
    _game->render();
    _gl->show(_window, _box);
    return;
  }
  const Image& f = _game->frame();
  ANativeWindow_Buffer buffer{};
  // If the window cannot be locked, this frame is skipped.
  if (ANativeWindow_lock(_window, &buffer, nullptr) != 0) return;
  if (buffer.format == WINDOW_FORMAT_RGBA_8888 || buffer.format == WINDOW_FORMAT_RGBX_8888)
    blitLetterboxed(f, static_cast<uint8_t*>(buffer.bits), buffer.width, buffer.height, buffer.stride);
  // A locked buffer must be posted even when its format ruled out the copy, or the window stays
  // locked.
  ANativeWindow_unlockAndPost(_window);
}

}  // namespace vel
