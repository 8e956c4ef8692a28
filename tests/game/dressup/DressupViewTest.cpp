// The dress-up scene: the face rebuilt from the makeup choices, the blink, the eight wardrobes,
// the category buttons and their lock, more and home, and bad input.
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Transition.h"
#include "dressup/DressupScene.h"
#include "front/LoadingScreen.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"

namespace {

using Member = vel::Sprite* DressupView::*;

// Fills the one conversion of a picture name with an item number, so numbered("Use_Bind%d.png", 3)
// gives "Use_Bind3.png".
std::string numbered(const char* format, int n) { return kit::Numbered{format, 8}.name(n); }

// Finds a choice variable by its name. The table has eleven entries. N_eyelinear is not among
// them, and the face expected below shows the same eyeliner picture for every choice.
int* choiceVar(const char* name) {
  struct Named {
    const char* name;
    int* var;
  };
  static const Named all[] = {
      {"N_eyebrow", &N_eyebrow},   {"N_eyeshadow", &N_eyeshadow}, {"N_maskara", &N_maskara},
      {"N_lips", &N_lips},         {"N_blusher", &N_blusher},     {"N_eyeball", &N_eyeball},
      {"N_earring", &N_earring},   {"N_bindi", &N_bindi},         {"N_nath", &N_nath},
      {"N_neckless", &N_neckless}, {"N_zoomer", &N_zoomer}};
  for (const Named& n : all)
    if (std::string(n.name) == name) return n.var;
  // An unknown name gives null, and setAllChoices writes through the result unchecked, so a name
  // added to its list must be added to this table too.
  return nullptr;
}

// Gives all eleven choices the same value, in or out of range. Call it after restart(), which sets
// the shared variables back to 0, and before the scene starts, since the face is built from them
// then.
void setAllChoices(int value) {
  for (const char* name : {"N_eyebrow", "N_eyeshadow", "N_maskara", "N_lips", "N_blusher", "N_eyeball",
                           "N_earring", "N_bindi", "N_nath", "N_neckless", "N_zoomer"})
    *choiceVar(name) = value;
}

// A face sprite as the scene must build it: its picture ("" for an empty sprite), scale (times
// the screen factors, which are 1 here), place and z-order.
struct Expected {
  // A pointer to member, so that one loop can read every sprite as d->*e.member whatever its name.
  Member member;
  // The member's name in words, used only to label a failure.
  const char* what;
  std::string picture;
  float scale;
  vel::Vec2 at;
  int z;
};

// What the face must be for one choice of every category (n = 0 or out of range: the default).
std::vector<Expected> expectedFace(int n) {
  // Only 1 to 8 name an item. 0, 9, -1 and INT_MIN all make this false and so share one expected
  // face.
  const bool c = n >= 1 && n <= 8;
  const vel::Vec2 figure{372, 458}, face{370, 813}, eyes{371, 813};
  // Gives the numbered picture for a real item and the fallback otherwise. An empty fallback means
  // the sprite must exist but show no picture.
  auto pick = [&](const char* format, const char* fallback) -> std::string {
    return c ? numbered(format, n) : std::string(fallback);
  };
  // These sprites exist whatever was chosen. A chosen makeup item is a close-up picture shrunk to
  // 0.2 and centred on the face, while most defaults are drawn at full size and centred on the
  // figure. Bindi and nath stay at the face's centre even when empty, and nath moves from z 0 to 5
  // once chosen.
  std::vector<Expected> e = {
      {&DressupView::eyebrow, "eyebrow", pick("Girl_Makeup_Use_Eyebrow_%d.png", "d_eyebrow.png"),
       c ? 0.2f : 1.f, c ? face : figure, 0},
      {&DressupView::bindi, "bindi", pick("Use_Bind%d.png", ""), c ? 0.2f : 1.f, face, 0},
      {&DressupView::nath, "nath", pick("Use_Nath_%d.png", ""), c ? 0.2f : 1.f, face, c ? 5 : 0},
      {&DressupView::white_eye, "white_eye", "d_whiteeye.png", 1.f, figure, 5},
      {&DressupView::eyeball, "eyeball", pick("Girl_Makeup_Use_Eyeball_%d.png", "d_eyeball.png"),
       c ? 0.2f : 1.f, c ? face : figure, 5},
      {&DressupView::eyeliner, "eyeliner", "d_eyeliner.png", 1.f, figure, 5},
      {&DressupView::blusher, "blusher", pick("Girl_Makeup_Use_Blush_%d.png", ""), c ? 0.2f : 1.f,
       c ? face : figure, 0},
      {&DressupView::lips, "lips", pick("Girl_Makeup_Use_Lips_%d.png", "d_lipslips.png"), c ? 0.2f : 1.f,
       c ? face : figure, 0},
      {&DressupView::closed_eyes, "closed_eyes", "closed_eyesmkup.png", 0.19f, eyes, 6},
      {&DressupView::closed_liner, "closed_liner", "dflt_closed_liner.png", 0.19f, eyes, 7},
      {&DressupView::neckless, "neckless", pick("d_use_neckless_%d.png", ""), 1.f, figure, 0},
      {&DressupView::hair, "hair", "d_hair.png", 1.f, figure, 10},
      {&DressupView::zoomer, "zoomer", pick("d_use_zomer_%d.png", ""), 1.f, figure, 10},
      {&DressupView::earring, "earring", pick("d_use_earring%d.png", ""), 1.f, figure, 10},
      {&DressupView::shoes, "shoes", "", 1.f, figure, 0},
      {&DressupView::bangles, "bangles", "", 1.f, figure, 0},
      {&DressupView::dress, "dress", "", 1.f, figure, 0},
      {&DressupView::purse, "purse", "", 1.f, figure, 0},
  };
  // The four sprites added here exist only for a real item. For any other value the test that uses
  // this list expects their members to be null.
  if (c) {
    // The same eyeshadow picture is used twice: at z 3 it lies under the open eye, whose parts are
    // at 5, and at z 7 it lies over the closed eyes at 6.
    e.push_back({&DressupView::eyeshadow, "eyeshadow", numbered("Girl_Makeup_Use_Eyeshadow_%d.png", n), 0.19f,
                 eyes, 3});
    e.push_back({&DressupView::eyeshadow_closed, "eyeshadow_closed",
                 numbered("Girl_Makeup_Use_Eyeshadow_%d.png", n), 0.19f, eyes, 7});
    // The closed lids wear the mascara chosen, as the open eyes do.
    e.push_back({&DressupView::closed_maskara, "closed_maskara", numbered("Close_maskara_%d.png", n), 0.19f,
                 eyes, 7});
    // The open-eye mascara starts hidden (scale 0) and shows once the first blink is over.
    e.push_back(
        {&DressupView::maskara, "maskara", numbered("Girl_Makeup_Use_Maskara_%d.png", n), 0.f, eyes, 7});
  }
  return e;
}

// What one pixel of the small face should show of a picture: the mean of the texels under it.
// The picture is centred on `centre` at `scale`; `pixel` is the frame pixel's centre.
vel::Color4B pictureColour(const std::string& name, vel::Vec2 centre, float scale, vel::Vec2 pixel) {
  // Goes through the cache by name, so the colours come from the picture itself and not from a
  // sprite of the scene under test.
  const vel::Texture* texture = vel::TextureCache::getInstance()->addImage(name);
  const vel::Image& img = texture->image();  // maybe only the window of the picture it keeps
  const vel::Texture::Window place = texture->window();
  // Turns the frame pixel into a texel of the whole picture, then shifts it by the window's
  // corner, because the image may hold only that window. At scale 0.2, a pixel 0.5 right of the
  // centre lies 0.5 / 0.2 = 2.5 texels right of the picture's middle.
  const float tx = texture->width() / 2.f + (pixel.x - centre.x) / scale - float(place.x);
  // The sign is turned round here because screen y grows upwards and picture rows grow downwards.
  // A pixel 23.5 below the centre at scale 0.2 lies 117.5 texels below the picture's middle.
  const float ty = texture->height() / 2.f - (pixel.y - centre.y) / scale - float(place.y);
  // Half the width of one frame pixel in texels. At scale 0.2 it is 2.5, so the loops cover 5 by 5
  // texels, 25 in all.
  const float half = 0.5f / scale;
  unsigned sum[4] = {0, 0, 0, 0}, count = 0;
  for (int y = int(std::lround(ty - half)); y < int(std::lround(ty + half)); ++y)
    for (int x = int(std::lround(tx - half)); x < int(std::lround(tx + half)); ++x) {
      // A texel outside the kept window counts as fully transparent: it lowers the mean alpha but
      // adds nothing to the colour.
      const bool kept = x >= 0 && y >= 0 && x < img.width && y < img.height;
      const vel::Color4B t = kept ? img.at(x, y) : vel::Color4B{0, 0, 0, 0};
      // Colour is weighted by alpha so that clear texels don't darken the mean. Alpha itself is a
      // plain mean over all the texels counted.
      sum[0] += t.r * t.a, sum[1] += t.g * t.a, sum[2] += t.b * t.a, sum[3] += t.a;
      ++count;
    }
  // With nothing but clear texels the alpha sum is 0, and the 1 keeps the division valid. The
  // result is then black with alpha 0.
  const unsigned a = std::max(1u, sum[3]);
  return {uint8_t(sum[0] / a), uint8_t(sum[1] / a), uint8_t(sum[2] / a), uint8_t(sum[3] / count)};
}

// Reads the frame at a design point. Frame rows count from the top, so y 789.8 is row int(1024 -
// 789.8) = 234. The point's y must be above 0, since 0 would give row 1024, one past the last.
vel::Color4B framePixel(const vel::Image& frame, vel::Vec2 design) {
  return frame.at(int(design.x), int(1024.f - design.y));
}

// The largest difference in any one of red, green and blue, with alpha left out. Colours (10, 20,
// 30) and (12, 50, 25) are 30 apart.
int colourDistance(vel::Color4B a, vel::Color4B b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

// Starts the scene afresh for each value and compares every sprite with expectedFace. A value of 0
// means nothing was chosen and must stay silent, while 9, -1 and INT_MIN must give the same face
// and also be logged.
TEST_F(DressupTest, TheFaceIsRebuiltFromTheChoicesAndAnythingButOneToEightIsTheDefault) {
  struct Case {
    int value;
    bool logged;  // a value that is not an item says so once a category
  };
  for (const Case& k : {Case{0, false}, Case{1, false}, Case{3, false}, Case{8, false}, Case{9, true},
                        Case{-1, true}, Case{INT_MIN, true}}) {
    SCOPED_TRACE("every choice " + std::to_string(k.value));
    // The new host also starts with an empty log, so the lines counted below belong to this value
    // alone. It must come before setAllChoices, whose values it would wipe out.
    restart();
    setAllChoices(k.value);
    // Any value but 0 would do here: it lets the check after the start show that the scene itself
    // sets SNAP back to 0.
    SNAP = 7;
    DressupView* d = start<DressupView>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(SNAP, 0);
    int said = 0;
    for (const vel::LogLine& line : host->logLines())
      said += line.text.find("is not an item") != std::string::npos;
    EXPECT_EQ(said, k.logged ? 11 : 0) << "once for each of the eleven choices the face reads";
    for (const Expected& e : expectedFace(k.value)) {
      SCOPED_TRACE(e.what);
      vel::Sprite* s = d->*e.member;
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->getParent(), d);
      EXPECT_EQ(pictureOf(s), e.picture);
      EXPECT_FLOAT_EQ(s->getScaleX(), e.scale);
      EXPECT_FLOAT_EQ(s->getScaleY(), e.scale);
      EXPECT_EQ(s->getPosition(), e.at);
      EXPECT_EQ(s->getLocalZOrder(), e.z);
    }
    // expectedFace leaves these four out for a default face, so the loop above cannot notice one
    // built by mistake.
    if (k.value < 1 || k.value > 8) {
      EXPECT_EQ(d->eyeshadow, nullptr);
      EXPECT_EQ(d->eyeshadow_closed, nullptr);
      EXPECT_EQ(d->maskara, nullptr);
      EXPECT_EQ(d->closed_maskara, nullptr);  // no mascara chosen: none on the lids either
    }
  }
}

// Checks the drawn pixels and not the sprites' fields. Each spot is carried from the close-up to
// the small face, and the colour there must fit the item chosen better than the frame of another
// look does.
TEST_F(DressupTest, EachChosenItemLandsOnItsSpotOfTheSmallFace) {
  // The spots where the makeup scene's hints mark each item on the close-up, and where the scene
  // centres that category's pictures.
  struct Spot {
    // Used only to label a failure; the look itself is set by setAllChoices.
    const char* choice;
    const char* format;
    // Both are points of the close-up: anchor is where the category's pictures are centred, spot
    // is where the item is probed. Only the difference between them is used.
    vel::Vec2 anchor, spot;
    // Where the dress-up scene centres the same picture and how far it shrinks it. These repeat
    // the values in expectedFace, so change the two together.
    vel::Vec2 centre;
    float scale;
  };
  const Spot spots[] = {
      {"N_eyebrow", "Girl_Makeup_Use_Eyebrow_%d.png", {385, 555}, {270, 670}, {370, 813}, 0.2f},
      {"N_eyeball", "Girl_Makeup_Use_Eyeball_%d.png", {384, 551}, {296, 585}, {370, 813}, 0.2f},
      {"N_eyeball", "Girl_Makeup_Use_Eyeball_%d.png", {384, 551}, {466, 585}, {370, 813}, 0.2f},
      {"N_blusher", "Girl_Makeup_Use_Blush_%d.png", {384, 550}, {280, 475}, {370, 813}, 0.2f},
      {"N_lips", "Girl_Makeup_Use_Lips_%d.png", {387, 551}, {390, 435}, {370, 813}, 0.2f},
      {"N_bindi", "Use_Bind%d.png", {387, 551}, {384, 650}, {370, 813}, 0.2f},
      {"N_eyeshadow", "Girl_Makeup_Use_Eyeshadow_%d.png", {383, 554}, {250, 645}, {371, 813}, 0.19f},
  };
  // Two looks, items 2 and 6 everywhere: at each spot the frame must come nearer to the item it
  // shows than the other look's frame does (the items are see-through in places, so the colour
  // under them shows too).
  const int items[2] = {2, 6};
  // Both frames are taken before any comparison, because each probe needs the other look's frame
  // as well as its own.
  vel::Image frames[2];
  for (int i = 0; i < 2; ++i) {
    restart();
    setAllChoices(items[i]);
    start<DressupView>();
    host->advance(2.7f);  // eyes open after the first long blink
    frames[i] = host->frame();
  }
  for (const Spot& s : spots) {
    // For the lips the spot is (3, -116) from the anchor. Times 0.2 that is (0.6, -23.2), which
    // puts the probe at (370.6, 789.8) on the small face.
    const vel::Vec2 on = s.centre + (s.spot - s.anchor) * s.scale;
    // Moves the probe to the centre of the frame pixel it falls in, (370.5, 789.5) for the lips,
    // so that pictureColour averages the same area that framePixel reads.
    const vel::Vec2 pixel(std::floor(on.x) + 0.5f, std::floor(on.y) + 0.5f);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(std::string(s.choice) + " item " + std::to_string(items[i]));
      const vel::Color4B want = pictureColour(numbered(s.format, items[i]), s.centre, s.scale, pixel);
      // A mostly clear spot would show the skin under the item in both frames and the comparison
      // would prove nothing.
      ASSERT_GE(want.a, 128) << "the probe must sit on the item itself";
      const vel::Color4B mine = framePixel(frames[i], on), other = framePixel(frames[1 - i], on);
      // The frame must be nearer to its own item by more than 12 steps of a channel. If it is 10
      // away from the wanted colour, the other frame has to be at least 23 away.
      EXPECT_LT(colourDistance(mine, want) + 12, colourDistance(other, want))
          << "frame " << int(mine.r) << "," << int(mine.g) << "," << int(mine.b) << " other " << int(other.r)
          << "," << int(other.g) << "," << int(other.b) << " item " << int(want.r) << "," << int(want.g)
          << "," << int(want.b);
    }
  }
}

