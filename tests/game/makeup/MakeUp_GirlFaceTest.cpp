// The face: what a cell touch does in each of the eleven categories, which item pictures each
// overlay redraw keeps, rubbing that reveals the chosen item only inside the brush's stamps, and
// the eyes held open and blinking again.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "MakeupScene.h"
#include "grid/CustomTableViewCell.h"
#include "render/Texture.h"

namespace {

using Items = MakeUp_Girl::ItemPictures MakeUp_Girl::*;

struct CategoryCase {
  const char* name;
  GridView* MakeUp_Girl::*grid;
  int* choice;
  Items items;
  const char* sound;
  bool shownAtOnce;
  int MakeUp_Girl::*selection = nullptr;  // rubbed on only: the panel's choice and its redraw
  void (MakeUp_Girl::*redraw)() = nullptr;
};

const CategoryCase kCategories[] = {
    {"eye lens", &MakeUp_Girl::eyeball_grid, &N_eyeball, &MakeUp_Girl::eyeball_use, "iball1.mp3", true},
    {"eyebrow", &MakeUp_Girl::eyebrow_grid, &N_eyebrow, &MakeUp_Girl::eyebrow_use, "eyebrow.mp3", false,
     &MakeUp_Girl::eyebrow_sel, &MakeUp_Girl::eyebrwoclear},
    {"eyeshadow", &MakeUp_Girl::eyeshadow_grid, &N_eyeshadow, &MakeUp_Girl::eyeshadow_use, "Eyeshadow.mp3",
     false, &MakeUp_Girl::eyeshadow_sel, &MakeUp_Girl::eyeshadowoclear},
    {"mascara", &MakeUp_Girl::maskara_grid, &N_maskara, &MakeUp_Girl::maskara_use, "Necklace.mp3", false,
     &MakeUp_Girl::maskara_sel, &MakeUp_Girl::maskaraclear},
    {"earrings", &MakeUp_Girl::earring_grid, &N_earring, &MakeUp_Girl::earring_use, "Hair.mp3", true},
    {"blusher", &MakeUp_Girl::blush_grid, &N_blusher, &MakeUp_Girl::blush_use, "Blush.mp3", false,
     &MakeUp_Girl::blush_sel, &MakeUp_Girl::blusherclear},
    {"lipstick", &MakeUp_Girl::lips_grid, &N_lips, &MakeUp_Girl::lips_use, "Lips.mp3", false,
     &MakeUp_Girl::lips_sel, &MakeUp_Girl::lipsclear},
    {"bindi", &MakeUp_Girl::bindi_grid, &N_bindi, &MakeUp_Girl::bindi_use, "Hair.mp3", true},
    {"nose ring", &MakeUp_Girl::nath_grid, &N_nath, &MakeUp_Girl::nath_use, "Hair.mp3", true},
    {"necklace", &MakeUp_Girl::neckless_grid, &N_neckless, &MakeUp_Girl::neckless_use, "Hair.mp3", true},
    {"head jewel", &MakeUp_Girl::zoomer_grid, &N_zoomer, &MakeUp_Girl::zoomer_use, "Hair.mp3", true},
};

// The five rubbed-on categories, as the redraw rows name them.
enum Rubbed { kEyebrow, kEyeshadow, kMascara, kLips, kBlush, kRubbedCount };
const Items kRubbedItems[kRubbedCount] = {&MakeUp_Girl::eyebrow_use, &MakeUp_Girl::eyeshadow_use,
                                          &MakeUp_Girl::maskara_use, &MakeUp_Girl::lips_use,
                                          &MakeUp_Girl::blush_use};

// An overlay redraw and the rubbed-on categories whose visible items it draws.
struct RedrawRow {
  const char* name;
  void (MakeUp_Girl::*redraw)();
  std::vector<Rubbed> kept;
};

class MakeupFaceTest : public MakeupTest {
 protected:
  void showItem2OfEveryRubbedCategory() {
    for (Items items : kRubbedItems)
      for (int n = 1; n <= 8; ++n) (scene->*items)[size_t(n)]->setVisible(n == 2);
  }
  // The texel of an item picture under design point (x, y); the pictures stand unscaled at even
  // sizes, so screen pixels and texels match one to one.
  static vel::Color4B texelUnder(const vel::Sprite* item, int x, int y) {
    const vel::Texture* texture = item->getTexture();
    const vel::Image& image = texture->image();  // maybe only the window of the picture it keeps
    const vel::Texture::Window place = texture->window();
    const int left = int(item->getPositionX()) - texture->width() / 2 + place.x;
    const int top = int(item->getPositionY()) + texture->height() / 2 - place.y;
    const int tx = x - left, ty = top - 1 - y;
    if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height) return {0, 0, 0, 0};
    return image.at(tx, ty);
  }
  static int difference(vel::Color4B a, vel::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  // For each rubbed-on category, a design point where its item 2 alone covers the face and shows.
  std::vector<vel::Vec2> probes(const vel::Image& baseline, const vel::Image& everything) {
    std::vector<vel::Vec2> found;
    for (int c = 0; c < kRubbedCount; ++c) {
      vel::Sprite* item = (scene->*kRubbedItems[c])[2];
      const vel::Rect box = item->getBoundingBox();
      bool done = false;
      for (int y = int(box.getMinY()) + 2; y < int(box.getMaxY()) - 2 && !done; y += 2)
        for (int x = int(box.getMinX()) + 2; x < int(box.getMaxX()) - 2 && !done; x += 2) {
          bool alone = true;
          for (int dy = -1; dy <= 1 && alone; ++dy)
            for (int dx = -1; dx <= 1 && alone; ++dx) {
              alone = texelUnder(item, x + dx, y + dy).a >= 64;
              for (int o = 0; o < kRubbedCount && alone; ++o)
                if (o != c) alone = texelUnder((scene->*kRubbedItems[o])[2], x + dx, y + dy).a == 0;
            }
          const int row = 1023 - y;
          if (alone && difference(baseline.at(x, row), everything.at(x, row)) > 30) {
            found.push_back(vel::Vec2(float(x), float(y)));
            done = true;
          }
        }
      EXPECT_TRUE(done) << "no probe for rubbed-on category " << c;
      if (!done) found.push_back(vel::Vec2());
    }
    return found;
  }
};

TEST_F(MakeupFaceTest, EachRedrawKeepsExactlyItsRowsItemPictures) {
  scene->clearTexture();
  const vel::Image baseline = scene->overlay->getImage();
  showItem2OfEveryRubbedCategory();
  scene->VisitAllTool();
  const vel::Image everything = scene->overlay->getImage();
  const std::vector<vel::Vec2> probe = probes(baseline, everything);
  ASSERT_EQ(probe.size(), size_t(kRubbedCount));

  const RedrawRow rows[] = {
      {"clearTexture", &MakeUp_Girl::clearTexture, {}},
      {"eyebrwoclear", &MakeUp_Girl::eyebrwoclear, {kEyeshadow, kMascara, kLips, kBlush}},
      {"eyeshadowoclear", &MakeUp_Girl::eyeshadowoclear, {kEyebrow, kMascara, kLips, kBlush}},
      {"maskaraclear", &MakeUp_Girl::maskaraclear, {kEyebrow, kEyeshadow, kLips, kBlush}},
      {"blusherclear", &MakeUp_Girl::blusherclear, {kEyebrow, kEyeshadow, kMascara, kLips}},
      {"lipsclear", &MakeUp_Girl::lipsclear, {kEyebrow, kEyeshadow, kBlush}},
      {"VisitAllTool", &MakeUp_Girl::VisitAllTool, {kEyebrow, kEyeshadow, kMascara, kLips, kBlush}},
  };
  MakeUp_Girl* const s = scene;
  for (const RedrawRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Stamps before a redraw are forgotten by it.
    s->brush->setPosition(probe[kLips]);
    s->drawTexture();
    (s->*row.redraw)();
    const vel::Image& image = s->overlay->getImage();
    for (int c = 0; c < kRubbedCount; ++c) {
      const bool kept = std::find(row.kept.begin(), row.kept.end(), Rubbed(c)) != row.kept.end();
      const int x = int(probe[size_t(c)].x), y = 1023 - int(probe[size_t(c)].y);
      EXPECT_EQ(image.at(x, y), (kept ? everything : baseline).at(x, y)) << "category " << c;
    }
    bool opaque = true;
    for (size_t i = 3; i < image.pixels.size(); i += 4) opaque = opaque && image.pixels[i] == 255;
    EXPECT_TRUE(opaque);
  }
}

TEST_F(MakeupFaceTest, ACellTouchStoresItsItemAndShowsItOrRedrawsTheOverlay) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(c.name);
    showItem2OfEveryRubbedCategory();
    for (int n = 1; n <= 8; ++n) (scene->*c.items)[size_t(n)]->setVisible(n == 5);
    host->audio().clear();
    GridView* grid = scene->*c.grid;
    // The third cell (index 2) is in use: the grids are reloaded when built.
    vel::TableViewCell* cell = grid->cellAtIndex(2);
    ASSERT_NE(cell, nullptr);
    scene->tableCellTouched(grid, cell);

