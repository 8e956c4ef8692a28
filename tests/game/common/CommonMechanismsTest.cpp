// The activities' shared mechanisms on small synthetic pictures: the erase overlay's pixels, held
// tools, the paged panel and the settings fan-out, driven through the headless host's clock.
#include <cmath>
#include <optional>
#include <vector>

#include "FrontScreens.h"
#include "common/EraseOverlay.h"
#include "common/HeldTool.h"
#include "common/PagedPanel.h"
#include "common/SettingsFanOut.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/RenderTexture.h"

namespace {

// A sprite of one colour, w x h pixels.
vel::Sprite* solid(int w, int h, vel::Color4B colour) {
  auto* texture = vel::Texture::create(vel::Image(w, h, colour), "solid");
  auto* sprite = vel::Sprite::createWithTexture(texture);
  return sprite;
}

// A brush of 21 x 21 pixels: alpha `a` inside a disc of radius 8 around its centre, clear outside.
vel::Sprite* discBrush(uint8_t a) {
  // An odd side gives the brush a true centre pixel at (10, 10). The disc spans 2 to 18 on both
  // axes (64 is 8 squared), which leaves a clear margin of two pixels on every edge.
  vel::Image image(21, 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x)
      if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 64) image.set(x, y, {255, 255, 255, a});
  auto* texture = vel::Texture::create(std::move(image), "disc");
  auto* sprite = vel::Sprite::createWithTexture(texture);
  // With this blend a stamp takes alpha away from the overlay instead of painting the brush's
  // white onto it.
  sprite->setBlendFunc(kit::kEraseBlend);
  return sprite;
}

// Gives each test a running, empty scene to hang its nodes on, so layers, timers and actions work
// under the host's clock.
class CommonTest : public FrontScreenTest {
 protected:
  // The base set-up must come first because it makes the host that is launched here. The root
  // exists only once the launch has run the scene.
  void SetUp() override {
    FrontScreenTest::SetUp();
    ASSERT_TRUE(host->launch(std::make_unique<ScreenApp>([] { return vel::Scene::create(); })));
    root = host->runningScene();
    host->step();
  }
  // Pixel of the overlay at design point (x, y), y up.
  static vel::Color4B at(const vel::RenderTexture* rt, int x, int y) {
    // Image rows count from the top, so y is flipped: in an overlay 80 high, y = 40 reads row 80 -
    // 1 - 40 = 39.
    return rt->getImage().at(x, rt->getImage().height - 1 - y);
  }
  // Borrowed from the host, which runs the scene; not to be released here.
  vel::Scene* root = nullptr;
};

TEST_F(CommonTest, RefillIsAnOpaqueSnapshotOfTheLayersInOrder) {
  // Fractional sizes are cut down to whole pixels, not rounded: 100.7 x 80.2 gives 100 x 80.
  auto* overlay = kit::createOverlay({100.7f, 80.2f});
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getImage().width, 100);
  EXPECT_EQ(overlay->getImage().height, 80);
  auto* back = solid(40, 40, {200, 10, 10, 255});
  back->setPosition(30, 30);  // covers 10..50
  auto* front = solid(10, 10, {0, 0, 250, 128});
  front->setPosition(30, 30);  // covers 25..35, half transparent over the red
  root->addChild(back);
  root->addChild(front);
  // The list order is the drawing order, back to front, and a null entry is skipped, so a caller
  // may pass a layer it does not have.
  kit::refillOverlay(overlay, {back, nullptr, front});
  EXPECT_EQ(at(overlay, 90, 70), (vel::Color4B{0, 0, 0, 255}));  // the black clear
  EXPECT_EQ(at(overlay, 15, 15), (vel::Color4B{200, 10, 10, 255}));
  const vel::Color4B mixed = at(overlay, 30, 30);
  EXPECT_EQ(mixed.a, 255);
  // The front's alpha of 128 leaves 127/255 of the red below it: 200 * 127 / 255 is about 99.6.
  // The tolerance absorbs rounding in the blend.
  EXPECT_NEAR(mixed.r, 100, 2);
  EXPECT_NEAR(mixed.b, 130, 2);  // 125 of the blue over 5 left of the red's blue
}