TEST_F(DressupTest, TheLidsCloseForTheFirstTwoAndAHalfSecondsThenBlinkWithTheMascaraHiddenMeanwhile) {
  // The mascara and eyeshadow sprites are built only for a chosen item, so both need a value or
  // the loop below would read null pointers.
  N_maskara = 4;
  N_eyeshadow = 2;
  DressupView* d = start<DressupView>();
  struct Moment {
    float at;
    bool closed;
  };
  float now = 0;
  for (const Moment& m : {Moment{1.0f, true}, Moment{2.4f, true}, Moment{2.6f, false}, Moment{4.4f, false},
                          Moment{4.6f, true}, Moment{4.95f, true}, Moment{5.1f, false}}) {
    // The moments are counted from the start of the scene, so only the time since the last one is
    // added.
    host->advance(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    // Lids are hidden by scale 0 and not by visibility, so the scale is what has to be read.
    const float lids = m.closed ? 0.19f : 0.f;
    for (vel::Sprite* s : {d->closed_eyes, d->closed_liner, d->closed_maskara, d->eyeshadow_closed})
      EXPECT_FLOAT_EQ(s->getScaleX(), lids);
    EXPECT_FLOAT_EQ(d->maskara->getScaleX(), m.closed ? 0.f : 0.19f);
    // The open eyes stay drawn under the lids.
    EXPECT_TRUE(d->eyeball->isVisible());
    EXPECT_FLOAT_EQ(d->eyeshadow->getScaleX(), 0.19f);
  }
}

// Checks the resting state before any touch, then the timing of the buttons. The grids and the
// side panel start to the right of the 768 wide screen.
TEST_F(DressupTest, BuildingParksThePanelsAndGrowsTheButtonsInOneAfterAnother) {
  DressupView* d = start<DressupView>();
  EXPECT_FALSE(d->touch_lock);
  EXPECT_FALSE(d->photo_mode);
  EXPECT_EQ(d->preview, nullptr);
  EXPECT_FALSE(d->frame->isVisible());
  EXPECT_EQ(d->flash->getOpacity(), 0);
  EXPECT_EQ(d->view_btn->getOpacity(), 255);
  EXPECT_EQ(d->side_panel->getPosition(), vel::Vec2(1100, 480));
  // The scene's buttons and grids are numbered from 1, while the list of categories starts at 0,
  // hence k - 1.
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(d->grid[k]->getTag(), wardrobe::categories()[k - 1].tag);
    EXPECT_EQ(d->grid[k]->getPosition(), vel::Vec2(1200, 161));
    EXPECT_EQ(d->grid[k]->getLocalZOrder(), 10);
    EXPECT_EQ(d->grid[k]->getViewSize(), vel::Size(110, 650));
    EXPECT_FLOAT_EQ(d->panel_btn[k]->getScaleX(), 0.f);
  }
  // Button k waits 0.3 + 0.2 k s, then grows for 0.5 s.
  host->advance(0.65f);
  // At 0.65 s button 1 has been growing since 0.5 s, and button 2 does not begin until 0.7 s.
  EXPECT_GT(d->panel_btn[1]->getScaleX(), 0.f);
  EXPECT_FLOAT_EQ(d->panel_btn[2]->getScaleX(), 0.f);
  // Button 8 starts at 1.9 s and is full size at 2.4 s, and the clock now stands at 2.45 s. This
  // is why enter() waits 2.5 s.
  host->advance(1.8f);
  for (int k = 1; k <= 8; ++k) EXPECT_FLOAT_EQ(d->panel_btn[k]->getScaleX(), 1.f) << k;
}