    EXPECT_EQ(*c.choice, 3);
    EXPECT_EQ(effectsPlayed(c.sound), 1);
    const auto& items = scene->*c.items;
    const bool mascara = c.items == &MakeUp_Girl::maskara_use;
    for (int n = 1; n <= 8; ++n) {
      // Shown at once: exactly the new item. Rubbed on: nothing until it is rubbed, the colour
      // it replaces included; a new mascara lays the one chosen under the overlay, and only it.
      const bool expected = (c.shownAtOnce || mascara) && n == 3;
      EXPECT_EQ(items[size_t(n)]->isVisible(), expected) << "item " << n;
    }
    // Every category but the mascara itself takes the mascara items away.
    for (int n = 1; n <= 8 && !mascara; ++n) EXPECT_FALSE(scene->maskara_use[size_t(n)]->isVisible());
    if (c.shownAtOnce) continue;
    EXPECT_EQ(scene->*c.selection, 3);
    // The overlay is this category's redraw of the state just left.
    const vel::Image after = scene->overlay->getImage();
    (scene->*c.redraw)();
    EXPECT_TRUE(after.pixels == scene->overlay->getImage().pixels);
  }
  EXPECT_FALSE(scene->eyeball->isVisible());
  EXPECT_EQ(scene->eyeshadow_chosen, 3);
  EXPECT_EQ(scene->maskara_chosen, 3);
  EXPECT_EQ(N_eyelinear, 0);

  // The first and last cells write 1 and 8; with sound off the panels are silent.
  MUSIC = 1;
  host->audio().clear();
  scene->tableCellTouched(scene->bindi_grid, scene->bindi_grid->cellAtIndex(0));
  EXPECT_EQ(N_bindi, 1);
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
  scene->tableCellTouched(scene->zoomer_grid, vel::TableViewCell::create());  // a cell showing no index
  auto* last = CustomTableViewCell::create();
  last->setIdx(7);
  scene->tableCellTouched(scene->zoomer_grid, last);
  EXPECT_EQ(N_zoomer, 8);
  last->setIdx(8);  // no ninth item: nothing is written, nothing shown
  scene->tableCellTouched(scene->zoomer_grid, last);
  EXPECT_EQ(N_zoomer, 8);
  EXPECT_TRUE(scene->zoomer_use[8]->isVisible());
}

