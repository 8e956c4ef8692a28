// The host's GL path: the frame drawn by GlBackend on the window's GL surface (GlSurface.h) and
// shown letterboxed at the window's pixels, swapped only when a frame was drawn since the last
// swap or the window changed, so a settled screen uploads, draws and swaps nothing. Where GL
// cannot draw, it says so once and stays out of the way for good: the host copies the software
// frame in its place. A context lost is made again on the same window with a new backend, which
// uploads every picture anew. The game is handed each backend once it is made and let go of it
// before it goes (`hand`), so the scene manager never holds one that is gone.
#pragma once

#include <android/native_window.h>

#include <functional>
#include <memory>
#include <string>

#include "GlBackend.h"
#include "GlSurface.h"
#include "Letterbox.h"

namespace vel {

class WindowGl {
 public:
  using MakeSurface = std::function<std::unique_ptr<GlSurface>()>;
  using Hand = std::function<void(FrameBackend*)>;
  WindowGl(MakeSurface make, Hand hand) : _make(std::move(make)), _hand(std::move(hand)) {}
  ~WindowGl();
  WindowGl(const WindowGl&) = delete;
  WindowGl& operator=(const WindowGl&) = delete;

  // A new window: its surface made, and the backend on the context (kept from the window before
  // where it can be). False once GL has given up.
  bool attach(ANativeWindow* window);
  // The window is going.
  void detach();
  // The window's size or contents must be shown again whatever was drawn.
  void stale() { _stale = true; }
  // Shows the backend's frame in `box` of the window on black and swaps, when there is anything
  // new to show; true when it swapped.
  bool show(ANativeWindow* window, const Letterbox& box);
  // Lets the backend and the surface go, the game handed nothing first.
  void end();

  // The backend frames are drawn with; null where GL cannot draw.
  GlBackend* backend() const { return _backend.get(); }
  bool gaveUp() const { return _gaveUp; }
  // Why GL gave up, as said.
  const std::string& problem() const { return _problem; }

 private:
  void giveUp(const std::string& why);
  bool makeBackend(ANativeWindow* window);
  void dropBackend(bool lost);

  MakeSurface _make;
  Hand _hand;
  std::unique_ptr<GlSurface> _surface;
  std::unique_ptr<GlBackend> _backend;
  uint64_t _context = 0, _shownFrames = ~uint64_t(0);
  bool _attached = false, _stale = true, _gaveUp = false;
  std::string _problem;
};

}  // namespace vel
