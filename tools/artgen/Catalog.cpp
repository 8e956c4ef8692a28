/*
 * Holds the whole asset pack as one table: pictures, sounds, particle lists and copied files, each
 * a row with its name, its description and what is needed to make it. Building the table draws and
 * synthesizes nothing; rows only store function pointers, frames and lengths for later use. Small
 * helpers make the frames, and Table's methods turn one call into one row or a numbered run of
 * rows. The table is built on the first call of catalogue and shared from then on. sizeSpec puts a
 * row's size or length into words.
 */
#include "Catalog.h"

#include <cstdio>

#include "Art.h"
#include "Particles.h"
#include "Synth.h"
#include "Wardrobe.h"

namespace artgen {

namespace {

using PaintFn = void (*)(cairo_t*, int);

// A picture of exactly w × h whose middle shows the drawn point (ax, ay). To draw in a box that
// starts at (0, 0), pass half the size as the anchor. The braces follow the field order of Frame,
// so a reordering there has to be repeated here.
Frame fixed(double ax, double ay, int w, int h, bool opaque = false) { return {ax, ay, w, h, opaque}; }
// The zero size is what makes render crop to the content. The crop is symmetric about the anchor,
// so choose an anchor near the middle of the drawing: lips drawn around y = 334 but anchored at y
// = 512 would need a half height of at least 178, and so a picture over 356 high, mostly empty.
Frame fit(double ax, double ay) { return {ax, ay, 0, 0, false}; }
// For pictures drawn around their own origin, which then becomes their centre.
Frame local() { return fit(0, 0); }
// Opaque full-screen pictures, centred on the screen.
Frame screen() { return fixed(384, 512, 768, 1024, true); }
// Makeup grid cells: 85 × 110 points, anchored at their lower left.
Frame makeupCell() { return fixed(42.5, 55, 85, 110); }
// The box size depends on the category, so each wardrobe column can have its own. Anchoring at
// half the box puts the drawn origin at its lower left corner, and dividing by 2.0 keeps the half
// point of an odd size.
Frame wardrobeCell(int category) {
  const CellBox b = wardrobeCellBox(category);
  return fixed(b.width / 2.0, b.height / 2.0, b.width, b.height);
}

// fmt must take one int, as %d does. snprintf cuts the result at 159 characters instead of running
// past buf.
std::string format(const char* fmt, int n) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

// Collects the rows while build runs. Each method fills only the fields its kind uses and leaves
// the others at their defaults. Rows keep the order of the calls, and nothing checks for a name
// used twice, so names have to be kept unique by hand.
class Table {
 public:
  std::vector<Entry> rows;