TEST_F(MakeupFaceTest, AReusedCellShowsThePictureOfItsNewIndex) {
  GridView* grid = scene->lips_grid;
  grid->setContentOffset(vel::Vec2(0, 0));  // scrolled to the end: the first cells were recycled
  for (int i = 3; i <= 7; ++i) {
    vel::TableViewCell* cell = grid->cellAtIndex(i);
    ASSERT_NE(cell, nullptr) << i;
    EXPECT_EQ(pictureOf(static_cast<vel::Sprite*>(cell->getChildByTag(123))),
              itemName("Girl_Makeup_Side_Lips_%d.png", i + 1));
  }
}

// After choosing eyebrow colour 4, rubbing shows it only where the brush passed: 30 right of and
// 160 above the finger, while the pencil is drawn 15 right of and 70 above it.
TEST_F(MakeupFaceTest, RubbingRevealsTheChosenItemOnlyInsideTheStamps) {
  pageTo(2);
  pick(scene->eyebrow_tool);
  EXPECT_FLOAT_EQ(scene->eyebrow_grid->getPositionX(), 655);
  EXPECT_FLOAT_EQ(scene->side_panel->getPositionX(), 709);
  chooseCell(scene->eyebrow_grid, 3);
  ASSERT_EQ(N_eyebrow, 4);
  const vel::Image before = scene->overlay->getImage();
  const vel::Vec2 finger(240, 509), stamp = finger + vel::Vec2(30, 160);

  dragFrom(scene->eyebrow_tool, {finger, finger});
  EXPECT_TRUE(scene->eyebrow_held);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionX(), finger.x + 15);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionY(), finger.y + 70);
  EXPECT_EQ(pictureOf(scene->eyebrow_tool), "useeyebrow_tool.png");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(scene->eyebrow_use[size_t(n)]->isVisible(), n == 4);

  // The brush's disc (100 points across, opaque in its middle) drops the overlay's alpha; the
  // colour stays, and outside the disc nothing changes.
  const vel::Image& after = scene->overlay->getImage();
  const int row = 1023 - int(stamp.y);
  EXPECT_EQ(after.at(int(stamp.x), row).a, 0);
  EXPECT_EQ(after.at(int(stamp.x), row).r, before.at(int(stamp.x), row).r);
  EXPECT_EQ(after.at(int(stamp.x), row).g, before.at(int(stamp.x), row).g);
  EXPECT_EQ(after.at(int(stamp.x), row).b, before.at(int(stamp.x), row).b);
  size_t changed = 0, changedFar = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (after.at(x, y) == before.at(x, y)) continue;
      ++changed;
      const float dx = float(x) + 0.5f - stamp.x, dy = 1024 - float(y) - 0.5f - stamp.y;
      if (dx * dx + dy * dy > 52 * 52) ++changedFar;
    }
  EXPECT_GT(changed, 1000u);
  EXPECT_EQ(changedFar, 0u) << "only the stamps lower the overlay, and the first lands under the tool";

  // On the screen, eyebrow 4 shows through the rubbed place.
  lift();
  host->advance(0.6f);
  const vel::Image& frame = host->frame();
  bool browShows = false;
  for (int y = int(stamp.y) - 30; y < int(stamp.y) + 30 && !browShows; ++y)
    for (int x = int(stamp.x) - 30; x < int(stamp.x) + 30 && !browShows; ++x) {
      const vel::Color4B texel = texelUnder(scene->eyebrow_use[4], x, y);
      browShows = texel.a == 255 && difference(frame.at(x, 1023 - y), texel) < 8 &&
                  difference(texel, before.at(x, 1023 - y)) > 60;
    }
  EXPECT_TRUE(browShows);
  // The pencil is back home at its own size, with its panel picture.
  EXPECT_FALSE(scene->eyebrow_held);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionX(), 360);
  EXPECT_FLOAT_EQ(scene->eyebrow_tool->getPositionY(), 85);
  EXPECT_EQ(pictureOf(scene->eyebrow_tool), "eyebrow_tool.png");
}