// Every category is opened at least once, in mixed order, and 6 twice running to show that
// reopening the current one leaves it in place. Grids sent out rest at x 1000 and not at the 1200
// where they were first parked.
TEST_F(DressupTest, ACategoryButtonBringsItsGridAndTheSidePanelInAndSendsTheOthersOut) {
  DressupView* d = enter();
  for (int k : {3, 1, 8, 5, 2, 7, 4, 6, 6}) {
    SCOPED_TRACE("category " + std::to_string(k));
    host->audio().clear();
    openCategory(d, k);
    EXPECT_EQ(effectsPlayed("Button.mp3"), 1);
    EXPECT_FLOAT_EQ(d->side_panel->getPositionX(), 705.f);
    for (int g = 1; g <= 8; ++g) {
      EXPECT_FLOAT_EQ(d->grid[g]->getPositionX(), g == k ? 670.f : 1000.f) << "grid " << g;
      EXPECT_FLOAT_EQ(d->grid[g]->getPositionY(), 161.f);
    }
    EXPECT_FLOAT_EQ(d->panel_btn[k]->getScaleX(), 1.f);
  }
}

// Turns slides round in mid-course. If an earlier slide were still running beside the new one,
// both would set the position and the panel would jerk back or end in the wrong place.
TEST_F(DressupTest, ANewSlideOfAPanelStopsItsEarlierOne) {
  DressupView* d = enter();
  openCategory(d, 1);
  // Category 2 the moment the lock lets it, while grid 1 has not quite come to rest; then the
  // camera sends every panel away while grid 2 still slides in.
  for (int i = 0; i < 240 && d->touch_lock; ++i) host->step();
  tapNode(d->panel_btn[2]);
  // Long enough for grid 2 to be under way and too short for it to arrive, so there is still a
  // slide to stop.
  host->advance(0.5f);
  const float halfWay = d->grid[2]->getPositionX();
  d->view_out(d->grid[2]);
  d->view_out(d->side_panel);
  for (int i = 0; i < 6; ++i) {  // on its way out from where it was, never pulled back in
    host->step();
    EXPECT_GT(d->grid[2]->getPositionX(), halfWay) << i;
  }
  // The side panel is turned round as well, this time while going out, and must end at its place
  // on screen.
  host->advance(0.2f);
  d->view_in(d->side_panel);
  host->advance(1.1f);
  EXPECT_FLOAT_EQ(d->grid[1]->getPositionX(), 1000.f);
  EXPECT_FLOAT_EQ(d->grid[2]->getPositionX(), 1000.f);
  EXPECT_FLOAT_EQ(d->side_panel->getPositionX(), 705.f);
  // A stopped slide must be removed, not just overruled: once all is at rest no action may be left
  // on the panels.
  for (vel::Node* panel : {(vel::Node*)d->grid[1], (vel::Node*)d->grid[2], (vel::Node*)d->side_panel})
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

// Opens each category in turn and taps its third cell. Cell index 2 is item 3, so every slot must
// end up wearing the picture numbered 3.
TEST_F(DressupTest, ACellDressesItsCategorysSlotWithSoundAndSparkles) {
  DressupView* d = enter();
  for (int k = 1; k <= 8; ++k) {
    const wardrobe::Category& c = wardrobe::categories()[k - 1];
    SCOPED_TRACE(c.name);
    openCategory(d, k);
    // Cells show items 1, 2, 3, ... from the top.
    const auto* first = d->grid[k]->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pictureOf(static_cast<vel::Sprite*>(first->getChildByTag(123))), c.cellPicture.name(1));
    host->audio().clear();
    const size_t childrenBefore = d->getChildrenCount();
    tapCell(d, k, 2);
    EXPECT_EQ(pictureOf(d->*c.slot), c.wornPicture.name(3));
    EXPECT_EQ(effectsPlayed("Dress.mp3"), 1);
    // A category without bursts of its own gets a single one at the figure's centre, (372, 458).
    const int bursts = c.burstCount ? c.burstCount : 1;
    // The exact number of new sparkles is checked here, since the search below may also meet older
    // ones.
    ASSERT_EQ(d->getChildrenCount(), childrenBefore + size_t(bursts));
    int found = 0;
    for (vel::Node* child : d->getChildren()) {
      auto* p = dynamic_cast<vel::ParticleSystem*>(child);
      if (!p || child->getLocalZOrder() != 150) continue;
      for (int b = 0; b < bursts; ++b)
        if (child->getPosition() == (c.burstCount ? c.bursts[b] : vel::Vec2(372, 458))) ++found;
    }
    // At least, not exactly: sparkles of an earlier category may still be running at the same
    // place and would be counted again.
    EXPECT_GE(found, bursts);
  }
  // The saree and the dress take turns on the one slot; the other slots keep what they wear.
  EXPECT_EQ(pictureOf(d->dress), "d_use_dress_3.png");
  openCategory(d, 1);
  tapCell(d, 1, 0);
  EXPECT_EQ(pictureOf(d->dress), "d_use_saree_1.png");
  EXPECT_EQ(pictureOf(d->shoes), "d_use_shoes_3.png");
  openCategory(d, 2);
  tapCell(d, 2, 1);
  EXPECT_EQ(pictureOf(d->dress), "d_use_dress_2.png");
}

