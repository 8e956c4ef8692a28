// The application object the engine drives through the app's life: surface attributes, the end
// of launching, going to the background and coming back. It holds no game state (see state/Globals.h).
#pragma once

#include "base/Types.h"
#include "core/Application.h"

class GameApplication : public vel::Application {
 public:
  // Puts the shared variables back to 0 (state/Globals.h): a new game is a new process to them.
  GameApplication();
  ~GameApplication() override;

  // The design area the game lays itself out against (768 x 1024); the hosts open their drawing
  // surface from it, the engine learns it from the design resolution.
  static vel::Size designSize();

  // Fixes the design resolution and runs the first loading screen; always succeeds.
  bool applicationDidFinishLaunching() override;
  // Stops the frame loop, then pauses the background music.
  void applicationDidEnterBackground() override;
  // Starts the frame loop again, then resumes the background music.
  void applicationWillEnterForeground() override;
  // 8-bit RGBA, 24-bit depth, 8-bit stencil for every view the engine creates.
  void initSurfaceAttributes() override;
};
