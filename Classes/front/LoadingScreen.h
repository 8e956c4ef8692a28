// The loading screen: a portrait, three blinking dots and a bar that fills one percent every
// 0.1 s. When the bar is full it shows the scene that LEVEL names. It loads nothing; the bar
// only measures time.
#pragma once

#include "scene/Layer.h"

namespace vel {
class Label;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}  // namespace vel

class LoadingScreen : public vel::Layer {
 public:
  // A new scene holding one new loading screen.
  static vel::Scene* createScene();
  static LoadingScreen* create();

  bool init() override;
  // Repeating every 0.1 s: shows the percentage reached, then adds one.
  void loadingProcess(float dt);
  // One-shot, once the bar is full: fades to the scene LEVEL names.
  void replaceScreen(float dt);

  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
  vel::Sprite* portrait = nullptr;
  vel::Sprite* dots[3] = {nullptr, nullptr, nullptr};
  vel::Sprite* bar_frame = nullptr;
  vel::ProgressTimer* bar = nullptr;
  int percent = 0;
  vel::Label* label = nullptr;
};
