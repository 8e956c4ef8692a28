// A small Android runtime for this machine: the NDK functions the host calls (windows over
// memory, input queues fed by the caller, loopers over poll(), the asset manager over a folder,
// configurations, the log), and SimActivity, which makes the callbacks in the orders Android
// makes them. The simulator and the host's tests link it in place of the phone's libraries.
#pragma once

#include <android/native_activity.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel::sim {

struct LogLine {
  int priority = 0;
  std::string tag, text;
};
// Every line given to __android_log_print, oldest first (thread-safe copies).
std::vector<LogLine> logLines();
void clearLog();

// A window of `width` x `height` RGBA pixels that the host draws into.
ANativeWindow* newWindow(int width, int height);
void resizeWindow(ANativeWindow* window, int width, int height);
// The pixels last posted (width * height * 4 bytes, rows packed), and how many posts there were.
std::vector<uint8_t> windowPixels(ANativeWindow* window);
int windowPosts(ANativeWindow* window);
// Drops the runtime's own reference (the window goes once the host's are gone too).
void releaseWindow(ANativeWindow* window);

struct Finger {
  int32_t id = 0;
  float x = 0.f, y = 0.f;  // window pixels, y down
};

// A motion event of its own, for a test that hands it to the host's input code; free it with
// freeMotion (the input queue frees those it carries).
AInputEvent* newMotion(int32_t action, const std::vector<Finger>& fingers, int32_t type = AINPUT_EVENT_TYPE_MOTION);
void freeMotion(AInputEvent* event);

// An activity and its callbacks, driven in Android's orders. `create` stands for
// ANativeActivity_onCreate: it is given the activity to fill in.
class SimActivity {
 public:
  using Create = std::function<void(ANativeActivity*)>;
  SimActivity(std::string assetDir, std::string dataDir, Create create, int width = 768, int height = 1024);
  ~SimActivity();
  SimActivity(const SimActivity&) = delete;
  SimActivity& operator=(const SimActivity&) = delete;

  // onCreate, onStart, onResume, onInputQueueCreated, onNativeWindowCreated, focus.
  void coldStart();
  // Home: focus lost, onPause, onSaveInstanceState, onStop, the window destroyed. back(): onStart,
  // onResume, a new window, focus.
  void home();
  void back();
  // The power button: focus lost, onPause, onSaveInstanceState, onStop; the window stays.
  void screenOff();
  void screenOn();
  // The device turned: the configuration changes and the window takes the other shape.
  void rotate();
  // The surface goes while paused and a new one comes before onResume.
  void recreateWindowWhilePaused();
  // The activity destroyed and created anew in the same process (a configuration change the
  // app does not handle, or the system reclaiming it); ends resumed and focused.
  void recreate();
  // Back out: everything down to onDestroy.
  void finish();

  // A motion event onto the input queue: AMOTION_EVENT_ACTION_* (with the pointer index for
  // POINTER_DOWN/UP) and every finger down.
  void touch(int32_t action, const std::vector<Finger>& fingers);

  ANativeActivity* activity() { return &_activity; }
  ANativeWindow* window() const { return _window; }
  int width() const { return _width; }
  int height() const { return _height; }
  // Each callback made, in order ("onResume", ...).
  const std::vector<std::string>& calls() const { return _calls; }

 private:
  void created();
  void makeWindow();
  void dropWindow();
  void focus(bool on);
  void call(const char* name, void (*ANativeActivityCallbacks::*slot)(ANativeActivity*));

  std::string _dataDir;
  Create _create;
  int _width, _height;
  ANativeActivity _activity{};
  ANativeActivityCallbacks _callbacks{};
  AAssetManager* _assets = nullptr;
  AInputQueue* _queue = nullptr;
  ANativeWindow* _window = nullptr;
  bool _alive = false;
  std::vector<std::string> _calls;
};

}  // namespace vel::sim
