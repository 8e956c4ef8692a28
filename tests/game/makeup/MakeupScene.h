// Shared set-up of the makeup tests: the makeup scene run as the first scene over the generated
// assets, and the player's moves on it (paging, picking a tool, choosing a cell, rubbing).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FrontScreens.h"
#include "grid/GridView.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

// Runs the makeup scene first and goes to the background as the game does: the frame loop stops,
// so a touch in progress is cancelled when it comes back.
class MakeupApp : public ScreenApp {
 public:
  MakeupApp() : ScreenApp(&MakeUp_Girl::createScene) {}
  void applicationDidEnterBackground() override { vel::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { vel::Director::getInstance()->startAnimation(); }
};

class MakeupTest : public FrontScreenTest {
 protected:
  // The locks hold arrows and tools for 1.2 s after a touch; slides take up to 1.5 s.
  static constexpr float kPastLocks = 1.3f;
  static constexpr float kPastSlides = 1.6f;

  void SetUp() override {
    FrontScreenTest::SetUp();
    startMakeup();
  }
  void startMakeup() {
    ASSERT_TRUE(host->launch(std::make_unique<MakeupApp>()));
    scene = host->layer<MakeUp_Girl>();
    ASSERT_NE(scene, nullptr);
    host->advance(kPastSlides);
  }

  static vel::Vec2 centre(const vel::Node* node) {
    const vel::Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
  }
  void tapNode(const vel::Node* node) {
    const vel::Vec2 p = centre(node);
    host->tap(p.x, p.y);
  }
  // Pages the tool panel with the arrows until `target` shows, waiting out each slide.
  void pageTo(int target) {
    for (int guard = 0; scene->page != target && guard < 12; ++guard) {
      tapNode(scene->page < target ? scene->next_arrow : scene->prev_arrow);
      host->advance(kPastSlides);
    }
    ASSERT_EQ(scene->page, target);
  }
  // Touches a tool on the panel: its grid comes in.
  void pick(vel::Sprite* tool) {
    tapNode(tool);
    host->advance(kPastLocks);
  }
  // Taps cell i (0 at the top) of a grid on screen that has not been scrolled.
  void chooseCell(const GridView* grid, int i) {
    const vel::Rect box = grid->getBoundingBox();
    host->tap(box.origin.x + 42, box.getMaxY() - 55 - 110 * float(i));
    host->step();
  }
  // Begins on the tool and moves the finger through the points, one a step; does not lift.
  void dragFrom(const vel::Node* tool, std::initializer_list<vel::Vec2> points) {
    const vel::Vec2 start = centre(tool);
    host->down(start.x, start.y);
    host->step();
    for (const vel::Vec2& p : points) {
      host->move(p.x, p.y);
      host->step();
    }
  }
  void lift(float x = 10, float y = 500) {
    host->up(x, y);
    host->step();
  }

  // The overlay's pixel under design point (x, y).
  vel::Color4B overlayAt(float x, float y) const {
    const vel::Image& image = scene->overlay->getImage();
    return image.at(int(x), image.height - 1 - int(y));
  }

  MakeUp_Girl* scene = nullptr;
};

inline std::string itemName(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}
