// The bride's face, as geometry in design coordinates. The makeup close-up is built around the
// spots where its hints appear (brows at y 670, irises at (280, 585) and (480, 585), lips at
// (390, 435) ...); the spa close-up around its eye targets; the dress-up figure shows the makeup
// face scaled by 0.2. Every face picture and every item picture is drawn from this one model,
// so the layers line up wherever the scenes place them.
#pragma once

#include <cairo.h>

#include "Style.h"

namespace artgen {

struct Pt {
  double x = 0, y = 0;
};

struct FaceGeom {
  double cx;                                  // centre line
  double topY, templeY, cheekY, jawY, chinY;  // heights of the outline's key points
  double templeHalf, cheekHalf, jawHalf, chinHalf;
  Pt eyeL, eyeR;  // eye centres (iris centres)
  double eyeHalfW, eyeHalfH, irisR;
  Pt browL, browR;  // brow centres
  double browHalfLen, browThick;
  Pt lips;  // mouth centre
  double lipsHalfW, lipsHalfH;
  Pt noseTip;
  Pt earL, earR;
  double earHalfH;
  Pt cheekL, cheekR;  // blush centres
  Pt bindi, nath;     // bindi centre, nose ring's piercing
  Pt zoomerSide;      // the head jewel's side ornament, on the hair by the left temple
  Pt neck;            // where the necklace sits
  double neckHalf;
  double shadowY;  // eyeshadow's crease height above the eye
};

const FaceGeom& makeupFace();
const FaceGeom& spaFace();

// Paths (appended to the current path).
void facePath(cairo_t* cr, const FaceGeom& g);
// The eye opening; side -1 for the eye on the left of the picture, +1 for the right.
void eyePath(cairo_t* cr, const FaceGeom& g, int side, double grow = 0);
void upperLidCurve(cairo_t* cr, const FaceGeom& g, int side, double lift = 0);  // outer → inner
void lipsPath(cairo_t* cr, const FaceGeom& g);
// The shoulders under a neck whose base is at neckBase: they fall `drop` below it at the sides and
// run off the picture's bottom edge at `bottom`.
void shouldersPath(cairo_t* cr, const FaceGeom& g, double neckBase, double drop, double bottom);

// The skin as a gradient in design coordinates, so patches painted later (closed lids) match.
void setSkin(cairo_t* cr, const FaceGeom& g, double shade = 0);

// Parts of the face. None draws what another part draws.
void drawHairBack(cairo_t* cr, const FaceGeom& g, Color hair);
// Ears, neck, face, nose; the neck runs `neckLen` (times the face's scale) below the chin.
void drawHeadAndNeck(cairo_t* cr, const FaceGeom& g, double neckLen = 125);
void drawHairFront(cairo_t* cr, const FaceGeom& g, Color hair);
void drawWhites(cairo_t* cr, const FaceGeom& g);
void drawIrises(cairo_t* cr, const FaceGeom& g, Color iris, int style);
void drawLiner(cairo_t* cr, const FaceGeom& g, double thickness);
void drawClosedLids(cairo_t* cr, const FaceGeom& g);
void drawClosedLiner(cairo_t* cr, const FaceGeom& g);
void drawBrows(cairo_t* cr, const FaceGeom& g, Color c, int style);
void drawLips(cairo_t* cr, const FaceGeom& g, Color c, int style);
void drawNose(cairo_t* cr, const FaceGeom& g);

// Makeup items: n = 1..8.
Color eyeshadowColor(int n);
Color mascaraColor(int n);
Color browColor(int n);
Color irisColor(int n);
Color blushColor(int n);
Color lipColor(int n);
Color jewelColor(int n);
void drawEyeshadow(cairo_t* cr, const FaceGeom& g, int n);
void drawMascara(cairo_t* cr, const FaceGeom& g, int n);
void drawClosedMascara(cairo_t* cr, const FaceGeom& g, int n);
void drawBlush(cairo_t* cr, const FaceGeom& g, int n);
void drawEarrings(cairo_t* cr, const FaceGeom& g, int n);
void drawBindi(cairo_t* cr, const FaceGeom& g, int n);
void drawNath(cairo_t* cr, const FaceGeom& g, int n);
void drawNecklace(cairo_t* cr, const FaceGeom& g, int n);
// The head jewel on the parting; `bold` draws its pendant larger, for a small face.
void drawZoomer(cairo_t* cr, const FaceGeom& g, int n, double bold = 1);
// Where the head jewel hangs from: the parting at the hairline.
Pt zoomerHang(const FaceGeom& g);

// Smooth closed curve through the points (Catmull-Rom turned into Béziers).
void smoothClosed(cairo_t* cr, const Pt* pts, int count);

}  // namespace artgen
