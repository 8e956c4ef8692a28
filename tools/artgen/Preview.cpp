#include "Preview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "Catalog.h"

namespace artgen {

namespace {

// One sprite of a scene: design position of its anchor (origin bottom left, y up).
struct Place {
  std::string name;
  double x = 0, y = 0;
  double sx = 1, sy = 1;
  int z = 0;
  double opacity = 1;
  bool mirrored = false;
  double ax = 0.5, ay = 0.5;      // anchor; cells use their lower left
  double clipY0 = 0, clipY1 = 0;  // a grid's visible band, when clipY1 > clipY0
  // A child sprite: (x, y) is in the parent's own space, whose origin is its lower left.
  std::string parent = "";
  double parentX = 0, parentY = 0;
  const Picture* still = nullptr;  // a composed still shown as a sprite (the photo card)
};

class Stage {
 public:
  void add(Place p) { places_.push_back(std::move(p)); }
  void add(const std::string& name, double x, double y, int z = 0) { add(Place{name, x, y, 1, 1, z}); }

  // Draws in z order; equal z keeps the order of adding, as the scenes do.
  Picture compose(std::map<std::string, Picture>& cache) const {
    std::vector<const Place*> order;
    for (const Place& p : places_) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const Place* a, const Place* b) { return a->z < b->z; });
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 768, 1024);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_paint(cr);
    for (const Place* p : order) {
      const Picture& pic = p->still ? *p->still : picture(cache, p->name);
      if (!pic.surface()) {
        std::fprintf(stderr, "artgen: preview names %s, which is not in the pack\n", p->name.c_str());
        continue;
      }
      double x = p->x, y = p->y;
      if (!p->parent.empty()) {
        const Picture& pp = picture(cache, p->parent);
        x += p->parentX - pp.width() / 2.0;
        y += p->parentY - pp.height() / 2.0;
      }
      cairo_save(cr);
      if (p->clipY1 > p->clipY0) {
        cairo_rectangle(cr, 0, 1024 - p->clipY1, 768, p->clipY1 - p->clipY0);
        cairo_clip(cr);
      }
      // Screen space is y down: the anchor lands on (x, 1024 - y).
      cairo_translate(cr, x, 1024 - y);
      cairo_scale(cr, p->sx * (p->mirrored ? -1 : 1), p->sy);
      cairo_translate(cr, -p->ax * pic.width(), -(1 - p->ay) * pic.height());
      cairo_set_source_surface(cr, pic.surface(), 0, 0);
      cairo_paint_with_alpha(cr, p->opacity);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    return Picture(s);
  }

 private:
  static const Picture& picture(std::map<std::string, Picture>& cache, const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Picture pic;
    for (const Entry& e : catalogue()) {
      if (e.name != name || (e.kind != Kind::Png && e.kind != Kind::Jpeg)) continue;
      pic = render(e.frame, [&](cairo_t* cr) { e.paint(cr, e.item); });
    }
    return cache.emplace(name, std::move(pic)).first->second;
  }

  std::vector<Place> places_;
};