// A drag that starts on a cell must scroll and not choose. The grid fills from its top, so its
// content offset rises to 0 as the last item comes to rest at the bottom.
TEST_F(DressupTest, ScrollingAGridChoosesNothingAndReachesItsLastItem) {
  DressupView* d = enter();
  openCategory(d, 3);
  host->audio().clear();
  const vel::Vec2 start = cellCentre(d->grid[3], 1);
  host->drag(start.x, start.y, start.x, start.y + 600, 0.5f);
  // Gives the grid time to come to rest, since cellCentre is only right for a grid that has
  // stopped.
  host->advance(2.0f);
  EXPECT_EQ(pictureOf(d->shoes), "");
  EXPECT_EQ(effectsPlayed("Dress.mp3"), 0);
  EXPECT_FLOAT_EQ(d->grid[3]->getContentOffset().y, 0.f) << "scrolled to the end";
  const auto* last = d->grid[3]->cellAtIndex(7);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(pictureOf(static_cast<vel::Sprite*>(last->getChildByTag(123))), "d_panel_shoes_8.png");
  tapCell(d, 3, 7);
  EXPECT_EQ(pictureOf(d->shoes), "d_use_shoes_8.png");
}

// Compares whole frames of the grid's area pixel by pixel, so a mark left on a recycled cell shows
// up even if the grid's own state is right. Each picture must be taken with the grid at rest.
TEST_F(DressupTest, TheChosenCellIsMarkedThroughScrollsAndReopeningAndNothingElseInTheGridChanges) {
  DressupView* d = enter();
  openCategory(d, 3);
  GridView* g = d->grid[3];
  const vel::Rect box(g->getPositionX(), g->getPositionY(), g->getViewSize().width, g->getViewSize().height);
  // The grid's pixels on screen, and those of them outside `keep` that differ from `other`.
  auto shot = [&] { return host->frame(); };
  // Returns how many differing pixels lie outside keep and sets inside to the number within it.
  // With an empty keep every difference counts as outside.
  auto changedOutside = [&](const vel::Image& a, const vel::Image& b, const vel::Rect& keep, int& inside) {
    int outside = 0;
    inside = 0;
    for (int y = int(box.getMinY()); y < int(box.getMaxY()); ++y)
      for (int x = int(box.getMinX()); x < int(box.getMaxX()); ++x) {
        // The loops run in screen coordinates, where y grows upwards, and frame rows run
        // downwards: y 161 is row 862.
        if (a.at(x, 1024 - 1 - y) == b.at(x, 1024 - 1 - y)) continue;
        ++(keep.containsPoint(vel::Vec2(x + 0.5f, y + 0.5f)) ? inside : outside);
      }
    return outside;
  };
  auto cellBox = [&](int index) {
    const vel::Vec2 c = cellCentre(g, index);
    return vel::Rect(c.x - wardrobe::kCellWidth / 2, c.y - wardrobe::kCellHeight / 2, wardrobe::kCellWidth,
                     wardrobe::kCellHeight);
  };
  // A positive dy moves the content up, towards the last items. The drag starts at the fixed
  // height 400 because cell 1 itself moves with the scroll and may be off the grid.
  auto scroll = [&](float dy) {
    const vel::Vec2 from = cellCentre(g, 1);
    host->drag(from.x, 400, from.x, 400 + dy, 0.5f);
    host->advance(2.0f);
  };
  // Unmarked pictures of both ends of the grid are taken before anything is chosen, as the measure
  // for all later ones.
  const vel::Image top = shot();
  scroll(600);
  const vel::Image end = shot();
  scroll(-600);

  tapCell(d, 3, 1);
  host->advance(0.2f);
  const vel::Image chosen = shot();
  int inside = 0;
  EXPECT_EQ(changedOutside(top, chosen, cellBox(1), inside), 0) << "only the chosen cell changes";
  // The threshold asks for a mark that can be seen, not just a few stray pixels.
  EXPECT_GT(inside, 200) << "the chosen cell is marked";
  EXPECT_EQ(g->getChosenIndex(), 1);

  scroll(600);  // the marked cell is recycled for the last items, which show no mark
  EXPECT_EQ(changedOutside(end, shot(), vel::Rect(), inside), 0);
  scroll(-600);
  EXPECT_EQ(changedOutside(chosen, shot(), vel::Rect(), inside), 0) << "the mark is back with its item";
  openCategory(d, 5);
  openCategory(d, 3);
  EXPECT_EQ(changedOutside(chosen, shot(), vel::Rect(), inside), 0) << "and still there when reopened";

  // Compared with the unmarked picture and not with chosen, so the check also fails if item 2
  // keeps its old mark.
  tapCell(d, 3, 2);
  host->advance(0.2f);
  EXPECT_EQ(changedOutside(top, shot(), cellBox(2), inside), 0) << "the mark moves to the new choice";
  EXPECT_GT(inside, 200);
}