TEST_F(CommonTest, StampLowersAlphaOnlyInsideTheBrushAndKeepsTheColour) {
  struct Case {
    uint8_t brushAlpha;
    uint8_t expected;
  };
  // One stamp on an opaque overlay leaves 255 minus the brush's alpha, so 128 leaves 127 and a
  // fully clear brush changes nothing.
  for (const Case c : {Case{255, 0}, Case{128, 127}, Case{0, 255}}) {
    SCOPED_TRACE(int(c.brushAlpha));
    auto* overlay = kit::createOverlay({100, 80});
    auto* back = solid(100, 80, {30, 140, 220, 255});
    back->setPosition(50, 40);
    root->addChild(back);
    kit::refillOverlay(overlay, {back});
    auto* brush = discBrush(c.brushAlpha);
    brush->setPosition(40, 40);
    root->addChild(brush, -100);
    kit::stampBrush(overlay, brush);
    EXPECT_EQ(at(overlay, 40, 40), (vel::Color4B{30, 140, 220, c.expected}));
    // Offset (5, 3) from the centre: 25 + 9 = 34, within the disc's 64.
    EXPECT_EQ(at(overlay, 45, 43), (vel::Color4B{30, 140, 220, c.expected}));
    EXPECT_EQ(at(overlay, 40, 52), (vel::Color4B{30, 140, 220, 255}));  // outside the disc
    EXPECT_EQ(at(overlay, 70, 40), (vel::Color4B{30, 140, 220, 255}));
    // The colour mask is shared by everything the renderer draws, so a stamp has to leave it fully
    // open or later drawing would lose channels.
    EXPECT_EQ(vel::Renderer::getInstance().colorMask(), vel::ColorMask::all());
    // A second stamp at the same place lowers what is left again.
    kit::stampBrush(overlay, brush);
    // Stamps multiply rather than subtract: with a brush of 128 the remaining 127 becomes 127 *
    // 127 / 255, which rounds to 63.
    EXPECT_EQ(at(overlay, 40, 40).a, uint8_t(std::lround(c.expected * (255 - c.brushAlpha) / 255.0)));
    // A refill makes it whole again.
    kit::refillOverlay(overlay, {back});
    EXPECT_EQ(at(overlay, 40, 40).a, 255);
    // Empties the scene so the next case's nodes do not pile up on this one's.
    root->removeAllChildren();
  }
  kit::stampBrush(nullptr, nullptr);  // harmless
}

TEST_F(CommonTest, AStrokeRubsTheWholeWayAtAnySpeedAndItsFirstMoveOnlyWhereTheToolIs) {
  auto* overlay = kit::createOverlay({300, 80});
  auto* back = solid(300, 80, {30, 140, 220, 255});
  back->setPosition(150, 40);
  root->addChild(back);
  kit::refillOverlay(overlay, {back});
  auto* brush = discBrush(255);
  root->addChild(brush, -100);
  // A quarter of the brush's side, 21 / 4 = 5.25, far less than the disc's width of about 16, so
  // neighbouring stamps overlap.
  EXPECT_FLOAT_EQ(kit::stampSpacing(brush), 21.f / 4);

  kit::strokeBrush(overlay, brush, std::nullopt, {40, 40});  // the first move: one stamp, under the tool
  EXPECT_EQ(brush->getPosition(), vel::Vec2(40, 40));
  EXPECT_EQ(at(overlay, 40, 40).a, 0);
  EXPECT_EQ(at(overlay, 20, 40).a, 255);
  // One fast move across most of the overlay leaves no bare place between its ends.
  kit::strokeBrush(overlay, brush, brush->getPosition(), {260, 40});
  EXPECT_EQ(brush->getPosition(), vel::Vec2(260, 40));
  // ASSERT stops at the first bare pixel and prints its x, rather than reporting every one along
  // the path.
  for (int x = 40; x <= 260; ++x) ASSERT_EQ(at(overlay, x, 40).a, 0) << x;
  // Ten above the path, just beyond the disc's radius of 8; the next check is 15 past the stroke's
  // end.
  EXPECT_EQ(at(overlay, 150, 50).a, 255);  // and it stays on its path
  EXPECT_EQ(at(overlay, 275, 40).a, 255);
  kit::strokeBrush(nullptr, brush, std::nullopt, {7, 8});  // no overlay: the brush still follows
  EXPECT_EQ(brush->getPosition(), vel::Vec2(7, 8));
}

