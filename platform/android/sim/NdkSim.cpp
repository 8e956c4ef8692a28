/*
 * Stands in for the part of the NDK the host calls, so the host can run without a phone. The first
 * half defines the opaque NDK types as plain structs and implements the C functions on pipes,
 * poll, files and memory buffers. The second half, SimActivity, plays the system: it calls the
 * host's activity callbacks in lifecycle order, notes each one in _calls, and feeds windows and
 * touches in. The two halves meet in the window and the input queue, whose mutexes let the driver
 * and the host's threads share them.
 */
#include "NdkSim.h"

#include <android/configuration.h>
#include <android/input.h>
#include <android/log.h>
#include <android/looper.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

// ---- The runtime's objects -------------------------------------------------------------------

struct ALooper {
  struct Entry {
    int fd, ident, events;
    ALooper_callbackFunc callback;
    void* data;
  };
  std::mutex mutex;
  std::vector<Entry> entries;
  // A pipe: ALooper_wake writes to the second end and the poll watches the first.
  int wake[2] = {-1, -1};
  ~ALooper() {
    for (int fd : wake)
      if (fd >= 0) ::close(fd);
  }
};

struct AInputEvent {
  int32_t type = AINPUT_EVENT_TYPE_MOTION;
  int32_t action = 0;
  std::vector<vel::sim::Finger> fingers;
};

// Holds the events between touch(), which pushes them, and AInputQueue_getEvent, which takes them
// out in the same order.
struct AInputQueue {
  std::mutex mutex;
  std::deque<AInputEvent*> events;
  int signal[2] = {-1, -1};  // one byte a queued event, so a looper sees the queue as readable
  ALooper* looper = nullptr;
};

struct ANativeWindow {
  std::mutex mutex;
  int width = 0, height = 0, format = WINDOW_FORMAT_RGBA_8888;
  // The host draws into buffer while it holds the lock; posted is the copy of the last finished
  // frame, which windowPixels() returns.
  std::vector<uint8_t> buffer, posted;
  int posts = 0;
  bool locked = false;
  // Starts at one for the creator's own reference. The host can take more, and the window is
  // deleted when the last is released.
  std::atomic<int> refs{1};
};

struct AAssetManager {
  std::string root;
  // Atomic because rotate() may change it while another thread reads it into a configuration.
  std::atomic<int32_t> orientation{ACONFIGURATION_ORIENTATION_PORT};
};

struct AAsset {
  std::vector<uint8_t> bytes;
  // The read position, which never passes bytes.size().
  size_t pos = 0;
};

struct AConfiguration {
  int32_t orientation = ACONFIGURATION_ORIENTATION_ANY;
};

namespace {

std::mutex logMutex;
// Callers hold logMutex while they use the returned reference.
std::vector<vel::sim::LogLine>& logStore() {
  static std::vector<vel::sim::LogLine> lines;
  return lines;
}

// A thread's looper goes with the thread.
thread_local std::unique_ptr<ALooper> ownLooper;
// What the other functions look up. It stays null until ALooper_prepare runs on this thread.
thread_local ALooper* threadLooper = nullptr;

}  // namespace

// ---- The NDK's functions ----------------------------------------------------------------------