// The lock falls on the category buttons and the camera only. More is tapped 0.3 s after the first
// touch, while the lock still holds, and must work all the same.
TEST_F(DressupTest, AnyTouchLocksTheCategoriesAndCameraForASecondButNotMoreAndHome) {
  DressupView* d = enter();
  tapAt({384, 300});  // on the figure: nothing there, but the lock starts
  EXPECT_TRUE(d->touch_lock);
  host->audio().clear();
  tapNode(d->panel_btn[4]);
  EXPECT_EQ(effectsPlayed("Button.mp3"), 0);
  tapNode(d->view_btn);
  EXPECT_EQ(d->view_btn->getOpacity(), 255);
  host->advance(0.3f);
  // Still at its first parking place of 1200. Had the tap been taken, the grid would be on its way
  // in.
  EXPECT_FLOAT_EQ(d->grid[4]->getPositionX(), 1200.f);
  tapNode(d->more_btn);
  EXPECT_EQ(host->bridge().count("showChartboostFullscreen"), 1u);
  EXPECT_EQ(effectsPlayed("Button.mp3") + effectsPlayed("Bottoms.mp3"), 0) << "more plays no sound";
  host->advance(1.0f);
  EXPECT_FALSE(d->touch_lock);
  // The same button that was ignored above works once the lock is gone, so it was the lock that
  // stopped it.
  openCategory(d, 4);
  EXPECT_FLOAT_EQ(d->grid[4]->getPositionX(), 670.f);
  EXPECT_EQ(host->layer<DressupView>(), d) << "more keeps the scene";
}