// The distance is split into equal steps no longer than the spacing. The start is left out, since
// it was stamped by the previous move, and the new place is always the last stamp.
TEST(StrokeStamps, EvenlySpacedFromTheLastStampToTheNewPlaceWithABoundedCount) {
  using Stamps = std::vector<vel::Vec2>;
  EXPECT_EQ(kit::strokeStamps(std::nullopt, {5, 6}, 10), (Stamps{{5, 6}}));
  EXPECT_EQ(kit::strokeStamps(vel::Vec2{0, 0}, {0, 0}, 10), (Stamps{{0, 0}}));  // a move that stays
  // 30 / 12 = 2.5 is rounded up to 3 stamps, so the real step is 10, not 12.
  EXPECT_EQ(kit::strokeStamps(vel::Vec2{0, 0}, {30, 0}, 12), (Stamps{{10, 0}, {20, 0}, {30, 0}}));
  EXPECT_EQ(kit::strokeStamps(vel::Vec2{4, 4}, {8, 7}, 10), (Stamps{{8, 7}}));     // a short move: one stamp
  EXPECT_EQ(kit::strokeStamps(vel::Vec2{0, 0}, {30, 40}, 0), (Stamps{{30, 40}}));  // no spacing: one stamp
  // A million steps would be needed here. The cap widens the gaps instead of cutting the stroke
  // short, so it still ends at the new place.
  const Stamps far = kit::strokeStamps(vel::Vec2{0, 0}, {1e6f, 0}, 1);
  EXPECT_EQ(far.size(), size_t(kit::kMaxStampsPerMove));
  EXPECT_EQ(far.back(), vel::Vec2(1e6f, 0));
}

TEST_F(CommonTest, HeldToolIsPickedDraggedAndSentHome) {
  auto* icon = solid(20, 20, {255, 255, 255, 255});
  icon->setPosition(100, 100);
  auto* inHand = solid(20, 20, {255, 255, 255, 255});
  // Far beyond the 768-wide design area, which is where the in-hand picture waits while the tool
  // is not held.
  inHand->setPosition(5000, 100);
  root->addChild(icon);
  root->addChild(inHand);

  bool held = false;
  // The icon is 20 wide around (100, 100), so x = 150 misses it and (105, 95) hits it.
  EXPECT_FALSE(kit::pickUp(held, icon, {150, 100}));
  EXPECT_FALSE(held);
  EXPECT_TRUE(kit::pickUp(held, icon, {105, 95}));
  EXPECT_TRUE(held);
  // The last argument is the offset from the finger to the picture: (300 + 80, 400 + 3).
  kit::followFinger(icon, inHand, {300, 400}, {80, 3});
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(inHand->getPosition(), vel::Vec2(380, 403));

  EXPECT_TRUE(kit::sendHome(held, icon, inHand, {5000, 100}));
  EXPECT_FALSE(held);
  EXPECT_TRUE(icon->isVisible());
  EXPECT_EQ(inHand->getPosition(), vel::Vec2(5000, 100));
  // A different home is passed on purpose, so any movement would show.
  EXPECT_FALSE(kit::sendHome(held, icon, inHand, {0, 0}));  // not held: nothing moves
  EXPECT_EQ(inHand->getPosition(), vel::Vec2(5000, 100));

  // A timed return moves in a plain move of that length.
  held = true;
  inHand->setPosition(300, 400);
  // A null icon is accepted. The flag was set by hand above, because sendHome does nothing for a
  // tool that is not held.
  kit::sendHome(held, nullptr, inHand, {100, 100}, 0.5f);
  host->advance(0.25f);
  // Half of the 0.5 s has passed, so the tool is halfway from 300 to 100. At 400 units a second
  // the tolerance of 8 allows 0.02 s of frame timing.
  EXPECT_NEAR(inHand->getPositionX(), 200, 8);
  host->advance(0.3f);
  EXPECT_EQ(inHand->getPosition(), vel::Vec2(100, 100));
}

