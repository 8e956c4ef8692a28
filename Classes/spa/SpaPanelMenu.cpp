// The spa's tool shelf (five pages, arrows, the next button past the last page) and its buttons:
// the settings fan-out, sound, home, back to the title, next and more.
#include "common/PagedPanel.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "spa/Spa_Girl.h"
#include "state/Globals.h"
#include "state/Router.h"

void Spa_Girl::panel_scroll(int direction) {
  kit::PanelLayout shelf;
  shelf.pages = {
      {{tool1_base, 200}, {tool1_icon, 201}, {shower_icon1, 395}, {towel_icon1, 565}},
      {{tool2_base, 202}, {tool2_icon, 205}, {shower_icon2, 395}, {towel_icon2, 565}},
      {{tool3_base, 181}, {tool3_icon, 202}, {shower_icon3, 395}, {towel_icon3, 565}},
      {{plate, 206}, {steam_icon, 588}},
      {{tweezers_icon, 211}, {pimple_remover_icon, 559}},
  };
  shelf.leftX = -416;
  shelf.rightX = 1200;
  shelf.in = shelf.out = {1.0f, kit::SlideEase::BackOut};
  shelf.prevArrow = prev_arrow;
  shelf.nextArrow = next_arrow;
  shelf.dimNextOnLast = false;
  shelf.scaleX = scaleFactorx;

  const int from = page;
  const int to = kit::turnPage(shelf, page, direction);
  if (to == kit::kPastLastPage) {
    // Past the last page the way on to the makeup comes in, and stays.
    next_btn->stopAllActions();
    kit::slideToX(next_btn, 700, scaleFactorx, shelf.in);
    return;
  }
  // The care tools of pages 3 and 4 share one face; every other turn starts it afresh.
  if (to < 0 || (from >= 3 && to >= 3)) return;
  clearTexture();
  show_all();
  hide_drops();
  complete_shown = 0;
}

void Spa_Girl::bottom_panel_t(float) { panel_lock = 0; }

void Spa_Girl::menu_method() {
  kit::pressPulse(setting_btn, mean());
  kit::toggleFanOut(menu_open, {sound_menu, home_menu, previous_menu}, at(82, 800),
                    {at(82, 700), at(82, 600), at(82, 500)}, 1.0f);
}

void Spa_Girl::mnu(float) { menu_lock = 0; }

void Spa_Girl::sound_method() {
  kit::pressPulse(sound_item, mean());
  const char* picture = kit::toggleSound();
  // Sound off stopped the loops of a tool still dragged; sound on again starts them afresh.
  if (!kit::soundOn()) scrub_sound_on = shower_sound_on = towel_sound_on = 0;
  sound_item->setNormalImage(vel::Sprite::create(picture));
  sound_item->setSelectedImage(vel::Sprite::create(picture));
}

void Spa_Girl::leave(vel::Scene* next) {
  // A tool another finger still drags would keep its loop playing in the scenes that follow.
  endDrag();
  kit::fadeTo(next, 1.0f);
}

void Spa_Girl::level_method() {
  kit::pressPulse(home_item, mean());
  LEVEL = kLevelSelection;
  vel::Services::get().bridge->showAdmobFullscreen();
  leave(loadingScene());
}

void Spa_Girl::replay_method() {
  kit::pressPulse(previous_item, mean());
  leave(titleScene());
}

void Spa_Girl::nxt_method() {
  kit::pressPulse(next_btn, mean());
  LEVEL = kLevelMakeup;
  leave(loadingScene());
}
