// The tool panel's eleven pages and the side column: the arrows turn a page with an overshooting
// slide, a tool picked brings its grid in, and paging sends every grid away again.
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/PagedPanel.h"
#include "common/SceneKit.h"
#include "grid/GridView.h"
#include "makeup/MakeUp_Girl.h"
#include "makeup/MakeupTables.h"
#include "scene/Sprite.h"

namespace {

constexpr int kLastPage = 10;

// Moves a node to design x, keeping its y, as the one action of a sequence.
void moveToX(vel::Node* node, float x, float scaleX, float seconds) {
  kit::slideToX(node, x, scaleX, kit::Slide{seconds, kit::SlideEase::None});
}

}  // namespace

void MakeUp_Girl::panel_scroll(int direction) {
  kit::playEffect("Button.mp3");
  if (direction != kit::kForward && direction != kit::kBack) return;

  kit::PanelLayout layout;
  for (const auto& tools : makeup::pages()) {
    std::vector<kit::PanelTool>& shown = layout.pages.emplace_back();
    for (const makeup::PageTool& tool : tools)
      shown.push_back({this->*tool.tool, tool.x, tool.xBack, tool.secondsBack});
  }
  layout.in = kit::Slide{1.5f, kit::SlideEase::BackInOut};
  layout.out = kit::Slide{1.0f, kit::SlideEase::BackInOut};
  layout.prevArrow = prev_arrow;
  layout.nextArrow = next_arrow;
  layout.on = kit::opacity::kActive;
  layout.off = kit::opacity::kDisabled;
  layout.scaleX = scaleFactorx;

  restToolsAtTheirHeight();
  const int turned = kit::turnPage(layout, page, direction);
  if (turned < 0 || turned > kLastPage) return;
  vel::log(direction == kit::kForward ? "scroll===%d" : "scroll==%d", page);
  // The next button grows in on the last page and is grown again coming back to the one before.
  const bool growNext = direction == kit::kForward ? page == kLastPage : page == kLastPage - 1;
  if (growNext) next_btn->runAction(vel::ScaleTo::create(1.0f, (scaleFactorx + scaleFactory) / 2));
}

void MakeUp_Girl::restToolsAtTheirHeight() {
  // A tool let go just before the page turns is still on its way home; without this the slide
  // would keep the height it had in the hand and bring it back one day floating over the face.
  const auto dragged = makeup::draggedTools();
  for (size_t i = 0; i < dragged.size(); ++i) {
    vel::Sprite* tool = this->*dragged[i].tool;
    if (this->*dragged[i].held || tool->getPositionY() == tool_rest_y[i]) continue;
    tool->stopAllActions();
    tool->setScale(scaleFactorx, scaleFactory);
    tool->setPositionY(tool_rest_y[i]);
  }
}

void MakeUp_Girl::view_in(vel::Node*) { moveToX(side_panel, 709, scaleFactorx, 1.0f); }

void MakeUp_Girl::view_out(vel::Node* node) { moveToX(node, 1000, scaleFactorx, 1.0f); }

void MakeUp_Girl::bottom_panel_t(float) { panel_lock = 0; }

void MakeUp_Girl::side_panel_t(float) { tool_lock = 0; }
