// The makeup scene's buttons: the settings fan-out (sound, home, replay), more, and next on to
// the dress-up.
#include <array>

#include "app/Globals.h"
#include "app/Router.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "makeup/MakeUp_Girl.h"
#include "scene/Menu.h"
#include "services/Services.h"

void MakeUp_Girl::menu_method() {
  const vel::Vec2 closed(82 * scaleFactorx, 800 * scaleFactory);
  const std::array<vel::Vec2, 3> opened = {vel::Vec2(82 * scaleFactorx, 700 * scaleFactory),
                                           vel::Vec2(82 * scaleFactorx, 600 * scaleFactory),
                                           vel::Vec2(82 * scaleFactorx, 500 * scaleFactory)};
  kit::toggleFanOut(menu_open, {sound_menu, home_menu, refresh_menu}, closed, opened, 1.0f);
}

// The settings lock ends even while the photo card is up: the card's own touches come first and
// the settings button is not tested then, so the lock is not needed to keep it quiet.
void MakeUp_Girl::mnu(float) { menu_lock = 0; }

void MakeUp_Girl::sound_method() {
  if (!input_enabled) return;
  const char* picture = kit::toggleSound();
  sound_item->setImages(picture, picture);
}

void MakeUp_Girl::level_method() {
  if (!input_enabled) return;
  LEVEL = kLevelSelection;
  vel::Services::get().bridge->showAdmobFullscreen();
  kit::fadeTo(loadingScene(), 1.0f);
}

void MakeUp_Girl::replay_method() {
  if (!input_enabled) return;
  // A fresh face: the choices go too, or the dress-up would show makeup the player wiped.
  clearMakeupChoices();
  kit::fadeTo(MakeUp_Girl::createScene(), 1.0f);
}

void MakeUp_Girl::nxt_method() {
  if (!input_enabled) return;
  vel::Services::get().bridge->showAdmobFullscreen();
  LEVEL = kLevelDressup;
  kit::fadeTo(loadingScene(), 1.0f);
}
