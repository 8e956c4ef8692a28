// Shared set-up of the front-screen tests: a headless host over the generated
// assets, the shared variables back at their load values, and an application
// that runs one screen first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HeadlessHost.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/View.h"
#include "render/Texture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

// Lays out the design resolution as the game does and runs the given screen as
// the first scene.
class ScreenApp : public vel::Application {
 public:
  explicit ScreenApp(std::function<vel::Scene*()> make) : make_(std::move(make)) {}
  bool applicationDidFinishLaunching() override {
    auto* director = vel::Director::getInstance();
    director->getView()->setDesignResolutionSize(768.0f, 1024.0f, vel::ResolutionPolicy::ShowAll);
    director->runWithScene(make_());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  std::function<vel::Scene*()> make_;
};

inline vel::HeadlessConfig frontConfig() {
  vel::HeadlessConfig config;
  config.assetDir = VELMORA_ASSET_DIR;
  config.writableDir = ::testing::TempDir() + "velmora-front/";
  return config;
}

inline std::string pictureOf(const vel::Sprite* sprite) {
  return sprite && sprite->getTexture() ? sprite->getTexture()->name() : std::string();
}

class FrontScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSharedState();
    host = std::make_unique<vel::HeadlessHost>(frontConfig());
  }
  void TearDown() override { host.reset(); }

  // Runs screen T as the first scene and returns its layer.
  template <class T>
  T* start() {
    EXPECT_TRUE(host->launch(std::make_unique<ScreenApp>(&T::createScene)));
    return host->layer<T>();
  }

  // Effects played with this file, with the one parameter set every effect
  // uses.
  int effectsPlayed(const std::string& file) {
    int n = 0;
    for (const auto& call : host->audio().callsNamed("playEffect")) {
      if (call.file != file) continue;
      EXPECT_FALSE(call.loop);
      EXPECT_FLOAT_EQ(call.pitch, 1.0f);
      EXPECT_FLOAT_EQ(call.pan, 0.0f);
      EXPECT_FLOAT_EQ(call.gain, 1.0f);
      ++n;
    }
    return n;
  }

  std::unique_ptr<vel::HeadlessHost> host;
};
