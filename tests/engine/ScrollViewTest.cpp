// The scroll view: offset bounds and bounce, the scroll threshold, the fling, the touch claim
// rules through the dispatcher, and clipping when drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Image.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/EngineState.h"
#include "core/View.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "ui/ScrollView.h"

using vel::ScrollView;
using vel::Size;
using vel::Vec2;

namespace {

struct CountingDelegate : vel::ScrollViewDelegate {
  int scrolled = 0;
  void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};

// A view of 100 x 100 at (50, 50) onto a container of 100 x 300, showing its top.
class ScrollViewTest : public ::testing::Test {
 protected:
  vel::EngineState engine;
  void SetUp() override {
    vel::setLogSink([this](vel::LogLevel, const std::string& line) { logLines.push_back(line); });
    view = vel::retained(ScrollView::create(Size(100, 100)));
    view->setPosition(50, 50);
    view->setDirection(ScrollView::Direction::Vertical);
    view->setContainerSize(Size(100, 300));
    view->setContentOffset(Vec2(0, -200));
    view->setDelegate(&delegate);
  }
  void TearDown() override {
    view->release();
    vel::AutoreleasePool::getInstance().clear();
    vel::setLogSink(nullptr);
  }
  // Runs the view's per-step work for `steps` steps of 1/60 s.
  void steps(int n) {
    for (int i = 0; i < n; ++i) view->update(1.f / 60.f);
  }

  ScrollView* view = nullptr;
  CountingDelegate delegate;
  std::vector<std::string> logLines;
};

TEST_F(ScrollViewTest, OffsetsStayInBoundsUnlessBouncing) {
  struct Case {
    bool bounce;
    float asked, got;
  } cases[] = {
      {false, -120, -120}, {false, -250, -200}, {false, 50, 0},
      {true, -250, -220},  {true, 50, 20},  // a fifth of the view beyond each end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounce << " " << c.asked);
    view->setBounceable(c.bounce);
    view->setContentOffset(Vec2(30, c.asked));
    // The container is as wide as the view, so it never moves sideways.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, c.got));
  }
  int told = delegate.scrolled;
  view->setContentOffset(Vec2(0, NAN));
  EXPECT_EQ(view->getContentOffset().y, 20);
  EXPECT_EQ(delegate.scrolled, told);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(ScrollViewTest, DragCountsAsScrollPastTheThresholdThenFollowsTheFinger) {
  view->setBounceable(false);
  vel::Touch touch(1, Vec2(100, 100));
  ASSERT_TRUE(view->onTouchBegan(&touch));

  touch.moveTo(Vec2(140, 100 + ScrollView::kScrollThreshold));  // sideways does not count
  view->onTouchMoved(&touch);
  EXPECT_FALSE(view->isTouchMoved());
  touch.moveTo(Vec2(100, 100 + ScrollView::kScrollThreshold + 1));
  view->onTouchMoved(&touch);
  EXPECT_TRUE(view->isTouchMoved());
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));

  touch.moveTo(touch.getLocation() + Vec2(25, 30));
  view->onTouchMoved(&touch);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -170));
}

TEST_F(ScrollViewTest, FlingSlowsDownAndStopsAtTheBound) {
  view->setBounceable(false);
  vel::Touch touch(1, Vec2(100, 100));
  ASSERT_TRUE(view->onTouchBegan(&touch));
  for (float y : {120.f, 125.f}) {
    touch.moveTo(Vec2(100, y));
    view->onTouchMoved(&touch);
  }
  view->onTouchEnded(&touch);  // last move: 5 points
  ASSERT_TRUE(view->isScrolling());

  float before = view->getContentOffset().y, lastStep = 5.001f;
  for (int i = 0; i < 20; ++i) {
    steps(1);
    float moved = view->getContentOffset().y - before;
    EXPECT_GT(moved, 0.f);
    EXPECT_LT(moved, lastStep);
    lastStep = moved;
    before = view->getContentOffset().y;
  }
  steps(600);
  EXPECT_FALSE(view->isScrolling());
  float rest = view->getContentOffset().y;
  EXPECT_LT(rest, 0.f);  // 5 points a step fading by 5 % goes about 80 points: short of the top

  // A harder fling ends exactly at the bound.
  vel::Touch again(2, Vec2(100, 100));
  ASSERT_TRUE(view->onTouchBegan(&again));
  for (float y : {120.f, 170.f, 220.f}) {
    again.moveTo(Vec2(100, y));
    view->onTouchMoved(&again);
  }
  view->onTouchEnded(&again);
  steps(600);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, BouncedContentSlidesBackWhenReleased) {
  view->setBounceable(true);
  vel::Touch touch(1, Vec2(100, 100));
  ASSERT_TRUE(view->onTouchBegan(&touch));
  touch.moveTo(Vec2(100, 80));
  view->onTouchMoved(&touch);
  touch.moveTo(Vec2(100, 70));
  view->onTouchMoved(&touch);  // 10 points below the bottom bound
  touch.moveTo(Vec2(100, 70));
  view->onTouchMoved(&touch);  // the finger rests before lifting
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -210));
  view->onTouchEnded(&touch);

  steps(int(std::ceil(ScrollView::kRelocateDuration * 60.f)) + 1);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesOnItsVisibleViewRectangle) {
  auto* parent = vel::retained(vel::Node::create());
  parent->addChild(view);
  struct Case {
    const char* name;
    Vec2 at;
    bool parentVisible;
    bool claimed;
  } cases[] = {
      {"inside", {60, 140}, true, true},
      {"left of it", {40, 100}, true, false},
      {"above it", {100, 151}, true, false},
      {"inside but hidden with its parent", {60, 140}, false, false},
  };
  intptr_t id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    parent->setVisible(c.parentVisible);
    vel::Touch touch(id++, c.at);
    EXPECT_EQ(view->onTouchBegan(&touch), c.claimed);
    view->onTouchEnded(&touch);
  }
  parent->release();
}

