// What the Android host runs on its game thread: the engine and the app over it. The phone's own
// (AndroidEngine) and the simulator's scripted run both sit behind it, so the host's lifecycle,
// input and window handling are the same code in both.
#pragma once

#include <string>

#include "base/Image.h"

namespace vel {

class FrameBackend;

class HostedGame {
 public:
  virtual ~HostedGame() = default;
  // The engine built and the app launched; called once, when the first window is there.
  virtual void launch() = 0;
  virtual void background() = 0;
  virtual void foreground() = 0;
  virtual void step(float dt) = 0;
  // The frame as it is now, at the game's own frame size.
  virtual const Image& frame() = 0;
  // Brings the frame up to date without reading it back (a GPU backend keeps it).
  virtual void render() { frame(); }
  // The GPU backend to draw the frames with from now on (render/FrameBackend.h), before or after
  // the launch; null gives the software renderer back. It stays alive until handed null.
  virtual void drawWith(FrameBackend* /*backend*/) {}
  // The activity is going: the engine's state is torn down.
  virtual void end() = 0;
  // One line for each lifecycle callback the host handled ("onResume", "onWindowFocusChanged 1").
  virtual void lifecycle(const std::string& what) = 0;
  virtual void lowMemory() {}
  // The window's size in pixels, once launched and whenever it changes, so that the game can draw
  // at the screen's own pixels. A scripted run keeps the scale it was given.
  virtual void windowSized(int /*width*/, int /*height*/) {}
};

}  // namespace vel
