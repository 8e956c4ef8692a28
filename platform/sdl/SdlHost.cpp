#include "SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DesktopBridge.h"
#include "GlBackend.h"
#include "NoticePainter.h"
#include "SdlAudioEngine.h"
#include "SdlTouchInput.h"
#include "WindowFit.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "native/NativeServices.h"
#include "portable/StopSignals.h"
#include "render/ImageSaveQueue.h"
#include "services/Services.h"

namespace vel {

namespace {

// A long stall (a dragged window, a debugger) must not make the game leap ahead.
constexpr double kMaxStep = 0.1;
constexpr int kVsyncProbeFrames = 30;

double secondsNow() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// The frame, drawn at the window's real pixels, shown 1:1 and centred, black bars around it.
SDL_Rect frameRect(const Size& frame, int drawW, int drawH) {
  const int w = int(frame.width), h = int(frame.height);
  return {(drawW - w) / 2, (drawH - h) / 2, w, h};
}

}  // namespace

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  // Either the GL context and backend, or SDL's renderer showing the software frame.
  SDL_GLContext glContext = nullptr;
  std::unique_ptr<GlBackend> gl;
  Image noticeCard;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frameTexture = nullptr;
  int frameW = 0, frameH = 0;
  SDL_Texture* noticeTexture = nullptr;
  int noticeW = 0, noticeH = 0;
  unsigned noticeSerial = 0;
  int noticeForHeight = 0;
  bool vsync = false;
  int vsyncFrames = 0;
  double vsyncProbeStart = 0.0;

  ~Impl() {
    closeGl();
    if (noticeTexture) SDL_DestroyTexture(noticeTexture);
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void closeGl() {
    gl.reset();  // its GL objects go while the context is still current
    if (glContext) SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
  }

  // A window with a GL ES 2 context and the backend on it; false, with `why`, when there is none.
  bool openGl(int w, int h, std::string& why) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!window) {
      why = SDL_GetError();
      return false;
    }
    glContext = SDL_GL_CreateContext(window);
    if (!glContext || SDL_GL_MakeCurrent(window, glContext) != 0) {
      why = SDL_GetError();
      return false;
    }
    gl::Api api;
    if (!api.load([](const char* name) { return SDL_GL_GetProcAddress(name); }, why)) return false;
    gl = GlBackend::create(api, why);
    if (!gl) return false;
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    return true;
  }

  void dropTextures() {
    if (noticeTexture) SDL_DestroyTexture(noticeTexture);
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    noticeTexture = frameTexture = nullptr;
  }

  // Uploads the boxes of the frame that changed, or all of it into a new texture. False when the
  // window has nothing new to show.
  bool uploadFrame(const Image& frame, const std::vector<PixelBox>& changed) {
    if (frame.empty()) return false;
    if (!frameTexture || frameW != frame.width || frameH != frame.height) {
      if (frameTexture) SDL_DestroyTexture(frameTexture);
      frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                       frame.width, frame.height);
      frameW = frame.width;
      frameH = frame.height;
      if (frameTexture) SDL_UpdateTexture(frameTexture, nullptr, frame.pixels.data(), frame.width * 4);
      return true;
    }
    if (!frameTexture) return false;
    for (const PixelBox& b : changed) {
      const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
      SDL_UpdateTexture(frameTexture, &r,
                        frame.pixels.data() + (size_t(b.y0) * size_t(frame.width) + size_t(b.x0)) * 4,
                        frame.width * 4);
    }
    return !changed.empty();
  }

  // True when the notice shown changed.
  bool updateNotice(const DesktopBridge& bridge, const NoticePainter& painter, int viewportHeight) {
    std::string text = bridge.currentNotice();
    if (text.empty()) {
      const bool had = noticeTexture != nullptr || !noticeCard.empty();
      if (noticeTexture) SDL_DestroyTexture(noticeTexture);
      noticeTexture = nullptr;
      noticeCard = Image();
      return had;
    }
    if (!noticeCard.empty() && noticeSerial == bridge.noticeSerial() && noticeForHeight == viewportHeight)
      return false;
    if (noticeTexture) SDL_DestroyTexture(noticeTexture);
    noticeTexture = nullptr;
    noticeCard = painter.paint(text, std::max(13.f, float(viewportHeight) / 44.f));
    const Image& card = noticeCard;
    noticeSerial = bridge.noticeSerial();
    noticeForHeight = viewportHeight;
    noticeW = card.width;
    noticeH = card.height;
    if (card.empty() || !renderer) return true;
    noticeTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, card.width,
                                      card.height);
    if (!noticeTexture) return true;
    SDL_UpdateTexture(noticeTexture, nullptr, card.pixels.data(), card.width * 4);
    SDL_SetTextureBlendMode(noticeTexture, SDL_BLENDMODE_BLEND);
    noticeW = card.width;
    noticeH = card.height;
    return true;
  }

  // The card sits near the bottom of the game's area, shrunk if it would be wider than that area.
  SDL_Rect noticeRect(const SDL_Rect& viewport) const {
    float scale = std::min(1.f, float(viewport.w) * 0.94f / float(std::max(1, noticeW)));
    int w = int(float(noticeW) * scale), h = int(float(noticeH) * scale);
    return {viewport.x + (viewport.w - w) / 2, viewport.y + viewport.h - h - viewport.h / 20, w, h};
  }
  void drawNotice(const SDL_Rect& viewport) {
    if (!noticeTexture) return;
    SDL_Rect dst = noticeRect(viewport);
    SDL_RenderCopy(renderer, noticeTexture, nullptr, &dst);
  }

  // Shows the GPU's frame, and the notice over it.
  void presentGl(const SDL_Rect& viewport, int drawW, int drawH) {
    auto box = [](const SDL_Rect& r) { return PixelBox{r.x, r.y, r.x + r.w, r.y + r.h}; };
    gl->present(drawW, drawH, box(viewport), noticeCard.empty() ? nullptr : &noticeCard,
                noticeCard.empty() ? PixelBox{} : box(noticeRect(viewport)));
    SDL_GL_SwapWindow(window);
  }
};

