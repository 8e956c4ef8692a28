// The engine's owner: one engine at a time, nothing of the engine without one, and nothing of an
// engine left once it is destroyed, so the next one starts as a fresh process does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/AssetProblem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "input/EventDispatcher.h"
#include "render/ImageSaveQueue.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "services/Services.h"

namespace vel {
namespace {

TEST(EngineStateDeathTest, ASecondEngineWhileOneLivesStopsTheProcess) {
  EXPECT_DEATH(
      {
        EngineState first;
        EngineState second;
      },
      "a second engine was started while one runs");
}

TEST(EngineStateDeathTest, AskingForTheEngineWithoutOneStopsTheProcessNamingTheFloor) {
  EXPECT_DEATH(Director::getInstance(),
               "core \\(the scene manager\\) state was asked for while no engine runs");
  EXPECT_DEATH(AutoreleasePool::getInstance(), "base \\(the autorelease pool\\)");
  EXPECT_DEATH(Services::get(), "services \\(files");
}

// A particle system's first particles, which depend on the seed the engine handed it.
std::vector<float> firstParticles() {
  ParticleConfig config;
  config.maxParticles = 8;
  config.emissionRate = 480.f;
  config.life = 1.f;
  config.speed = 50.f;
  config.speedVar = 40.f;
  config.angleVar = 180.f;
  config.startSize = 4.f;
  ParticleSystem* system = ParticleSystem::createWithConfig(config);
  system->update(1.f / 60.f);
  std::vector<float> xs;
  for (const auto& p : system->particles()) xs.push_back(p.pos.x);
  return xs;
}

// Everything a game leaves about: a running scene with a timer, an action and a touch listener,
// particles, a picture in the cache, a queued save, a named missing file, a sink, and drawing
// settings changed in the middle of a frame.
void playAbout(Image& target, std::vector<std::string>& lines) {
  setLogSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
  Services::get().audio->setEffectsVolume(0.25f);
  Services::get().audio->playEffect("tap.mp3", false, 1.f, 0.f, 1.f);
  View* view = View::createWithFrameSize("test", {64, 64});
  Director::getInstance()->setView(view);
  View::setSurfaceAttributes({.red = 5, .green = 6, .blue = 5, .alpha = 0, .depth = 16, .stencil = 0});
  Scene* scene = Scene::create();
  Sprite* sprite = Sprite::create("gone.png");
  scene->addChild(sprite);
  sprite->runAction(MoveBy::create(10.f, {5, 5}));
  sprite->schedule([](float) {}, 0.1f, "tick");
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](Touch*) { return true; };
  sprite->addTouchListener(listener);
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->step(1.f / 60.f);
  firstParticles();
  queueImageSave(Image(2, 2), "never.png");
  Renderer& renderer = Renderer::getInstance();
  renderer.pushTarget(&target, AffineTransform::identity());
  renderer.setColorMask(ColorMask::alphaOnly());
  renderer.setFastPaths(false);
}

TEST(EngineState, ATornDownEngineLeavesNothingAndTheNextStartsAsAFreshProcess) {
  std::vector<float> fresh;
  std::vector<std::string> lines;
  Image target(4, 4);
  {
    EngineState engine;
    fresh = firstParticles();
    playAbout(target, lines);
    ASSERT_EQ(assetProblemCount(), 1);
    ASSERT_GT(Ref::liveCount(), 0);
    lines.clear();
  }
  EXPECT_FALSE(EngineState::running());
  EXPECT_EQ(lines, std::vector<std::string>{}) << "no object of the engine outlived it";

  EngineState engine;
  AudioEngine& silence = *Services::get().audio;
  EXPECT_EQ(silence.getEffectsVolume(), 1.f);
  EXPECT_EQ(silence.playEffect("tap.mp3", false, 1.f, 0.f, 1.f), 1u) << "effect ids start over";
  EXPECT_EQ(firstParticles(), fresh) << "particles are seeded as in a fresh process";
  Director* director = Director::getInstance();
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_EQ(director->getView(), nullptr);
  EXPECT_EQ(director->getTotalFrames(), 0u);
  EXPECT_EQ(director->getEventDispatcher()->listenerCount(), 0u);
  EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
  EXPECT_EQ(queuedImageSaves(), 0);
  EXPECT_EQ(assetProblemCount(), 0);
  const Renderer& renderer = Renderer::getInstance();
  EXPECT_EQ(renderer.currentTarget(), nullptr);
  EXPECT_EQ(renderer.colorMask(), ColorMask::all());
  EXPECT_TRUE(renderer.fastPaths());
  EXPECT_EQ(View::getSurfaceAttributes().depth, 24);
}

TEST(EngineState, AnObjectHeldPastTheTeardownIsNamedInOneLine) {
  std::vector<std::string> lines;
  RefPtr<Node> held;
  {
    EngineState engine;
    setLogSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
    held = Node::create();
    held->addChild(Node::create());
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "error: the engine was torn down with 2 of its objects still alive");
  held = nullptr;  // let go with no engine running: nothing to unregister, nobody's count
  EXPECT_EQ(Ref::liveCount(), 0);
}

}  // namespace
}  // namespace vel
