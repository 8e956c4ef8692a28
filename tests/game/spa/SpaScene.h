// Shared set-up of the spa tests: a headless host running the game's own application with the
// spa put in place of its first loading screen (so background and foreground are the game's), and
// the player's moves (press, move, lift, page turns) in design points, one step each.
#pragma once

#include <string>
#include <vector>

#include "FrontScreens.h"
#include "app/GameApplication.h"
#include "scene/RenderTexture.h"
#include "spa/Spa_Girl.h"

class SpaTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    ASSERT_TRUE(host->launch(std::make_unique<GameApplication>()));
    vel::Director::getInstance()->replaceScene(Spa_Girl::createScene());
    host->step();
    spa = host->layer<Spa_Girl>();
    ASSERT_NE(spa, nullptr);
    host->audio().clear();
    host->bridge().clear();
  }

  void press(float x, float y) {
    host->down(x, y);
    host->step();
  }
  void moveTo(float x, float y) {
    host->move(x, y);
    host->step();
  }
  void lift(float x, float y) {
    host->up(x, y);
    host->step();
  }
  // Picks up what lies at (x, y) and makes `n` moves towards (tx, ty), ending there.
  void dragFrom(float x, float y, float tx, float ty, int n) {
    press(x, y);
    for (int i = 1; i <= n; ++i)
      moveTo(x + (tx - x) * float(i) / float(n), y + (ty - y) * float(i) / float(n));
  }
  // Turns the shelf forward `n` times, each after the arrows' lock and the slide.
  void forward(int n = 1) {
    for (int i = 0; i < n; ++i) {
      host->tap(715, 121);
      host->advance(1.25f);
    }
  }
  void back() {
    host->tap(45, 121);
    host->advance(1.25f);
  }

  // Every effect call of `file`, in order: true for a looping one.
  std::vector<bool> plays(const std::string& file) {
    std::vector<bool> loops;
    for (const auto& call : host->audio().callsNamed("playEffect"))
      if (call.file == file) loops.push_back(call.loop);
    return loops;
  }
  size_t stops() { return host->audio().callsNamed("stopAllEffects").size(); }
  // The loops stopped one by one, by file, in order.
  std::vector<std::string> loopStops() {
    std::vector<std::string> files;
    for (const auto& call : host->audio().callsNamed("stopEffect")) files.push_back(call.file);
    return files;
  }
  // The overlay's pixel under design point (x, y).
  vel::Color4B overlayAt(float x, float y) {
    const vel::Image& image = spa->overlay->getImage();
    return image.at(int(x), image.height - 1 - int(y));
  }

  Spa_Girl* spa = nullptr;
};