// The ad and LEVEL are checked straight after the tap, before any time passes. The loading screen
// is looked for only after the change of scene has had time to run.
TEST_F(DressupTest, HomeShowsAnAdAndGoesThroughTheLoadingScreenToTheSelection) {
  DressupView* d = enter();
  tapAt({384, 300});  // home works under the lock too
  tapNode(d->home_btn);
  EXPECT_EQ(host->bridge().count("showAdmobFullscreen"), 1u);
  EXPECT_EQ(LEVEL, 1);
  host->advance(1.2f);
  EXPECT_NE(host->layer<LoadingScreen>(), nullptr);
}

TEST_F(DressupTest, EveryClaimedTouchLogsWhereItEndedAndACancelledTouchEndsTheSame) {
  enter();
  host->clearLog();
  // The two fractions show that the place is rounded to the nearest whole number: 123.4 becomes
  // 123 and 456.6 becomes 457.
  host->tap(123.4f, 456.6f);
  EXPECT_TRUE(host->logContains("->setPosition(Vec2(scaleFactorx*123,scaleFactory*457));"));
  host->down(300, 200);
  host->step();
  // The cancel is one unit away from the start in both directions, so the log line tells which of
  // the two places was used.
  host->cancel(301, 201);
  host->step();
  EXPECT_TRUE(host->logContains("->setPosition(Vec2(scaleFactorx*301,scaleFactory*201));"));
}

