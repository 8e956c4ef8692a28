// Every painter of the pack. Each draws with y up in the coordinates its catalogue row's frame
// sets up: design coordinates for pictures that line up with a scene, local ones around (0, 0)
// for props and buttons. `n` is the item number 1..8 of a family, 0 for a single picture.
#pragma once

#include <cairo.h>

namespace artgen::art {

// Front screens.
void titleBackground(cairo_t* cr, int n);
void loadingPortrait(cairo_t* cr, int n);
void loadingDot(cairo_t* cr, int n);
void loadingBarFrame(cairo_t* cr, int n);
void loadingBarFill(cairo_t* cr, int n);
void titleGirl(cairo_t* cr, int n);  // 1 eyes open, 2 eyes closed
void titleWord(cairo_t* cr, int n);
void titleText(cairo_t* cr, int n);
void selectionBackground(cairo_t* cr, int n);
void activityCard(cairo_t* cr, int n);    // 1 spa, 2 makeup, 3 dress-up
void selectionArrow(cairo_t* cr, int n);  // 1 next, 2 previous
void photoFrame(cairo_t* cr, int n);
void flash(cairo_t* cr, int n);

// Buttons, round and glossy.
enum Icon {
  kPlay = 1,
  kMore,
  kSound,
  kMute,
  kHome,
  kPrevious,
  kNext,
  kRefresh,
  kSettings,
  kCamera,
  kShare,
  kCancel,
  kClose
};
void button(cairo_t* cr, int icon);
void bigHomeButton(cairo_t* cr, int n);

// Spa.
void spaBackground(cairo_t* cr, int n);
void spaCharacter(cairo_t* cr, int n);
void spaLips(cairo_t* cr, int n);
void spaEyeballs(cairo_t* cr, int n);
void spaEyeliner(cairo_t* cr, int n);
void spaBrows(cairo_t* cr, int n);
void spaClosedEyes(cairo_t* cr, int n);
void spaDirt(cairo_t* cr, int n);
void spaMask(cairo_t* cr, int n);  // 1..3
void spaTowel(cairo_t* cr, int n);
void spaPimple(cairo_t* cr, int n);  // 1 whole, 2..6 squeeze frames
void strayHair(cairo_t* cr, int n);  // 1, 2
void waterDrop(cairo_t* cr, int n);
void spaPanel(cairo_t* cr, int n);
void spaArrow(cairo_t* cr, int n);
void scrubBowl(cairo_t* cr, int n);    // panel_toolN: the mask bowl
void scrubIcon(cairo_t* cr, int n);    // panel_toolN_1: the scrubber on the panel
void scrubInHand(cairo_t* cr, int n);  // use_toolN
void shower(cairo_t* cr, int n);       // 1 panel, 2 in hand
void towel(cairo_t* cr, int n);        // 1 folded, 2 in hand
void cucumberPlate(cairo_t* cr, int n);
void cucumberSlice(cairo_t* cr, int n);  // 1 on the plate, 2 on the eye
void steamer(cairo_t* cr, int n);
void tweezers(cairo_t* cr, int n);    // 1 panel, 2 closed, 3 open
void pimpleTool(cairo_t* cr, int n);  // 1 panel, 2 hand open, 3 hand squeezing
void magnifier(cairo_t* cr, int n);
void softBrush(cairo_t* cr, int n);  // radius in points

// Makeup close-up.
void makeupBackground(cairo_t* cr, int n);
void makeupCharacter(cairo_t* cr, int n);
void makeupDefaultBrows(cairo_t* cr, int n);
void makeupWhites(cairo_t* cr, int n);
void makeupDefaultIrises(cairo_t* cr, int n);
void makeupDefaultLiner(cairo_t* cr, int n);
void makeupHair(cairo_t* cr, int n);
void makeupClosedEyes(cairo_t* cr, int n);
void makeupClosedLiner(cairo_t* cr, int n);
void closedMascara(cairo_t* cr, int n);
void eyeshadowItem(cairo_t* cr, int n);
void mascaraItem(cairo_t* cr, int n);
void eyebrowItem(cairo_t* cr, int n);
void irisItem(cairo_t* cr, int n);
void blushItem(cairo_t* cr, int n);
void lipsItem(cairo_t* cr, int n);
void earringItem(cairo_t* cr, int n);
void bindiItem(cairo_t* cr, int n);
void nathItem(cairo_t* cr, int n);
void necklaceItem(cairo_t* cr, int n);
void zoomerItem(cairo_t* cr, int n);
// Cells of the makeup grids (85 × 110, drawn in [0, 85] × [0, 110]).
void irisCell(cairo_t* cr, int n);
void eyebrowCell(cairo_t* cr, int n);
void eyeshadowCell(cairo_t* cr, int n);
void mascaraCell(cairo_t* cr, int n);
void earringCell(cairo_t* cr, int n);
void blushCell(cairo_t* cr, int n);
void lipsCell(cairo_t* cr, int n);
void bindiCell(cairo_t* cr, int n);
void nathCell(cairo_t* cr, int n);
void necklaceCell(cairo_t* cr, int n);
void zoomerCell(cairo_t* cr, int n);
void makeupCellMark(cairo_t* cr, int n);  // over the chosen cell, same box
void makeupPanel(cairo_t* cr, int n);
void makeupSidePanel(cairo_t* cr, int n);
void makeupArrow(cairo_t* cr, int n);
enum MakeupTool {
  kBlushBox = 1,
  kBlushBrush,
  kBlushBrushUse,
  kShadowBox,
  kShadowTool,
  kShadowToolUse,
  kBrowPencil,
  kBrowPencilUse,
  kMascaraTube,
  kMascaraWand,
  kLipstick,
  kLipstickUse,
  kLipstickCap,
  kLensCase,
  kBindiBox,
  kNathBox,
  kEarringBox,
  kNecklaceBox,
  kZoomerBox
};
void makeupTool(cairo_t* cr, int tool);

// Dress-up.
void dressupBackground(cairo_t* cr, int n);
// The dress-up's room; without its side drapes where only a middle part of it is seen.
void dressingRoom(cairo_t* cr, bool drapes);
void figure(cairo_t* cr, int n);
void figureBrows(cairo_t* cr, int n);
void figureIrises(cairo_t* cr, int n);
void figureLips(cairo_t* cr, int n);
void figureWhites(cairo_t* cr, int n);
void figureLiner(cairo_t* cr, int n);
void figureHair(cairo_t* cr, int n);  // 0 the default hair, 1..8 the hairstyles
void sareeItem(cairo_t* cr, int n);
void dressItem(cairo_t* cr, int n);
void shoesItem(cairo_t* cr, int n);
void banglesItem(cairo_t* cr, int n);
void figureZoomer(cairo_t* cr, int n);
void figureNecklace(cairo_t* cr, int n);
void figureEarrings(cairo_t* cr, int n);
void purseItem(cairo_t* cr, int n);
// Wardrobe cells; each draws its picture in its own box (see the catalogue's frames).
void sareeCell(cairo_t* cr, int n);
void dressCell(cairo_t* cr, int n);
void shoesCell(cairo_t* cr, int n);
void banglesCell(cairo_t* cr, int n);
void hairCell(cairo_t* cr, int n);
void zoomerWardrobeCell(cairo_t* cr, int n);
void necklaceWardrobeCell(cairo_t* cr, int n);
void purseCell(cairo_t* cr, int n);
void wardrobeCellMark(cairo_t* cr, int n);  // over the chosen cell, drawn in [0, 80] × [0, 150]
void categoryButton(cairo_t* cr, int n);
void dressupSidePanel(cairo_t* cr, int n);

// Particle textures.
enum ParticleTexture { kSparkle = 1, kPetal, kStar, kDrop, kSmoke, kBlossom, kGlitter };
void particleTexture(cairo_t* cr, int n);

}  // namespace artgen::art
