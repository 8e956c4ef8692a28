// The spa's tool shelf (five pages, arrows, the next button past the last page) and its buttons:
// the settings fan-out, sound, home, back to the title, next and more.
#include "Globals.h"
#include "HelloWorld.h"
#include "LoadingScreen.h"
#include "Spa_Girl.h"
#include "common/PagedPanel.h"
#include "common/SettingsFanOut.h"
#include "core/Director.h"
#include "core/Transition.h"
#include "platform/Services.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "spa/SpaHelpers.h"

void Spa_Girl::panel_scroll(int direction) {
  common::PanelLayout shelf;
  shelf.pages = {
      {{tool1_base, 200}, {tool1_icon, 201}, {shower_icon1, 395}, {towel_icon1, 565}},
      {{tool2_base, 202}, {tool2_icon, 205}, {shower_icon2, 395}, {towel_icon2, 565}},
      {{tool3_base, 181}, {tool3_icon, 202}, {shower_icon3, 395}, {towel_icon3, 565}},
      {{plate, 206}, {steam_icon, 588}},
      {{tweezers_icon, 211}, {pimple_remover_icon, 559}},
  };
  shelf.leftX = -416;
  shelf.rightX = 1200;
  shelf.in = shelf.out = {1.0f, common::SlideEase::BackOut};
  shelf.prevArrow = prev_arrow;
  shelf.nextArrow = next_arrow;
  shelf.off = 100;
  shelf.dimNextOnLast = false;
  shelf.scaleX = scaleFactorx;

  const int from = page;
  const int to = common::turnPage(shelf, page, direction);
  if (to == common::kPastLastPage) {
    // Past the last page the way on to the makeup comes in, and stays.
    next_btn->stopAllActions();
    common::slideToX(next_btn, 700, scaleFactorx, shelf.in);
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
  spa::pressPulse(setting_btn, mean());
  common::toggleFanOut(menu_open, {sound_menu, home_menu, previous_menu}, at(82, 800),
                       {at(82, 700), at(82, 600), at(82, 500)}, 1.0f);
}

void Spa_Girl::mnu(float) { menu_lock = 0; }

void Spa_Girl::sound_method() {
  spa::pressPulse(sound_item, mean());
  auto* audio = vel::Services::get().audio;
  const bool muting = MUSIC == 0;
  audio->setBackgroundMusicVolume(muting ? 0.0f : 1.0f);
  const char* picture = muting ? "mute_btn.png" : "sound_btn.png";
  sound_item->setNormalImage(vel::Sprite::create(picture));
  sound_item->setSelectedImage(vel::Sprite::create(picture));
  MUSIC = muting ? 1 : 0;
}

void Spa_Girl::level_method() {
  spa::pressPulse(home_item, mean());
  LEVEL = 1;
  vel::Services::get().bridge->showAdmobFullscreen();
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(1.0f, LoadingScreen::createScene()));
}

void Spa_Girl::replay_method() {
  spa::pressPulse(previous_item, mean());
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(1.0f, HelloWorld::createScene()));
}

void Spa_Girl::nxt_method() {
  spa::pressPulse(next_btn, mean());
  LEVEL = 3;
  vel::Director::getInstance()->replaceScene(vel::TransitionFade::create(1.0f, LoadingScreen::createScene()));
}