TEST_F(ScrollViewTest, DrawingClipsTheContentToTheView) {
  // The container draws a block larger than the frame; only the 100 x 100 view of it may reach the frame.
  struct Block : vel::Node {
    void draw(vel::Renderer& r, const vel::AffineTransform& toWorld) override {
      r.fillRect(getContentSize(), toWorld, {255, 0, 0, 255}, vel::BlendFunc::disable());
    }
  };
  auto* block = vel::create<Block>();
  block->setContentSize(Size(500, 500));
  block->setPosition(-100, -100);
  view->getContainer()->addChild(block);

  vel::Image frame(200, 200);
  auto& renderer = vel::Renderer::getInstance();
  renderer.pushTarget(&frame, vel::Renderer::worldToPixelsFor(200, 200, 200, 200));
  view->visit(renderer, vel::AffineTransform::identity());
  renderer.popTarget();

  // Pixel rows count from the top: the view covers x 50-150 and rows 50-150.
  EXPECT_EQ(frame.at(60, 140).a, 255);
  EXPECT_EQ(frame.at(149, 50).a, 255);
  EXPECT_EQ(frame.at(49, 100).a, 0);
  EXPECT_EQ(frame.at(151, 100).a, 0);
  EXPECT_EQ(frame.at(100, 49).a, 0);
  EXPECT_EQ(frame.at(100, 151).a, 0);
}

// Through the scene manager: the view's listener is asked before the layer under it and
// swallows what it claims; its fling runs on the scheduler.
TEST(ScrollViewInScene, IsAskedBeforeTheLayerBelowAndFlingsOnTheScheduler) {
  vel::EngineState engine;
  auto* director = vel::Director::getInstance();
  director->reset();
  auto* scene = vel::Scene::create();
  auto* layer = vel::Node::create();
  scene->addChild(layer);
  std::vector<Vec2> layerGot;
  auto* below = vel::EventListenerTouchOneByOne::create();
  below->setSwallowTouches(true);
  below->onTouchBegan = [&](vel::Touch* t) {
    layerGot.push_back(t->getLocation());
    return true;
  };
  below->onTouchEnded = [](vel::Touch*) {};
  layer->addTouchListener(below);
  auto* view = ScrollView::create(Size(100, 100));
  view->setPosition(50, 50);
  view->setDirection(ScrollView::Direction::Vertical);
  view->setBounceable(false);
  view->setContainerSize(Size(100, 1000));
  view->setContentOffset(Vec2(0, -900));
  layer->addChild(view);
  director->runWithScene(scene);

  auto send = [&](vel::TouchPhase phase, intptr_t id, Vec2 at) {
    director->getEventDispatcher()->dispatchTouch(vel::TouchEvent{phase, id, at}, scene);
  };
  using Phase = vel::TouchPhase;
  send(Phase::Began, 1, Vec2(10, 10));
  send(Phase::Ended, 1, Vec2(10, 10));
  ASSERT_EQ(layerGot.size(), 1u);

  send(Phase::Began, 2, Vec2(100, 60));
  for (int y = 80; y <= 140; y += 20) send(Phase::Moved, 2, Vec2(100, float(y)));
  send(Phase::Ended, 2, Vec2(100, 140));
  EXPECT_EQ(layerGot.size(), 1u);
  float released = view->getContentOffset().y;
  EXPECT_EQ(released, -840);

  for (int i = 0; i < 30; ++i) director->step(1.f / 60.f);
  EXPECT_GT(view->getContentOffset().y, released);
  director->reset();
}

}  // namespace
