// The full-length bride of the dress-up scene, in the scene's design coordinates. Her face is
// the makeup face drawn at 0.2 around (370, 813), exactly as the scene draws the makeup pictures
// on her; her body is built around the spots the wardrobe's sparkles mark (wrists at (219, 594)
// and (524, 596), feet near (387, 49), the purse at (540, 561)).
//
// Her pose: she stands on her left leg (the viewer's right), so her hips swing out and up on
// that side while her shoulders tilt the other way; her right hand falls softly away from the
// skirt and her left holds the purse. Torso, skirts and bodices are drawn upright around the
// centre line and bent into the pose (paintBent); arms, hands, feet and jewels are drawn where
// they are in the pose, so they stay on the sparkles' spots.
#pragma once

#include <cairo.h>

#include <functional>

#include "Face.h"

namespace artgen {

struct FigureGeom {
  Pt shoulderL, shoulderR, elbowL, elbowR, wristL, wristR, handL, handR;
  double neckY, bustY, waistY, hipY, hemY;
  double cx, shoulderHalf, bustHalf, waistHalf, hipHalf;
  Pt footL, footR;
  double turnL, turnR;  // each foot's turn about its ankle, radians (toes out)
  Pt purse;
};

const FigureGeom& figureGeom();

// Where a point of the posed figure lies on the upright drawing, and back.
Pt unbend(Pt posed);
Pt bend(Pt upright);

// Runs `paint` on an upright drawing of the body's middle and lays the result onto `cr` bent
// into the pose, through the current transform and clip.
void paintBent(cairo_t* cr, const std::function<void(cairo_t*)>& paint);

// Sets up the makeup face's coordinates as the dress-up scene maps a makeup picture whose anchor
// is `anchor` (0.2 around (370, 813)).
void enterFace(cairo_t* cr, Pt anchor, double scale = 0.2, Pt centre = {370, 813});

}  // namespace artgen
