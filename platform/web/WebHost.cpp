#include "WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "base/Log.h"
#include "core/Director.h"
#include "core/View.h"

extern "C" {
// web_library.js: shows the frame; `workMs` is what stepping and drawing it took.
void velweb_present(const uint8_t* rgba, int width, int height, double workMs);
}

namespace vel {

namespace {

// A long stall (a hidden tab, a debugger) must not make the game leap ahead.
constexpr double kMaxStep = 0.1;

struct WebLoop {
  std::unique_ptr<Application> app;
  double last = 0.0;
  bool background = false;
  Size canvasPixels;  // the canvas's backing store as the page sized it; empty: the design size
};

WebLoop& loop() {
  static WebLoop l;
  return l;
}

void frame() {
  WebLoop& l = loop();
  const double now = emscripten_get_now() / 1000.0;
  const double dt = std::clamp(now - l.last, 0.0, kMaxStep);
  l.last = now;
  if (l.background) return;
  Director* director = Director::getInstance();
  director->step(float(dt));
  const Image& f = director->render();
  if (!f.empty()) velweb_present(f.pixels.data(), f.width, f.height, emscripten_get_now() - now * 1000.0);
}

}  // namespace

void runWebHost(std::unique_ptr<Application> app) {
  WebLoop& l = loop();
  l.app = std::move(app);
  // The game's debug lines go to the console's log, engine errors to its warnings.
  setLogSink([](LogLevel level, const std::string& line) {
    std::fprintf(level == LogLevel::Error ? stderr : stdout, "%s\n", line.c_str());
  });
  Director* director = Director::getInstance();
  l.app->initSurfaceAttributes();
  // The canvas's backing store holds the frame at the screen's pixels (the page sizes it from
  // its size on screen and devicePixelRatio); the frame is the design area at that scale, so its
  // own letterbox never shows.
  View* view = View::createWithFrameSize("web", l.canvasPixels);
  view->setPixelScaleFollowsFrame(true);
  director->setView(view);
  l.app->applicationDidFinishLaunching();
  l.last = emscripten_get_now() / 1000.0;
  emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace vel

// Called by the page: a touch in canvas pixels (y down), phase 0 down, 1 move, 2 up, 3 cancel.
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_touch(int phase, float x, float y) {
  vel::View* view = vel::Director::getInstance()->getView();
  if (!view || vel::loop().background) return;
  const intptr_t id = 0;
  switch (phase) {
    case 0:
      view->handleTouchesBegin(1, &id, &x, &y);
      break;
    case 1:
      view->handleTouchesMove(1, &id, &x, &y);
      break;
    case 2:
      view->handleTouchesEnd(1, &id, &x, &y);
      break;
    default:
      view->handleTouchesCancel(1, &id, &x, &y);
      break;
  }
}

// Called by the page with the pixels its canvas covers on screen (before the game starts, and
// whenever the canvas changes size).
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_resize(int width, int height) {
  if (width < 1 || height < 1) return;
  vel::WebLoop& l = vel::loop();
  l.canvasPixels = {float(width), float(height)};
  if (vel::View* view = vel::Director::getInstance()->getView()) view->setFrameSize(l.canvasPixels);
}

// Called by the page when it is hidden (1) or shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_visibility(int hidden) {
  vel::WebLoop& l = vel::loop();
  if (!l.app || l.background == (hidden != 0)) return;
  l.background = hidden != 0;
  if (l.background) {
    l.app->applicationDidEnterBackground();
  } else {
    l.last = emscripten_get_now() / 1000.0;
    l.app->applicationWillEnterForeground();
  }
}