TEST_F(CommonTest, LoopStartsOncePerDragOnlyWithSoundOnAndItsStopEndsItAlone) {
  unsigned loop = 0;
  // MUSIC is 1 when the sound is off. A refused start leaves the id at 0, so the same drag can
  // still start the loop later.
  MUSIC = 1;
  EXPECT_FALSE(kit::startLoopOnce(loop, "Scrubber (1).mp3", "Scrubber.mp3"));
  EXPECT_EQ(loop, 0u);
  MUSIC = 0;
  // Plays the first file once and the second as a loop, and keeps the loop's id. While that id is
  // not 0, further calls do nothing, so this can be called on every move of a drag.
  EXPECT_TRUE(kit::startLoopOnce(loop, "Scrubber (1).mp3", "Scrubber.mp3"));
  EXPECT_FALSE(kit::startLoopOnce(loop, "Scrubber (1).mp3", "Scrubber.mp3"));
  const auto plays = host->audio().callsNamed("playEffect");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].file, "Scrubber (1).mp3");
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(plays[1].file, "Scrubber.mp3");
  EXPECT_TRUE(plays[1].loop);
  EXPECT_EQ(loop, plays[1].id);
  kit::playEffect("Twizzer.mp3");  // a one-shot started just before the release rings out
  kit::stopLoop(loop);
  EXPECT_EQ(loop, 0u);
  const auto stopped = host->audio().callsNamed("stopEffect");
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(stopped[0].id, plays[1].id);
  EXPECT_EQ(stopped[0].file, "Scrubber.mp3");
  EXPECT_TRUE(host->audio().callsNamed("stopAllEffects").empty());
  kit::stopLoop(loop);  // no loop: nothing to stop
  EXPECT_EQ(host->audio().callsNamed("stopEffect").size(), 1u);
  EXPECT_TRUE(kit::startLoopOnce(loop, nullptr, "towel rub.mp3"));  // a new drag starts it again
}

// A panel of three pages with one node each. Waiting nodes stand at x = 1200 on the right, turned
// ones at -416 on the left, both outside the design area.
class PanelTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    // The reference to the pointer is what fills the nodes array; a plain copy would leave it
    // null.
    for (auto*& n : nodes) {
      n = solid(10, 10, {255, 255, 255, 255});
      n->setPosition(1200, 100);
      root->addChild(n);
    }
    nodes[0]->setPosition(200, 100);
    prev = solid(10, 10, {255, 255, 255, 100});
    next = solid(10, 10, {255, 255, 255, 255});
    prev->setOpacity(100);
    root->addChild(prev);
    root->addChild(next);
    // Each entry is a node and its x on the page, with an optional second x used when the page is
    // reached going back. The nodes must exist by now, since their pointers are copied in.
    layout.pages = {{{nodes[0], 200}}, {{nodes[1], 300, 350}}, {{nodes[2], 400}}};
    layout.leftX = -416;
    layout.rightX = 1200;
    layout.in = layout.out = {1.f, kit::SlideEase::BackOut};
    layout.prevArrow = prev;
    layout.nextArrow = next;
    // The opacity that marks an arrow as dimmed, matching the one prev starts with.
    layout.off = 100;
    layout.dimNextOnLast = false;
  }
  // Not a plain getter: it runs the clock 1.05 s so that the 1 s slides have finished before the
  // positions are read.
  std::vector<float> xs() {
    host->advance(1.05f);
    return {nodes[0]->getPositionX(), nodes[1]->getPositionX(), nodes[2]->getPositionX()};
  }
  vel::Sprite* nodes[3] = {};
  vel::Sprite* prev = nullptr;
  vel::Sprite* next = nullptr;
  kit::PanelLayout layout;
  int page = 0;
};

TEST_F(PanelTest, PagesSlideAndArrowsDimAtTheEnds) {
  struct Step {
    int direction;
    int result;
    std::vector<float> xs;
    uint8_t prev, next;
  };
  // The rows run in order and each starts from the page the last one left. Going forward from the
  // last page moves nothing and only dims the next arrow; an unknown direction such as 7 changes
  // nothing.
  const Step steps[] = {
      {kit::kBack, -1, {200, 1200, 1200}, 100, 255},
      {kit::kForward, 1, {-416, 300, 1200}, 255, 255},
      {kit::kForward, 2, {-416, -416, 400}, 255, 255},
      {kit::kForward, kit::kPastLastPage, {-416, -416, 400}, 255, 100},
      {kit::kBack, 1, {-416, 350, 1200}, 255, 255},  // reached going back: its own x
      {kit::kBack, 0, {200, 1200, 1200}, 100, 255},
      {7, -1, {200, 1200, 1200}, 100, 255},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.result);
    EXPECT_EQ(kit::turnPage(layout, page, s.direction), s.result);
    const std::vector<float> got = xs();
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], s.xs[i], 0.01f);
    EXPECT_EQ(prev->getOpacity(), s.prev);
    EXPECT_EQ(next->getOpacity(), s.next);
    EXPECT_EQ(nodes[0]->getPositionY(), 100);
  }
  // Dimming on the last page itself, as the makeup panel does.
  layout.dimNextOnLast = true;
  kit::turnPage(layout, page, kit::kForward);
  // The clock is not advanced between these two turns: the page number and the arrow's opacity
  // change at once, not when the slide ends.
  EXPECT_EQ(kit::turnPage(layout, page, kit::kForward), 2);
  EXPECT_EQ(next->getOpacity(), 100);
}