std::string numbered(const char* fmt, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

// The settings, more and camera buttons sit at the same places in both close-ups.
void cornerButtons(Stage& s, bool camera) {
  s.add("setting_btn.png", 82, 800, 20);
  s.add("more_btn.png", 82, 890, 20);
  if (camera) s.add(Place{"view_btn.png", 80, 250, 1.1, 1.1, 10});
}

// The spa close-up with tool panel page `page` showing. `masked` shows a mask under the dirt,
// `dried` the clean face with drops and cucumber slices; `tools` puts tools in the hand.
Stage spa(int page, bool masked, bool dried, bool tools = false) {
  Stage s;
  s.add("Spa_bg.jpg", 384, 512);
  s.add("Spa_Girl_char.png", 384, 520);
  if (masked) s.add("mask2.png", 384, 526, 1);
  s.add("spa_eye_brow.png", 381, 581, 10);
  if (!dried) s.add("Dirty_face.png", 384, 533, 10);
  s.add("head_towel.png", 382, 520, 10);
  static const double pimples[][2] = {{371, 643}, {197, 450}, {292, 387}, {523, 462}, {501, 347}, {380, 264}};
  static const double hair1[][2] = {{204, 613}, {283, 610}, {455, 603}, {535, 622}};
  static const double hair2[][2] = {{226, 592}, {306, 566}, {488, 580}, {557, 590}};
  static const double drops[][2] = {{313, 640}, {444, 628}, {240, 469}, {286, 331}, {349, 447},
                                    {463, 435}, {531, 381}, {449, 309}, {381, 571}, {215, 395}};
  if (!dried) {
    for (auto& p : pimples) s.add("spa_pimple1.png", p[0], p[1], 10);
    for (auto& p : hair1) s.add("extra_hair1.png", p[0], p[1], 10);
    for (auto& p : hair2) s.add("extra_hair2.png", p[0], p[1], 10);
  } else {
    for (auto& p : drops) s.add("Drops.png", p[0], p[1] - 15, 10);
    s.add("use_cuke.png", 262, 532, 10);
    s.add("use_cuke.png", 487, 528, 10);
  }
  s.add("Spa_girl_bottom_panel.png", 385, 78, 10);
  s.add(Place{"next_previous.png", 45, 121, 1, 1, 20, page == 0 ? 100 / 255.0 : 1});
  s.add(Place{"next_previous.png", 715, 121, 1, 1, 20, page == 4 ? 100 / 255.0 : 1, true});
  switch (page) {
    case 0:
    case 1:
    case 2: {
      static const double base[][2] = {{200, 116}, {202, 133}, {181, 154}};
      static const double icon[][2] = {{201, 96}, {205, 83}, {202, 95}};
      s.add(numbered("panel_tool%d.png", page + 1), base[page][0], base[page][1], 10);
      s.add(numbered("panel_tool%d_1.png", page + 1), icon[page][0], icon[page][1], 10);
      s.add(Place{"panel_shower.png", 395, 165, 1, 1, 10, 1, true});
      s.add("panel_towel.png", 565, 115, 10);
      break;
    }
    case 3: {
      s.add("spa_plate.png", 206, 109, 10);
      // The slices lie in the plate's own space, whose origin is its lower left.
      for (int i = 0; i < 2; ++i) {
        Place cuke{"panel_cuke.png", i ? 45.0 : 135.0, i ? 77.0 : 76.0, 1, 1, 10};
        cuke.mirrored = i == 1;
        cuke.parent = "spa_plate.png";
        cuke.parentX = 206;
        cuke.parentY = 109;
        s.add(cuke);
      }
      s.add("use_steam.png", 588, 188, 10);
      break;
    }
    default:
      s.add("panel_eyebraw_remover.png", 211, 92, 10);
      s.add("pimple_remover.png", 559, 137, 10);
      break;
  }
  if (tools) {
    // In the hand, at the spots they work on.
    s.add("use_tool1.png", 300, 420, 11);
    s.add(Place{"use_shower.png", 560, 700, 1, 1, 11, 1, true});
    s.add("use_eyebraw_remover2.png", 215, 640, 11);
    s.add("pimple_hand1.png", 540, 440, 11);
  }
  cornerButtons(s, false);
  return s;
}

// Makeup close-up. `item` 0 is the face as built; 1..8 wears that item of every category with
// the eyes open and a grid column on the right.
Stage makeup(int item, bool eyesClosed, bool photo = false) {
  Stage s;
  s.add("Girl_Makeup_BG.png", 384, 512);
  s.add("Girl_Makeup_char.png", 384, 512);
  s.add("girl_makeup_dflt_eyebrow.png", 385, 555);
  s.add("Girl_Makeup_Use_Lips_1.png", 387, 551);
  s.add("girl_makeup_dflt_white_eyes.png", 386, 624);
  if (item == 0) s.add("girl_makeup_dflt_eyeball.png", 384, 551, 4);
  s.add("girl_makeup_dflt_eyeliner.png", 385, 552, 5);
  if (eyesClosed) {
    s.add("closed_eyesmkup.png", 383, 554, 7);
    if (item) s.add(numbered("Girl_Makeup_Use_Eyeshadow_%d.png", item), 383, 554, 7);
    if (item) s.add(numbered("Close_maskara_%d.png", item), 385, 554, 7);
    s.add("dflt_closed_liner.png", 385, 554, 7);
  } else if (item) {
    s.add(numbered("Girl_Makeup_Use_Maskara_%d.png", item), 384, 553, 5);
  }
  s.add("girl_makeup_dflt_hair.png", 382, 516, 7);
  if (item) {
    // Rubbed-on items lie under the overlay at z 0, fully rubbed in here.
    s.add(numbered("Girl_Makeup_Use_Eyeshadow_%d.png", item), 383, 554, 0);
    s.add(numbered("Girl_Makeup_Use_Eyebrow_%d.png", item), 385, 555, 0);
    s.add(numbered("Girl_Makeup_Use_Eyeball_%d.png", item), 384, 551, 4);
    s.add(numbered("Girl_Makeup_Use_Blush_%d.png", item), 384, 550, 0);
    s.add(numbered("Girl_Makeup_Use_Lips_%d.png", item), 387, 551, 0);
    s.add(numbered("Girl_Makeup_Use_Earring_%d.png", item), 384, 512, 12);
    s.add(numbered("Use_Bind%d.png", item), 387, 551, 12);
    s.add(numbered("Use_Nath_%d.png", item), 387, 551, 12);
    s.add(numbered("makup_necless_%d.png", item), 384, 512, 6);
    s.add(numbered("mkup_use_zoomer%d.png", item), 384, 512, 15);
  }
  s.add("Mkup_girl_bottom_panel.png", 383, 74, 12);
  // The photo hides the tools and buttons but keeps the bar, its arrows and the blusher brush.
  if (!photo) s.add("blusher_box.png", 370, 110, 12);
  s.add("blusher_tool.png", 390, 110, 12);
  if (item && !photo) {
    // The lipstick grid brought in, as a cell touch leaves it.
    s.add("Mkupside_panel.png", 709, 530, 10);
    for (int row = 0; row < 5; ++row) {
      Place c{numbered("Girl_Makeup_Side_Lips_%d.png", row + 1), 660, 694.0 - 110 * row, 1, 1, 10};
      c.ax = c.ay = 0;
      c.clipY0 = 254;
      c.clipY1 = 804;
      s.add(c);
    }
  }
  s.add(Place{"mkupnext_down.png", 70, 75, 1, 1, 12, 200 / 255.0, true});
  s.add("mkupnext_down.png", 700, 75, 12);
  if (photo)
    s.add("frame_1.png", 384, 512, 101);
  else
    cornerButtons(s, true);
  return s;
}

// The makeup tool panel on page `page`, over the default face.
Stage makeupPage(int page) {
  struct Tool {
    const char* name;
    double x, y;
  };
  static const std::vector<std::vector<Tool>> pages = {
      {{"blusher_box.png", 370, 110}, {"blusher_tool.png", 390, 110}},
      {{"eyeshadow_box.png", 370, 120}, {"paneluse_eyeshadow_tool.png", 370, 115}},
      {{"eyebrow_tool.png", 360, 85}},
      {{"panel_maskara_tool.png", 360, 135}, {"use_maskara_tool.png", 415, 170}},
      {{"lips_tool.png", 380, 145}},
      {{"eyeball_tool.png", 380, 105}},
      {{"BindiBox.png", 380, 100}},
      {{"NathBox.png", 380, 100}},
      {{"earring_tool.png", 380, 115}},
      {{"necklash_box.png", 380, 110}},
      {{"Zoomer_icon.png", 380, 110}}};
  Stage s;
  s.add("Girl_Makeup_BG.png", 384, 512);
  s.add("Girl_Makeup_char.png", 384, 512);
  s.add("Mkup_girl_bottom_panel.png", 383, 74, 12);
  for (const Tool& t : pages[page]) s.add(t.name, t.x, t.y, 12);
  s.add(Place{"mkupnext_down.png", 70, 75, 1, 1, 12, page == 0 ? 200 / 255.0 : 1, true});
  s.add("mkupnext_down.png", 700, 75, 12);
  return s;
}

// The dress-up figure. `item` 0 is the default face, undressed; 1..8 wears that item of every
// wardrobe category with the makeup choices of the same number and the given grid open.
Stage dressup(int item, int grid, bool withFrame) {
  Stage s;
  const double k = 0.2, ke = 0.19;
  s.add("dbg3.png", 384, 512);
  s.add("d_character.png", 372, 458);
  if (item) {
    s.add(Place{numbered("Girl_Makeup_Use_Eyebrow_%d.png", item), 370, 813, k, k});
    s.add(Place{numbered("Use_Bind%d.png", item), 370, 813, k, k});
    s.add(Place{numbered("Use_Nath_%d.png", item), 370, 813, k, k, 5});
  } else {
    s.add("d_eyebrow.png", 372, 458);
  }
  s.add("d_whiteeye.png", 372, 458, 5);
  if (item)
    s.add(Place{numbered("Girl_Makeup_Use_Eyeball_%d.png", item), 370, 813, k, k, 5});
  else
    s.add("d_eyeball.png", 372, 458, 5);
  s.add("d_eyeliner.png", 372, 458, 5);
  if (item) {
    s.add(Place{numbered("Girl_Makeup_Use_Blush_%d.png", item), 370, 813, k, k});
    s.add(Place{numbered("Girl_Makeup_Use_Lips_%d.png", item), 370, 813, k, k});
    s.add(Place{numbered("Girl_Makeup_Use_Eyeshadow_%d.png", item), 371, 813, ke, ke, 3});
    s.add(Place{numbered("Girl_Makeup_Use_Maskara_%d.png", item), 371, 813, ke, ke, 7});
  } else {
    s.add("d_lipslips.png", 372, 458);
  }
  if (item) {
    const bool saree = item % 2 == 1;
    s.add(numbered("d_use_shoes_%d.png", item), 372, 458);
    s.add(numbered("d_use_bangles_%d.png", item), 372, 458);
    s.add(numbered(saree ? "d_use_saree_%d.png" : "d_use_dress_%d.png", item), 372, 458);
    s.add(numbered("d_use_purse%d.png", item), 372, 458);
    s.add(numbered("d_use_neckless_%d.png", item), 372, 458);
    s.add(numbered("d_use_hair_%d.png", item), 372, 458, 10);
    s.add(numbered("d_use_zomer_%d.png", item), 372, 458, 10);
    s.add(numbered("d_use_earring%d.png", item), 372, 458, 10);
  } else {
    s.add("d_hair.png", 372, 458, 10);
  }
  if (withFrame) {
    s.add("frame_1.png", 384, 512, 101);
    return s;
  }
  static const double buttonY[] = {752, 659, 566, 473, 380, 287, 194, 100};
  for (int b = 0; b < 8; ++b) s.add(numbered("panelbutton%d.png", b + 1), 57, buttonY[b]);
  if (grid) {
    static const char* cells[] = {"d_panel_saree_%d.png",    "d_panel_dress_%d.png", "d_panel_shoes_%d.png",
                                  "d_panel_bangles_%d.png",  "d_panel_hair_%d.png",  "d_panel_zomer_%d.png",
                                  "d_panel_neckless_%d.png", "d_panel_purse_%d.png"};
    static const double cellX[] = {10, 8, 8, -5, 6, -10, -10, -30};
    static const double cellSy[] = {0.9, 0.85, 0.85, 1, 0.85, 0.85, 0.85, 0.85};
    s.add("side_panel.png", 705, 480);
    for (int row = 0; row < 5; ++row) {
      Place c{numbered(cells[grid - 1], row + 1),
              670 + cellX[grid - 1],
              661.0 - 150 * row,
              1,
              cellSy[grid - 1],
              10};
      c.ax = c.ay = 0;
      c.clipY0 = 161;
      c.clipY1 = 811;
      s.add(c);
    }
  }
  s.add("home_btn.png", 692, 875);
  s.add("view_btn.png", 692, 51);
  s.add("more_btn.png", 60, 875, 10);
  return s;
}

}  // namespace