  // Adds one picture. item is handed on as the painter's int argument, and its meaning belongs to
  // the painter: a family number, an enum value, a frame or even a radius.
  void pic(const std::string& name, Frame frame, const std::string& what, PaintFn paint, int item = 0) {
    Entry e;
    e.name = name;
    // The name alone decides the file format: "ms_bg.jpg" becomes Jpeg, and any other ending
    // becomes Png. That is why "dbg3.png" is a PNG although its frame is opaque. The length test
    // keeps size() - 4 from wrapping around on short names.
    e.kind = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0 ? Kind::Jpeg : Kind::Png;
    e.what = what;
    e.frame = frame;
    e.paint = paint;
    e.item = item;
    rows.push_back(std::move(e));
  }
  // A numbered family: `fmt` and `whatFmt` are filled with 1..count.
  void family(const char* fmt, int count, Frame frame, const char* whatFmt, PaintFn paint, int first = 1) {
    // count is the last number and not the number of rows: first = 2 with count = 6 adds the five
    // rows 2 to 6. The same n goes into the name, the description and the painter, so the three
    // cannot drift apart.
    for (int n = first; n <= count; ++n) pic(format(fmt, n), frame, format(whatFmt, n), paint, n);
  }
  // Nothing is synthesized here; the row keeps the function together with the wanted length and
  // the loop flag. The name is taken literally and does not pass through format.
  void sound(const std::string& name, double seconds, bool loops, const std::string& what, SynthFn synth) {
    Entry e;
    e.name = name;
    e.kind = Kind::Sound;
    e.what = what;
    e.seconds = seconds;
    e.loops = loops;
    e.synth = synth;
    rows.push_back(std::move(e));
  }
  // Keeps the function that writes the list, not its text.
  void particles(const std::string& name, const std::string& what, std::string (*text)()) {
    Entry e;
    e.name = name;
    e.kind = Kind::Particles;
    e.what = what;
    e.text = text;
    rows.push_back(std::move(e));
  }
  // Here source is the file to take the content from, while name is where it belongs in the pack.
  void copy(const std::string& name, const std::string& what, const std::string& source) {
    Entry e;
    e.name = name;
    e.kind = Kind::Copy;
    e.what = what;
    e.source = source;
    rows.push_back(std::move(e));
  }
};

// Lists the pack section by section. To add a picture, declare its painter in Art.h and add a row
// here with a frame that matches the coordinates the painter draws in. Pictures that are laid over
// each other or swapped in place should share an anchor, because a fitted crop may differ in size
// from one to the next while its centre stays the same drawn point.
std::vector<Entry> build() {
  using namespace art;
  Table t;

  // ---- Front screens: loading, title, activity selection ----
  t.pic("ms_bg.jpg", screen(), "title and loading backdrop: rose-gold palace arch, marigold garlands",
        titleBackground);
  // Anchored at the middle of the screen, so placing the picture's centre there puts the portrait
  // back where it was drawn, even if it lies above or below that point.
  t.pic("loading_portrait.png", fit(384, 512), "framed oval portrait of the bride above the loading bar",
        loadingPortrait);
  t.pic("Loadinddot.png", local(), "one gold loading dot", loadingDot);
  // The frame and the fill below are both centred on (0, 0). Laid centre on centre, the 404 × 30
  // fill leaves 14 points of the 432 × 48 frame at each end and 9 above and below.
  t.pic("Loadindbar_1.png", fixed(0, 0, 432, 48), "loading bar frame: gold rim around an empty track",
        loadingBarFrame);
  t.pic("Loadindbar_2.png", fixed(0, 0, 404, 30), "loading bar fill: glossy rose-to-gold bar",
        loadingBarFill);
  // Both blink frames use the anchor (208, 248), so switching between them does not move the
  // bride.
  t.family("ms_girl%d.png", 2, fit(208, 248), "title bride, frame %d of her blink", titleGirl);
  t.pic("Brisvane_txt.png", local(), "title word (drawn under the backdrop)", titleWord);
  t.pic("girl_txt.png", local(), "title: \"Velmora\" with \"Bridal Spa & Makeup\" ribbon", titleText);
  t.pic("ls_bg.jpg", screen(), "activity selection backdrop: warm curtains and lanterns",
        selectionBackground);
  // The cards share one painter and the last argument picks the card; the two arrows below work
  // the same way.
  t.pic("ls_spaview.png", local(), "activity card: spa (face mask, cucumber, towel)", activityCard, 1);
  t.pic("ls_makeupview.png", local(), "activity card: makeup (lipstick, brush, palette)", activityCard, 2);
  t.pic("ls_dressupview.png", local(),
        "activity card: dress-up (the bride in a red saree and jewellery, head to knees)", activityCard, 3);
  t.pic("ls_next.png", local(), "big right arrow of the activity selection", selectionArrow, 1);
  t.pic("ls_previous.png", local(), "big left arrow of the activity selection", selectionArrow, 2);
  // As large as the screen but not opaque, so the middle can stay clear. This needs a PNG, since
  // writeJpeg drops alpha. The flash below is set up the same way.
  t.pic("frame_1.png", fixed(384, 512, 768, 1024),
        "photo frame: gold and maroon border with pearls and marigold corners, clear centre down to the feet",
        photoFrame);
  t.pic("flash.png", fixed(384, 512, 768, 1024), "camera flash: white with a soft bright centre", flash);

  // ---- Buttons ----
  t.pic("play_btn.png", local(), "round glossy play button", button, kPlay);
  // From play to close, the round buttons pass an Icon value as their item, here kMore = 2. The
  // numbers come from the enum's order, so use the names and never a bare number.
  t.pic("more_btn.png", local(), "round glossy more-games button (grid of dots)", button, kMore);
  t.pic("sound_btn.png", local(), "round glossy sound-on button (speaker with waves)", button, kSound);
  t.pic("mute_btn.png", local(), "round glossy muted button (speaker crossed)", button, kMute);
  // Has a painter of its own and therefore no Icon; its item stays 0.
  t.pic("mainhome.png", local(), "round glossy home button of the activity selection", bigHomeButton);
  t.pic("home_btn.png", local(), "round glossy home button", button, kHome);
  t.pic("previous_btn.png", local(), "round glossy previous (back) button", button, kPrevious);
  t.pic("next_btn.png", local(), "round glossy next button", button, kNext);
  t.pic("refresh_Btn.png", local(), "round glossy replay button (circular arrow)", button, kRefresh);
  t.pic("setting_btn.png", local(), "round glossy settings button (gear)", button, kSettings);
  t.pic("view_btn.png", local(), "round glossy camera button", button, kCamera);
  t.pic("share_btn.png", local(), "round glossy share button", button, kShare);
  t.pic("cancel_btn.png", local(), "round glossy cancel button (cross)", button, kCancel);
  t.pic("CloseNormal.png", local(), "small round close button (hit-test box of the spa)", button, kClose);

  // ---- Spa close-up ----
  t.pic("Spa_bg.jpg", screen(), "spa backdrop: tiled wall, candles, orchids, soft steam", spaBackground);
  // Each spa layer is drawn in the coordinates of the screen but anchored near its own feature,
  // which keeps the crops small. Such a layer lines up with the face only when its centre is
  // placed at the anchor given in its row.
  t.pic("Spa_Girl_char.png", fit(384, 520), "spa girl: face close-up in a bath robe, eyes open, bare brows",
        spaCharacter);
  t.pic("spa_girl_lips.png", fit(381, 334), "spa lips (lies under the backdrop)", spaLips);
  // Irises and lash lines share the anchor (376, 542), so they stay together when both are centred
  // on one point.
  t.pic("spa_eyeball.png", fit(376, 542), "spa irises (lie under the backdrop)", spaEyeballs);
  t.pic("spa_eyeliner.png", fit(376, 542), "spa lash lines (lie under the backdrop)", spaEyeliner);
  t.pic("spa_eye_brow.png", fit(381, 581), "spa eyebrows", spaBrows);
  t.pic("closed_eyes.png", fit(371, 550), "spa closed lids over both eyes (blink)", spaClosedEyes);
  t.pic("Dirty_face.png", fit(384, 533), "dirt smudges over the spa face", spaDirt);
  // One anchor for the three masks lets one take the place of another without a shift.
  t.family("mask%d.png", 3, fit(384, 526), "face mask %d over the whole spa face (eyes and lips free)",
           spaMask);
  t.pic("head_towel.png", fit(382, 520), "towel turban wrapping the hair", spaTowel);
  // The whole pimple is item 1 and has its own description; the squeeze frames follow as a family
  // that starts at 2. Together they make spa_pimple1.png to spa_pimple6.png, all from one painter.
  t.pic("spa_pimple1.png", local(), "a pimple", spaPimple, 1);
  t.family("spa_pimple%d.png", 6, local(), "pimple squeeze frame %d", spaPimple, 2);
  t.family("extra_hair%d.png", 2, local(), "stray eyebrow hair, fine and tapered, kind %d", strayHair);
  t.pic("Drops.png", local(), "a water drop", waterDrop);
  // Covers x from -1 to 771 and y from -2 to 158, a little more than the 768 wide screen, so its
  // side edges fall just outside the picture.
  t.pic("Spa_girl_bottom_panel.png", fixed(385, 78, 772, 160), "spa tool shelf: marble with a gold edge",
        spaPanel);
  t.pic("next_previous.png", local(), "spa page arrow (points left; mirrored for next)", spaArrow);
  t.family("panel_tool%d.png", 3, local(), "bowl of face mask %d", scrubBowl);
  t.pic("panel_tool1_1.png", local(), "scrubber 1 resting in its bowl", scrubIcon, 1);
  t.pic("panel_tool2_1.png", local(), "scrubber 2 resting in its bowl", scrubIcon, 2);
  t.pic("panel_tool3_1.png", local(), "scrubber 3 resting in its bowl", scrubIcon, 3);
  t.family("use_tool%d.png", 3, local(), "scrubber %d loaded with mask, in the hand", scrubInHand);
  t.pic("panel_shower.png", local(), "hand shower on the shelf", shower, 1);
  t.pic("use_shower.png", local(), "hand shower in the hand", shower, 2);
  t.pic("panel_towel.png", local(), "folded towel", towel, 1);
  t.pic("usel_towel.png", local(), "towel bunched in the hand", towel, 2);
  // The anchor is half the size, so the plate is drawn in [0, 184] × [0, 140]. The steamer below
  // does the same with [0, 200] × [0, 220], which puts its nozzle at (100, 200), 90 points above
  // the picture's centre.
  t.pic("spa_plate.png", fixed(92, 70, 184, 140), "plate for two cucumber slices", cucumberPlate);
  t.pic("panel_cuke.png", local(), "cucumber slice on the plate", cucumberSlice, 1);
  t.pic("use_cuke.png", local(), "cucumber slice sized for the eye", cucumberSlice, 2);
  t.pic("use_steam.png", fixed(100, 110, 200, 220), "face steamer, nozzle at (100, 200)", steamer);
  t.pic("panel_eyebraw_remover.png", local(), "tweezers on the shelf", tweezers, 1);
  // The closed and open tweezers are both fitted around (0, 0). For the tip to stay still when
  // they are swapped, the painter has to draw it at the same point in both.
  t.pic("use_eyebraw_remover1.png", local(), "tweezers in the hand, closed (tip at the left)", tweezers, 2);
  t.pic("use_eyebraw_remover2.png", local(), "tweezers in the hand, open (tip at the left)", tweezers, 3);
  t.pic("pimple_remover.png", local(), "pimple remover on the shelf", pimpleTool, 1);
  t.pic("pimple_hand1.png", local(), "hand holding the pimple remover (tip at the right)", pimpleTool, 2);
  t.pic("pimple_hand2.png", local(), "hand squeezing with the pimple remover", pimpleTool, 3);
  t.pic("manifier.png", local(), "magnifying glass, lens centred", magnifier);
  // The item is the brush radius in points, here 24. The makeup brush further down uses the same
  // painter with 20.
  t.pic("Main_Brush_1.png", local(), "soft round eraser brush of the spa masks", softBrush, 24);

  // ---- Makeup close-up ----
  t.pic("Girl_Makeup_BG.png", screen(), "makeup backdrop: dressing-room mirror lights, drapes",
        makeupBackground);
  t.pic("Girl_Makeup_char.png", fit(384, 512), "makeup girl: face, ears, neck and blouse, bare features",
        makeupCharacter);
  // The natural brows have the same anchor, (385, 555), as the eight brow colours below, so a
  // chosen colour can take their place without moving. The natural irises and the lenses pair up
  // in the same way at (384, 551).
  t.pic("girl_makeup_dflt_eyebrow.png", fit(385, 555), "natural eyebrows", makeupDefaultBrows);
  t.pic("girl_makeup_dflt_white_eyes.png", fit(386, 624), "eye whites", makeupWhites);
  t.pic("girl_makeup_dflt_eyeball.png", fit(384, 551), "natural brown irises", makeupDefaultIrises);
  t.pic("girl_makeup_dflt_eyeliner.png", fit(385, 552), "lash lines of the open eyes", makeupDefaultLiner);
  t.pic("girl_makeup_dflt_hair.png", fit(382, 516), "front hair: middle parting, side waves", makeupHair);
  t.pic("closed_eyesmkup.png", fit(383, 554), "closed lids covering both eyes", makeupClosedEyes);
  t.pic("dflt_closed_liner.png", fit(385, 554), "lash line of the closed lids", makeupClosedLiner);
  // Same anchor as the lash line of the closed lids, which this mascara goes with; the open-eye
  // mascara has its own at (384, 553).
  t.family("Close_maskara_%d.png", 8, fit(385, 554), "mascara %d on the closed lids", closedMascara);
  // Shares (383, 554) with the closed lids, so shadow and lids line up.
  t.family("Girl_Makeup_Use_Eyeshadow_%d.png", 8, fit(383, 554), "eyeshadow %d on both lids", eyeshadowItem);
  t.family("Girl_Makeup_Use_Maskara_%d.png", 8, fit(384, 553), "mascara %d on the open eyes", mascaraItem);
  t.family("Girl_Makeup_Use_Eyebrow_%d.png", 8, fit(385, 555), "eyebrow colour %d", eyebrowItem);
  t.family("Girl_Makeup_Use_Eyeball_%d.png", 8, fit(384, 551), "eye lens %d on both irises", irisItem);
  t.family("Girl_Makeup_Use_Blush_%d.png", 8, fit(384, 550), "blusher %d on both cheeks", blushItem);
  // Lips, bindi and nose ring are all anchored at (387, 551), although they sit at different
  // heights on the face. Each crop has to reach from that point to its drawing, and the same
  // distance on the other side, so part of it may be empty.
  t.family("Girl_Makeup_Use_Lips_%d.png", 8, fit(387, 551), "lipstick %d (1 is the natural lips)", lipsItem);
  t.family("Girl_Makeup_Use_Earring_%d.png", 8, fit(384, 512), "earrings %d on both ears", earringItem);
  t.family("Use_Bind%d.png", 8, fit(387, 551), "bindi %d between the brows", bindiItem);
  t.family("Use_Nath_%d.png", 8, fit(387, 551), "nose ring (nath) %d", nathItem);
  t.family("makup_necless_%d.png", 8, fit(384, 512), "necklace %d at the neck", necklaceItem);
  t.family("mkup_use_zoomer%d.png", 8, fit(384, 512), "head jewel (jhoomar) %d on the hair", zoomerItem);
  // Cells have a fixed size, so the pictures of a grid are equally large however much of the box
  // they fill. Anything drawn outside [0, 85] × [0, 110] is cut off.
  t.family("Girl_Makeup_Side_Eyeball_%d.png", 8, makeupCell(), "grid cell: eye lens %d", irisCell);
  t.family("Girl_Makeup_Side_Eyebrow_%d.png", 8, makeupCell(), "grid cell: eyebrow colour %d", eyebrowCell);
  t.family("Girl_Makeup_Side_Eyeshadow_%d.png", 8, makeupCell(), "grid cell: eyeshadow %d", eyeshadowCell);
  t.family("Girl_Makeup_Side_Maskara_%d.png", 8, makeupCell(), "grid cell: mascara %d", mascaraCell);
  t.family("Girl_Makeup_Side_Earring_%d.png", 8, makeupCell(), "grid cell: earrings %d", earringCell);
  t.family("Girl_Makeup_Side_Blush_%d.png", 8, makeupCell(), "grid cell: blusher %d", blushCell);
  t.family("Girl_Makeup_Side_Lips_%d.png", 8, makeupCell(), "grid cell: lipstick %d", lipsCell);
  t.family("Panal_Bindi%d.png", 8, makeupCell(), "grid cell: bindi %d", bindiCell);
  t.family("Panal_Nath_%d.png", 8, makeupCell(), "grid cell: nose ring %d", nathCell);
  t.family("Panal_neckless%d.png", 8, makeupCell(), "grid cell: necklace %d", necklaceCell);
  t.family("mkup_panal_zoomer%d.png", 8, makeupCell(), "grid cell: head jewel %d", zoomerCell);
  // Uses the frame of the cells themselves, so it covers a cell exactly when laid centre on
  // centre.
  t.pic("panel_cell_mark.png", makeupCell(), "mark over the chosen makeup cell", makeupCellMark);
  // Covers x from -3 to 769 and y from -1 to 149, again just past both sides of the screen.
  t.pic("Mkup_girl_bottom_panel.png", fixed(383, 74, 772, 150),
        "makeup tool shelf: rosewood with a gold edge", makeupPanel);
  // Anchored at the origin, so it is drawn from -62 to 62 across and from -295 to 295 up.
  t.pic("Mkupside_panel.png", fixed(0, 0, 124, 590), "makeup item column backdrop", makeupSidePanel);
  t.pic("mkupnext_down.png", local(), "makeup page arrow (points right; mirrored for previous)", makeupArrow);
  t.pic("makup_Brush.png", local(), "soft round eraser brush of the makeup overlay", softBrush, 20);
  // From here to the head jewel box, the item is a MakeupTool value, from kBlushBox = 1 to
  // kZoomerBox = 19. Shelf and in-use pictures of one tool are separate values and so separate
  // rows.
  t.pic("blusher_box.png", local(), "blusher compact", makeupTool, kBlushBox);
  t.pic("blusher_tool.png", local(), "blusher brush on the shelf", makeupTool, kBlushBrush);
  t.pic("useblusher_tool.png", local(), "blusher brush in use (tip up)", makeupTool, kBlushBrushUse);
  t.pic("eyeshadow_box.png", local(), "eyeshadow palette", makeupTool, kShadowBox);
  t.pic("paneluse_eyeshadow_tool.png", local(), "eyeshadow applicator on the shelf", makeupTool, kShadowTool);
  t.pic("use_eyeshadow_tool.png", local(), "eyeshadow applicator in use (tip up)", makeupTool,
        kShadowToolUse);
  t.pic("eyebrow_tool.png", local(), "eyebrow pencil on the shelf", makeupTool, kBrowPencil);
  t.pic("useeyebrow_tool.png", local(), "eyebrow pencil in use (tip up)", makeupTool, kBrowPencilUse);
  t.pic("panel_maskara_tool.png", local(), "mascara tube", makeupTool, kMascaraTube);
  t.pic("use_maskara_tool.png", local(), "mascara wand (tip up)", makeupTool, kMascaraWand);
  t.pic("lips_tool.png", local(), "lipstick on the shelf", makeupTool, kLipstick);
  t.pic("use_lipstick.png", local(), "lipstick in use, open (tip up)", makeupTool, kLipstickUse);
  t.pic("lipstic_cap.png", local(), "lipstick cap", makeupTool, kLipstickCap);
  t.pic("eyeball_tool.png", local(), "eye lens case", makeupTool, kLensCase);
  t.pic("BindiBox.png", local(), "bindi box: rounded lid with a big bindi", makeupTool, kBindiBox);
  t.pic("NathBox.png", local(), "nose ring box: domed lid with a nose ring", makeupTool, kNathBox);
  t.pic("earring_tool.png", local(), "earring box: scalloped lid with a pair of jhumkas", makeupTool,
        kEarringBox);
  t.pic("necklash_box.png", local(), "necklace box: cut-corner lid with a necklace", makeupTool,
        kNecklaceBox);
  t.pic("Zoomer_icon.png", local(), "head jewel box: pointed arch lid with a head jewel", makeupTool,
        kZoomerBox);

  // ---- Dress-up ----
  t.pic("dbg3.png", screen(), "dress-up backdrop: wedding mandap with drapes and lamps", dressupBackground);
  // Every worn layer of the full figure uses this anchor, (372, 458), so body, hair, clothes and
  // jewels fit together when they are all centred on one point, whatever the size of each crop. A
  // layer that reaches 400 points below the anchor is 800 high, with its upper half possibly
  // empty. Changing the anchor in one row would shift that layer against the others.
  t.pic("d_character.png", fit(372, 458), "full-length bride in a plain slip, the makeup face at 0.2",
        figure);
  t.pic("d_eyebrow.png", fit(372, 458), "natural brows of the full figure", figureBrows);
  t.pic("d_eyeball.png", fit(372, 458), "natural irises of the full figure", figureIrises);
  t.pic("d_lipslips.png", fit(372, 458), "natural lips of the full figure", figureLips);
  t.pic("d_whiteeye.png", fit(372, 458), "eye whites of the full figure", figureWhites);
  t.pic("d_eyeliner.png", fit(372, 458), "lash lines of the full figure", figureLiner);
  // Item 0 has a meaning here: it asks figureHair for the default hair, while the family below
  // passes 1 to 8 for the hairstyles. It is therefore written out and not left to the default
  // argument.
  t.pic("d_hair.png", fit(372, 458), "default hair of the full figure: shoulder length", figureHair, 0);
  t.family("d_use_saree_%d.png", 8, fit(372, 458), "saree %d worn, pallu over the left shoulder", sareeItem);
  t.family("d_use_dress_%d.png", 8, fit(372, 458), "lehenga or gown %d worn", dressItem);
  t.family("d_use_shoes_%d.png", 8, fit(372, 458), "shoes %d on both feet", shoesItem);
  t.family("d_use_bangles_%d.png", 8, fit(372, 458), "bangles %d on both wrists", banglesItem);
  t.family("d_use_hair_%d.png", 8, fit(372, 458), "hairstyle %d", figureHair);
  t.family("d_use_zomer_%d.png", 8, fit(372, 458), "head jewel %d on the full figure", figureZoomer);
  t.family("d_use_neckless_%d.png", 8, fit(372, 458), "necklace %d on the full figure", figureNecklace);
  t.family("d_use_earring%d.png", 8, fit(372, 458), "earrings %d on the full figure", figureEarrings);
  t.family("d_use_purse%d.png", 8, fit(372, 458), "purse %d hanging from the right hand", purseItem);
  // The category given to wardrobeCell has to match the cell painter in the same row, because the
  // painter draws in that category's box. With the wrong one the picture would be cut off or off
  // centre.
  t.family("d_panel_saree_%d.png", 8, wardrobeCell(kSaree), "wardrobe cell: saree %d", sareeCell);
  t.family("d_panel_dress_%d.png", 8, wardrobeCell(kDress), "wardrobe cell: dress %d", dressCell);
  t.family("d_panel_shoes_%d.png", 8, wardrobeCell(kShoes), "wardrobe cell: shoes %d", shoesCell);
  t.family("d_panel_bangles_%d.png", 8, wardrobeCell(kBangles), "wardrobe cell: bangles %d", banglesCell);
  t.family("d_panel_hair_%d.png", 8, wardrobeCell(kHair), "wardrobe cell: hairstyle %d", hairCell);
  t.family("d_panel_zomer_%d.png", 8, wardrobeCell(kZoomer), "wardrobe cell: head jewel %d",
           zoomerWardrobeCell);
  t.family("d_panel_neckless_%d.png", 8, wardrobeCell(kNecklace), "wardrobe cell: necklace %d",
           necklaceWardrobeCell);
  t.family("d_panel_purse_%d.png", 8, wardrobeCell(kPurse), "wardrobe cell: purse %d", purseCell);
  // The mark has one size of its own, 80 × 150, and does not follow the box of a category. Its
  // painter draws from the lower left corner, hence the anchor (40, 75).
  t.pic("d_panel_cell_mark.png", fixed(40, 75, 80, 150), "mark over the chosen wardrobe cell",
        wardrobeCellMark);
  t.family("panelbutton%d.png", 8, local(), "wardrobe category button %d", categoryButton);
  // Drawn around the origin like the makeup column, but taller: from -335 to 335.
  t.pic("side_panel.png", fixed(0, 0, 124, 670), "wardrobe column backdrop", dressupSidePanel);

  // ---- Particle lists and their textures ----
  t.particles("titleSparkles.plist", "gold sparkles twinkling over the title (continuous)",
              particles::titleSparkles);
  // Descriptions say whether an effect ends by itself or runs on; the row has no field for it, as
  // loops is set for sounds only.
  t.particles("Dressup.plist", "burst of rose petals and sparkles (ends by itself)", particles::dressup);
  t.particles("Bg_Star.plist", "slow twinkling stars over the whole screen (continuous)",
              particles::backgroundStars);
  t.particles("Water_Shawer.plist", "shower water falling from the head (continuous)",
              particles::showerWater);
  t.particles("Smoke.plist", "soft steam rising (continuous)", particles::smoke);
  t.particles("MV_ToolCompleteParticle.plist", "full-screen burst of petals and sparkles (ends by itself)",
              particles::toolComplete);
  t.particles("Tool_Complit.plist", "small golden glitter burst marking a spot (ends by itself)",
              particles::hint);
  // The texture names are constants from Particles.h, so a change of name there reaches this table
  // without an edit. pic still reads the file format from the ending of the constant.
  t.pic(particles::kSparkleTexture, local(), "particle: four-pointed gold sparkle", particleTexture,
        kSparkle);
  t.pic(particles::kPetalTexture, local(), "particle: rose petal", particleTexture, kPetal);
  t.pic(particles::kStarTexture, local(), "particle: soft white star", particleTexture, kStar);
  t.pic(particles::kDropTexture, local(), "particle: water droplet", particleTexture, kDrop);
  t.pic(particles::kSmokeTexture, local(), "particle: soft steam puff", particleTexture, kSmoke);
  t.pic(particles::kBlossomTexture, local(), "particle: a shining petal with a sparkle", particleTexture,
        kBlossom);
  t.pic(particles::kGlitterTexture, local(), "particle: round glitter dot", particleTexture, kGlitter);

  // ---- Sounds ----
  using namespace synth;
  // The third argument is the loop flag, set for four sounds: this tune, the scrubbing strokes,
  // the shower water and the towel. A looping sound has to end the way it begins, or the seam will
  // be heard.
  t.sound("BG_Sound.mp3", 24.0, true, "background tune: santoor-like melody over a drone, loops seamlessly",
          tune);
  t.sound("click.mp3", 0.15, false, "soft click", click);
  t.sound("Button.mp3", 0.2, false, "round button pop", buttonPop);
  t.sound("Bottoms.mp3", 0.22, false, "bubbly double tap", bubbleTap);
  t.sound("camera_sound.mp3", 0.5, false, "camera shutter", shutter);
  // The number in brackets is part of the file name. "Scrubber (1).mp3" and "Scrubber.mp3" are two
  // different sounds, a short start and a loop, and not copies of each other. The same goes for
  // the shower, tweezers, eyeshadow, lipstick and blusher pairs.
  t.sound("Scrubber (1).mp3", 0.45, false, "scrubbing starts", scrubStart);
  t.sound("Scrubber.mp3", 2.0, true, "scrubbing strokes (loop)", scrubLoop);
  t.sound("Shower (5).mp3", 0.8, false, "water turns on", showerStart);
  t.sound("Shower.mp3", 2.0, true, "shower water (loop)", showerLoop);
  t.sound("towel rub.mp3", 1.5, true, "towel rubbing (loop)", towelLoop);
  t.sound("Pimple Burst.mp3", 0.3, false, "small pop", pimplePop);
  t.sound("pimple remover (1).mp3", 0.45, false, "metal tool picked up (ting)", metalTing);
  t.sound("Twizzer (3).mp3", 0.3, false, "tweezers clicking", tweezerClick);
  t.sound("Twizzer.mp3", 0.25, false, "a hair plucked (tick)", pluck);
  t.sound("Eyemask (4).mp3", 0.5, false, "cucumber slice laid on (soft squish)", squish);
  t.sound("EyeBrow1.mp3", 0.35, false, "pencil picked up (short swish)", shortSwish);
  t.sound("eyebrow.mp3", 0.4, false, "eyebrow colour chosen (two-note chime)", chimeTwo);
  t.sound("Eyeshadow (1).mp3", 0.4, false, "palette opened (powder puff)", powderPuff);
  t.sound("Eyeshadow.mp3", 0.6, false, "eyeshadow chosen (sparkle)", sparkle);
  t.sound("Lipstick (2).mp3", 0.25, false, "lipstick cap pops off", capPop);
  t.sound("Lips.mp3", 0.5, false, "lipstick chosen (kiss and chime)", kissChime);
  t.sound("Blush (1).mp3", 0.4, false, "brush sweep", brushSweep);
  t.sound("Blush.mp3", 0.5, false, "blusher chosen (soft chime)", softChime);
  t.sound("Eyelens (2).mp3", 0.25, false, "lens case clicks open", caseClick);
  t.sound("iball1.mp3", 0.4, false, "eye lens chosen (bubbly bloop)", bloop);
  t.sound("iliner.mp3", 0.5, false, "tool picked up (rising chime)", risingChime);
  t.sound("Earings (4).mp3", 0.6, false, "small bells jingling", jingle);
  t.sound("Hair.mp3", 0.6, false, "jewel chosen (sparkling jingle)", sparkleJingle);
  t.sound("Necklace.mp3", 0.6, false, "beads clinking", beads);
  t.sound("Dress.mp3", 0.8, false, "magic swoosh with sparkles", magicSwoosh);

  // ---- Font ----
  t.copy("fonts/arial.ttf", "Liberation Sans Regular (metric-compatible with Arial)", ARTGEN_SANS);
  // The licence has a row of its own so that it goes into the same folder as the font.
  t.copy("fonts/LICENSE.txt", "licence of the Liberation fonts (GPL 2 with the font exception)",
         ARTGEN_FONT_LICENSE);
  // A member of a local object is not moved on return by itself, so without std::move the whole
  // list would be copied.
  return std::move(t.rows);
}

}  // namespace

// The static is filled on the first call, and C++ makes sure this happens once even if several
// threads arrive together. The reference stays valid until the program ends, so callers may keep
// pointers to rows.
const std::vector<Entry>& catalogue() {
  static const std::vector<Entry> rows = build();
  return rows;
}

// Gives "768x1024" for a fixed picture, "fit around (384, 512)" for a fitted one, "24.00 s loop"
// for a looping sound and "-" for particle lists and copied files.
std::string sizeSpec(const Entry& e) {
  char buf[96];
  switch (e.kind) {
    case Kind::Png:
    case Kind::Jpeg:
      // Width alone tells the two cases apart, because the frame helpers set both sizes or
      // neither. %g drops trailing zeros, so 384.0 is written as 384.
      if (e.frame.width > 0)
        std::snprintf(buf, sizeof buf, "%dx%d", e.frame.width, e.frame.height);
      else
        std::snprintf(buf, sizeof buf, "fit around (%g, %g)", e.frame.anchorX, e.frame.anchorY);
      return buf;
    case Kind::Sound:
      std::snprintf(buf, sizeof buf, "%.2f s%s", e.seconds, e.loops ? " loop" : "");
      return buf;
    default:
      return "-";
  }
}

}  // namespace artgen
