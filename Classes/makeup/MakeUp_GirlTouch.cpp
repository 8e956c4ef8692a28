// Touches on the makeup table: a touch-began finds the button or tool under the finger (each test
// on its own), moves drag the armed tool and rub its item in, and the end of the touch (or its
// cancellation) puts the tool back on the panel.
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/HeldTool.h"
#include "common/PagedPanel.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "grid/GridView.h"
#include "input/Touch.h"
#include "makeup/MakeUp_Girl.h"
#include "makeup/MakeupTables.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "services/Services.h"
#include "state/Globals.h"

namespace {

constexpr float kLockSeconds = 1.2f;
using makeup::kBrushParked;

bool hits(const vel::Node* node, const vel::Vec2& location) {
  return node && node->getBoundingBox().containsPoint(location);
}

// A picked tool's squeeze.
vel::Action* toolPulse(float sx, float sy) {
  return vel::Sequence::create(
      vel::ScaleTo::create(0.1f, 0.8f * sx, sy), vel::ScaleTo::create(0.1f, 0.8f * sx, 0.7f * sy),
      vel::ScaleTo::create(0.1f, 0.7f * sx, 0.9f * sy), vel::ScaleTo::create(0.1f, 0.8f * sx, 0.7f * sy),
      vel::ScaleTo::create(0.1f, 0.8f * sx, 0.9f * sy), vel::ScaleTo::create(0.1f, sx, sy));
}

// An arrow's squeeze.
vel::Action* arrowPulse(float sx, float sy) {
  return vel::Sequence::create(
      vel::ScaleTo::create(0.1f, 0.8f * sx, sy), vel::ScaleTo::create(0.1f, 0.8f * sx, 0.7f * sy),
      vel::ScaleTo::create(0.1f, 0.8f * sx, 0.9f * sy), vel::ScaleTo::create(0.1f, sx, sy));
}

}  // namespace

bool MakeUp_Girl::onTouchBegan(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  const float mean = (scaleFactorx + scaleFactory) / 2;
  // A touch on a card button is used up: the cancel must not also press what lies under it.
  if (preview && photo.cardTouch(touch)) return true;
  if (!input_enabled) return true;

  photo.cameraTap(location);

  // The settings and more boxes overlap: the one drawn on top takes the touch.
  const vel::Node* button = kit::buttonAt({setting_btn, more_btn, next_btn}, location);
  if (button == setting_btn)
    kit::settingsPress(
        menu_lock, setting_btn, location, this, 2.0f,
        [this] {
          kit::playEffect("Bottoms.mp3");
          menu_method();
        },
        [this](float dt) { mnu(dt); }, "mnu");

  if (button == more_btn) {
    kit::playEffect("Bottoms.mp3");
    kit::pressPulse(more_btn, mean);
    vel::Services::get().bridge->showChartboostFullscreen();
  }

  // Scale 0 leaves the next button an empty box until the last page was reached.
  if (button == next_btn) {
    kit::playEffect("Bottoms.mp3");
    nxt_method();
  }

  if (panel_lock == 0) {
    panel_lock = 1;
    struct Arrow {
      vel::Sprite* arrow;
      int direction;
    };
    for (const Arrow& a : {Arrow{next_arrow, kit::kForward}, Arrow{prev_arrow, kit::kBack}}) {
      if (!kit::arrowHit(a.arrow, location)) continue;
      CloseEyeMakup();
      a.arrow->runAction(arrowPulse(scaleFactorx, scaleFactory));
      view_out(side_panel);
      for (auto grid : makeup::gridsSentAway()) view_out(this->*grid);
      panel_scroll(a.direction);
    }
    scheduleOnce([this](float dt) { bottom_panel_t(dt); }, kLockSeconds, "bottom_panel_t");
  }

  if (tool_lock != 0) return true;
  tool_lock = 1;
  for (const makeup::ToolPick& pick : makeup::toolPicks()) {
    if (!hits(this->*pick.hit, location) && !(pick.alsoHit && hits(this->*pick.alsoHit, location))) continue;
    kit::playEffect(pick.sound);
    if (pick.opensEyes) OpenEyeMakup();
    if (pick.armed) {
      this->*pick.armed = true;
      // Picked while its page still slides in: the slide would keep pulling it back onto the
      // panel, away from the finger that drags it.
      for (const makeup::DraggedTool& dragged : makeup::draggedTools())
        if (dragged.held == pick.armed) (this->*dragged.tool)->stopAllActions();
    }
    if (pick.inHandPicture) (this->*pick.inHand)->setTexture(pick.inHandPicture);
    (this->*pick.pulsed)->runAction(toolPulse(scaleFactorx, scaleFactory));
    GridView* grid = this->*pick.grid;
    kit::slideToX(grid, pick.gridX, scaleFactorx, kit::Slide{1.0f, kit::SlideEase::None});
    view_in(side_panel);
    for (const makeup::Category& category : makeup::categories())
      if (this->*category.grid != grid) view_out(this->*category.grid);
    if (hint_shown[size_t(pick.hintEntry)] == 0) {
      hint_shown.fill(0);
      hint_shown[size_t(pick.hintEntry)] = 1;
      for (const makeup::HintSpot& spot : pick.hints) {
        if (!spot.member) continue;
        auto* hint = vel::ParticleSystem::create("Tool_Complit.plist");
        hint->setScale(scaleFactorx, scaleFactory);
        hint->setPosition(spot.place.x * scaleFactorx, spot.place.y * scaleFactory);
        addChild(hint, 25);
        this->*spot.member = hint;
      }
    }
  }
  scheduleOnce([this](float dt) { side_panel_t(dt); }, kLockSeconds, "side_panel_t");
  return true;
}

