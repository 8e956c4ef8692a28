// The spa face's layers under the player's tools: the overlay's pixels, the dirt by masks, the
// drops and the completion burst.
#include "SpaScene.h"
#include "scene/ParticleSystem.h"

namespace {

int bursts(const Spa_Girl* spa) {
  int n = 0;
  for (const vel::Node* child : spa->getChildren()) {
    auto* p = dynamic_cast<const vel::ParticleSystem*>(child);
    if (p && p != spa->stars && p != spa->shower_water) ++n;
  }
  return n;
}

TEST_F(SpaTest, ScrubbingRubsTheWholeStrokeFromItsFirstMoveAndKeepsTheColour) {
  const vel::Color4B before = overlayAt(470, 600), far = overlayAt(700, 950);
  EXPECT_EQ(before.a, 255);
  // The brush stands 170 points right of the finger; the first move rubs right there.
  dragFrom(201, 96, 300, 600, 1);
  const vel::Color4B first = overlayAt(470, 600);
  EXPECT_LT(first.a, 40);
  EXPECT_EQ((vel::Color4B{first.r, first.g, first.b, 0}), (vel::Color4B{before.r, before.g, before.b, 0}));
  EXPECT_EQ(overlayAt(470, 400).a, 255);  // 200 points below the stamp
  // One fast move far across the face leaves no bare skin between its ends.
  moveTo(300, 300);
  for (int y = 300; y <= 600; y += 4) ASSERT_LT(overlayAt(470, float(y)).a, 40) << y;
  EXPECT_EQ(overlayAt(700, 950), far);
  EXPECT_EQ(overlayAt(300, 450).a, 255);  // the stroke stays on its path
  EXPECT_TRUE(spa->mask1->isVisible());
  EXPECT_EQ(spa->mask1->getLocalZOrder(), 2);
  lift(300, 300);
  // A new drag of the scrubber makes the overlay whole again on its first move: a fresh mask.
  host->advance(1.3f);
  dragFrom(201, 96, 150, 900, 1);
  EXPECT_EQ(overlayAt(470, 450).a, 255);
}

TEST_F(SpaTest, AMaskCountsAsAppliedFromTheFirstMoveOverIt) {
  dragFrom(201, 96, 200, 500, 1);
  EXPECT_EQ(spa->mask1_applied, 1);
  lift(210, 510);
  // A drag wholly off the mask applies nothing.
  host->advance(1.3f);
  forward();
  dragFrom(205, 83, 760, 100, 5);
  EXPECT_EQ(spa->mask2_applied, 0);
}

TEST_F(SpaTest, DirtFollowsTheAppliedMasks) {
  struct Case {
    int m1, m2, m3;
    uint8_t dirt;
  };
  const Case cases[] = {{0, 0, 0, 255}, {1, 0, 0, 200}, {0, 0, 1, 200}, {0, 1, 1, 200},
                        {1, 0, 1, 200}, {1, 1, 0, 100}, {1, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m1 << c.m2 << c.m3);
    spa->mask1_applied = c.m1;
    spa->mask2_applied = c.m2;
    spa->mask3_applied = c.m3;
    spa->dirty_face->setOpacity(255);
    dragFrom(395, 165, 300, 500, 1);
    lift(300, 500);
    EXPECT_EQ(spa->dirty_face->getOpacity(), c.dirt);
    host->advance(1.3f);
  }
}

TEST_F(SpaTest, TheShowerWashesAppliedMasksOffAndTheyComeBackWhole) {
  dragFrom(201, 96, 200, 500, 3);
  lift(200, 500);
  host->advance(1.3f);
  ASSERT_EQ(spa->mask1_applied, 1);
  // One step of opacity a move, then 0 once below 10.
  dragFrom(395, 165, 300, 500, 100);
  EXPECT_EQ(spa->mask1->getOpacity(), 155);
  for (int i = 0; i < 146; ++i) moveTo(300 + float(i % 7), 500);
  EXPECT_EQ(spa->mask1->getOpacity(), 9);
  moveTo(300, 500);
  EXPECT_EQ(spa->mask1->getOpacity(), 0);
  lift(300, 500);
  host->advance(1.3f);
  // Scrubbing again refills the overlay and shows the mask at full opacity.
  dragFrom(201, 96, 200, 500, 1);
  EXPECT_EQ(spa->mask1->getOpacity(), 255);
  EXPECT_EQ(overlayAt(384, 600).a, 255);
}

TEST_F(SpaTest, ShoweringRaisesTheDropsAndBringsPimplesBack) {
  spa->pimple[2]->setOpacity(0);
  spa->pimple_done[3] = 1;
  spa->pimple[3]->setOpacity(0);
  dragFrom(395, 165, 300, 500, 10);
  EXPECT_EQ(spa->dirty_face->getOpacity(), 255);  // no mask yet: the dirt stays
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(spa->drop[i]->getOpacity(), 30);
  EXPECT_EQ(spa->drops_shown, 1);
  host->advance(0.6f);
  EXPECT_EQ(spa->pimple[2]->getOpacity(), 255);
  EXPECT_EQ(spa->pimple[3]->getOpacity(), 0);  // squeezed out for good
  for (int i = 0; i < 80; ++i) moveTo(300, 500);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(spa->drop[i]->getOpacity(), 255);
}

TEST_F(SpaTest, TheTowelDriesTheDropsAndBurstsOnceAfterAShower) {
  struct Case {
    int showerMoves;
    int towelMoves;
    uint8_t dropOpacity;
    int bursts;
  };
  // 10 moves leave the drops at 30 (under 51): the first towel move zeroes them and bursts. 30
  // moves leave 90: 20 towel moves bring them to 50, and the next one zeroes them.
  const Case cases[] = {{0, 5, 0, 0}, {10, 1, 0, 1}, {30, 19, 52, 0}, {30, 20, 50, 0}, {30, 21, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.showerMoves << " " << c.towelMoves);
    TearDown();
    SetUp();
    const int before = bursts(spa);
    if (c.showerMoves > 0) {
      dragFrom(395, 165, 300, 500, c.showerMoves);
      lift(300, 500);
    }
    dragFrom(565, 115, 384, 500, c.towelMoves);
    EXPECT_EQ(spa->drop[1]->getOpacity(), c.dropOpacity);
    EXPECT_EQ(bursts(spa) - before, c.bursts);
    EXPECT_EQ(spa->complete_shown, c.bursts);
    // More towelling never bursts a second time.
    for (int i = 0; i < 30; ++i) moveTo(384, 520);
    EXPECT_EQ(bursts(spa) - before, c.showerMoves > 0 ? 1 : 0);
    lift(384, 520);
  }
}

}  // namespace
