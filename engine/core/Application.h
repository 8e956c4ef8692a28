// The application base. The game derives its one application object from it; constructing it
// registers the instance. Hosts call the hooks at the moments of the app's life.
#pragma once

namespace vel {

class Application {
 public:
  Application();
  virtual ~Application();
  // Called once the drawing surface exists; returns whether launching succeeded.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // Frame interval in seconds; hosts read it (default 1/60).
  virtual void setAnimationInterval(float interval);
  // Called before the drawing surface is made; the default chooses nothing.
  virtual void initSurfaceAttributes() {}

  float getAnimationInterval() const { return _animationInterval; }
  // The registered instance (the last constructed one still alive), or null.
  static Application* getInstance();

 private:
  float _animationInterval = 1.f / 60.f;
};

}  // namespace vel
