/*
 * Checks how actions change a node over time when the clock is stepped by hand, so results depend
 * on step counts and not on real time. The tests put nodes into the fixture's scene, start actions
 * on them, advance with steps and then read the node's state. A table covers the timing of single
 * and combined actions, including time left over inside a step. The other tests cover when an
 * action starts, waits or is stopped, and what happens when a callback removes the node it runs
 * on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Node.h"

namespace vel::test {
namespace {

using ActionTest = EngineTest;

// The node has to be in the scene, because actions on a node outside it do not advance. The
// returned pointer holds no reference: once the node is removed from its parent, it may be gone.
Node* runningNode(Scene* scene) {
  Node* n = Node::create();
  scene->addChild(n);
  return n;
}

TEST_F(ActionTest, TimingTable) {
  // Each case runs an action on a fresh node, steps `steps` times at dt and reads one value.
  struct Case {
    const char* what;
    // A factory and not a ready action, so the action is created just before it runs on the node
    // of its own case.
    std::function<Action*()> make;
    float dt;
    int steps;
    std::function<float(Node*)> read;
    float expected;
  };
  // The readers all return float, so one table can compare position, visibility, scale and
  // opacity.
  auto x = [](Node* n) { return n->getPositionX(); };
  auto visible = [](Node* n) { return n->isVisible() ? 1.f : 0.f; };
  auto scaleX = [](Node* n) { return n->getScaleX(); };
  auto opacity = [](Node* n) { return float(n->getOpacity()); };
  const Case cases[] = {
      {"move-by is halfway at half time",
       [] {
         return MoveBy::create(1, {100, 0});
       },
       0.1f, 5, x, 50},
      {"move-to lands exactly",
       [] {
         return MoveTo::create(0.5f, {30, 0});
       },
       kDt, 30, x, 30},
      {"a long step does not overshoot",
       [] {
         return MoveBy::create(0.5f, {10, 0});
       },
       2.f, 1, x, 10},
      {"sequence: hidden until the delay ends",
       [] { return Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()); }, kDt, 29,
       visible, 0},
      {"sequence: shown on the step the delay ends",
       [] { return Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()); }, kDt, 30,
       visible, 1},
      {"sequence carries leftover time into the next action",
       [] {
         // One step of 0.5 s: the delay uses 0.25 s and the move gets the other 0.25 s, a quarter
         // of 100. Without the carry x would still be 0.
         return Sequence::create(DelayTime::create(0.25f), MoveBy::create(1, {100, 0}));
       },
       0.5f, 1, x, 25},
      {"zero-duration scale runs when reached",
       [] { return Sequence::create(DelayTime::create(0.1f), ScaleTo::create(0, 0.19f)); }, 0.1f, 1, scaleX,
       0.19f},
      {"spawn runs both; the shorter one finishes first",
       [] {
         // At 0.5 s the move has been over for 0.3 s while the fade still runs, and x must stay at
         // 10.
         return Spawn::create(MoveBy::create(0.2f, {10, 0}), FadeTo::create(1, 0));
       },
       0.1f, 5, x, 10},
      {"spawn lasts as long as the longest",
       [] {
         return Spawn::create(MoveBy::create(0.2f, {10, 0}), FadeTo::create(1, 55));
       },
       0.1f, 10, opacity, 55},
      {"repeat-forever carries time into the next cycle",
       [] {
         // Three steps make 0.6 s, which is two cycles of 0.3 s. The second step crosses the end
         // of a cycle, and its last 0.1 s must count towards the next one.
         return RepeatForever::create(MoveBy::create(0.3f, {1, 0}));
       },
       0.2f, 3, x, 2},
      {"repeat-forever over many cycles",
       [] {
         // 300 steps are 5 s, so ten cycles of 0.5 s, each adding 1. Time lost at each restart
         // would add up and show here.
         return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {1, 0})));
       },
       kDt, 300, x, 10},
      {"back-out ends exactly on the target",
       [] {
         return EaseBackOut::create(MoveTo::create(0.5f, {80, 0}));
       },
       kDt, 30, x, 80},
      {"back-out shoots past the target on the way",
       [] {
         // At 0.6 of the duration the node is already 9.94 beyond its target of 100.
         return EaseBackOut::create(MoveTo::create(1, {100, 0}));
       },
       0.1f, 6, x, 109.94f},
      {"back-in-out pulls back first",
       [] {
         return EaseBackInOut::create(MoveTo::create(1, {100, 0}));
       },
       0.1f, 1, x, -3.75f},
      {"back-in-out ends exactly on the target",
       [] {
         return EaseBackInOut::create(MoveTo::create(1, {100, 0}));
       },
       kDt, 60, x, 100},
      {"fade-out reaches 0", [] { return FadeOut::create(0.3f); }, kDt, 18, opacity, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = runningNode(scene);
    n->runAction(c.make());
    steps(c.steps, c.dt);
    EXPECT_NEAR(c.read(n), c.expected, 0.05f);
    // Takes the node out before the next case, so a repeat-forever action does not go on running
    // beside it.
    n->removeFromParent();
  }
}

TEST_F(ActionTest, BlinkingDotCyclesEveryOneAndAHalfSeconds) {
  // wait 0.8, show, wait 0.7, hide, for ever: visible from 0.8 s to 1.5 s of every cycle.
  Node* dot = runningNode(scene);
  dot->runAction(Hide::create());
  dot->runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(0.8f), Show::create(), DelayTime::create(0.7f), Hide::create())));
  std::vector<int> shownAt;  // steps at which the dot turns visible
  bool was = dot->isVisible();
  for (int i = 1; i <= 360; ++i) {
    steps(1);
    if (dot->isVisible() && !was) shownAt.push_back(i);
    was = dot->isVisible();
  }
  // 0.8 s is 48 steps and a cycle of 1.5 s is 90, which gives 48, 138, 228 and 318. The comparison
  // is exact, so a drift of a single step fails.
  EXPECT_EQ(shownAt, (std::vector<int>{48, 138, 228, 318}));
}

TEST_F(ActionTest, ActionRunDuringAStepStartsAtTheNextStep) {
  Node* n = runningNode(scene);
  Node* other = runningNode(scene);
  n->runAction(CallFunc::create([other] { other->runAction(MoveBy::create(1, {60, 0})); }));
  steps(1);
  // The callback ran within this step, yet the new move has received none of its time. The next
  // step brings 60 / 60 = 1.
  EXPECT_EQ(other->getPositionX(), 0.f);
  steps(1);
  EXPECT_NEAR(other->getPositionX(), 1.f, 1e-4f);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunning) {
  Node* n = Node::create();
  // The node has no parent to keep it alive during the first 30 steps, so the test holds a
  // reference of its own until the release at the end.
  n->retain();
  n->runAction(MoveBy::create(1, {60, 0}));
  steps(30);
  EXPECT_EQ(n->getPositionX(), 0.f);
  scene->addChild(n);
  steps(30);
  // Half of the move, from the 30 steps after the node was added. Had the earlier 30 counted as
  // well, x would be 60.
  EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3f);
  n->release();
}

TEST_F(ActionTest, StopAllActionsStopsEveryAction) {
  Node* n = runningNode(scene);
  n->runAction(MoveBy::create(1, {60, 0}));
  n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
  steps(10);
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  n->stopAllActions();
  // Read after the stop, so a later change can only come from an action that still runs.
  float x = n->getPositionX();
  steps(10);
  EXPECT_EQ(n->getPositionX(), x);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackThatRemovesItsOwnNodeDestroysItSafely) {
  // Counted before the node and its actions exist, so the equal count at the end shows that they
  // were all freed.
  int64_t before = Ref::liveCount();
  Node* n = runningNode(scene);
  bool after = false;
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([n] { n->removeFromParent(); }),
                                CallFunc::create([&after] { after = true; }), MoveBy::create(1, {1, 0})));
  // The delay ends after about 6 steps, so 20 leave ample time for the second callback to run if
  // the sequence had survived.
  steps(20);
  EXPECT_FALSE(after);  // the rest of the sequence went with the node
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
  Node* n = runningNode(scene);
  n->setRotation(350);
  n->runAction(RotateTo::create(0.5f, 10));
  steps(15);
  // From 350 to 10 the short way is +20, so halfway is 360. The angle is not wrapped: it ends at
  // 370 and not at 10.
  EXPECT_NEAR(n->getRotation(), 360.f, 1e-3f);
  steps(15);
  EXPECT_NEAR(n->getRotation(), 370.f, 1e-3f);
}

}  // namespace
}  // namespace vel::test
