#include "makeup/MakeupTables.h"

#include "app/Globals.h"

namespace makeup {

namespace {

using M = MakeUp_Girl;

const Category kCategories[] = {
    {101, &M::eyeball_grid, kit::Numbered{"Girl_Makeup_Side_Eyeball_%zd.png", 8}, &N_eyeball, &M::eyeball_use,
     "iball1.mp3", Kind::ShownAtOnce},
    {102, &M::eyebrow_grid, kit::Numbered{"Girl_Makeup_Side_Eyebrow_%zd.png", 8}, &N_eyebrow, &M::eyebrow_use,
     "eyebrow.mp3", Kind::RubbedOn, &M::eyebrwoclear, &M::eyebrow_sel},
    {103, &M::eyeshadow_grid, kit::Numbered{"Girl_Makeup_Side_Eyeshadow_%zd.png", 8}, &N_eyeshadow,
     &M::eyeshadow_use, "Eyeshadow.mp3", Kind::RubbedOn, &M::eyeshadowoclear, &M::eyeshadow_sel,
     &M::eyeshadow_chosen},
    {104, &M::maskara_grid, kit::Numbered{"Girl_Makeup_Side_Maskara_%zd.png", 8}, &N_maskara, &M::maskara_use,
     "Necklace.mp3", Kind::RubbedOn, &M::maskaraclear, &M::maskara_sel, &M::maskara_chosen},
    {106, &M::earring_grid, kit::Numbered{"Girl_Makeup_Side_Earring_%zd.png", 8}, &N_earring, &M::earring_use,
     "Hair.mp3", Kind::ShownAtOnce},
    {107, &M::blush_grid, kit::Numbered{"Girl_Makeup_Side_Blush_%zd.png", 8}, &N_blusher, &M::blush_use,
     "Blush.mp3", Kind::RubbedOn, &M::blusherclear, &M::blush_sel},
    {108, &M::lips_grid, kit::Numbered{"Girl_Makeup_Side_Lips_%zd.png", 8}, &N_lips, &M::lips_use, "Lips.mp3",
     Kind::RubbedOn, &M::lipsclear, &M::lips_sel},
    {109, &M::bindi_grid, kit::Numbered{"Panal_Bindi%zd.png", 8}, &N_bindi, &M::bindi_use, "Hair.mp3",
     Kind::ShownAtOnce},
    {110, &M::nath_grid, kit::Numbered{"Panal_Nath_%zd.png", 8}, &N_nath, &M::nath_use, "Hair.mp3",
     Kind::ShownAtOnce},
    {111, &M::neckless_grid, kit::Numbered{"Panal_neckless%zd.png", 8}, &N_neckless, &M::neckless_use,
     "Hair.mp3", Kind::ShownAtOnce},
    {112, &M::zoomer_grid, kit::Numbered{"mkup_panal_zoomer%zd.png", 8}, &N_zoomer, &M::zoomer_use,
     "Hair.mp3", Kind::ShownAtOnce},
};

const Member<GridView*> kGridsSentAway[] = {
    &M::eyeshadow_grid, &M::maskara_grid, &M::lips_grid,    &M::blush_grid,
    &M::eyeball_grid,   &M::earring_grid, &M::bindi_grid,   &M::nath_grid,
    &M::neckless_grid,  &M::zoomer_grid,  &M::eyebrow_grid,
};

const ItemLayer kItemLayers[] = {
    {&M::eyeshadow_use, kit::Numbered{"Girl_Makeup_Use_Eyeshadow_%d.png", 8}, {383, 554}, 0},
    {&M::maskara_use, kit::Numbered{"Girl_Makeup_Use_Maskara_%d.png", 8}, {384, 553}, 0},
    {&M::eyebrow_use, kit::Numbered{"Girl_Makeup_Use_Eyebrow_%d.png", 8}, {385, 555}, 0},
    {&M::eyeball_use, kit::Numbered{"Girl_Makeup_Use_Eyeball_%d.png", 8}, {384, 551}, 4},
    {&M::blush_use, kit::Numbered{"Girl_Makeup_Use_Blush_%d.png", 8}, {384, 550}, 0},
    {&M::lips_use, kit::Numbered{"Girl_Makeup_Use_Lips_%d.png", 8}, {387, 551}, 0},
    {&M::earring_use, kit::Numbered{"Girl_Makeup_Use_Earring_%d.png", 8}, {384, 512}, 12},
    {&M::bindi_use, kit::Numbered{"Use_Bind%d.png", 8}, {387, 551}, 12},
    {&M::nath_use, kit::Numbered{"Use_Nath_%d.png", 8}, {387, 551}, 12},
    {&M::neckless_use, kit::Numbered{"makup_necless_%d.png", 8}, {384, 512}, 6},
    {&M::zoomer_use, kit::Numbered{"mkup_use_zoomer%d.png", 8}, {384, 512}, 15},
};

const ToolPick kToolPicks[] = {
    {&M::eyebrow_tool,
     nullptr,
     "EyeBrow1.mp3",
     false,
     &M::eyebrow_held,
     &M::eyebrow_tool,
     "useeyebrow_tool.png",
     &M::eyebrow_tool,
     &M::eyebrow_grid,
     655,
     3,
     {{{&M::hint_left, {270, 670}}, {&M::hint_right, {500, 670}}}}},
    {&M::eyeshadow_box,
     nullptr,
     "Eyeshadow (1).mp3",
     true,
     &M::eyeshadow_held,
     &M::eyeshadow_tool,
     "use_eyeshadow_tool.png",
     &M::eyeshadow_box,
     &M::eyeshadow_grid,
     670,
     2,
     {{{&M::hint_left, {215, 645}}, {&M::hint_right, {500, 645}}}}},
    {&M::maskara_tube,
     &M::maskara_wand,
     "iliner.mp3",
     true,
     &M::maskara_held,
     nullptr,
     nullptr,
     &M::maskara_tube,
     &M::maskara_grid,
     670,
     4,
     {{{&M::hint_left, {250, 650}}, {&M::hint_right, {500, 650}}}}},
    {&M::lips_tool,
     nullptr,
     "Lipstick (2).mp3",
     false,
     &M::lips_held,
     &M::lips_tool,
     "use_lipstick.png",
     &M::lips_tool,
     &M::lips_grid,
     660,
     5,
     {{{&M::hint_spot, {390, 435}}, {}}}},
    {&M::blusher_box,
     &M::blusher_tool,
     "Blush (1).mp3",
     false,
     &M::blush_held,
     &M::blusher_tool,
     "useblusher_tool.png",
     &M::blusher_box,
     &M::blush_grid,
     665,
     1,
     {{{&M::hint_left, {280, 475}}, {&M::hint_right, {512, 475}}}}},
    {&M::eyeball_tool,
     nullptr,
     "Eyelens (2).mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::eyeball_tool,
     &M::eyeball_grid,
     670,
     6,
     {{{&M::hint_left, {280, 585}}, {&M::hint_right, {480, 585}}}}},
    {&M::earring_tool,
     nullptr,
     "Earings (4).mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::earring_tool,
     &M::earring_grid,
     680,
     9,
     {{{&M::hint_left, {200, 500}}, {&M::hint_right, {553, 500}}}}},
    {&M::bindi_box,
     nullptr,
     "iliner.mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::bindi_box,
     &M::bindi_grid,
     670,
     7,
     {{{&M::hint_spot, {384, 650}}, {}}}},
    {&M::nath_box,
     nullptr,
     "iliner.mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::nath_box,
     &M::nath_grid,
     670,
     8,
     {{{&M::hint_spot, {410, 505}}, {}}}},
    {&M::neckless_box,
     nullptr,
     "iliner.mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::neckless_box,
     &M::neckless_grid,
     660,
     10,
     {{{&M::hint_spot, {384, 265}}, {}}}},
    {&M::zoomer_icon,
     nullptr,
     "iliner.mp3",
     false,
     nullptr,
     nullptr,
     nullptr,
     &M::zoomer_icon,
     &M::zoomer_grid,
     660,
     11,
     {{{&M::hint_spot, {192, 826}}, {}}}},
};

const DraggedTool kDraggedTools[] = {
    {&M::eyebrow_held,
     &M::eyebrow_tool,
     {15, 70},
     {30, 160},
     &M::eyebrow_sel,
     &M::eyebrow_use,
     2,
     {360, 85},
     "eyebrow_tool.png",
     true,
     nullptr},
    {&M::eyeshadow_held,
     &M::eyeshadow_tool,
     {0, 60},
     {0, 135},
     &M::eyeshadow_sel,
     &M::eyeshadow_use,
     1,
     {370, 115},
     "paneluse_eyeshadow_tool.png",
     true,
     nullptr},
    {&M::maskara_held,
     &M::maskara_wand,
     {7, 90},
     {10, 180},
     &M::maskara_sel,
     &M::maskara_use,
     3,
     {415, 170},
     nullptr,
     false,
     &M::maskara_tube},
    {&M::lips_held,
     &M::lips_tool,
     {0, 60},
     {0, 135},
     &M::lips_sel,
     &M::lips_use,
     4,
     {380, 145},
     "lips_tool.png",
     true,
     nullptr},
    {&M::blush_held,
     &M::blusher_tool,
     {12, 60},
     {25, 140},
     &M::blush_sel,
     &M::blush_use,
     0,
     {390, 110},
     "blusher_tool.png",
     true,
     nullptr},
};

const PageTool kPage0[] = {{&M::blusher_box, 370}, {&M::blusher_tool, 390}};
// Reached going back, the eyeshadow pair comes in faster than any other page.
const PageTool kPage1[] = {{&M::eyeshadow_box, 370, -1.f, 1.0f}, {&M::eyeshadow_tool, 370, -1.f, 1.0f}};
const PageTool kPage2[] = {{&M::eyebrow_tool, 360}};
const PageTool kPage3[] = {{&M::maskara_tube, 360}, {&M::maskara_wand, 415}};
const PageTool kPage4[] = {{&M::lips_tool, 380}};
// Reached going back, the eye-lens case stops a little further left.
const PageTool kPage5[] = {{&M::eyeball_tool, 380, 350}};
const PageTool kPage6[] = {{&M::bindi_box, 380}};
const PageTool kPage7[] = {{&M::nath_box, 380}};
const PageTool kPage8[] = {{&M::earring_tool, 380}};
const PageTool kPage9[] = {{&M::neckless_box, 380}};
const PageTool kPage10[] = {{&M::zoomer_icon, 380}};
const std::span<const PageTool> kPages[] = {kPage0, kPage1, kPage2, kPage3, kPage4, kPage5,
                                            kPage6, kPage7, kPage8, kPage9, kPage10};

}  // namespace

std::span<const Category> categories() { return kCategories; }

const Category* categoryOfTag(int tag) {
  for (const Category& c : kCategories)
    if (c.tag == tag) return &c;
  return nullptr;
}

std::span<const Member<GridView*>> gridsSentAway() { return kGridsSentAway; }
std::span<const ItemLayer> itemLayers() { return kItemLayers; }
std::span<const ToolPick> toolPicks() { return kToolPicks; }
std::span<const DraggedTool> draggedTools() { return kDraggedTools; }
std::span<const std::span<const PageTool>> pages() { return kPages; }

}  // namespace makeup
