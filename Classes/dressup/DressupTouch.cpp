// The dress-up scene's own touches: more, home, the eight category buttons with their one-second
// lock, the camera, and the photo card while it exists.
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/SceneKit.h"
#include "dressup/DressupView.h"
#include "grid/GridView.h"
#include "input/Touch.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"
#include "state/Router.h"

namespace {

// Where the panels come to rest on screen and where they are sent away to.
constexpr float kGridShownX = 670.f;
constexpr float kSidePanelShownX = 705.f;
constexpr float kSlidOutX = 1000.f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kLockSeconds = 1.0f;
// The tag of a panel's slide: a new slide of a node stops the one still running, so fast taps
// never leave a grid or the side panel between two places.
constexpr int kSlideTag = 0x51DE;

void pulse(vel::Node* button, float mean) {
  button->runAction(
      vel::Sequence::create(vel::ScaleTo::create(0.2f, 1.1f * mean), vel::ScaleTo::create(0.2f, mean)));
}

void slideTo(vel::Node* node, float x) {
  node->stopActionByTag(kSlideTag);
  vel::Action* slide =
      vel::Sequence::create(vel::MoveTo::create(kSlideSeconds, vel::Vec2(x, node->getPositionY())));
  slide->setTag(kSlideTag);
  node->runAction(slide);
}

}  // namespace

bool DressupView::onTouchBegan(vel::Touch* touch) {
  touch_point = convertTouchToNodeSpace(touch);
  const float mean = meanScale();
  if (!photo_mode) {
    if (more_btn->getBoundingBox().containsPoint(touch_point)) {
      pulse(more_btn, mean);
      vel::Services::get().bridge->showChartboostFullscreen();
    }
    if (home_btn->getBoundingBox().containsPoint(touch_point)) {
      pulse(home_btn, mean);
      vel::Services::get().bridge->showAdmobFullscreen();
      LEVEL = kLevelSelection;
      kit::fadeTo(loadingScene(), 1.0f);
    }
    if (!touch_lock) {
      // Any touch that gets here locks the category buttons and the camera for a second.
      touch_lock = true;
      scheduleOnce([this](float dt) { isTouchEnabled(dt); }, kLockSeconds, "isTouchEnabled");
      for (int k = 1; k <= kCategories; ++k) {
        if (!panel_btn[k]->getBoundingBox().containsPoint(touch_point)) continue;
        tapSound();
        pulse(panel_btn[k], mean);
        slideTo(grid[k], kGridShownX * scaleFactorx);
        view_in(side_panel);
        for (int other = 1; other <= kCategories; ++other)
          if (other != k) view_out(grid[other]);
      }
      photo.cameraTap(touch_point);
    }
  }
  if (preview) photo.cardTouch(touch);
  return true;
}

void DressupView::onTouchMoved(vel::Touch*) {}

void DressupView::onTouchEnded(vel::Touch* touch) {
  const vel::Vec2 at = touch->getLocation();
  // A help for placing sprites: the touch in the form the scene's code writes positions.
  vel::log("->setPosition(Vec2(scaleFactorx*%.f,scaleFactory*%.f));", at.x, at.y);
}

void DressupView::tapSound() { kit::playEffect("Button.mp3"); }

void DressupView::view_in(vel::Node* node) { slideTo(node, kSidePanelShownX * scaleFactorx); }

void DressupView::view_out(vel::Node* node) { slideTo(node, kSlidOutX * scaleFactorx); }

void DressupView::isTouchEnabled(float) { touch_lock = false; }
