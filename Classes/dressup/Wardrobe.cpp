#include "dressup/Wardrobe.h"

#include <cstdio>

#include "dressup/DressupView.h"

namespace wardrobe {

namespace {

constexpr CellScale kScreen{false, 1.f, 0.85f};
constexpr CellScale kScreenFull{false, 1.f, 1.f};
// The saree's cell picture keeps its own proportions on every screen.
constexpr CellScale kSareeCell{true, 1.0f, 0.9f};

constexpr const char* kDress = "Dress.mp3";
constexpr const char* kDressSparkle = "Dressup.plist";
constexpr const char* kSparkle = "Tool_Complit.plist";

// The saree and the dress share the one `dress` slot, so either replaces the other.
const Category kCategories[8] = {
    {2080,
     "saree",
     "d_panel_saree_%d.png",
     10.f,
     kSareeCell,
     &DressupView::dress,
     "d_use_saree_%d.png",
     kDress,
     kDressSparkle,
     0,
     {}},
    {2020,
     "dress",
     "d_panel_dress_%d.png",
     8.f,
     kScreen,
     &DressupView::dress,
     "d_use_dress_%d.png",
     kDress,
     kDressSparkle,
     0,
     {}},
    {2040,
     "shoes",
     "d_panel_shoes_%d.png",
     8.f,
     kScreen,
     &DressupView::shoes,
     "d_use_shoes_%d.png",
     kDress,
     kSparkle,
     1,
     {{387, 49}}},
    {3010,
     "bangles",
     "d_panel_bangles_%d.png",
     -5.f,
     kScreenFull,
     &DressupView::bangles,
     "d_use_bangles_%d.png",
     kDress,
     kSparkle,
     2,
     {{219, 594}, {524, 596}}},
    {2010,
     "hair",
     "d_panel_hair_%d.png",
     6.f,
     kScreen,
     &DressupView::hair,
     "d_use_hair_%d.png",
     kDress,
     kSparkle,
     1,
     {{380, 879}}},
    {3000,
     "zoomer",
     "d_panel_zomer_%d.png",
     -10.f,
     kScreen,
     &DressupView::zoomer,
     "d_use_zomer_%d.png",
     kDress,
     kSparkle,
     1,
     {{343, 868}}},
    {2030,
     "necklace",
     "d_panel_neckless_%d.png",
     -10.f,
     kScreen,
     &DressupView::neckless,
     "d_use_neckless_%d.png",
     kDress,
     kSparkle,
     1,
     {{369, 735}}},
    // The purse's worn pictures have no underscore before the number.
    {2050,
     "purse",
     "d_panel_purse_%d.png",
     -30.f,
     kScreen,
     &DressupView::purse,
     "d_use_purse%d.png",
     kDress,
     kSparkle,
     1,
     {{540, 561}}},
};

}  // namespace

const Category (&categories())[8] { return kCategories; }

const Category* categoryOfTag(int tag) {
  for (const Category& c : kCategories)
    if (c.tag == tag) return &c;
  return nullptr;
}

std::string itemPicture(const char* format, int n) {
  char name[96];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

}  // namespace wardrobe
