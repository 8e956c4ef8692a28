#include "dressup/Wardrobe.h"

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

// The saree and the dress share the one `dress` slot, so either replaces the other. The purse's
// worn pictures have no underscore before the number.
// clang-format off
const Category kCategories[8] = {
  {2080, "saree", kit::Numbered{"d_panel_saree_%zd.png", 8}, 10.f, kSareeCell,
   &DressupView::dress, kit::Numbered{"d_use_saree_%d.png", 8}, kDress, kDressSparkle, 0, {}},
  {2020, "dress", kit::Numbered{"d_panel_dress_%zd.png", 8}, 8.f, kScreen,
   &DressupView::dress, kit::Numbered{"d_use_dress_%d.png", 8}, kDress, kDressSparkle, 0, {}},
  {2040, "shoes", kit::Numbered{"d_panel_shoes_%zd.png", 8}, 8.f, kScreen,
   &DressupView::shoes, kit::Numbered{"d_use_shoes_%d.png", 8}, kDress, kSparkle, 1, {{387, 49}}},
  {3010, "bangles", kit::Numbered{"d_panel_bangles_%zd.png", 8}, -5.f, kScreenFull,
   &DressupView::bangles, kit::Numbered{"d_use_bangles_%d.png", 8}, kDress, kSparkle, 2, {{219, 594}, {524, 596}}},
  {2010, "hair", kit::Numbered{"d_panel_hair_%zd.png", 8}, 6.f, kScreen,
   &DressupView::hair, kit::Numbered{"d_use_hair_%d.png", 8}, kDress, kSparkle, 1, {{380, 879}}},
  {3000, "zoomer", kit::Numbered{"d_panel_zomer_%zd.png", 8}, -10.f, kScreen,
   &DressupView::zoomer, kit::Numbered{"d_use_zomer_%d.png", 8}, kDress, kSparkle, 1, {{343, 868}}},
  {2030, "necklace", kit::Numbered{"d_panel_neckless_%zd.png", 8}, -10.f, kScreen,
   &DressupView::neckless, kit::Numbered{"d_use_neckless_%d.png", 8}, kDress, kSparkle, 1, {{369, 735}}},
  {2050, "purse", kit::Numbered{"d_panel_purse_%zd.png", 8}, -30.f, kScreen,
   &DressupView::purse, kit::Numbered{"d_use_purse%d.png", 8}, kDress, kSparkle, 1, {{540, 561}}},
};
// clang-format on

}  // namespace

const Category (&categories())[8] { return kCategories; }

const Category* categoryOfTag(int tag) {
  for (const Category& c : kCategories)
    if (c.tag == tag) return &c;
  return nullptr;
}

}  // namespace wardrobe
