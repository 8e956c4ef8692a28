// The activity selection screen: one big picture at a time (spa, makeup, dress-up) slid in by
// next and previous arrows, a home button back to the title and a more button. Touching the
// picture in the middle starts that activity directly. Building it clears the makeup choices.
//
// Opacity carries state: an arrow at 255 is enabled and at 200 disabled; a picture at 255 can
// be chosen and one at 250 has just been chosen.
#pragma once

#include "base/Types.h"
#include "scene/Layer.h"

namespace vel {
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class Sprite;
class Touch;
}  // namespace vel

class Level_Screen : public vel::Layer {
 public:
  // A new scene holding one new selection screen.
  static vel::Scene* createScene();
  static Level_Screen* create();

  bool init() override;

  // Home: straight back to the title, without a loading screen.
  void Home_Method(vel::Ref* sender);
  // More: a squeeze and a full-screen ad.
  void more_method(vel::Ref* sender);
  // One-shot: the arrows and pictures listen again after a slide.
  void is_TouchEnable(float dt);

  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  vel::Size visible_size;
  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
  bool touch_enabled = false;
  vel::Sprite* spa_picture = nullptr;
  vel::Sprite* makeup_picture = nullptr;
  vel::Sprite* dressup_picture = nullptr;
  int shown_index = 0;
  vel::Sprite* next_arrow = nullptr;
  vel::Sprite* previous_arrow = nullptr;
  vel::MenuItemImage* home_item = nullptr;
  vel::MenuItemImage* more_item = nullptr;
  vel::Menu* home_menu = nullptr;
  vel::Menu* more_menu = nullptr;
};