extern "C" {

int __android_log_write(int prio, const char* tag, const char* text) {
  std::lock_guard lock(logMutex);
  logStore().push_back({prio, tag ? tag : "", text ? text : ""});
  return 1;
}

int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures the text. It works on a copy because formatting uses up a
  // va_list, and the second pass needs an unused one.
  const int length = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // A formatting error gives a negative length, which becomes an empty log line while the negative
  // value is returned.
  std::string text(length > 0 ? size_t(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  va_end(args);
  __android_log_write(prio, tag, text.c_str());
  return length;
}

ALooper* ALooper_forThread() { return threadLooper; }

// Calling it again on the same thread gives the same looper, so what was registered before is
// kept.
ALooper* ALooper_prepare(int) {
  if (threadLooper) return threadLooper;
  ownLooper = std::make_unique<ALooper>();
  ALooper* looper = ownLooper.get();
  // Non-blocking ends matter: the drain loop in ALooper_pollOnce reads until the pipe is empty and
  // would otherwise hang there.
  if (::pipe2(looper->wake, O_CLOEXEC | O_NONBLOCK) != 0) looper->wake[0] = looper->wake[1] = -1;
  threadLooper = looper;
  return looper;
}

void ALooper_wake(ALooper* looper) {
  const char b = 1;
  if (looper && looper->wake[1] >= 0 && ::write(looper->wake[1], &b, 1) < 0) { /* already awake */
  }
}

int ALooper_addFd(ALooper* looper, int fd, int ident, int events, ALooper_callbackFunc callback, void* data) {
  if (!looper || fd < 0) return -1;
  std::lock_guard lock(looper->mutex);
  for (auto& e : looper->entries)
    if (e.fd == fd) {
      // A descriptor has one entry at most, so adding it again replaces its ident, callback and
      // data.
      e = {fd, ident, events, callback, data};
      return 1;
    }
  looper->entries.push_back({fd, ident, events, callback, data});
  return 1;
}

int ALooper_removeFd(ALooper* looper, int fd) {
  if (!looper) return -1;
  std::lock_guard lock(looper->mutex);
  for (auto it = looper->entries.begin(); it != looper->entries.end(); ++it)
    if (it->fd == fd) {
      looper->entries.erase(it);
      return 1;
    }
  return 0;
}

// Waits for one thing and reports it: a wake, a callback that was run, or the ident of an entry
// without a callback. When several descriptors are ready, the first registered is served, and the
// others are still ready at the next call as long as their data is unread.
int ALooper_pollOnce(int timeoutMillis, int* outFd, int* outEvents, void** outData) {
  ALooper* looper = threadLooper;
  if (!looper) return ALOOPER_POLL_ERROR;
  for (;;) {
    std::vector<ALooper::Entry> entries;
    {
      std::lock_guard lock(looper->mutex);
      // Polling a copy leaves the mutex free during the wait and the callback, so either side can
      // add or remove descriptors meanwhile.
      entries = looper->entries;
    }
    std::vector<pollfd> fds;
    fds.push_back({looper->wake[0], POLLIN, 0});
    for (const auto& e : entries) fds.push_back({e.fd, POLLIN, 0});
    const int n = ::poll(fds.data(), fds.size(), timeoutMillis);
    // A signal interrupted the wait, which starts over with the full timeout.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ALOOPER_POLL_ERROR;
    if (n == 0) return ALOOPER_POLL_TIMEOUT;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      // Many wakes before a poll are drained together and reported as one.
      while (::read(looper->wake[0], drain, sizeof drain) > 0) {
      }
      return ALOOPER_POLL_WAKE;
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // fds has the wake pipe in front, so fds[i] belongs to entries[i - 1].
      const ALooper::Entry& e = entries[i - 1];
      if (e.callback) {
        // A callback that returns 0 asks to be unregistered. The entry used here is the local
        // copy, so removing the original is harmless.
        if (e.callback(e.fd, ALOOPER_EVENT_INPUT, e.data) == 0) ALooper_removeFd(looper, e.fd);
        return ALOOPER_POLL_CALLBACK;
      }
      if (outFd) *outFd = e.fd;
      if (outEvents) *outEvents = ALOOPER_EVENT_INPUT;
      if (outData) *outData = e.data;
      return e.ident;
    }
  }
}

int32_t AInputEvent_getType(const AInputEvent* event) { return event->type; }
int32_t AInputEvent_getSource(const AInputEvent*) { return AINPUT_SOURCE_TOUCHSCREEN; }
int32_t AMotionEvent_getAction(const AInputEvent* event) { return event->action; }
size_t AMotionEvent_getPointerCount(const AInputEvent* event) { return event->fingers.size(); }
int32_t AMotionEvent_getPointerId(const AInputEvent* event, size_t i) {
  return i < event->fingers.size() ? event->fingers[i].id : -1;
}
float AMotionEvent_getX(const AInputEvent* event, size_t i) {
  return i < event->fingers.size() ? event->fingers[i].x : 0.f;
}
float AMotionEvent_getY(const AInputEvent* event, size_t i) {
  return i < event->fingers.size() ? event->fingers[i].y : 0.f;
}

void AInputQueue_attachLooper(AInputQueue* queue, ALooper* looper, int ident, ALooper_callbackFunc callback,
                              void* data) {
  // Remembered so that detaching can find the looper without being told. With a null callback,
  // ident is what ALooper_pollOnce returns when an event waits.
  queue->looper = looper;
  ALooper_addFd(looper, queue->signal[0], ident, ALOOPER_EVENT_INPUT, callback, data);
}

void AInputQueue_detachLooper(AInputQueue* queue) {
  if (queue->looper) ALooper_removeFd(queue->looper, queue->signal[0]);
  queue->looper = nullptr;
}

int32_t AInputQueue_hasEvents(AInputQueue* queue) {
  std::lock_guard lock(queue->mutex);
  return queue->events.empty() ? 0 : 1;
}

int32_t AInputQueue_getEvent(AInputQueue* queue, AInputEvent** outEvent) {
  std::lock_guard lock(queue->mutex);
  if (queue->events.empty()) return -1;
  char b;
  // Takes out one byte for the one event removed, so the pipe stops being readable when the queue
  // is empty.
  if (::read(queue->signal[0], &b, 1) < 0) { /* the byte is only a wake-up */
  }
  *outEvent = queue->events.front();
  queue->events.pop_front();
  return 0;
}

int32_t AInputQueue_preDispatchEvent(AInputQueue*, AInputEvent*) { return 0; }

// An event taken from the queue belongs to the host until this call, which frees it. It must not
// be touched afterwards.
void AInputQueue_finishEvent(AInputQueue*, AInputEvent* event, int) { delete event; }

void ANativeWindow_acquire(ANativeWindow* window) { ++window->refs; }
void ANativeWindow_release(ANativeWindow* window) {
  if (--window->refs == 0) delete window;
}
int32_t ANativeWindow_getWidth(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  return window->width;
}
int32_t ANativeWindow_getHeight(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  return window->height;
}
int32_t ANativeWindow_getFormat(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  return window->format;
}
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height,
                                         int32_t format) {
  // Width and height must both be zero, meaning the window's own size, or both be set: 0x480 is
  // refused.
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) return -EINVAL;
  std::lock_guard lock(window->mutex);
  if (format != 0) window->format = format;
  // Buffers of the window's own size are the only ones the simulator has.
  return (width == 0 || (width == window->width && height == window->height)) ? 0 : -EINVAL;
}
int32_t ANativeWindow_lock(ANativeWindow* window, ANativeWindow_Buffer* out, ARect* dirty) {
  std::lock_guard lock(window->mutex);
  // A second lock before the post is refused, since there is a single buffer.
  if (window->locked || !out) return -EINVAL;
  window->locked = true;
  // Like a real buffer queue, the buffer holds whatever it held: the host draws every pixel.
  window->buffer.resize(size_t(window->width) * size_t(window->height) * 4, 0x5a);
  *out = {};
  out->width = window->width;
  out->height = window->height;
  // Rows have no padding here, so the stride equals the width.
  out->stride = window->width;
  out->format = window->format;
  out->bits = window->buffer.data();
  if (dirty) *dirty = {0, 0, window->width, window->height};
  return 0;
}
int32_t ANativeWindow_unlockAndPost(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  if (!window->locked) return -EINVAL;
  window->locked = false;
  // A copy, so that drawing the next frame does not alter what windowPixels() reports.
  window->posted = window->buffer;
  ++window->posts;
  return 0;
}

AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int) {
  if (!manager || !filename) return nullptr;
  const std::string name = filename;
  // Asset names are relative to the pack and never climb out of it.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return nullptr;
  std::ifstream in(manager->root + "/" + name, std::ios::binary);
  std::error_code ec;
  // Opening a directory as a stream can succeed on Linux, so directories are ruled out separately.
  // The error code keeps the check from throwing.
  if (!in || std::filesystem::is_directory(manager->root + "/" + name, ec)) return nullptr;
  auto* asset = new AAsset;
  asset->bytes.assign(std::istreambuf_iterator<char>(in), {});
  return asset;
}
int AAsset_read(AAsset* asset, void* buf, size_t count) {
  // Reads stop at the end of the data: with 10 bytes and pos at 8, asking for 4 returns 2, and the
  // next call returns 0.
  const size_t n = std::min(count, asset->bytes.size() - asset->pos);
  std::memcpy(buf, asset->bytes.data() + asset->pos, n);
  asset->pos += n;
  return int(n);
}
off64_t AAsset_getLength64(AAsset* asset) { return off64_t(asset->bytes.size()); }
off_t AAsset_getLength(AAsset* asset) { return off_t(asset->bytes.size()); }
const void* AAsset_getBuffer(AAsset* asset) { return asset->bytes.data(); }
void AAsset_close(AAsset* asset) { delete asset; }