void MakeUp_Girl::onTouchMoved(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  for (const makeup::DraggedTool& dragged : makeup::draggedTools()) {
    if (!(this->*dragged.held)) continue;
    kit::followFinger(nullptr, this->*dragged.tool, location, dragged.toolOffset);
    const int chosen = this->*dragged.selection;
    if (chosen != 0) {
      ItemPictures& items = this->*dragged.items;
      for (int n = 1; n <= kItems; ++n) items[size_t(n)]->setVisible(n == chosen);
    }
    rubTo(location + vel::Vec2(dragged.brushOffset.x * scaleFactorx, dragged.brushOffset.y * scaleFactory));
  }
}

void MakeUp_Girl::onTouchEnded(vel::Touch* touch) {
  const vel::Vec2 location = touch->getLocation();
  vel::log("Point(SCALE_RATIO_X*%.f,SCALE_RATIO_Y*%.f));", location.x, location.y);
  for (size_t i = 0; i < makeup::draggedTools().size(); ++i) putBack(i);
}

void MakeUp_Girl::putBack(size_t index) {
  const makeup::DraggedTool& dragged = makeup::draggedTools()[index];
  if (!(this->*dragged.held)) return;
  vel::Sprite* tool = this->*dragged.tool;
  if (dragged.stopsActions) {
    tool->stopAllActions();
    // A quick tap stops the squeeze half way; the tool goes home at its own size.
    tool->setScale(scaleFactorx, scaleFactory);
  }
  // Paged away while held (another finger on an arrow): the tool waits off the panel with its page.
  vel::Vec2 home(dragged.home.x * scaleFactorx, dragged.home.y * scaleFactory);
  if (page != dragged.page) home.x = (page > dragged.page ? -200 : 1000) * scaleFactorx;
  vel::Sprite* shown = dragged.shownOnRelease ? this->*dragged.shownOnRelease : nullptr;
  kit::sendHome(this->*dragged.held, shown, tool, home, 0.5f);
  tool_rest_y[index] = home.y;
  if (dragged.picture) tool->setTexture(dragged.picture);
  brush->setPosition(kBrushParked);
}