SdlHost::SdlHost(SdlHostConfig config) : _config(std::move(config)) {}

SdlHost::~SdlHost() = default;

bool SdlHost::open() {
  // Touch screens must not also move the mouse, or every touch would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // SIGTERM and SIGINT end the loop as closing the window does, and a second one ends the program
  // (SDL's own handler would only queue another quit).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  catchStopSignals();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "velmora: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  _impl = std::make_unique<Impl>();
  int w = _config.windowWidth, h = _config.windowHeight;
  const int designW = int(_config.designSize.width), designH = int(_config.designSize.height);
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
    usable = {0, 0, designW, designH};
  if (w <= 0 || h <= 0) {
    WindowSize fit = fitPortraitWindow(usable.w, usable.h, designW, designH);
    w = fit.width;
    h = fit.height;
  } else if (WindowSize fit = clampWindowToScreen(w, h, usable.w, usable.h);
             fit.width != w || fit.height != h) {
    std::fprintf(stderr, "velmora: a %dx%d window does not fit the %dx%d screen; it opens at %dx%d\n", w, h,
                 usable.w, usable.h, fit.width, fit.height);
    w = fit.width;
    h = fit.height;
  }
  if (_config.gpu) {
    std::string why;
    if (_impl->openGl(w, h, why)) return true;
    std::fprintf(stderr, "velmora: no GL context (%s); drawing with the software renderer\n", why.c_str());
    _impl->closeGl();
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    _impl->window = nullptr;
  }
  _impl->window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_impl->window) {
    std::fprintf(stderr, "velmora: cannot open a window: %s\n", SDL_GetError());
    _impl.reset();
    return false;
  }
  _impl->renderer =
      SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!_impl->renderer) _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!_impl->renderer) {
    std::fprintf(stderr, "velmora: cannot draw into the window: %s\n", SDL_GetError());
    _impl.reset();
    return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(_impl->renderer, &info) == 0)
    _impl->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return true;
}

const char* SdlHost::rendererName() const { return _impl && _impl->gl ? "gl" : "software"; }

