// The layers line up where the scenes put them: item pictures land on their spots of the face,
// closed lids cover the open eyes, the makeup pictures fit the dress-up figure's small face, and
// each worn picture covers what it dresses. Points are design coordinates (origin bottom left).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "Pack.h"

namespace {

const std::string kDir = VELMORA_ASSET_DIR;

const pack::Image& picture(const std::string& name) {
  static std::map<std::string, std::unique_ptr<pack::Image>> cache;
  auto& slot = cache[name];
  if (!slot) {
    const auto bytes = pack::readBytes(kDir + "/" + name);
    auto img = bytes ? pack::decodePng(*bytes) : std::nullopt;
    slot = std::make_unique<pack::Image>(img ? *img : pack::Image{});
    EXPECT_TRUE(img) << name << " is missing or does not decode";
  }
  return *slot;
}

std::string numbered(const char* fmt, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

struct Pt {
  double x, y;
};

struct Family {
  const char* format;   // with %d, or a single picture's name
  Pt anchor;            // where the makeup scene centres it
  std::vector<Pt> on;   // must be covered
  std::vector<Pt> off;  // must stay clear
};

// The makeup close-up's pictures, at the places the scene gives them, against the spots where
// its hints show each item.
const std::vector<Family>& makeupFamilies() {
  static const std::vector<Family> f = {
      {"Girl_Makeup_Use_Eyebrow_%d.png", {385, 555}, {{270, 670}, {500, 670}}, {{385, 670}, {270, 585}}},
      {"girl_makeup_dflt_eyebrow.png", {385, 555}, {{270, 670}, {500, 670}}, {{385, 670}, {270, 585}}},
      {"Girl_Makeup_Use_Eyeball_%d.png", {384, 551}, {{280, 585}, {480, 585}}, {{380, 585}, {280, 640}}},
      {"girl_makeup_dflt_eyeball.png", {384, 551}, {{280, 585}, {480, 585}}, {{380, 585}, {280, 640}}},
      {"Girl_Makeup_Use_Eyeshadow_%d.png",
       {383, 554},
       {{280, 645}, {480, 645}, {215, 645}, {500, 645}},
       {{280, 585}, {480, 585}, {384, 645}}},
      {"Girl_Makeup_Use_Lips_%d.png", {387, 551}, {{390, 435}}, {{390, 520}, {300, 435}}},
      {"Girl_Makeup_Use_Blush_%d.png", {384, 550}, {{280, 475}, {512, 475}}, {{384, 475}, {280, 585}}},
      {"Girl_Makeup_Use_Earring_%d.png", {384, 512}, {{200, 500}, {553, 500}}, {{384, 500}}},
      {"Use_Bind%d.png", {387, 551}, {{384, 650}}, {{384, 590}, {300, 650}}},
      {"Use_Nath_%d.png", {387, 551}, {{410, 505}}, {{300, 505}, {410, 600}}},
      {"makup_necless_%d.png", {384, 512}, {{384, 265}}, {{384, 450}}},
      {"mkup_use_zoomer%d.png", {384, 512}, {{192, 826}}, {{600, 826}, {384, 585}}},
  };
  return f;
}

template <typename F>
void forEachPicture(const Family& fam, F check) {
  if (std::string(fam.format).find('%') == std::string::npos)
    check(std::string(fam.format), 0);
  else
    for (int n = 1; n <= 8; ++n) check(numbered(fam.format, n), n);
}

// Every visible pixel of `inner` (alpha above `minAlpha`) lands where `outer` is at least
// `cover` opaque, within `slack` design units.
int uncovered(const pack::Placed& inner, const pack::Placed& outer, int minAlpha, int cover, double slack) {
  int misses = 0;
  const pack::Image& img = *inner.image;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.alpha(x, y) <= minAlpha) continue;
      const double px = inner.x + (x + 0.5 - img.width / 2.0) * inner.scale;
      const double py = inner.y + (img.height / 2.0 - y - 0.5) * inner.scale;
      const uint8_t a = slack > 0 ? outer.maxAlphaNear(px, py, slack) : outer.alphaAt(px, py);
      if (a < cover) ++misses;
    }
  return misses;
}

}  // namespace

TEST(Alignment, MakeupPicturesCoverTheirSpotsAndNothingFarAway) {
  for (const Family& fam : makeupFamilies()) {
    forEachPicture(fam, [&](const std::string& name, int) {
      SCOPED_TRACE(name);
      const pack::Placed p{&picture(name), fam.anchor.x, fam.anchor.y};
      for (const Pt& s : fam.on)
        EXPECT_GE(p.maxAlphaNear(s.x, s.y, 2), 100) << "bare at " << s.x << "," << s.y;
      for (const Pt& s : fam.off) EXPECT_EQ(p.maxAlphaNear(s.x, s.y, 2), 0) << "covers " << s.x << "," << s.y;
    });
  }
}