TEST_F(MakeupFaceTest, AReplacedColourNeverComesBackOnALaterRedraw) {
  pageTo(2);
  pick(scene->eyebrow_tool);
  chooseCell(scene->eyebrow_grid, 3);
  const vel::Vec2 finger(240, 509), stamp = finger + vel::Vec2(30, 160);
  dragFrom(scene->eyebrow_tool, {finger, finger, finger + vel::Vec2(20, 0)});
  lift();
  host->advance(kPastLocks);
  scene->clearTexture();
  const vel::Color4B plain = overlayAt(stamp.x, stamp.y);
  chooseCell(scene->eyebrow_grid, 4);  // colour 5 replaces 4
  EXPECT_EQ(N_eyebrow, 5);
  EXPECT_FALSE(scene->eyebrow_use[4]->isVisible());
  // Any later redraw that draws the eyebrow items (here choosing a blusher) shows no colour 4.
  scene->blusherclear();
  EXPECT_EQ(overlayAt(stamp.x, stamp.y), plain);
}

TEST_F(MakeupFaceTest, TheFirstStampOfADragLandsUnderThisDragsTool) {
  pageTo(4);
  pick(scene->lips_tool);
  chooseCell(scene->lips_grid, 2);
  const vel::Vec2 lastDrag(250, 700);
  dragFrom(scene->lips_tool, {lastDrag, lastDrag});
  lift();
  host->advance(kPastLocks);
  chooseCell(scene->lips_grid, 2);  // the overlay is whole again
  const vel::Vec2 finger(388, 299);
  dragFrom(scene->lips_tool, {finger});
  EXPECT_EQ(overlayAt(lastDrag.x, lastDrag.y + 135).a, 255);
  EXPECT_LT(overlayAt(finger.x, finger.y + 135).a, 255);
  lift();
  EXPECT_FLOAT_EQ(scene->brush->getPositionX(), 1000000);  // parked between drags
}

TEST_F(MakeupFaceTest, AFastStrokeRubsTheWholeWayWithoutGaps) {
  pageTo(4);
  pick(scene->lips_tool);
  chooseCell(scene->lips_grid, 2);
  // Two moves 300 points apart, the brush 135 above the finger: one rub the whole way.
  dragFrom(scene->lips_tool, {{200, 300}, {500, 300}});
  for (int x = 200; x <= 500; x += 5) ASSERT_EQ(overlayAt(float(x), 435).a, 0) << x;
  EXPECT_EQ(overlayAt(350, 535).a, 255);  // the stroke keeps to its path
  lift();
}