TEST_F(PanelTest, ArrowsHitOnlyWhenEnabledAndTheLockPaces) {
  prev->setPosition(50, 50);
  // The touch is right on the arrow, but an arrow dimmed to 100 does not count as hit.
  EXPECT_FALSE(kit::arrowHit(prev, {50, 50}));
  prev->setOpacity(255);
  EXPECT_TRUE(kit::arrowHit(prev, {50, 50}));
  EXPECT_FALSE(kit::arrowHit(prev, {70, 50}));

  int lock = 0;
  // Sets the lock to 1 at once and has the scene run the callback after 1.2 s. The lock is
  // captured by reference, so it must outlive that timer.
  kit::lockFor(
      lock, root, 1.2f, [&lock](float) { lock = 0; }, "lock");
  EXPECT_EQ(lock, 1);
  host->advance(1.15f);
  EXPECT_EQ(lock, 1);
  host->advance(0.1f);
  EXPECT_EQ(lock, 0);
}

TEST_F(CommonTest, FanOutOpensClosesAndItsLockHoldsPressesOff) {
  auto* layer = vel::Layer::create();
  root->addChild(layer);
  int taps = 0;
  std::array<kit::FanOutButton, 3> buttons;
  const char* files[] = {"sound_btn.png", "home_btn.png", "previous_btn.png"};
  for (int i = 0; i < 3; ++i)
    buttons[size_t(i)] =
        kit::addFanOutButton(layer, files[i], 1.f, {82, 800}, 14 - i, [&taps](vel::Ref*) { ++taps; });
  // All three start stacked at (82, 800) and disabled, so closed buttons cannot take a tap meant
  // for the settings button above them.
  const std::array<vel::Menu*, 3> menus = {buttons[0].menu, buttons[1].menu, buttons[2].menu};
  for (auto* m : menus) EXPECT_FALSE(m->isEnabled());
  EXPECT_EQ(pictureOf(buttons[1].item->getNormalImage()), "home_btn.png");
  EXPECT_EQ(pictureOf(buttons[1].item->getSelectedImage()), "home_btn.png");

  auto* settings = solid(60, 60, {255, 255, 255, 255});
  settings->setPosition(82, 800);
  layer->addChild(settings, 15);
  int lock = 0, presses = 0;
  bool open = false;
  const std::array<vel::Vec2, 3> opened = {vel::Vec2(82, 700), vel::Vec2(82, 600), vel::Vec2(82, 500)};
  // The lock lasts 2 s and the fan-out moves for 1 s, so a new press cannot catch the buttons
  // halfway.
  auto press = [&] {
    return kit::settingsPress(
        lock, settings, {82, 800}, layer, 2.f,
        [&] {
          ++presses;
          kit::toggleFanOut(open, menus, {82, 800}, opened, 1.f);
        },
        [&lock](float) { lock = 0; }, "mnu");
  };
  EXPECT_TRUE(press());
  EXPECT_FALSE(press());  // locked
  host->advance(1.05f);
  EXPECT_TRUE(open);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(menus[i]->getPosition(), opened[i]);
    EXPECT_TRUE(menus[i]->isEnabled());
  }
  host->tap(82, 600);
  EXPECT_EQ(taps, 1);
  // Brings the time since the first press to at least 2.05 s, past the lock, so the next press is
  // accepted. A count of 2 then shows that the locked press never ran its action.
  host->advance(1.0f);
  EXPECT_TRUE(press());
  EXPECT_EQ(presses, 2);
  host->advance(1.05f);
  EXPECT_FALSE(open);
  for (auto* m : menus) {
    EXPECT_EQ(m->getPosition(), vel::Vec2(82, 800));
    EXPECT_FALSE(m->isEnabled());
  }
  // This touch is far from the settings button. A refused press runs neither callback, so empty
  // ones can be passed.
  EXPECT_FALSE(kit::settingsPress(lock, settings, {300, 300}, layer, 2.f, {}, {}, "mnu"));
}

}  // namespace
