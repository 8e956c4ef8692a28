// The face overlay and the eyes. The overlay is a snapshot of the face over the rubbed-on item
// pictures: a redraw leaves out the category just chosen, so the new item shows only where the
// brush later lowers the overlay's alpha.
#include <initializer_list>
#include <vector>

#include "common/EraseOverlay.h"
#include "common/SceneKit.h"
#include "makeup/MakeUp_Girl.h"
#include "makeup/MakeupTables.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

using makeup::FaceLayer;
using M = MakeUp_Girl;

constexpr FaceLayer one(makeup::Member<vel::Sprite*> sprite) { return {sprite, nullptr}; }
constexpr FaceLayer all(makeup::Member<makeup::ItemPictures> items) { return {nullptr, items}; }

constexpr FaceLayer kBackground = one(&M::background), kGirl = one(&M::girl), kWhiteEye = one(&M::white_eye),
                    kEyebrow = one(&M::eyebrow), kLips = one(&M::lips);
constexpr FaceLayer kEyeshadows = all(&M::eyeshadow_use), kMascaras = all(&M::maskara_use),
                    kEyebrows = all(&M::eyebrow_use), kBlushes = all(&M::blush_use),
                    kLipsticks = all(&M::lips_use);

// The pictures the eye states switch to, by item number.
constexpr kit::Numbered kOpenMascara{"Girl_Makeup_Use_Maskara_%d.png", 8};
constexpr kit::Numbered kClosedMascara{"Close_maskara_%d.png", 8};
constexpr kit::Numbered kClosedEyeshadow{"Girl_Makeup_Use_Eyeshadow_%d.png", 8};

// Makes the overlay an opaque snapshot of the rows, in their order.
void redraw(MakeUp_Girl& scene, std::initializer_list<FaceLayer> rows) {
  std::vector<vel::Node*> layers;
  layers.reserve(48);
  for (const FaceLayer& row : rows) {
    if (row.sprite) layers.push_back(scene.*row.sprite);
    if (row.items)
      for (int n = 1; n <= MakeUp_Girl::kItems; ++n) layers.push_back((scene.*row.items)[size_t(n)]);
  }
  kit::refillOverlay(scene.overlay, layers);
}

}  // namespace

void MakeUp_Girl::clearTexture() { redraw(*this, {kBackground, kGirl, kWhiteEye, kLips, kEyebrow}); }

void MakeUp_Girl::eyebrwoclear() {
  redraw(*this,
         {kBackground, kGirl, kEyeshadows, kWhiteEye, kMascaras, kEyebrow, kBlushes, kLips, kLipsticks});
}

void MakeUp_Girl::eyeshadowoclear() {
  redraw(*this, {kBackground, kGirl, kWhiteEye, kMascaras, kEyebrow, kEyebrows, kBlushes, kLips, kLipsticks});
}

void MakeUp_Girl::maskaraclear() {
  redraw(*this,
         {kBackground, kGirl, kEyeshadows, kWhiteEye, kEyebrow, kEyebrows, kBlushes, kLips, kLipsticks});
}

void MakeUp_Girl::blusherclear() {
  redraw(*this,
         {kBackground, kGirl, kEyeshadows, kWhiteEye, kMascaras, kEyebrow, kEyebrows, kLips, kLipsticks});
}

// Choosing a lipstick also leaves the mascara out.
void MakeUp_Girl::lipsclear() {
  redraw(*this, {kBackground, kGirl, kEyeshadows, kWhiteEye, kEyebrow, kEyebrows, kBlushes, kLips});
}

void MakeUp_Girl::VisitAllTool() {
  redraw(*this, {kBackground, kGirl, kEyeshadows, kWhiteEye, kMascaras, kEyebrow, kEyebrows, kBlushes, kLips,
                 kLipsticks});
}

void MakeUp_Girl::liftUnderOverlay() {
  // The eyes' whites and the eyebrows go just above the other face layers, still under the
  // overlay. Doing it once is enough: nothing else ever stands at z 1.
  auto lift = [this](vel::Node* node) {
    if (node && node->getLocalZOrder() != 1) reorderChild(node, 1);
  };
  lift(white_eye);
  lift(eyebrow);
  for (int n = 1; n <= kItems; ++n) lift(eyebrow_use[size_t(n)]);
}

void MakeUp_Girl::drawTexture() {
  liftUnderOverlay();
  kit::stampBrush(overlay, brush);
}

void MakeUp_Girl::rubTo(const vel::Vec2& place) {
  liftUnderOverlay();
  // The brush waits parked between drags: a drag's first move stamps under the tool only.
  const vel::Vec2 last = brush->getPosition();
  kit::strokeBrush(overlay, brush, last == makeup::kBrushParked ? std::nullopt : std::optional(last), place);
}

void MakeUp_Girl::OpenEyeMakup() {
  for (vel::Sprite* s : {closed_eyes, closed_liner, eyeshadow_closed, closed_maskara, maskara_blink})
    s->setVisible(false);
  // On the mascara's own page the wand is about to put it on; the steady one would hide that.
  if (page == 3) {
    maskara->setVisible(false);
    return;
  }
  // A stray value in the shared variable names no picture.
  if (maskara_chosen != 0 && makeup::isItem(N_maskara)) {
    maskara->setTexture(kOpenMascara.name(N_maskara));
    maskara->setVisible(true);
  }
}

void MakeUp_Girl::CloseEyeMakup() {
  closed_eyes->setVisible(true);
  closed_liner->setVisible(true);
  maskara->setVisible(false);
  if (eyeshadow_chosen != 0 && makeup::isItem(N_eyeshadow)) {
    eyeshadow_closed->setTexture(kClosedEyeshadow.name(N_eyeshadow));
    eyeshadow_closed->setVisible(true);
    VisitAllTool();
  }
  if (maskara_chosen != 0 && makeup::isItem(N_maskara)) {
    closed_maskara->setTexture(kClosedMascara.name(N_maskara));
    closed_maskara->setVisible(true);
    maskara_blink->setTexture(kOpenMascara.name(N_maskara));
    maskara_blink->setVisible(true);
    maskaraclear();
  }
}
