// The makeup scene's buttons: the settings fan-out (sound, home, replay), more, next on to the
// dress-up, and the camera with its photo card.
#include <array>
#include <vector>

#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "grid/GridView.h"
#include "makeup/MakeUp_Girl.h"
#include "makeup/MakeupTables.h"
#include "scene/Menu.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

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

void MakeUp_Girl::wirePhoto() {
  // Left out of the picture: the buttons, the side column and every tool and panel part, so the
  // photo shows the bride and nothing the player taps.
  std::vector<vel::Node*> controls{
      more_btn,     refresh_menu, view_btn,   side_panel,   eyebrow_tool, eyeshadow_box, eyeshadow_tool,
      maskara_tube, maskara_wand, lips_tool,  lipstick_cap, blusher_box,  bindi_box,     nath_box,
      earring_tool, setting_btn,  sound_menu, home_menu,    blusher_tool, eyeball_tool,  neckless_box,
      zoomer_icon,  bottom_panel, prev_arrow, next_arrow,   next_btn};
  for (const makeup::Category& category : makeup::categories()) controls.push_back(this->*category.grid);
  photo.wire({
      .layer = this,
      .camera = view_btn,
      .frame = frame,
      .flash = flash,
      .card = {&preview, &cancel_btn, &share_btn, &photo_home_btn},
      .hiddenWhileDrawing = std::move(controls),
      .onCameraTaken =
          [this] {
            input_enabled = false;
            view_out(side_panel);
            for (auto grid : makeup::gridsSentAway()) view_out(this->*grid);
          },
      .onCancelled = [this] { input_enabled = true; },
      .pulseCamera = false,
      .cardButtonsY = 38.f,
      .scaleFactorx = scaleFactorx,
      .scaleFactory = scaleFactory,
  });
}

void MakeUp_Girl::snap(float) { photo.snap(); }

void MakeUp_Girl::frame_set(float) { photo.frame_set(); }
