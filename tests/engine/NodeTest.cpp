/*
 * Checks the geometry, drawing order and ownership of scene nodes. Most tests build a few nodes
 * with round numbers and compare bounding boxes or converted points with results worked out by
 * hand; boxes are in the parent's space, with y pointing up. The drawing test uses Probe nodes
 * that write their labels to a shared list when the director renders. The ownership test steps the
 * engine so that the autorelease pool lets go and only the parents' references remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace vel::test {
namespace {

using NodeTest = EngineTest;

// Records the order in which nodes draw.
class Probe : public Node {
 public:
  // The list is kept as a plain pointer and must outlive each render that reaches the probe. The
  // node comes back autoreleased, so it has to be added to a parent before the next step.
  static Probe* create(std::string name, std::vector<std::string>* out) {
    auto* p = vel::create<Probe>();
    p->_label = std::move(name);
    p->_out = out;
    return p;
  }
  void draw(Renderer&, const AffineTransform&) override { _out->push_back(_label); }

 private:
  std::string _label;
  std::vector<std::string>* _out = nullptr;
};

// Compares within 0.001, because scaling and rotation go through float arithmetic.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.origin.x, x, 1e-3f);
  EXPECT_NEAR(r.origin.y, y, 1e-3f);
  EXPECT_NEAR(r.size.width, w, 1e-3f);
  EXPECT_NEAR(r.size.height, h, 1e-3f);
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotationInParentSpace) {
  struct Case {
    const char* what;
    Vec2 anchor;
    float sx, sy, rotation;
    Rect expected;
  };
  // A 100 x 50 node at (200, 300).
  const Case cases[] = {
      {"anchor at the corner", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
      {"anchor at the centre", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
      {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
      {"mirrored by a negative scale", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
      {"a quarter turn clockwise", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
  };
  // The anchor is the point that stays at (200, 300). Scaled by 2 and 0.5 about the centre, the
  // node is 200 x 25 and starts at 200 - 100 = 100 and 300 - 12.5 = 287.5. A clockwise quarter
  // turn about the corner sends (100, 50) to (50, -100), so the box runs from 200 to 250 across
  // and from 200 to 300 up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    Rect r = n->getBoundingBox();
    expectRect(r, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
  }
}

TEST_F(NodeTest, ScaleZeroGivesAnEmptyBoxThatNothingHits) {
  Node* n = Node::create();
  n->setContentSize({100, 50});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(384, 512);
  n->setScale(0);
  Rect box = n->getBoundingBox();
  EXPECT_EQ(box.size.width, 0.f);
  // The point is the node's own position, where the empty box sits, and even that does not count
  // as inside.
  EXPECT_FALSE(box.containsPoint({384, 512}));
  n->setScale(1);
  n->setVisible(false);  // visibility does not change the box
  EXPECT_TRUE(n->getBoundingBox().containsPoint({384, 512}));
}

TEST_F(NodeTest, BoxIsInTheParentsSpaceAndWorldConversionsRoundTrip) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize({10, 10});
  child->setPosition(5, 5);
  parent->addChild(child);
  scene->addChild(parent);

  expectRect(child->getBoundingBox(), 5, 5, 10, 10);  // unaffected by the parent
  // The child's position is added before the parent's scale applies: (10 + 5) * 2 + 100 = 130 on
  // both axes. The way back must undo this in reverse order.
  Vec2 world = child->convertToWorldSpace({10, 10});
  EXPECT_NEAR(world.x, 130.f, 1e-4f);
  EXPECT_NEAR(world.y, 130.f, 1e-4f);
  Vec2 back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 10.f, 1e-4f);
  EXPECT_NEAR(back.y, 10.f, 1e-4f);
}

TEST_F(NodeTest, DrawsNegativeZThenSelfThenTheRestInOrderOfAdding) {
  std::vector<std::string> order;
  Probe* root = Probe::create("root", &order);
  root->addChild(Probe::create("a z0", &order), 0);
  root->addChild(Probe::create("b z-1", &order), -1);
  root->addChild(Probe::create("c z0", &order), 0);
  root->addChild(Probe::create("d z2", &order), 2);
  root->addChild(Probe::create("e z-1", &order), -1);
  // Its z of 1 would put it between "c z0" and "d z2". Neither it nor its child may appear in the
  // list, since hiding a node hides all below it.
  Probe* hidden = Probe::create("hidden", &order);
  hidden->addChild(Probe::create("under hidden", &order));
  hidden->setVisible(false);
  root->addChild(hidden, 1);
  scene->addChild(root);

  director()->render();
  EXPECT_EQ(order, (std::vector<std::string>{"b z-1", "e z-1", "root", "a z0", "c z0", "d z2"}));

  // Reordering to an equal z places the node after the others of that z.
  order.clear();
  // The first render left the children sorted as b, e, a, c, hidden, d, so index 2 is "a z0". Its
  // z does not change, yet it must move behind "c z0".
  root->reorderChild(root->getChildren()[2], 0);  // "a z0" (after the two negatives)
  director()->render();
  EXPECT_EQ(order, (std::vector<std::string>{"b z-1", "e z-1", "root", "c z0", "a z0", "d z2"}));
}

TEST_F(NodeTest, ParentOwnsChildrenAndRemovalDestroysThem) {
  int64_t before = Ref::liveCount();
  {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    scene->addChild(parent);
    // Without this step the child would have two references, the pool's and the parent's, and the
    // check for 1 would fail.
    steps(1);  // the pool gives up the creation references
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_TRUE(child->isRunning());
    // The scene held the last reference to the parent, so this destroys the parent, which in turn
    // releases the child.
    parent->removeFromParent();
  }
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefusedWithALogLine) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* child = Node::create();
  a->addChild(child);
  // The second parent must leave the child alone: it stays with the first one, and exactly one
  // line is logged.
  b->addChild(child);
  EXPECT_EQ(child->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("already has a parent"), std::string::npos);
}

TEST_F(NodeTest, SpriteMirrorIsAFlipAboutItsCentre) {
  Sprite* s = Sprite::create();
  s->setContentSize({40, 20});
  s->setFlippedX(true);
  AffineTransform q = s->quadToNodeTransform();
  // The flip maps x to 40 - x and leaves y as it is, so the box keeps its place. The anchor must
  // not move to get this effect.
  EXPECT_EQ(q.apply({0, 0}), Vec2(40, 0));
  EXPECT_EQ(q.apply({40, 20}), Vec2(0, 20));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(NodeTest, TouchInACardsOwnSpaceHitsItsButtonsAndParkedSpritesHitNothing) {
  // A preview card at the centre, scaled 0.7 about its middle, with a button in its own space.
  Node* card = Node::create();
  card->setContentSize({768, 1024});
  card->setAnchorPoint({0.5f, 0.5f});
  card->setPosition(384, 512);
  card->setScale(0.7f);
  scene->addChild(card);
  Node* button = Node::create();
  button->setContentSize({100, 40});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(384 - 125, 40);
  card->addChild(button);
  // The button's centre is at x = 259 in the card and it is 100 wide, so it covers 209 to 309.
  // This touch is at 304, inside; the next one is at 314, outside. In world space the first is at
  // x = 384 + (304 - 384) * 0.7 = 328, so the test fails if the card's scale is not undone.
  Touch touch(0, card->convertToWorldSpace({384 - 125 + 45, 40}));
  EXPECT_TRUE(button->getBoundingBox().containsPoint(card->convertTouchToNodeSpace(&touch)));
  Touch outside(0, card->convertToWorldSpace({384 - 125 + 55, 40}));
  EXPECT_FALSE(button->getBoundingBox().containsPoint(card->convertTouchToNodeSpace(&outside)));

  // Parked far off the screen (a brush scaled 3, a hand at design x 10545): the box goes along.
  struct Case {
    Vec2 at;
    float scale;
    Rect expected;
  };
  const Case parked[] = {
      {{1000000, 100000}, 3, {1000000 - 60, 100000 - 30, 120, 60}},
      {{10545, 78}, 1, {10545 - 20, 78 - 10, 40, 20}},
      {{1000000, 11000000}, 1, {1000000 - 20, 11000000 - 10, 40, 20}},
  };
  // Half the size times the scale comes off the position: 40 * 3 / 2 = 60 and 20 * 3 / 2 = 30 for
  // the first case. A float holds whole numbers exactly up to 16777216, so even 11000000 - 10 is
  // not rounded.
  for (const Case& c : parked) {
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(c.at);
    n->setScale(c.scale);
    Rect box = n->getBoundingBox();
    expectRect(box, c.expected.origin.x, c.expected.origin.y, c.expected.size.width, c.expected.size.height);
    // Two opposite corners and the centre of the 768 x 1024 view.
    for (Vec2 p : {Vec2(0, 0), Vec2(384, 512), Vec2(767, 1023)}) EXPECT_FALSE(box.containsPoint(p));
  }
}

}  // namespace
}  // namespace vel::test
