/*
 * Checks which touches a Menu claims and when its item calls back. The fixture puts one item at
 * (200, 300) into a menu on a layer that has a touch listener of its own. Touches go in through
 * the view, with a step after each phase, and two counters tell the outcome: clicks for the item's
 * callback and layerBegan for touches that reached the layer.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "input/EventDispatcher.h"
#include "render/Texture.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace vel::test {
namespace {

class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    layer = Layer::create();
    scene->addChild(layer);
    // The layer claims every touch, as game layers do, without swallowing.
    auto* l = EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true, which claims it.
    l->onTouchBegan = [this](Touch*) { return ++layerBegan, true; };
    layer->addTouchListener(l);
    // Missing pictures show the placeholder, so the item is as big as that.
    item = MenuItemImage::create("play.png", "play_pressed.png", [this](Ref*) { ++clicks; });
    item->setPosition(200, 300);
    menu = Menu::create(item);
    layer->addChild(menu, 5);
    // The item is centred on its position, so 200 + half is its right edge, whatever size the
    // placeholder has.
    half = float(item->getNormalImage()->getTexture()->width()) / 2;
  }
  void tapAt(float x, float y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }

 public:
  // Public because the lambdas in the case table reach these through a MenuTest&. Each TEST_F body
  // is in a derived class, and C++ does not let it use protected members through a reference to
  // the base.
  Layer* layer = nullptr;
  MenuItemImage* item = nullptr;
  Menu* menu = nullptr;
  float half = 0;
  int clicks = 0, layerBegan = 0;
};

TEST_F(MenuTest, TapOnAnItemRunsItsCallbackOnEndAndHidesTheTouchFromTheLayer) {
  touch(TouchPhase::Began, 200, 300);
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  EXPECT_EQ(clicks, 0);
  touch(TouchPhase::Ended, 200, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(layerBegan, 0);
}

TEST_F(MenuTest, WhenTheMenuCannotClaimTheLayerGetsTheTouch) {
  struct Case {
    const char* what;
    std::function<void(MenuTest&)> arrange;
    float x, y;
  };
  const Case cases[] = {
      {"touch outside the item", [](MenuTest&) {}, 1000, 300},
      {"menu disabled", [](MenuTest& t) { t.menu->setEnabled(false); }, 200, 300},
      {"item disabled", [](MenuTest& t) { t.item->setEnabled(false); }, 200, 300},
      {"an ancestor hidden", [](MenuTest& t) { t.layer->setVisible(false); }, 200, 300},
      {"item at scale 0", [](MenuTest& t) { t.item->setScale(0); }, 200, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the previous case arranged, so each case differs from the working setup in one
    // thing.
    menu->setEnabled(true);
    item->setEnabled(true);
    item->setScale(1);
    layer->setVisible(true);
    clicks = layerBegan = 0;
    c.arrange(*this);
    // With the layer hidden, its own listener still gets the touch; only the menu looks at
    // visibility here.
    tapAt(c.x, c.y);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(layerBegan, 1);
  }
}

TEST_F(MenuTest, SlidingOffTheItemBeforeLiftingDoesNotClick) {
  touch(TouchPhase::Began, 200, 300);
  // Five units past the right edge. The item loses its selection at once, but the menu keeps the
  // touch until it ends.
  touch(TouchPhase::Moved, 200 + half + 5, 300);
  EXPECT_FALSE(item->isSelected());
  touch(TouchPhase::Ended, 200 + half + 5, 300);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(layerBegan, 0);  // still the menu's touch
}

TEST_F(MenuTest, LiftingElsewhereWithoutAMoveDoesNotClick) {
  touch(TouchPhase::Began, 200, 300);
  // Without a Moved phase the item is still selected when the finger lifts, so the menu has to
  // test the end position itself.
  touch(TouchPhase::Ended, 600, 300);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ItemPicturesCanBeReplaced) {
  Sprite* normal = Sprite::create();
  // Ten units wide and centred on x = 200, the item now covers 195 to 205: the tap at 204 clicks
  // and the one at 206 does not, so clicks stays at 1.
  normal->setContentSize({10, 10});
  item->setNormalImage(normal);
  EXPECT_EQ(item->getNormalImage(), normal);
  EXPECT_EQ(item->getContentSize(), Size(10, 10));
  // The hit area follows the new picture.
  tapAt(200 + 4, 300);
  EXPECT_EQ(clicks, 1);
  tapAt(200 + 6, 300);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuIsSafe) {
  item->setCallback([this](Ref*) {
    ++clicks;
    // Removes the menu, and with it the item whose callback is running, so the engine must keep
    // both alive until the call returns.
    menu->removeFromParent();
  });
  // Empties the autorelease pool first, so the count below holds no objects that would have gone
  // without the removal.
  steps(1);
  int64_t withMenu = Ref::liveCount();
  tapAt(200, 300);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(Ref::liveCount(), withMenu);  // menu, item and pictures are gone
}

TEST_F(MenuTest, OneSpriteAsTwoPicturesOutlivesReplacingOne) {
  Sprite* shared = item->getNormalImage();
  // The same sprite now fills both slots. Replacing the normal picture must not take it out of the
  // item while the selected slot still uses it.
  item->setSelectedImage(shared);
  item->setNormalImage(Sprite::create("other.png"));
  steps(1);  // the pool lets go; only the item holds the pictures now
  ASSERT_EQ(item->getSelectedImage(), shared);
  EXPECT_EQ(shared->getParent(), item);
  touch(TouchPhase::Began, 200, 300);
  EXPECT_TRUE(shared->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  touch(TouchPhase::Ended, 200, 300);
  EXPECT_EQ(clicks, 1);
  // The shared sprite counts once, next to the new normal picture.
  EXPECT_EQ(item->getChildrenCount(), 2u);
}

}  // namespace
}  // namespace vel::test
