/*
 * Static tables that drive the makeup scene: which grid, item pictures, sounds, tools and panel
 * positions belong together, all written as pointers to members of MakeUp_Girl, so one row serves
 * any instance through this->*. Touch and grid code loops over the rows: a tool pick arms a tool
 * and brings in its grid, a cell touch looks its category up by the grid's tag, and a drag or
 * release reads the dragged tool's row. The tables hold no state of their own; choices go to the
 * N_ globals and to scene members. Several tables repeat the same facts, such as page numbers and
 * resting places, and have to change together.
 */
#include "makeup/MakeupTables.h"

#include "state/Globals.h"

namespace makeup {

namespace {

using M = MakeUp_Girl;

// The tag must equal the one its table view carries, since that is the only link from a touched
// cell to its row. Touching the third cell in the table tagged 104 gives item 3: maskaraclear
// runs, then maskara_sel, N_maskara and maskara_chosen all become 3. A RubbedOn row needs both a
// redraw method and a selection member, because tableCellTouched uses them without a null check;
// the last member is optional. ShownAtOnce rows end at the kind, as that branch reads none of the
// three.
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

// The grids slid out to design x 1000 when an arrow turns the page or a photo is taken. Every grid
// in kCategories has to be here as well, or it would stay in view over the next page; the order
// has no effect.
const Member<GridView*> kGridsSentAway[] = {
    &M::eyeshadow_grid, &M::maskara_grid, &M::lips_grid,    &M::blush_grid,
    &M::eyeball_grid,   &M::earring_grid, &M::bindi_grid,   &M::nath_grid,
    &M::neckless_grid,  &M::zoomer_grid,  &M::eyebrow_grid,
};

// The last number is 0 for the five rubbed-on sets and 4 to 15 for the six shown at once. None may
// use 1, the level liftUnderOverlay keeps for the eye whites and eyebrows. The eyeshadow and
// mascara patterns are repeated in the eye-state code, so renamed pictures must be changed in both
// places.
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

// A touch is tested against every row without stopping at the first hit, so overlapping boxes
// would both react. A row with an inHandPicture must also name inHand, which is dereferenced then.
// A null armed marks a tool that only opens its grid. The hintEntry is the tool's page plus one
// and must be unique: picking the same tool twice running shows its hints once, and picking
// another tool clears the mark. An empty second hint spot is skipped.
const ToolPick kToolPicks[] = {
    {.hit = &M::eyebrow_tool,
     .alsoHit = nullptr,
     .sound = "EyeBrow1.mp3",
     .opensEyes = false,
     .armed = &M::eyebrow_held,
     .inHand = &M::eyebrow_tool,
     .inHandPicture = "useeyebrow_tool.png",
     .pulsed = &M::eyebrow_tool,
     .grid = &M::eyebrow_grid,
     .gridX = 655,
     .hintEntry = 3,
     .hints = {{{&M::hint_left, {270, 670}}, {&M::hint_right, {500, 670}}}}},
    {.hit = &M::eyeshadow_box,
     .alsoHit = nullptr,
     .sound = "Eyeshadow (1).mp3",
     .opensEyes = true,
     .armed = &M::eyeshadow_held,
     .inHand = &M::eyeshadow_tool,
     .inHandPicture = "use_eyeshadow_tool.png",
     .pulsed = &M::eyeshadow_box,
     .grid = &M::eyeshadow_grid,
     .gridX = 670,
     .hintEntry = 2,
     .hints = {{{&M::hint_left, {215, 645}}, {&M::hint_right, {500, 645}}}}},
    {.hit = &M::maskara_tube,
     .alsoHit = &M::maskara_wand,
     .sound = "iliner.mp3",
     .opensEyes = true,
     .armed = &M::maskara_held,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::maskara_tube,
     .grid = &M::maskara_grid,
     .gridX = 670,
     .hintEntry = 4,
     .hints = {{{&M::hint_left, {250, 650}}, {&M::hint_right, {500, 650}}}}},
    {.hit = &M::lips_tool,
     .alsoHit = nullptr,
     .sound = "Lipstick (2).mp3",
     .opensEyes = false,
     .armed = &M::lips_held,
     .inHand = &M::lips_tool,
     .inHandPicture = "use_lipstick.png",
     .pulsed = &M::lips_tool,
     .grid = &M::lips_grid,
     .gridX = 660,
     .hintEntry = 5,
     .hints = {{{&M::hint_spot, {390, 435}}, {}}}},
    {.hit = &M::blusher_box,
     .alsoHit = &M::blusher_tool,
     .sound = "Blush (1).mp3",
     .opensEyes = false,
     .armed = &M::blush_held,
     .inHand = &M::blusher_tool,
     .inHandPicture = "useblusher_tool.png",
     .pulsed = &M::blusher_box,
     .grid = &M::blush_grid,
     .gridX = 665,
     .hintEntry = 1,
     .hints = {{{&M::hint_left, {280, 475}}, {&M::hint_right, {512, 475}}}}},
    {.hit = &M::eyeball_tool,
     .alsoHit = nullptr,
     .sound = "Eyelens (2).mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::eyeball_tool,
     .grid = &M::eyeball_grid,
     .gridX = 670,
     .hintEntry = 6,
     .hints = {{{&M::hint_left, {280, 585}}, {&M::hint_right, {480, 585}}}}},
    {.hit = &M::earring_tool,
     .alsoHit = nullptr,
     .sound = "Earings (4).mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::earring_tool,
     .grid = &M::earring_grid,
     .gridX = 680,
     .hintEntry = 9,
     .hints = {{{&M::hint_left, {200, 500}}, {&M::hint_right, {553, 500}}}}},
    {.hit = &M::bindi_box,
     .alsoHit = nullptr,
     .sound = "iliner.mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::bindi_box,
     .grid = &M::bindi_grid,
     .gridX = 670,
     .hintEntry = 7,
     .hints = {{{&M::hint_spot, {384, 650}}, {}}}},
    {.hit = &M::nath_box,
     .alsoHit = nullptr,
     .sound = "iliner.mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::nath_box,
     .grid = &M::nath_grid,
     .gridX = 670,
     .hintEntry = 8,
     .hints = {{{&M::hint_spot, {410, 505}}, {}}}},
    {.hit = &M::neckless_box,
     .alsoHit = nullptr,
     .sound = "iliner.mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::neckless_box,
     .grid = &M::neckless_grid,
     .gridX = 660,
     .hintEntry = 10,
     .hints = {{{&M::hint_spot, {384, 265}}, {}}}},
    {.hit = &M::zoomer_icon,
     .alsoHit = nullptr,
     .sound = "iliner.mp3",
     .opensEyes = false,
     .armed = nullptr,
     .inHand = nullptr,
     .inHandPicture = nullptr,
     .pulsed = &M::zoomer_icon,
     .grid = &M::zoomer_grid,
     .gridX = 660,
     .hintEntry = 11,
     .hints = {{{&M::hint_spot, {192, 826}}, {}}}},
};

// Row order matters: putBack and restToolsAtTheirHeight use the row index for tool_rest_y too.
// Each held flag must be the one armed in kToolPicks, and page and home x must agree with kPages.
// If the mascara wand, page 3, is let go while page 4 is showing, it goes to x -200; on page 2 it
// goes to 1000. The wand needs no stopsActions, since its pick squeezes the tube and leaves the
// wand's scale alone. A selection of 0 still lets the tool move and rub, but changes no item's
// visibility.
const DraggedTool kDraggedTools[] = {
    {.held = &M::eyebrow_held,
     .tool = &M::eyebrow_tool,
     .toolOffset = {15, 70},
     .brushOffset = {30, 160},
     .selection = &M::eyebrow_sel,
     .items = &M::eyebrow_use,
     .page = 2,
     .home = {360, 85},
     .picture = "eyebrow_tool.png",
     .stopsActions = true,
     .shownOnRelease = nullptr},
    {.held = &M::eyeshadow_held,
     .tool = &M::eyeshadow_tool,
     .toolOffset = {0, 60},
     .brushOffset = {0, 135},
     .selection = &M::eyeshadow_sel,
     .items = &M::eyeshadow_use,
     .page = 1,
     .home = {370, 115},
     .picture = "paneluse_eyeshadow_tool.png",
     .stopsActions = true,
     .shownOnRelease = nullptr},
    {.held = &M::maskara_held,
     .tool = &M::maskara_wand,
     .toolOffset = {7, 90},
     .brushOffset = {10, 180},
     .selection = &M::maskara_sel,
     .items = &M::maskara_use,
     .page = 3,
     .home = {415, 170},
     .picture = nullptr,
     .stopsActions = false,
     .shownOnRelease = &M::maskara_tube},
    {.held = &M::lips_held,
     .tool = &M::lips_tool,
     .toolOffset = {0, 60},
     .brushOffset = {0, 135},
     .selection = &M::lips_sel,
     .items = &M::lips_use,
     .page = 4,
     .home = {380, 145},
     .picture = "lips_tool.png",
     .stopsActions = true,
     .shownOnRelease = nullptr},
    {.held = &M::blush_held,
     .tool = &M::blusher_tool,
     .toolOffset = {12, 60},
     .brushOffset = {25, 140},
     .selection = &M::blush_sel,
     .items = &M::blush_use,
     .page = 0,
     .home = {390, 110},
     .picture = "blusher_tool.png",
     .stopsActions = true,
     .shownOnRelease = nullptr},
};

// The blusher's 390 is also its home x in kDraggedTools, so a released tool and a turned page
// leave it at the same spot.
const PageTool kPage0[] = {{&M::blusher_box, 370}, {&M::blusher_tool, 390}};
// Reached going back, the eyeshadow pair comes in faster than any other page.
const PageTool kPage1[] = {{&M::eyeshadow_box, 370, -1.f, 1.0f}, {&M::eyeshadow_tool, 370, -1.f, 1.0f}};
const PageTool kPage2[] = {{&M::eyebrow_tool, 360}};
// Tube and wand are separate nodes that slide together, the wand resting 55 design units further
// along.
const PageTool kPage3[] = {{&M::maskara_tube, 360}, {&M::maskara_wand, 415}};
const PageTool kPage4[] = {{&M::lips_tool, 380}};
// Reached going back, the eye-lens case stops a little further left.
const PageTool kPage5[] = {{&M::eyeball_tool, 380, 350}};
const PageTool kPage6[] = {{&M::bindi_box, 380}};
const PageTool kPage7[] = {{&M::nath_box, 380}};
const PageTool kPage8[] = {{&M::earring_tool, 380}};
const PageTool kPage9[] = {{&M::neckless_box, 380}};
const PageTool kPage10[] = {{&M::zoomer_icon, 380}};
// The position in this array is the page number. OpenEyeMakup tests for page 3, the paging code
// takes 10 as the last page, and kDraggedTools stores page numbers, so moving or adding a page
// means changing those too.
const std::span<const PageTool> kPages[] = {kPage0, kPage1, kPage2, kPage3, kPage4, kPage5,
                                            kPage6, kPage7, kPage8, kPage9, kPage10};

}  // namespace

std::span<const Category> categories() { return kCategories; }

// Returns a pointer into the static table, valid for the whole run, or null when no row has the
// tag, as with 105. Tags are distinct, so the first match is the only one.
const Category* categoryOfTag(int tag) {
  for (const Category& c : kCategories)
    if (c.tag == tag) return &c;
  return nullptr;
}

std::span<const Member<GridView*>> gridsSentAway() { return kGridsSentAway; }
std::span<const ItemLayer> itemLayers() { return kItemLayers; }
std::span<const ToolPick> toolPicks() { return kToolPicks; }
// Callers index this span as well as loop over it, and the index picks the matching tool_rest_y
// entry.
std::span<const DraggedTool> draggedTools() { return kDraggedTools; }
// panel_scroll walks these spans to build a fresh layout for each arrow press, resolving the
// member pointers to the scene's own sprites.
std::span<const std::span<const PageTool>> pages() { return kPages; }

}  // namespace makeup
