/*
 * Sends touches through the view and the dispatcher to listeners tied to nodes, and checks who is
 * asked, in which order, and who gets the rest of the touch. Most tests log calls by name in
 * `events` and compare the whole list, so an unexpected call fails as surely as a missing one. An
 * event sent with `touch` has been delivered when the call returns, while the view's
 * `handleTouch...` calls queue theirs for a later step. Tests use the queue where several events
 * must meet in one step or arrive around a stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace vel::test {
namespace {

class TouchTest : public EngineTest {
 protected:
  // A listener on `node` that logs "<name> <phase>" and claims when `claims` is set.
  EventListenerTouchOneByOne* listen(Node* node, std::string name, bool claims, bool swallows) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallows);
    // `name` and `claims` are copied because the callbacks run long after `listen` has returned.
    // The value returned here decides whether the later phases of the touch reach this listener.
    l->onTouchBegan = [this, name, claims](Touch*) {
      events.push_back(name + " began");
      return claims;
    };
    l->onTouchMoved = [this, name](Touch*) { events.push_back(name + " moved"); };
    l->onTouchEnded = [this, name](Touch*) { events.push_back(name + " ended"); };
    l->onTouchCancelled = [this, name](Touch*) { events.push_back(name + " cancelled"); };
    // The node gives the listener its place in the asking order, and the listener hears touches
    // only while that node is running.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
  }
  Node* child(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
  }
  void fullTouch() {
    touch(TouchPhase::Began, 5, 5);
    touch(TouchPhase::Moved, 6, 6);
    touch(TouchPhase::Ended, 6, 6);
  }
  // GoogleTest builds a new fixture for each test, so the log starts empty.
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TouchTest, AskedInReverseDrawOrder) {
  Node* layer = child(scene, 0);
  listen(layer, "layer", false, false);
  // A child with negative z is drawn before its parent, so it is asked after it. Nobody claims
  // here, which lets the question travel through all four.
  listen(child(layer, -1), "under", false, false);
  listen(child(layer, 0), "menu", false, false);
  listen(child(layer, 0), "grid", false, false);  // added later: drawn later, asked first
  touch(TouchPhase::Began, 5, 5);
  EXPECT_EQ(events, (Events{"grid began", "menu began", "layer began", "under began"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTheTouchAndTheRestGoesToTheClaimer) {
  Node* layer = child(scene, 0);
  // This listener would claim too, so its absence from the log shows that it was never asked.
  listen(layer, "layer", true, false);
  listen(child(layer, 0), "menu", true, true);
  fullTouch();
  EXPECT_EQ(events, (Events{"menu began", "menu moved", "menu ended"}));
}

TEST_F(TouchTest, ClaimWithoutSwallowingLetsOthersClaimToo) {
  Node* layer = child(scene, 0);
  listen(layer, "layer", true, false);
  listen(child(layer, 0), "watcher", true, false);
  // Added last, so asked first; having declined, it gets neither the move nor the end. The two
  // claimers hear those in the order in which they were asked.
  listen(child(layer, 0), "passer", false, false);
  fullTouch();
  EXPECT_EQ(events, (Events{"passer began", "watcher began", "layer began", "watcher moved", "layer moved",
                            "watcher ended", "layer ended"}));
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocations) {
  Vec2 start, previous, now;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*) { return true; };
  l->onTouchMoved = [&](Touch* t) {
    start = t->getStartLocation();
    previous = t->getPreviousLocation();
    now = t->getLocation();
  };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  touch(TouchPhase::Began, 10, 10);
  touch(TouchPhase::Moved, 20, 15);
  // A second move is needed to tell the two apart: after one move the previous and the start
  // location would both be (10, 10).
  touch(TouchPhase::Moved, 30, 40);
  EXPECT_EQ(start, Vec2(10, 10));
  EXPECT_EQ(previous, Vec2(20, 15));
  EXPECT_EQ(now, Vec2(30, 40));
}

TEST_F(TouchTest, NodesNotRunningHearNothingAndRemovedListenersStop) {
  Node* loose = Node::create();
  loose->retain();
  listen(loose, "loose", true, true);
  EventListenerTouchOneByOne* l = listen(child(scene, 0), "layer", true, false);
  touch(TouchPhase::Began, 5, 5);
  // Removed between the start and the end of a touch it has claimed, so the claim alone must not
  // bring it the end.
  director()->getEventDispatcher()->removeEventListener(l);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_EQ(events, (Events{"layer began"}));
  loose->release();
}

TEST_F(TouchTest, ListenerDestroyingItsNodeMidTouchIsSafe) {
  int64_t before = Ref::liveCount();
  Node* n = child(scene, 0);
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [n](Touch*) {
    // This drops the node, and with it the listener, while the listener's own callback is running.
    // `n` must not be used after this line, and the dispatcher has to cope with a claim from a
    // listener whose node is gone.
    n->removeFromParent();
    return true;
  };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
  touch(TouchPhase::Began, 5, 5);
  touch(TouchPhase::Ended, 5, 5);
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(TouchTest, FramePixelsBecomeDesignPointsThroughTheView) {
  // A 1536 x 1024 frame shows the 768 x 1024 design area at scale 1, centred: bars of 384 px.
  View* view = director()->getView();
  view->setFrameSize(1536, 1024);
  Rect vp = view->getViewportRect();
  EXPECT_EQ(vp, Rect(384, 0, 768, 1024));
  Vec2 got;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](Touch* t) { return got = t->getLocation(), true; };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
  intptr_t id = 1;
  // Frame pixels count from the top left, design points from the bottom left: x is 484 - 384 = 100
  // and y is 1024 - 24 = 1000.
  float x = 384 + 100, y = 24;  // 24 px below the top edge
  // The call takes a count and arrays; with a count of one, the addresses of single variables will
  // do.
  view->handleTouchesBegin(1, &id, &x, &y);
  EXPECT_EQ(got, Vec2());  // queued until the next step
  steps(1);
  EXPECT_EQ(got, Vec2(100, 1000));
}

TEST_F(TouchTest, BackgroundDropsInputAndCancelsTheTouchInProgressOnReturn) {
  listen(child(scene, 0), "layer", true, false);
  touch(TouchPhase::Began, 5, 5);
  director()->getView()->handleTouchBeginDesign(1, {7, 7});  // queued just before the stop
  director()->stopAnimation();
  director()->getView()->handleTouchMoveDesign(0, {6, 6});  // made while hidden
  // Finger 0 lifts while input is dropped, so the layer would wait for an end that never comes if
  // the return did not cancel the touch.
  director()->getView()->handleTouchEndDesign(0, {6, 6});
  director()->getView()->handleTouchBeginDesign(2, {8, 8});
  steps(3);
  EXPECT_EQ(events, (Events{"layer began"}));  // nothing runs in the background
  director()->startAnimation();
  steps(1);
  // Fingers 1 and 2 leave no trace: the start queued before the stop is dropped as well as the one
  // made during it.
  EXPECT_EQ(events, (Events{"layer began", "layer cancelled"}));
  touch(TouchPhase::Moved, 6, 6);  // the rest of that finger's old touch is ignored
  touch(TouchPhase::Ended, 6, 6);
  fullTouch();  // and a new touch works
  EXPECT_EQ(events, (Events{"layer began", "layer cancelled", "layer began", "layer moved", "layer ended"}));
}

TEST_F(TouchTest, ClaimerWhoseNodeLeftTheSceneHearsNoMoreOfTheTouch) {
  Node* panel = child(scene, 0);
  // Keeps the panel and its listener alive after the removal. Otherwise the silence could come
  // from their destruction instead of from the node having left the scene.
  panel->retain();
  listen(panel, "panel", true, false);
  touch(TouchPhase::Began, 5, 5);
  panel->removeFromParentAndCleanup(false);
  touch(TouchPhase::Moved, 6, 6);
  touch(TouchPhase::Ended, 6, 6);
  EXPECT_EQ(events, (Events{"panel began"}));
  panel->release();
}

TEST_F(TouchTest, BeganForAFingerAlreadyDownCancelsItsOldTouch) {
  listen(child(scene, 0), "layer", true, false);
  touch(TouchPhase::Began, 5, 5);
  // The old touch is closed before the new one is offered, so each start the layer hears is
  // matched by one cancel or end.
  touch(TouchPhase::Began, 9, 9);  // the host lost the lift
  touch(TouchPhase::Ended, 9, 9);
  EXPECT_EQ(events, (Events{"layer began", "layer cancelled", "layer began", "layer ended"}));
}

TEST_F(TouchTest, TouchesQueuedAfterTheSceneIsHandedOverAreDropped) {
  // Two quick taps in one frame on a button that leaves: it leaves once.
  int leaves = 0;
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*) { return true; };
  l->onTouchEnded = [&](Touch*) {
    ++leaves;
    director()->replaceScene(Scene::create());
  };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, child(scene, 0));
  View* v = director()->getView();
  // All four events are queued before the step. The first lift hands the scene over, but the old
  // scene stays until the step ends, so its listener would hear the second tap if the queue were
  // not dropped.
  for (int i = 0; i < 2; ++i) {
    v->handleTouchBeginDesign(0, {5, 5});
    v->handleTouchEndDesign(0, {5, 5});
  }
  steps(1);
  EXPECT_EQ(leaves, 1);
}

TEST_F(TouchTest, SceneLeftOnTouchBeganIsDestroyedWhileTheFingerIsStillDown) {
  // Counted with the old scene in place but before its child and listener exist, so an equal count
  // later means that those two went with it.
  int64_t before = Ref::liveCount();
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [](Touch*) {
    director()->replaceScene(Scene::create());
    return true;
  };
  director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, child(scene, 0));
  touch(TouchPhase::Began, 5, 5);
  steps(1);
  EXPECT_EQ(Ref::liveCount(), before);  // the new scene in place of the old one, nothing held
  // The claimer no longer exists when this lift arrives, so it must reach nobody.
  touch(TouchPhase::Ended, 5, 5);
}

}  // namespace
}  // namespace vel::test
