// The full-length bride of the dress-up scene, in the scene's design coordinates. Her face is
// the makeup face drawn at 0.2 around (370, 813), exactly as the scene draws the makeup pictures
// on her; her body is built around the spots the wardrobe's sparkles mark (wrists at (219, 594)
// and (524, 596), feet near (387, 49), the purse at (540, 561)).
#pragma once

#include <cairo.h>

#include "Face.h"

namespace artgen {

struct FigureGeom {
  Pt shoulderL, shoulderR, elbowL, elbowR, wristL, wristR, handL, handR;
  double neckY, bustY, waistY, hipY, hemY;
  double cx, shoulderHalf, bustHalf, waistHalf, hipHalf;
  Pt footL, footR;
  Pt purse;
};

const FigureGeom& figureGeom();

// Sets up the makeup face's coordinates as the dress-up scene maps a makeup picture whose anchor
// is `anchor` (0.2 around (370, 813)).
void enterFace(cairo_t* cr, Pt anchor, double scale = 0.2, Pt centre = {370, 813});

}  // namespace artgen