// The sound variable is set before the scene starts, and 1 means off. The record of sounds is not
// cleared on the way, so the last check covers the category click as well as the dressing.
TEST_F(DressupTest, SoundOffSilencesTheClickAndTheDressButStillDresses) {
  MUSIC = 1;
  DressupView* d = enter();
  openCategory(d, 6);
  tapCell(d, 6, 4 - 1);
  EXPECT_EQ(pictureOf(d->zoomer), "d_use_zomer_4.png");
  EXPECT_TRUE(host->audio().callsNamed("playEffect").empty());
}

// Fingers everywhere at once, during the slides, the flash and the fades, and the app sent away
// and back at every moment: nothing breaks and the scene still dresses afterwards.
TEST_F(DressupTest, TwoGridsAtOnceTapsDuringSlidesAndBackgroundingBreakNothing) {
  DressupView* d = enter();
  openCategory(d, 1);
  // The lock from opening category 1 has run out by now, as openCategory waits 1.1 s, so this tap
  // is taken.
  tapNode(d->panel_btn[2]);  // grid 2 sliding in, grid 1 sliding out
  host->advance(0.4f);
  // Both grids are still moving, so these are the cells' places at this instant.
  const vel::Vec2 a = cellCentre(d->grid[1], 0), b = cellCentre(d->grid[2], 1);
  host->down(a.x, a.y, 1);
  host->down(b.x, b.y, 2);
  host->step();
  host->move(a.x, a.y + 40, 1);
  host->move(b.x, b.y - 40, 2);
  host->step();
  host->background();
  // This finger is lifted while the app is in the background and the other only after it is back,
  // which covers both orders.
  host->up(b.x, b.y - 40, 2);
  host->step();
  host->foreground();
  host->up(a.x, a.y + 40, 1);
  host->steps(3);
  for (int i = 0; i < 12; ++i) {
    tapNode(d->view_btn);
    host->step();
    // Rounds 0, 3, 6 and 9 send the app away and the round after each brings it back, so the taps
    // in between reach it in both states.
    if (i % 3 == 0) host->background();
    if (i % 3 == 1) host->foreground();
    tapAt({710, 500});
    tapAt({600, 300});
  }
  host->foreground();
  host->advance(1.5f);
  // Whether a photo card is up depends on which taps got through, so both outcomes are allowed. An
  // open card is cancelled before the last check.
  if (d->preview) {
    // The button's position is relative to the card it sits on, so tapNode would miss it. Its
    // middle is turned into screen coordinates instead.
    const vel::Vec2 cancel = d->cancel_btn->convertToWorldSpace(
        vel::Vec2(d->cancel_btn->getContentSize().width / 2, d->cancel_btn->getContentSize().height / 2));
    tapAt(cancel);
  }
  host->advance(1.5f);
  openCategory(d, 5);
  tapCell(d, 5, 0);
  EXPECT_EQ(pictureOf(d->hair), "d_use_hair_1.png");
}

