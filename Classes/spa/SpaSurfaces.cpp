// The spa face's changing layers: the overlay refilled and erased, the masks scrubbed on and
// showered off, the dirt, the drops, the pimples and the completion burst.
#include "actions/ActionInterval.h"
#include "common/EraseOverlay.h"
#include "common/HeldTool.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "spa/Spa_Girl.h"

// Progress passes from tool to tool through opacities and flags. A scrub move erases the overlay
// above the chosen mask and marks that mask applied once the brush meets it; shower moves then
// fade the applied masks and bring up the drops, and towel moves fade the drops again. The burst
// needs drops_shown, which the shower sets, and complete_shown still at 0, so the next drop to dry
// does not repeat it.
void Spa_Girl::clearTexture() { kit::refillOverlay(overlay, {background, girl}); }

void Spa_Girl::drawTexture(const vel::Vec2& place) {
  // From the first stamp on the masks sit just under the overlay.
  for (vel::Sprite* mask : {mask1, mask2, mask3}) reorderChild(mask, 2);
  // The first stamp of a drag gets no starting point, since the brush still stands at its parking
  // place, which is no part of the stroke.
  kit::strokeBrush(overlay, brush, stroke_open ? std::optional(brush->getPosition()) : std::nullopt, place);
  stroke_open = true;
}

void Spa_Girl::scrubMask(int k, const vel::Vec2& location) {
  vel::Sprite* masks[] = {nullptr, mask1, mask2, mask3};
  int* applied[] = {nullptr, &mask1_applied, &mask2_applied, &mask3_applied};
  if (k < 1 || k > 3) return;
  vel::Sprite* mask = masks[k];

  // Mask 1 turns fully opaque again at once; a half-showered mask 2 or 3 stays as it is.
  if (mask->getOpacity() == 0) {
    // A mask showered down to nothing starts over under a whole overlay, so it has to be rubbed
    // free again.
    clearTexture();
    if (k != 1) mask->setOpacity(255);
  }
  if (k == 1) mask->setOpacity(255);
  for (int i = 1; i <= 3; ++i) masks[i]->setVisible(i == k);

  if (mask->getBoundingBox().containsPoint(location))
    kit::startLoopOnce(scrub_sound_on, "Scrubber (1).mp3", "Scrubber.mp3");

  drawTexture(location + vel::Vec2(170 * scaleFactorx, k == 3 ? 15 * scaleFactory : 0.f));
  // Tested after drawTexture, which leaves the brush at its new place.
  if (kit::boxesMeet(brush, mask)) *applied[k] = 1;

  for (int i = 1; i <= 6; ++i)
    if (kit::boxesMeet(pimple[i], probe)) pimple[i]->runAction(vel::FadeOut::create(0.1f));
}

void Spa_Girl::showermethod() {
  vel::Sprite* masks[] = {mask1, mask2, mask3};
  const int applied[] = {mask1_applied, mask2_applied, mask3_applied};
  for (int k = 0; k < 3; ++k) {
    if (applied[k] != 1) continue;
    dirty_face->setOpacity(200);
    const uint8_t opacity = masks[k]->getOpacity();
    // The floor ends the fade and keeps the byte from wrapping: 255 reaches 9 after 246 moves and
    // 0 on the next.
    masks[k]->setOpacity(opacity < 10 ? 0 : uint8_t(opacity - 1));
  }
  // These run after the loop to override its 200; masks 1 and 3 without 2 leave it there.
  if (mask1_applied == 1 && mask2_applied == 1) dirty_face->setOpacity(100);
  if (mask1_applied == 1 && mask2_applied == 1 && mask3_applied == 1) dirty_face->setOpacity(0);
  show_all();
  for (int i = 1; i <= 10; ++i) {
    const uint8_t opacity = drop[i]->getOpacity();
    if (opacity < 250) {
      drop[i]->setOpacity(uint8_t(opacity + 3));
      drops_shown = 1;
    } else {
      drop[i]->setOpacity(255);
    }
  }
}

void Spa_Girl::show_all() {
  for (int i = 1; i <= 6; ++i)
    if (pimple_done[i] == 0) pimple[i]->runAction(vel::FadeIn::create(0.5f));
}

void Spa_Girl::hide_drops() {
  for (int i = 1; i <= 10; ++i) drop[i]->setOpacity(0);
}

void Spa_Girl::show_particle() {
  auto* burst = vel::ParticleSystem::create("MV_ToolCompleteParticle.plist");
  burst->setScale(scaleFactorx, scaleFactory);
  burst->setPosition(at(384, 512));
  addChild(burst, 20);
  drops_shown = 0;
}

// A full drop at 255 loses 2 a move, is at 49 after 103 moves and goes out on the 104th.
void Spa_Girl::dryStep() {
  for (int i = 1; i <= 10; ++i) {
    const uint8_t opacity = drop[i]->getOpacity();
    if (opacity < 51) {
      drop[i]->setOpacity(0);
      if (complete_shown == 0 && drops_shown == 1) {
        complete_shown = 1;
        show_particle();
      }
    } else {
      drop[i]->setOpacity(uint8_t(opacity - 2));
    }
  }
}