TEST(Alignment, ClosedLidsCoverTheOpenEyes) {
  const pack::Placed lids{&picture("closed_eyesmkup.png"), 383, 554};
  for (const char* open :
       {"girl_makeup_dflt_white_eyes.png", "girl_makeup_dflt_eyeball.png", "girl_makeup_dflt_eyeliner.png"}) {
    SCOPED_TRACE(open);
    const pack::Image& img = picture(open);
    const Pt at = std::string(open).find("white") != std::string::npos   ? Pt{386, 624}
                  : std::string(open).find("liner") != std::string::npos ? Pt{385, 552}
                                                                         : Pt{384, 551};
    EXPECT_EQ(uncovered({&img, at.x, at.y}, lids, 0, 250, 0), 0);
  }
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(uncovered({&picture(numbered("Girl_Makeup_Use_Eyeball_%d.png", n)), 384, 551}, lids, 0, 250, 0),
              0);
  // The spa's blink covers its open eyes the same way.
  const pack::Placed spaLids{&picture("closed_eyes.png"), 371, 550};
  EXPECT_EQ(uncovered({&picture("spa_eyeball.png"), 376, 542}, spaLids, 0, 250, 0), 0);
  EXPECT_EQ(uncovered({&picture("spa_eyeliner.png"), 376, 542}, spaLids, 0, 250, 0), 0);
  // And on the dress-up figure, where the lids are drawn at 0.19 over the eyes at full scale.
  const pack::Placed smallLids{&picture("closed_eyesmkup.png"), 371, 813, 0.19};
  for (const char* open : {"d_whiteeye.png", "d_eyeball.png"})
    EXPECT_EQ(uncovered({&picture(open), 372, 458}, smallLids, 128, 128, 1.0), 0) << open;
}

TEST(Alignment, MakeupPicturesFitTheDressupFace) {
  const pack::Placed body{&picture("d_character.png"), 372, 458};
  struct Small {
    const char* format;
    Pt centre;
    double scale;
  };
  const Small small[] = {{"Girl_Makeup_Use_Eyebrow_%d.png", {370, 813}, 0.2},
                         {"Use_Bind%d.png", {370, 813}, 0.2},
                         {"Use_Nath_%d.png", {370, 813}, 0.2},
                         {"Girl_Makeup_Use_Eyeball_%d.png", {370, 813}, 0.2},
                         {"Girl_Makeup_Use_Blush_%d.png", {370, 813}, 0.2},
                         {"Girl_Makeup_Use_Lips_%d.png", {370, 813}, 0.2},
                         {"Girl_Makeup_Use_Eyeshadow_%d.png", {371, 813}, 0.19},
                         {"Close_maskara_%d.png", {371, 813}, 0.19},
                         {"Girl_Makeup_Use_Maskara_%d.png", {371, 813}, 0.19}};
  for (const Small& s : small)
    for (int n = 1; n <= 8; ++n) {
      const std::string name = numbered(s.format, n);
      EXPECT_EQ(uncovered({&picture(name), s.centre.x, s.centre.y, s.scale}, body, 128, 1, 0.5), 0) << name;
    }
  for (const char* name : {"closed_eyesmkup.png", "dflt_closed_liner.png"})
    EXPECT_EQ(uncovered({&picture(name), 371, 813, 0.19}, body, 128, 1, 0.5), 0) << name;
  // The full-scale face pictures sit on the small face too.
  for (const char* name :
       {"d_eyebrow.png", "d_eyeball.png", "d_lipslips.png", "d_whiteeye.png", "d_eyeliner.png"})
    EXPECT_EQ(uncovered({&picture(name), 372, 458}, body, 128, 1, 0), 0) << name;
  // The lips land on the lips: the small lips spot is covered by the default lips.
  EXPECT_GE(
      pack::Placed({&picture("d_lipslips.png"), 372, 458}).maxAlphaNear(370 + 0.2 * 3, 813 - 0.2 * 116, 1),
      128);
}

