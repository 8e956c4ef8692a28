#include "WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "WebGlCanvas.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "render/FrameDamage.h"
#include "render/ImageSaveQueue.h"

extern "C" {
// web_library.js: shows the frame; `workMs` is what stepping and drawing it took.
void velweb_present(const uint8_t* rgba, int width, int height, double workMs);
// web_library.js: a frame the GPU drew is shown.
void velweb_shown(double workMs);
// web_library.js: picture saves wait; velweb_save_work is called between frames until they are done.
void velweb_saves_waiting();
// web_library.js: velweb_gl_lost is called when the browser takes the WebGL context away, and
// velweb_gl_restored when it gives it back.
void velweb_watch_gl_loss();
// web_library.js: a fresh canvas in place of the WebGL one, for the frames' pixels from now on.
void velweb_use_canvas();
// web_library.js: the WebGL canvas back in the place of the one velweb_use_canvas made.
void velweb_use_gl_canvas();
}

namespace vel {

namespace {

// A long stall (a hidden tab, a debugger) must not make the game leap ahead.
constexpr double kMaxStep = 0.1;

struct WebLoop {
  std::unique_ptr<EngineState> engine;
  std::unique_ptr<Application> app;
  std::unique_ptr<GlBackend> gl;
  double last = 0.0;
  bool background = false;
  Size canvasPixels;  // the canvas's backing store as the page sized it; empty: the design size
  Image looked;       // the frame velweb_frame gave last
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
  // What the time between frames left of the last photo's encoding is finished first.
  director->writeQueuedSaves();
  director->step(float(dt));
  const Image& f = director->render();
  if (queuedImageSaves() > 0) velweb_saves_waiting();
  // A frame where nothing changed is not shown again: the canvas still holds it.
  if (f.empty() || director->lastDamage().empty()) return;
  if (!l.gl) {
    velweb_present(f.pixels.data(), f.width, f.height, emscripten_get_now() - now * 1000.0);
  } else {
    sizeWebGlCanvas(f.width, f.height);
    l.gl->present(f.width, f.height, {0, 0, f.width, f.height});
    velweb_shown(emscripten_get_now() - now * 1000.0);
  }
}

}  // namespace

void runWebHost(std::unique_ptr<Application> app, const Services& services, bool webgl) {
  WebLoop& l = loop();
  l.engine = std::make_unique<EngineState>();
  Services::install(services);
  l.app = std::move(app);
  if (webgl) l.gl = openWebGlCanvas();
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
  if (l.gl) {
    director->setFrameBackend(l.gl.get());
    velweb_watch_gl_loss();
  }
  // A photo takes longer to encode than a frame may: it is encoded between frames.
  director->setSavesBetweenFrames(true);
  l.app->applicationDidFinishLaunching();
  l.last = emscripten_get_now() / 1000.0;
  emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace vel

// Called by the page: a touch in canvas pixels (y down), phase 0 down, 1 move, 2 up, 3 cancel.
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_touch(int phase, float x, float y, int finger) {
  // A scripted run has its own host, and none is left once it is over.
  if (!vel::EngineState::running()) return;
  vel::View* view = vel::Director::getInstance()->getView();
  if (!view || vel::loop().background) return;
  const intptr_t id = finger;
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
  // Before the game starts there is no engine yet: the view is made at this size.
  if (!vel::EngineState::running()) return;
  if (vel::View* view = vel::Director::getInstance()->getView()) view->setFrameSize(l.canvasPixels);
}

// Called by the page when it is hidden (1) or shown again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_visibility(int hidden) {
  vel::WebLoop& l = vel::loop();
  if (!l.app || l.background == (hidden != 0)) return;
  l.background = hidden != 0;
  if (l.background) {
    // A hidden page is where browsers take WebGL contexts back: the render textures (a half-scrubbed
    // face) are kept in memory first.
    if (l.gl) vel::Renderer::getInstance().bringDownAll();
    l.app->applicationDidEnterBackground();
  } else {
    l.last = emscripten_get_now() / 1000.0;
    l.app->applicationWillEnterForeground();
  }
}

// Called by the page when the browser has taken the WebGL context away (the GPU reset, too many
// contexts): the game goes on with the software renderer in a fresh canvas, said once. What the
// GPU drew into render textures since they were last brought down is gone with it (one line each).
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_gl_lost() {
  vel::WebLoop& l = vel::loop();
  if (!l.gl || !vel::EngineState::running()) return;
  std::fprintf(stderr,
               "velmora: the WebGL context was lost; drawing with the software renderer into the canvas\n");
  l.gl->contextLost();
  vel::Director::getInstance()->setFrameBackend(nullptr);
  l.gl.reset();
  velweb_use_canvas();
}

// Called by the page when the browser gives the WebGL context back: a new backend on it draws the
// next frame whole into the WebGL canvas, put back in the page. Said once; where the context cannot
// draw, the software renderer goes on in the canvas it has.
extern "C" EMSCRIPTEN_KEEPALIVE void velweb_gl_restored() {
  vel::WebLoop& l = vel::loop();
  if (l.gl || !vel::EngineState::running()) return;
  l.gl = vel::reopenWebGlCanvas();
  if (!l.gl) return;
  std::fprintf(stderr, "velmora: the WebGL context is back; drawing with WebGL again\n");
  velweb_use_gl_canvas();
  // Neither the new backend nor the canvas holds a frame: the next one is drawn and shown whole.
  vel::Director::getInstance()->setFrameBackend(l.gl.get());
  velweb_watch_gl_loss();
}

// Called by the page (velmora.frame) for a test to look at what is shown: the last frame drawn, as
// the GPU read it back (0), or its draw list drawn again by the software renderer (1); null when
// there is none (no frame yet, or not drawn by the GPU). Between frames only, while the pictures
// the list names are alive. The pixels stay until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* velweb_frame(int software, int* width, int* height) {
  vel::WebLoop& l = vel::loop();
  if (!l.gl || !vel::EngineState::running()) return nullptr;
  vel::Director* director = vel::Director::getInstance();
  if (!software) {
    if (!l.gl->readBack(l.looked)) return nullptr;
  } else {
    const vel::Size pixels = director->getFramePixelSize(), win = director->getWinSize();
    l.looked = vel::Image(int(pixels.width), int(pixels.height));
    vel::Renderer& renderer = vel::Renderer::getInstance();
    // The render textures the GPU drew, as the list shows them.
    renderer.bringDownAll();
    renderer.pushTarget(
        &l.looked, vel::Renderer::worldToPixelsFor(l.looked.width, l.looked.height, win.width, win.height));
    vel::drawFrame(renderer, director->lastDrawList(), nullptr);
    renderer.popTarget();
  }
  if (l.looked.empty()) return nullptr;
  *width = l.looked.width;
  *height = l.looked.height;
  return l.looked.pixels.data();
}

// Called by the page between frames while picture saves wait: encodes for about `budgetMs`, a
// band of rows at a time, and writes each save once it is whole. 1 while saves still wait.
extern "C" EMSCRIPTEN_KEEPALIVE int velweb_save_work(double budgetMs) {
  if (!vel::EngineState::running()) return 0;
  // A band is a small part of a frame's time even before the browser has optimised the encoder.
  constexpr int kRowsAtOnce = 16;
  const double end = emscripten_get_now() + budgetMs;
  vel::Director* director = vel::Director::getInstance();
  bool waiting = vel::queuedImageSaves() > 0;
  while (waiting && emscripten_get_now() < end) waiting = director->workOnQueuedSaves(kRowsAtOnce);
  return waiting ? 1 : 0;
}
