// A clean scene manager for every test: a 768 x 1024 view, a running scene, fixed 1/60 s steps.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "scene/Scene.h"

namespace vel::test {

// Gives each test its own engine, built in SetUp and destroyed in TearDown, with log lines
// gathered in logLines. Tests drive time by hand through steps() and touch(), so nothing advances
// between calls.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    engine.emplace();
    setLogSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    View* view = View::createWithFrameSize("test", {768, 1024});
    view->setDesignResolutionSize(768, 1024, ResolutionPolicy::ShowAll);
    director()->setView(view);
    scene = Scene::create();
    director()->runWithScene(scene);
  }

  // Destroys the engine while logLines still exists, as the log sink writes into it; left to the
  // destructor, logLines would go first.
  void TearDown() override { engine.reset(); }
  // Tears the engine down and starts a new one, with no view or scene.
  void restartEngine() {
    // The old view and scene go with the engine: set a new view before calling touch(), and
    // reassign scene before using it.
    engine.reset();
    engine.emplace();
  }

  static Director* director() { return Director::getInstance(); }
  void steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) director()->step(dt);
  }
  void touch(TouchPhase phase, float x, float y, intptr_t id = 0) {
    View* v = director()->getView();
    switch (phase) {
      case TouchPhase::Began:
        v->handleTouchBeginDesign(id, {x, y});
        break;
      case TouchPhase::Moved:
        v->handleTouchMoveDesign(id, {x, y});
        break;
      case TouchPhase::Ended:
        v->handleTouchEndDesign(id, {x, y});
        break;
      case TouchPhase::Cancelled:
        v->handleTouchCancelDesign(id, {x, y});
        break;
    }
    // Each touch also costs one step of kDt, which tests that count frames or time must include.
    steps(1);
  }

  std::optional<EngineState> engine;
  Scene* scene = nullptr;
  std::vector<std::string> logLines;
};

}  // namespace vel::test