// A pack with pictures and sparkles missing or broken: one line naming each, a stand-in picture,
// and the scene plays on.
TEST_F(DressupTest, MissingOrBrokenWardrobeFilesGiveALogLineAndAPlaceholder) {
  namespace fs = std::filesystem;
  // A pack of links to the real files, with three left out and one replaced. It is cleared first
  // because an earlier run may have left it behind.
  const fs::path pack = fs::path(::testing::TempDir()) / "velmora-broken-pack";
  fs::remove_all(pack);
  fs::create_directories(pack);
  for (const auto& entry : fs::directory_iterator(VELMORA_ASSET_DIR)) {
    const std::string name = entry.path().filename().string();
    // The shoes picture must be skipped although it is written below: opening a link for writing
    // would overwrite the real asset.
    if (name == "d_use_dress_3.png" || name == "d_panel_shoes_2.png" || name == "Tool_Complit.plist" ||
        name == "panelbutton4.png")
      continue;
    fs::create_symlink(entry.path(), pack / name);
  }
  std::ofstream(pack / "d_panel_shoes_2.png", std::ios::binary) << "not a picture";
  host.reset();
  // The class name is needed because the new variable config hides the function of the same name
  // within its own initialiser.
  vel::HeadlessConfig config = DressupTest::config();
  config.assetDir = pack.string();
  host = std::make_unique<vel::HeadlessHost>(config);
  DressupView* d = enter();
  EXPECT_TRUE(host->logContains("panelbutton4.png"));
  openCategory(d, 3);
  EXPECT_TRUE(host->logContains("d_panel_shoes_2.png"));
  // A whole item in a category with one broken cell must still dress. Its sparkle file is the
  // missing one, so the log line is due now.
  tapCell(d, 3, 0);
  EXPECT_EQ(pictureOf(d->shoes), "d_use_shoes_1.png");
  EXPECT_TRUE(host->logContains("Tool_Complit.plist"));
  openCategory(d, 2);
  tapCell(d, 2, 2);
  EXPECT_TRUE(host->logContains("d_use_dress_3.png"));
  ASSERT_NE(d->dress->getTexture(), nullptr);
  EXPECT_TRUE(d->dress->getTexture()->isPlaceholder());
  host->advance(1.0f);
  host->frame();
  openCategory(d, 4);
  EXPECT_FLOAT_EQ(d->grid[4]->getPositionX(), 670.f) << "the broken button still opens its grid";
}

namespace {

// The dress-up scene with a destructor that can be watched. The flag is static because it is read
// after the object is gone.
struct ProbedDressup : DressupView {
  static inline bool destroyed = false;
  ~ProbedDressup() override { destroyed = true; }
  // Puts the probe into a scene by itself, since the launch below takes a function that returns a
  // scene.
  static vel::Scene* createScene() {
    auto* scene = vel::Scene::create();
    scene->addChild(vel::create<ProbedDressup>());
    return scene;
  }
};

}  // namespace

// Nothing the scene set going (blinks, pulses, timers, sparkles, the photo's card and its pending
// save) keeps it alive once the fade away is over, by either way out.
TEST_F(DressupTest, TheSceneIsDestroyedWhenItLeavesByEitherHome) {
  for (bool throughCard : {false, true}) {
    SCOPED_TRACE(throughCard ? "the card's home" : "home");
    restart();
    // The flag outlives each pass, so without this the second one would start with the true left
    // by the first.
    ProbedDressup::destroyed = false;
    ASSERT_TRUE(host->launch(std::make_unique<ScreenApp>(&ProbedDressup::createScene)));
    auto* d = host->layer<DressupView>();
    // The same wait as in enter(), which can't be used here because it starts a plain DressupView.
    host->advance(2.5f);
    openCategory(d, 4);
    tapCell(d, 4, 0);
    tapNode(d->view_btn);
    // By now the photo's card must be up, so both ways out leave a scene with sparkles and a photo
    // behind it.
    host->advance(0.8f);
    ASSERT_NE(d->preview, nullptr);
    if (throughCard) {
      tapAt(d->photo_home_btn->convertToWorldSpace(vel::Vec2(
          d->photo_home_btn->getContentSize().width / 2, d->photo_home_btn->getContentSize().height / 2)));
    } else {
      tapAt(d->cancel_btn->convertToWorldSpace(
          vel::Vec2(d->cancel_btn->getContentSize().width / 2, d->cancel_btn->getContentSize().height / 2)));
      host->advance(1.1f);
      tapNode(d->home_btn);
    }
    // Proves that the tap really reached a home button. During the fade the old scene is still
    // shown and must still be alive.
    ASSERT_NE(vel::asTransition(host->runningScene()), nullptr);
    EXPECT_FALSE(ProbedDressup::destroyed);
    // The fade ends within this time and the scene goes with it, so d must not be used from here
    // on.
    host->advance(1.1f);
    EXPECT_TRUE(ProbedDressup::destroyed);
  }
}
