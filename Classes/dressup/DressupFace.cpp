// The made-up face on the full figure. The makeup table's pictures show the face close up, so a
// chosen item is drawn here shrunk to 0.2 (0.19 around the eyes) and centred on the small face;
// the figure's own default pictures are full-body canvases that line up with her at (372, 458).
#include <algorithm>
#include <vector>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "dressup/DressupView.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

constexpr vel::Vec2 kFigure{372, 458};
constexpr vel::Vec2 kFace{370, 813};
constexpr vel::Vec2 kEyes{371, 813};
constexpr float kFaceScale = 0.2f, kEyeScale = 0.19f;
constexpr int kItems = 8;

enum class Blink {
  None,
  ClosedLids,  // shown closed for the first 2.5 s, then 0.5 s of every 2.5 s
  OpenEyes,    // exactly the other moments
};

// One look of a face sprite: its picture (item n of a family for a choice; no name for an empty
// sprite), its scale times the screen factors, where it stands and its z-order.
struct Look {
  kit::Numbered picture;
  float scale;
  vel::Vec2 at;
  int z;
};

struct FaceRow {
  vel::Sprite* DressupView::*member;
  const int* choice;  // none: the row always takes `otherwise`
  const char* name;   // of the choice, for the log line about a bad value
  Look chosen;        // with a choice of 1..8
  Look otherwise;     // no choice; a null picture with `onlyChosen` makes no sprite at all
  bool onlyChosen;
  Blink blink;
};

// In creation order: among equal z-orders a later sprite draws over an earlier one.
const FaceRow kFaceRows[] = {
    {&DressupView::eyebrow,
     &N_eyebrow,
     "N_eyebrow",
     {kit::Numbered{"Girl_Makeup_Use_Eyebrow_%d.png", 8}, kFaceScale, kFace, 0},
     {{"d_eyebrow.png", 1}, 1, kFigure, 0},
     false,
     Blink::None},
    {&DressupView::bindi,
     &N_bindi,
     "N_bindi",
     {kit::Numbered{"Use_Bind%d.png", 8}, kFaceScale, kFace, 0},
     {{nullptr, 0}, 1, kFace, 0},
     false,
     Blink::None},
    {&DressupView::nath,
     &N_nath,
     "N_nath",
     {kit::Numbered{"Use_Nath_%d.png", 8}, kFaceScale, kFace, 5},
     {{nullptr, 0}, 1, kFace, 0},
     false,
     Blink::None},
    {&DressupView::white_eye,
     nullptr,
     nullptr,
     {},
     {{"d_whiteeye.png", 1}, 1, kFigure, 5},
     false,
     Blink::None},
    {&DressupView::eyeball,
     &N_eyeball,
     "N_eyeball",
     {kit::Numbered{"Girl_Makeup_Use_Eyeball_%d.png", 8}, kFaceScale, kFace, 5},
     {{"d_eyeball.png", 1}, 1, kFigure, 5},
     false,
     Blink::None},
    {&DressupView::eyeliner,
     nullptr,
     nullptr,
     {},
     {{"d_eyeliner.png", 1}, 1, kFigure, 5},
     false,
     Blink::None},
    {&DressupView::blusher,
     &N_blusher,
     "N_blusher",
     {kit::Numbered{"Girl_Makeup_Use_Blush_%d.png", 8}, kFaceScale, kFace, 0},
     {{nullptr, 0}, 1, kFigure, 0},
     false,
     Blink::None},
    {&DressupView::lips,
     &N_lips,
     "N_lips",
     {kit::Numbered{"Girl_Makeup_Use_Lips_%d.png", 8}, kFaceScale, kFace, 0},
     {{"d_lipslips.png", 1}, 1, kFigure, 0},
     false,
     Blink::None},
    {&DressupView::closed_eyes,
     nullptr,
     nullptr,
     {},
     {{"closed_eyesmkup.png", 1}, kEyeScale, kEyes, 6},
     false,
     Blink::ClosedLids},
    {&DressupView::closed_liner,
     nullptr,
     nullptr,
     {},
     {{"dflt_closed_liner.png", 1}, kEyeScale, kEyes, 7},
     false,
     Blink::ClosedLids},
    // The closed lids show the mascara chosen, like the open eyes; without one they show none.
    {&DressupView::closed_maskara,
     &N_maskara,
     "N_maskara",
     {kit::Numbered{"Close_maskara_%d.png", 8}, kEyeScale, kEyes, 7},
     {},
     true,
     Blink::ClosedLids},
    {&DressupView::eyeshadow,
     &N_eyeshadow,
     "N_eyeshadow",
     {kit::Numbered{"Girl_Makeup_Use_Eyeshadow_%d.png", 8}, kEyeScale, kEyes, 3},
     {},
     true,
     Blink::None},
    {&DressupView::eyeshadow_closed,
     &N_eyeshadow,
     "N_eyeshadow",
     {kit::Numbered{"Girl_Makeup_Use_Eyeshadow_%d.png", 8}, kEyeScale, kEyes, 7},
     {},
     true,
     Blink::ClosedLids},
    {&DressupView::maskara,
     &N_maskara,
     "N_maskara",
     {kit::Numbered{"Girl_Makeup_Use_Maskara_%d.png", 8}, kEyeScale, kEyes, 7},
     {},
     true,
     Blink::OpenEyes},
    {&DressupView::shoes, nullptr, nullptr, {}, {{nullptr, 0}, 1, kFigure, 0}, false, Blink::None},
    {&DressupView::bangles, nullptr, nullptr, {}, {{nullptr, 0}, 1, kFigure, 0}, false, Blink::None},
    {&DressupView::dress, nullptr, nullptr, {}, {{nullptr, 0}, 1, kFigure, 0}, false, Blink::None},
    {&DressupView::purse, nullptr, nullptr, {}, {{nullptr, 0}, 1, kFigure, 0}, false, Blink::None},
    {&DressupView::neckless,
     &N_neckless,
     "N_neckless",
     {kit::Numbered{"d_use_neckless_%d.png", 8}, 1, kFigure, 0},
     {{nullptr, 0}, 1, kFigure, 0},
     false,
     Blink::None},
    {&DressupView::hair, nullptr, nullptr, {}, {{"d_hair.png", 1}, 1, kFigure, 10}, false, Blink::None},
    {&DressupView::zoomer,
     &N_zoomer,
     "N_zoomer",
     {kit::Numbered{"d_use_zomer_%d.png", 8}, 1, kFigure, 10},
     {{nullptr, 0}, 1, kFigure, 10},
     false,
     Blink::None},
    {&DressupView::earring,
     &N_earring,
     "N_earring",
     {kit::Numbered{"d_use_earring%d.png", 8}, 1, kFigure, 10},
     {{nullptr, 0}, 1, kFigure, 10},
     false,
     Blink::None},
};