TEST_F(MakeupFaceTest, ChoosingAMascaraShowsThatOneAloneUnderTheOverlay) {
  pageTo(3);
  pick(scene->maskara_tube);
  chooseCell(scene->maskara_grid, 4);
  ASSERT_EQ(N_maskara, 5);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(scene->maskara_use[size_t(n)]->isVisible(), n == 5) << n;
}

TEST_F(MakeupFaceTest, AQuickTapOnAPulsedToolLeavesItAtItsOwnSize) {
  struct Case {
    int page;
    vel::Sprite* MakeUp_Girl::*tool;
    float homeX, homeY;
  };
  for (const Case& c :
       {Case{2, &MakeUp_Girl::eyebrow_tool, 360, 85}, Case{4, &MakeUp_Girl::lips_tool, 380, 145}}) {
    pageTo(c.page);
    vel::Sprite* tool = scene->*c.tool;
    const vel::Vec2 p = centre(tool);
    host->down(p.x, p.y);
    host->advance(0.15f);  // lifted in the middle of the squeeze
    host->up(p.x, p.y);
    host->advance(0.7f);
    SCOPED_TRACE(c.page);
    EXPECT_FLOAT_EQ(tool->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(tool->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(tool->getPositionX(), c.homeX);
    EXPECT_FLOAT_EQ(tool->getPositionY(), c.homeY);
    host->advance(kPastLocks);
  }
}

TEST_F(MakeupFaceTest, TheEyesStayOpenWhileWorkedOnAndBlinkAgainWithTheChosenMakeup) {
  pageTo(1);
  pick(scene->eyeshadow_box);
  const std::vector<vel::Sprite*> closed = {scene->closed_eyes, scene->closed_liner, scene->eyeshadow_closed,
                                            scene->closed_maskara, scene->maskara_blink};
  for (int i = 0; i < 4; ++i) {  // held open through a whole blink cycle
    for (vel::Sprite* s : closed) EXPECT_FALSE(s->isVisible());
    host->advance(0.7f);
  }
  chooseCell(scene->eyeshadow_grid, 1);
  pageTo(3);
  // Paging let them blink, with eyeshadow 2 on the closed lids.
  EXPECT_TRUE(scene->closed_eyes->isVisible());
  EXPECT_TRUE(scene->eyeshadow_closed->isVisible());
  EXPECT_EQ(pictureOf(scene->eyeshadow_closed), "Girl_Makeup_Use_Eyeshadow_2.png");
  EXPECT_FALSE(scene->closed_maskara->isVisible());

  pick(scene->maskara_wand);
  EXPECT_FALSE(scene->maskara_held);  // a tap arms and the lift disarms
  chooseCell(scene->maskara_grid, 4);
  ASSERT_EQ(N_maskara, 5);
  pageTo(4);
  EXPECT_EQ(pictureOf(scene->closed_maskara), "Close_maskara_5.png");
  EXPECT_EQ(pictureOf(scene->maskara_blink), "Girl_Makeup_Use_Maskara_5.png");
  EXPECT_TRUE(scene->closed_maskara->isVisible());
  EXPECT_TRUE(scene->maskara_blink->isVisible());
  EXPECT_FALSE(scene->maskara->isVisible());
  // The overlay ends without the mascara items: the blinking pictures carry it now.
  const vel::Image paged = scene->overlay->getImage();
  scene->maskaraclear();
  EXPECT_TRUE(paged.pixels == scene->overlay->getImage().pixels);
  // Closed and open pictures take turns, in step.
  for (int i = 0; i < 10; ++i) {
    host->advance(0.25f);
    EXPECT_FLOAT_EQ(scene->closed_eyes->getScaleX(), scene->closed_maskara->getScaleX());
    EXPECT_FLOAT_EQ(scene->closed_eyes->getScaleX(), 1.f - scene->maskara_blink->getScaleX());
  }

  // Away from the mascara's page, opening the eyes shows the chosen mascara steadily...
  pageTo(1);
  pick(scene->eyeshadow_box);
  EXPECT_TRUE(scene->maskara->isVisible());
  EXPECT_EQ(pictureOf(scene->maskara), "Girl_Makeup_Use_Maskara_5.png");
  // ...and on its own page hides it, for the wand to put on.
  pageTo(3);
  pick(scene->maskara_tube);
  EXPECT_FALSE(scene->maskara->isVisible());

  // A stray value in the shared variable names no picture.
  N_maskara = 42;
  scene->CloseEyeMakup();
  EXPECT_EQ(pictureOf(scene->closed_maskara), "Close_maskara_5.png");
}

}  // namespace