bool writePreviews(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::map<std::string, Picture> cache;
  std::vector<std::pair<std::string, Stage>> stills;
  stills.emplace_back("spa-start", spa(0, false, false));
  stills.emplace_back("spa-masked", spa(1, true, false, true));
  stills.emplace_back("spa-done", spa(3, false, true));
  stills.emplace_back("spa-page2", spa(2, false, false));
  stills.emplace_back("spa-page4", spa(4, false, true));
  stills.emplace_back("makeup-start", makeup(0, true));
  stills.emplace_back("makeup-open", makeup(0, false));
  for (int n : {2, 5, 7}) {
    stills.emplace_back(numbered("makeup-item%d", n), makeup(n, false));
    stills.emplace_back(numbered("makeup-item%d-closed", n), makeup(n, true));
  }
  for (int page = 0; page <= 10; ++page)
    stills.emplace_back(numbered("makeup-page%02d", page), makeupPage(page));
  stills.emplace_back("dressup-start", dressup(0, 0, false));
  for (int n = 1; n <= 8; ++n) stills.emplace_back(numbered("dressup-item%d", n), dressup(n, n, false));
  stills.emplace_back("photo-dressup", dressup(3, 0, true));
  stills.emplace_back("photo-makeup", makeup(5, false, true));
  bool ok = true;
  for (const auto& [name, stage] : stills) ok &= writePng(stage.compose(cache), dir + "/" + name + ".png");
  // The photo card: the saved picture at 0.7 over the scene, its buttons in its own space.
  const Picture photo = dressup(3, 0, true).compose(cache);
  Stage card = dressup(3, 0, false);
  Place shot{"photo", 384, 512, 0.7, 0.7, 100};
  shot.still = &photo;
  card.add(shot);
  card.add(
      Place{"cancel_btn.png", 384 + 0.7 * (768 / 2.0 - 20), 512 + 0.7 * (1024 / 2.0 - 20), 0.7, 0.7, 101});
  card.add(Place{"share_btn.png", 384 - 0.7 * 125, 512 + 0.7 * (40 - 512), 0.7, 0.7, 101});
  card.add(Place{"home_btn.png", 384 + 0.7 * 125, 512 + 0.7 * (40 - 512), 0.7, 0.7, 101});
  ok &= writePng(card.compose(cache), dir + "/photo-card.png");
  return ok;
}

}  // namespace artgen