// The item a choice names, or 0 for the default look. The choices are plain process-wide numbers,
// so anything but 1..8 is taken as no choice rather than as a picture that does not exist. It is
// said once a choice (`said`), though the open and the closed eyeshadow both read one.
int itemOf(const FaceRow& row, std::vector<const int*>& said) {
  if (!row.choice) return 0;
  const int n = *row.choice;
  if (n >= 1 && n <= kItems) return n;
  if (n != 0 && std::find(said.begin(), said.end(), row.choice) == said.end()) {
    vel::log("makeup choice %s = %d is not an item; the default look is drawn", row.name, n);
    said.push_back(row.choice);
  }
  return 0;
}

}  // namespace

void DressupView::buildFace() {
  std::vector<const int*> said;
  for (const FaceRow& row : kFaceRows) {
    const int item = itemOf(row, said);
    if (item == 0 && row.onlyChosen) continue;
    const Look& look = item ? row.chosen : row.otherwise;
    vel::Sprite* s =
        look.picture.format ? vel::Sprite::create(look.picture.name(item)) : vel::Sprite::create();
    const float sx = look.scale * scaleFactorx, sy = look.scale * scaleFactory;
    s->setPosition(look.at.x * scaleFactorx, look.at.y * scaleFactory);
    addChild(s, look.z);
    this->*row.member = s;

    auto setScale = [sx, sy] { return vel::ScaleTo::create(0.f, sx, sy); };
    auto setZero = [] { return vel::ScaleTo::create(0.f, 0.f); };
    switch (row.blink) {
      case Blink::None:
        s->setScale(sx, sy);
        break;
      case Blink::ClosedLids:
        s->setScale(sx, sy);
        s->runAction(vel::RepeatForever::create(vel::Sequence::create(
            vel::DelayTime::create(2.0f), setScale(), vel::DelayTime::create(0.5f), setZero())));
        break;
      case Blink::OpenEyes:
        s->setScale(0.f);
        s->runAction(vel::RepeatForever::create(vel::Sequence::create(
            vel::DelayTime::create(2.0f), setZero(), vel::DelayTime::create(0.5f), setScale())));
        break;
    }
  }
}