TEST(Alignment, WornPicturesCoverWhatTheyDress) {
  struct Worn {
    const char* format;
    std::vector<Pt> on;
    double radius;
  };
  const Worn worn[] = {
      {"d_use_saree_%d.png", {{369, 660}, {369, 560}, {369, 300}, {369, 100}}, 0},
      {"d_use_dress_%d.png", {{369, 660}, {369, 560}, {369, 300}, {369, 100}}, 0},
      {"d_use_shoes_%d.png", {{338, 45}, {387, 49}}, 3},
      {"d_use_bangles_%d.png", {{219, 594}, {524, 596}}, 4},
      {"d_use_hair_%d.png", {{369, 876}}, 2},
      {"d_use_zomer_%d.png", {{331, 868}}, 3},
      {"d_use_neckless_%d.png", {{369.5, 747}}, 3},
      {"d_use_earring%d.png", {{333, 803}, {403.6, 803}}, 2},
      {"d_use_purse%d.png", {{540, 561}}, 4},
  };
  for (const Worn& w : worn)
    for (int n = 1; n <= 8; ++n) {
      const std::string name = numbered(w.format, n);
      const pack::Placed p{&picture(name), 372, 458};
      for (const Pt& s : w.on)
        EXPECT_GE(w.radius > 0 ? p.maxAlphaNear(s.x, s.y, w.radius) : p.alphaAt(s.x, s.y), 128)
            << name << " leaves " << s.x << "," << s.y << " bare";
    }
  // The figure's own hair sits on her head.
  EXPECT_GE(pack::Placed({&picture("d_hair.png"), 372, 458}).maxAlphaNear(369, 876, 2), 128);
  // Her body is posed so the spots the wardrobe's sparkles mark lie on it: wrists under the
  // bangles' bursts, a foot under the shoes'.
  const pack::Placed body{&picture("d_character.png"), 372, 458};
  for (const Pt& s : {Pt{219, 594}, Pt{524, 596}, Pt{387, 49}})
    EXPECT_GE(body.maxAlphaNear(s.x, s.y, 2), 128) << "no body at " << s.x << "," << s.y;
}

TEST(Alignment, EightItemsOfEachCategoryDifferInColour) {
  const char* families[] = {"Girl_Makeup_Use_Eyeshadow_%d.png",
                            "Girl_Makeup_Use_Maskara_%d.png",
                            "Girl_Makeup_Use_Eyebrow_%d.png",
                            "Girl_Makeup_Use_Eyeball_%d.png",
                            "Girl_Makeup_Use_Blush_%d.png",
                            "Girl_Makeup_Use_Lips_%d.png",
                            "Girl_Makeup_Use_Earring_%d.png",
                            "Use_Bind%d.png",
                            "Use_Nath_%d.png",
                            "makup_necless_%d.png",
                            "mkup_use_zoomer%d.png",
                            "Close_maskara_%d.png",
                            "d_use_saree_%d.png",
                            "d_use_dress_%d.png",
                            "d_use_shoes_%d.png",
                            "d_use_bangles_%d.png",
                            "d_use_hair_%d.png",
                            "d_use_zomer_%d.png",
                            "d_use_neckless_%d.png",
                            "d_use_earring%d.png",
                            "d_use_purse%d.png",
                            "Girl_Makeup_Side_Lips_%d.png",
                            "Panal_Bindi%d.png",
                            "d_panel_saree_%d.png",
                            "d_panel_purse_%d.png",
                            "panelbutton%d.png"};
  for (const char* fam : families) {
    std::vector<std::array<double, 3>> means;
    for (int n = 1; n <= 8; ++n) {
      const pack::Image& img = picture(numbered(fam, n));
      double sum[3] = {0, 0, 0}, weight = 0;
      for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        const double a = img.rgba[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) sum[c] += img.rgba[i + c] * a;
        weight += a;
      }
      ASSERT_GT(weight, 0) << numbered(fam, n);
      means.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }
    for (int a = 0; a < 8; ++a)
      for (int b = a + 1; b < 8; ++b) {
        const double d = std::hypot(means[a][0] - means[b][0],
                                    std::hypot(means[a][1] - means[b][1], means[a][2] - means[b][2]));
        EXPECT_GT(d, 6.0) << numbered(fam, a + 1) << " and " << numbered(fam, b + 1) << " look alike";
      }
  }
}

