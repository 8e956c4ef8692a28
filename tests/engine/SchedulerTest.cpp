/*
 * Advances the engine step by step and checks when node timers fire: by interval, after a pause,
 * when replaced or removed from inside a callback, and relative to actions. Nodes hang under the
 * fixture's `scene`, because timers only count while their node is running. `steps` drives the
 * director, and callbacks write to locals that the test reads afterwards. Callbacks capture those
 * locals by reference, so a timer must not outlive them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "input/EventDispatcher.h"
#include "scene/Node.h"
#include "time/Scheduler.h"

namespace vel::test {
namespace {

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, RepeatingTimerFiresOncePerWholeInterval) {
  struct Case {
    float interval, dt;
    int steps, expected;
  };
  // What is left of an interval has to carry over. At 0.25 s a step the four steps cover 2, 3, 2
  // and 3 intervals, 10 in all; dropping the remainder would give 8. Five steps of 1/60 s reach
  // only 0.083 s, so nothing fires.
  const Case cases[] = {
      {0.1f, 1.f / 60.f, 60, 10},  // 0.1 s at 60 steps per second: 10 in a second
      {0.1f, 1.f / 60.f, 5, 0},
      {0.1f, 0.25f, 4, 10},  // a long step fires for every interval it covers
      {0.f, 0.5f, 3, 3},     // interval 0: every step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "interval " << c.interval << " dt " << c.dt);
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule([&](float) { ++fired; }, c.interval, "tick");
    steps(c.steps, c.dt);
    EXPECT_EQ(fired, c.expected);
    // The callback writes to this pass's `fired`, so its node must leave the scene before the next
    // pass runs steps.
    n->removeFromParent();
  }
}

TEST_F(SchedulerTest, OneShotWithDelayZeroFiresOnTheNextStepOnlyOnce) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<int> firedAt;
  int step = 0;
  n->schedule(
      [&](float) {
        if (step == 3) n->scheduleOnce([&](float) { firedAt.push_back(step); }, 0, "once");
      },
      0, "driver");
  // The loop counts in the outer `step`, so the callbacks read the number of the step in progress:
  // scheduled in step 3, fired in step 4.
  for (step = 1; step <= 8; ++step) steps(1);
  EXPECT_EQ(firedAt, (std::vector<int>{4}));
  EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, NothingRunsWhileTheAnimationIsStopped) {
  Node* n = Node::create();
  scene->addChild(n);
  int fired = 0;
  n->schedule([&](float) { ++fired; }, 0.1f, "tick");
  n->runAction(MoveBy::create(1, {60, 0}));
  // Half a second: five intervals of 0.1 s and half of the 60-point move.
  steps(30);
  EXPECT_EQ(fired, 5);
  director()->stopAnimation();
  // Two seconds that must not be made up later, or the timer would owe 20 more calls and the move
  // would be over.
  steps(120);
  EXPECT_EQ(fired, 5);
  EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
  director()->startAnimation();
  steps(30);  // carries on where it stopped
  EXPECT_EQ(fired, 10);
  EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3f);
}

TEST_F(SchedulerTest, UnschedulingAndReschedulingFromInsideACallback) {
  Node* n = Node::create();
  scene->addChild(n);
  int first = 0, second = 0;
  n->schedule(
      [&](float) {
        ++first;
        if (first == 3) {
          // The callback still uses its captures after this call, so the scheduler has to keep the
          // callable alive until it returns. The replacement first fires in step 4, which leaves
          // it 7 of the 10 steps.
          n->unschedule("tick");
          n->schedule([&](float) { ++second; }, 0, "tick");  // same key, replaces the running timer
        }
      },
      0, "tick");
  steps(10);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 7);
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnTimerIsDestroyedAndItsTimersGo) {
  int64_t before = Ref::liveCount();
  Node* n = Node::create();
  scene->addChild(n);
  int fired = 0;
  n->schedule(
      [&, n](float) {
        ++fired;
        n->removeFromParent();
      },
      0, "bye");
  n->schedule([&](float) { ++fired; }, 0, "later");  // scheduled after, never runs once removed
  // `n` dangles after the first of these steps, so only the counters are checked from here on.
  steps(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(SchedulerTest, TimersOfANodeNotRunningKeepTheirTime) {
  Node* n = Node::create();
  // Outside the scene no parent owns the node; this reference keeps it alive until the release at
  // the end.
  n->retain();
  int fired = 0;
  n->schedule([&](float) { ++fired; }, 0.1f, "tick");
  steps(60);
  EXPECT_EQ(fired, 0);
  scene->addChild(n);
  // Six steps make exactly one interval, so a single call shows that the 60 steps before counted
  // for nothing.
  steps(6);
  EXPECT_EQ(fired, 1);
  // Without cleanup the timer stays on the node, so its silence comes from the node not running
  // and not from the timer being gone.
  n->removeFromParentAndCleanup(false);
  steps(60);
  EXPECT_EQ(fired, 1);
  n->release();
}

TEST_F(SchedulerTest, WhatAStepStartsAdvancesFromTheNextStep) {
  // An action or a one-shot timer started from a touch handler, a timer or a call-back action of
  // step 1 first moves (or fires) in step 2.
  enum class From { Touch, Timer, CallBack };
  for (From from : {From::Touch, From::Timer, From::CallBack}) {
    for (bool action : {true, false}) {
      SCOPED_TRACE(testing::Message() << "from " << int(from) << (action ? " an action" : " a timer"));
      Node* n = Node::create();
      scene->addChild(n);
      int fired = 0;
      auto start = [&, n] {
        if (action) {
          n->runAction(MoveBy::create(1, {60, 0}));
        } else {
          n->scheduleOnce([&](float) { ++fired; }, 0, "once");
        }
      };
      auto* l = EventListenerTouchOneByOne::create();
      if (from == From::Touch) {
        l->onTouchBegan = [&](Touch*) { return start(), true; };
        n->addTouchListener(l);
        director()->getView()->handleTouchBeginDesign(0, {5, 5});
      } else if (from == From::Timer) {
        n->scheduleOnce([&](float) { start(); }, 0, "start");
      } else {
        n->runAction(CallFunc::create(start));
      }
      steps(1);
      EXPECT_EQ(n->getPositionX(), 0.f);
      EXPECT_EQ(fired, 0);
      // One step is 1/60 of the one-second move, so 60 points give 1 point.
      steps(1);
      if (action) {
        EXPECT_NEAR(n->getPositionX(), 1.f, 1e-4f);
      } else {
        EXPECT_EQ(fired, 1);
      }
      // Lifts finger 0 and lets a step deliver it, so the next touch pass does not begin with a
      // finger already down.
      director()->getView()->handleTouchEndDesign(0, {5, 5});
      steps(1);
      n->removeFromParent();
    }
  }
}

TEST_F(SchedulerTest, EachStepRunsTheTimersBeforeTheActions) {
  // A timer that reads a moving node's place sees where the previous step's actions left it,
  // never where this step's actions are about to put it.
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(MoveBy::create(1, {60, 0}));
  std::vector<float> seenByTimer;
  n->schedule([&](float) { seenByTimer.push_back(n->getPositionX()); }, 0, "look");
  // The starting place goes in first, so entry i is the place after i steps. The timer of step i +
  // 1 must match entry i; if actions ran first it would match entry i + 1.
  std::vector<float> afterStep = {n->getPositionX()};
  for (int i = 0; i < 5; ++i) {
    steps(1);
    afterStep.push_back(n->getPositionX());
  }
  ASSERT_EQ(seenByTimer.size(), 5u);
  EXPECT_GT(afterStep.back(), afterStep.front());  // the node did move meanwhile
  for (size_t i = 0; i < seenByTimer.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i + 1);
    EXPECT_EQ(seenByTimer[i], afterStep[i]);
  }
}

}  // namespace
}  // namespace vel::test