AConfiguration* AConfiguration_new() { return new AConfiguration; }
void AConfiguration_delete(AConfiguration* config) { delete config; }
void AConfiguration_fromAssetManager(AConfiguration* out, AAssetManager* am) {
  // A snapshot: after a rotation the host has to call this again to see the new orientation.
  if (out && am) out->orientation = am->orientation;
}
int32_t AConfiguration_getOrientation(AConfiguration* config) { return config->orientation; }

}  // extern "C"

// ---- The driver -------------------------------------------------------------------------------

namespace vel::sim {

std::vector<LogLine> logLines() {
  std::lock_guard lock(logMutex);
  return logStore();
}

void clearLog() {
  std::lock_guard lock(logMutex);
  logStore().clear();
}

ANativeWindow* newWindow(int width, int height) {
  auto* w = new ANativeWindow;
  w->width = width;
  w->height = height;
  return w;
}

// Only the size changes here. The buffer follows at the next lock, so a pointer from a lock still
// held stays valid, and posted keeps the old size until the next post.
void resizeWindow(ANativeWindow* window, int width, int height) {
  std::lock_guard lock(window->mutex);
  window->width = width;
  window->height = height;
}

std::vector<uint8_t> windowPixels(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  return window->posted;
}

int windowPosts(ANativeWindow* window) {
  std::lock_guard lock(window->mutex);
  return window->posts;
}

void releaseWindow(ANativeWindow* window) { ANativeWindow_release(window); }

// The caller owns the event until it is put in a queue; one that never is goes to freeMotion().
AInputEvent* newMotion(int32_t action, const std::vector<Finger>& fingers, int32_t type) {
  auto* event = new AInputEvent;
  event->type = type;
  event->action = action;
  event->fingers = fingers;
  return event;
}

void freeMotion(AInputEvent* event) { delete event; }

SimActivity::SimActivity(std::string assetDir, std::string dataDir, Create create, int width, int height)
    : _dataDir(std::move(dataDir)), _create(std::move(create)), _width(width), _height(height) {
  _assets = new AAssetManager;
  _assets->root = std::move(assetDir);
  _assets->orientation = width > height ? ACONFIGURATION_ORIENTATION_LAND : ACONFIGURATION_ORIENTATION_PORT;
  _activity.assetManager = _assets;
  _activity.internalDataPath = _dataDir.c_str();
}

// Ends a running activity first, so that the host gets its closing callbacks while the window and
// queue still exist. Events nobody took are freed with the queue.
SimActivity::~SimActivity() {
  if (_alive) finish();
  dropWindow();
  if (_queue) {
    for (AInputEvent* e : _queue->events) delete e;
    for (int fd : _queue->signal) ::close(fd);
    delete _queue;
  }
  delete _assets;
}

void SimActivity::call(const char* name, void (*ANativeActivityCallbacks::*slot)(ANativeActivity*)) {
  _calls.push_back(name);
  // The host may leave a callback unset. The name is recorded either way.
  if (auto fn = _callbacks.*slot) fn(&_activity);
}

void SimActivity::created() {
  _activity = {};
  // Cleared so that a recreated activity starts without callbacks from its earlier life; _create
  // fills them in again through _activity.callbacks.
  _callbacks = {};
  _activity.callbacks = &_callbacks;
  _activity.vm = nullptr;  // no Java here: the bridge's calls find nobody to answer
  _activity.env = nullptr;
  _activity.clazz = nullptr;
  _activity.internalDataPath = _dataDir.c_str();
  _activity.externalDataPath = _dataDir.c_str();
  _activity.sdkVersion = 33;
  _activity.assetManager = _assets;
  _calls.push_back("onCreate");
  _create(&_activity);
  _alive = true;
}

void SimActivity::makeWindow() {
  _window = newWindow(_width, _height);
  _calls.push_back("onNativeWindowCreated");
  if (_callbacks.onNativeWindowCreated) _callbacks.onNativeWindowCreated(&_activity, _window);
}

void SimActivity::dropWindow() {
  if (!_window) return;
  if (_alive) {
    _calls.push_back("onNativeWindowDestroyed");
    // The host is told before the reference is released, so the window is still valid throughout
    // its callback.
    if (_callbacks.onNativeWindowDestroyed) _callbacks.onNativeWindowDestroyed(&_activity, _window);
  }
  releaseWindow(_window);
  _window = nullptr;
}

void SimActivity::focus(bool on) {
  _calls.push_back(on ? "onWindowFocusChanged 1" : "onWindowFocusChanged 0");
  if (_callbacks.onWindowFocusChanged) _callbacks.onWindowFocusChanged(&_activity, on ? 1 : 0);
}

void SimActivity::coldStart() {
  created();
  call("onStart", &ANativeActivityCallbacks::onStart);
  call("onResume", &ANativeActivityCallbacks::onResume);
  // finish() keeps the queue, so a recreated activity is handed the same one.
  if (!_queue) {
    _queue = new AInputQueue;
    if (::pipe2(_queue->signal, O_CLOEXEC | O_NONBLOCK) != 0) _queue->signal[0] = _queue->signal[1] = -1;
  }
  _calls.push_back("onInputQueueCreated");
  if (_callbacks.onInputQueueCreated) _callbacks.onInputQueueCreated(&_activity, _queue);
  makeWindow();
  focus(true);
}

// Home is the screen going off, and then the surface going too.
void SimActivity::home() {
  screenOff();
  dropWindow();
}

void SimActivity::back() {
  call("onStart", &ANativeActivityCallbacks::onStart);
  call("onResume", &ANativeActivityCallbacks::onResume);
  // home() dropped the window, so a new one is made here; screenOn() has no such step because the
  // window stayed.
  makeWindow();
  focus(true);
}

void SimActivity::screenOff() {
  focus(false);
  call("onPause", &ANativeActivityCallbacks::onPause);
  _calls.push_back("onSaveInstanceState");
  // The NDK has the host return malloc'd memory and the system free it. Freeing null does nothing.
  if (_callbacks.onSaveInstanceState) std::free(_callbacks.onSaveInstanceState(&_activity, nullptr));
  call("onStop", &ANativeActivityCallbacks::onStop);
}

void SimActivity::screenOn() {
  call("onStart", &ANativeActivityCallbacks::onStart);
  call("onResume", &ANativeActivityCallbacks::onResume);
  focus(true);
}

void SimActivity::rotate() {
  std::swap(_width, _height);
  // Set before onConfigurationChanged so that a host reading the configuration inside the callback
  // sees the new orientation. A square window counts as portrait.
  _assets->orientation = _width > _height ? ACONFIGURATION_ORIENTATION_LAND : ACONFIGURATION_ORIENTATION_PORT;
  call("onConfigurationChanged", &ANativeActivityCallbacks::onConfigurationChanged);
  // Without a window the swapped size is still kept, and the next makeWindow() uses it.
  if (!_window) return;
  resizeWindow(_window, _width, _height);
  _calls.push_back("onNativeWindowResized");
  if (_callbacks.onNativeWindowResized) _callbacks.onNativeWindowResized(&_activity, _window);
  _calls.push_back("onNativeWindowRedrawNeeded");
  if (_callbacks.onNativeWindowRedrawNeeded) _callbacks.onNativeWindowRedrawNeeded(&_activity, _window);
}

// The window is replaced between onPause and onResume, with no stop or focus change, so the host
// must accept a new window while paused.
void SimActivity::recreateWindowWhilePaused() {
  call("onPause", &ANativeActivityCallbacks::onPause);
  dropWindow();
  makeWindow();
  call("onResume", &ANativeActivityCallbacks::onResume);
}

void SimActivity::finish() {
  if (!_alive) return;
  focus(false);
  call("onPause", &ANativeActivityCallbacks::onPause);
  call("onStop", &ANativeActivityCallbacks::onStop);
  // Must come while _alive is still true, or dropWindow() would release the window without telling
  // the host.
  dropWindow();
  if (_queue) {
    _calls.push_back("onInputQueueDestroyed");
    if (_callbacks.onInputQueueDestroyed) _callbacks.onInputQueueDestroyed(&_activity, _queue);
  }
  call("onDestroy", &ANativeActivityCallbacks::onDestroy);
  _alive = false;
}

void SimActivity::recreate() {
  finish();
  coldStart();
}

void SimActivity::touch(int32_t action, const std::vector<Finger>& fingers) {
  if (!_queue) return;
  AInputEvent* event = newMotion(action, fingers);
  // The event and its byte go in under the lock that AInputQueue_getEvent takes, so a reader never
  // sees one without the other being tried.
  std::lock_guard lock(_queue->mutex);
  _queue->events.push_back(event);
  const char b = 1;
  if (::write(_queue->signal[1], &b, 1) < 0) { /* the queue is read on every step anyway */
  }
}

}  // namespace vel::sim
