#include "app/GameApplication.h"

#include "base/Log.h"
#include "common/SceneKit.h"
#include "core/Director.h"
#include "core/View.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

// A new game starts from the shared variables a fresh process has, whatever an earlier game in this
// process left in them.
GameApplication::GameApplication() { resetSharedState(); }

GameApplication::~GameApplication() = default;

vel::Size GameApplication::designSize() { return {kit::kDesignWidth, kit::kDesignHeight}; }

bool GameApplication::applicationDidFinishLaunching() {
  auto* director = vel::Director::getInstance();
  auto* view = director->getView();
  if (!view) {
    view = vel::View::create("extra");
    director->setView(view);
  }
  // Show the whole design area on every screen; bars fill the rest, so every scene reads a visible
  // size of the design size.
  if (view) {
    const vel::Size design = designSize();
    view->setDesignResolutionSize(design.width, design.height, vel::ResolutionPolicy::ShowAll);
  } else {
    vel::logError("GameApplication: no view could be created; the design resolution is not set");
  }
  director->setDisplayStats(false);
  // LEVEL is 0 at load, so this first loading screen leads to the title.
  director->runWithScene(loadingScene());
  return true;
}

void GameApplication::applicationDidEnterBackground() {
  vel::Director::getInstance()->stopAnimation();
  vel::Services::get().audio->pauseBackgroundMusic();
  // A tool's looping effect must not play on behind another app; the drag it belongs to is
  // cancelled when the game comes back, and a new drag starts it again.
  vel::Services::get().audio->stopAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
  vel::Director::getInstance()->startAnimation();
  vel::Services::get().audio->resumeBackgroundMusic();
}

void GameApplication::initSurfaceAttributes() {
  vel::SurfaceAttributes attributes{8, 8, 8, 8, 24, 8};
  vel::View::setSurfaceAttributes(attributes);
}