TEST(Alignment, CellsFillTheirCellsExactly) {
  for (int n = 1; n <= 8; ++n) {
    const pack::Image& img = picture(numbered("Girl_Makeup_Side_Lips_%d.png", n));
    EXPECT_EQ(img.width, 85);
    EXPECT_EQ(img.height, 110);
  }
  // Wardrobe cells: placed at their x offset and scale, the card fills the 80 × 150 cell.
  const struct {
    const char* format;
    double x, sy;
  } cells[] = {{"d_panel_saree_%d.png", 10, 0.9},      {"d_panel_dress_%d.png", 8, 0.85},
               {"d_panel_shoes_%d.png", 8, 0.85},      {"d_panel_bangles_%d.png", -5, 1.0},
               {"d_panel_hair_%d.png", 6, 0.85},       {"d_panel_zomer_%d.png", -10, 0.85},
               {"d_panel_neckless_%d.png", -10, 0.85}, {"d_panel_purse_%d.png", -30, 0.85}};
  for (const auto& c : cells)
    for (int n = 1; n <= 8; ++n) {
      const std::string name = numbered(c.format, n);
      const pack::Image& img = picture(name);
      EXPECT_LE(c.x + img.width, 80.5) << name;
      EXPECT_LE(img.height * c.sy, 150.5) << name;
      EXPECT_GE(img.height * c.sy, 148) << name;
      // Whatever would stick out to the left of the cell is transparent.
      for (int x = 0; x < -c.x; ++x) EXPECT_EQ(img.alpha(x, img.height / 2), 0) << name;
      // The cell's middle is the card's.
      const int mx = static_cast<int>(40 - c.x), my = img.height / 2;
      EXPECT_EQ(img.alpha(mx, my), 255) << name;
    }
}

TEST(Alignment, FittedCanvasesAreNoLargerThanTheirContent) {
  for (const auto& row : pack::readManifest(kDir)) {
    if (row.kind != "picture" || row.size.find("fit") == std::string::npos) continue;
    const pack::Image& img = picture(row.name);
    int minX = img.width, maxX = -1, minY = img.height, maxY = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.alpha(x, y)) {
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
          maxY = std::max(maxY, y);
        }
    // Symmetric about the centre, so one side touches the content on each axis.
    EXPECT_TRUE(minX == 0 || maxX == img.width - 1) << row.name;
    EXPECT_TRUE(minY == 0 || maxY == img.height - 1) << row.name;
  }
}

// The loading screen's percent label is white text, size 30, centred on (392, 540), over a pale
// backdrop; the portrait has to put a dark plate under it for the number to read.
TEST(Alignment, LoadingPercentReadsOnADarkPlate) {
  const pack::Placed portrait{&picture("loading_portrait.png"), 384, 512};
  auto linear = [](uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  double worst = 21;  // white on black
  int bare = 0;
  // The widest label, "99 %", with a few points to spare.
  for (double y = 522; y <= 558; ++y)
    for (double x = 352; x <= 432; ++x) {
      if (portrait.alphaAt(x, y) < 255) {
        ++bare;
        continue;
      }
      const pack::Image& img = *portrait.image;
      const uint8_t* p = img.at(static_cast<int>(x - portrait.x + img.width / 2.0),
                                static_cast<int>(img.height / 2.0 - (y - portrait.y)));
      const double l = 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
      worst = std::min(worst, 1.05 / (l + 0.05));
    }
  EXPECT_EQ(bare, 0) << "the backdrop shows through behind the label";
  EXPECT_GE(worst, 4.5) << "white text would not read";  // the usual contrast floor for text
}

// The photo frame is drawn over the dressed figure: its border and corner flowers leave the
// whole figure in view, feet and head jewels included.
TEST(Alignment, PhotoFrameLeavesTheDressedFigureInView) {
  const pack::Placed frame{&picture("frame_1.png"), 384, 512};
  std::vector<std::string> worn = {"d_character.png", "d_hair.png"};
  for (const char* fmt :
       {"d_use_saree_%d.png", "d_use_dress_%d.png", "d_use_shoes_%d.png", "d_use_hair_%d.png",
        "d_use_zomer_%d.png", "d_use_purse%d.png", "d_use_bangles_%d.png"})
    for (int n = 1; n <= 8; ++n) worn.push_back(numbered(fmt, n));
  for (const std::string& name : worn) {
    const pack::Image& img = picture(name);
    int hidden = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.alpha(x, y) > 64 &&
            frame.alphaAt(372 + x + 0.5 - img.width / 2.0, 458 + img.height / 2.0 - y - 0.5) > 64)
          ++hidden;
    EXPECT_EQ(hidden, 0) << name;
  }
}

// The five jewellery boxes sit side by side on the tool panel; colour alone does not tell them
// apart at a glance, so each pair must differ in outline too.
TEST(Alignment, JewelleryBoxesDifferInOutline) {
  const std::vector<std::string> boxes = {"BindiBox.png", "NathBox.png", "earring_tool.png",
                                          "necklash_box.png", "Zoomer_icon.png"};
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const pack::Image &a = picture(boxes[i]), &b = picture(boxes[j]);
      int differ = 0;
      for (int y = 0; y < std::max(a.height, b.height); ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x)
          differ += (a.alpha(x, y) > 128) != (b.alpha(x, y) > 128);
      EXPECT_GE(differ, 80) << boxes[i] << " and " << boxes[j] << " share one outline";
    }
}