void SdlHost::run(std::unique_ptr<Application> app) {
  if (!_impl || !app) return;
  Impl& im = *_impl;

  SdlAudioEngine audio;
  const double start = secondsNow();
  DesktopBridge bridge([start] { return secondsNow() - start; });
  // Made after the sound and the bridge, so it is torn down while those the scenes may call on
  // their way out still exist.
  EngineState engine;
  Services services = nativeServices(_config.assetDir, _config.writableDir);
  services.audio = &audio;
  services.bridge = &bridge;
  Services::install(services);
  NoticePainter painter = NoticePainter::fromAsset("fonts/arial.ttf");

  Director* director = Director::getInstance();
  int drawW = 0, drawH = 0;
  auto drawableSize = [&] {
    if (im.gl)
      SDL_GL_GetDrawableSize(im.window, &drawW, &drawH);
    else
      SDL_GetRendererOutputSize(im.renderer, &drawW, &drawH);
  };
  drawableSize();
  app->initSurfaceAttributes();
  View* view = View::createWithFrameSize("Velmora", Size(float(drawW), float(drawH)));
  // The window draws at its real pixels (high-density displays included): the frame is the design
  // area at the view's own scale.
  view->setPixelScaleFollowsFrame(true);
  director->setView(view);
  // After the view: the scene manager's reset lets any backend go.
  if (im.gl) director->setFrameBackend(im.gl.get());
  app->applicationDidFinishLaunching();

  double gameTime = 0.0;
  auto notify = [&](HostInput::Kind kind, Vec2 framePoint) {
    if (!_observer) return;
    Vec2 design = director->getView() ? director->getView()->convertToDesign(framePoint) : framePoint;
    _observer({kind, design, gameTime});
  };
  SdlTouchInput touches([&](TouchPhase phase, Vec2 frame) {
    notify(phase == TouchPhase::Began   ? HostInput::Kind::Down
           : phase == TouchPhase::Moved ? HostInput::Kind::Move
                                        : HostInput::Kind::Up,
           frame);
  });

  bool background = false;
  auto toBackground = [&] {
    if (background) return;
    background = true;
    if (View* v = director->getView()) touches.cancelAll(*v);
    notify(HostInput::Kind::Background, {});
    app->applicationDidEnterBackground();
  };
  auto toForeground = [&] {
    if (!background) return;
    background = false;
    notify(HostInput::Kind::Foreground, {});
    app->applicationWillEnterForeground();
  };

  bool quit = false;
  bool repaint = true;
  double last = secondsNow();
  while (!quit) {
    const double frameStart = secondsNow();
    SDL_Event e;
    // In the background nothing is drawn, so wait for the window to come back instead of spinning.
    bool got = background ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE) quit = true;
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          im.dropTextures();  // their contents are gone; the next frame makes them again
          repaint = true;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            drawableSize();
            if (View* v = director->getView()) v->setFrameSize(float(drawW), float(drawH));
          }
          // Uncovered, resized or shown again: the window's pixels must be given anew.
          repaint = true;
          break;
        default:
          if (View* v = director->getView(); v && !background) {
            int winW = 1, winH = 1;
            SDL_GetWindowSize(im.window, &winW, &winH);
            touches.handle(e, *v, winW, winH, winW > 0 ? float(drawW) / float(winW) : 1.f);
          }
          break;
      }
      got = SDL_PollEvent(&e) != 0;
    }
    if (quit || stopSignal() != 0) break;
    // The window's state, not its events, decides: a new window may report hidden and shown
    // again before it first appears, which must not send the game away and back.
    bool hidden = (SDL_GetWindowFlags(im.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (hidden)
      toBackground();
    else
      toForeground();

    const double now = secondsNow();
    const double elapsed = std::max(0.0, now - last);
    const double dt = std::min(elapsed, kMaxStep);
    last = now;
    // The session's clock runs on in the background, as the headless host's does, so a replay
    // comes back to the foreground when the player did.
    if (background) {
      gameTime += elapsed;
      continue;
    }

    gameTime += dt;
    director->step(float(dt));
    const Image& frame = director->render();
    bool show = im.gl ? !director->lastDamage().empty() : im.uploadFrame(frame, director->lastDamage());
    SDL_Rect viewport{0, 0, drawW, drawH};
    if (director->getView()) viewport = frameRect(director->getFramePixelSize(), drawW, drawH);
    show = im.updateNotice(bridge, painter, viewport.h) || show || repaint;
    repaint = false;

    // A frame that changed nothing is not shown again: the loop then sleeps out the frame instead
    // of waiting on the display.
    if (show) {
      if (im.gl) {
        im.presentGl(viewport, drawW, drawH);
      } else {
        SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
        SDL_RenderClear(im.renderer);
        if (im.frameTexture) SDL_RenderCopy(im.renderer, im.frameTexture, nullptr, &viewport);
        im.drawNotice(viewport);
        SDL_RenderPresent(im.renderer);
      }
      // Some drivers claim vsync and never wait; if the first frames shown back to back come
      // faster than any display refreshes, pace by hand instead.
      if (im.vsync && im.vsyncFrames < kVsyncProbeFrames) {
        if (im.vsyncFrames == 0) im.vsyncProbeStart = frameStart;
        if (++im.vsyncFrames == kVsyncProbeFrames &&
            secondsNow() - im.vsyncProbeStart < kVsyncProbeFrames / 200.0)
          im.vsync = false;
      }
    } else if (im.vsyncFrames < kVsyncProbeFrames) {
      im.vsyncFrames = 0;  // a frame not shown breaks the probe's run
    }
    if (!im.vsync || !show) {
      double interval = app->getAnimationInterval() > 0.f ? double(app->getAnimationInterval()) : 1.0 / 60.0;
      double spent = secondsNow() - frameStart;
      if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
  }

  notify(HostInput::Kind::Quit, {});
  // A photo taken just before the quit is written, not dropped with the engine's state.
  runQueuedImageSaves();
}

}  // namespace vel
