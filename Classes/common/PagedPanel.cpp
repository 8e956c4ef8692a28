/*
 * Turns the pages of a tool panel by running slide actions on their nodes and showing the result
 * in the arrows' opacities. A touch handler can ask arrowHit whether an arrow is lit and hit, then
 * call turnPage, which changes the caller's page index and slides both pages through slideToX.
 * lockFor raises a caller's int and leaves it to a scheduled callback to clear it; turnPage does
 * not look at that lock, so the caller has to test it first.
 */
#include "common/PagedPanel.h"

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "scene/Node.h"

namespace kit {

void slideToX(vel::Node* node, float designX, float scaleX, const Slide& slide) {
  if (!node) return;
  // Only x is scaled, because the y read back from the node is already in its parent's units.
  vel::ActionInterval* move =
      vel::MoveTo::create(slide.seconds, vel::Vec2(designX * scaleX, node->getPositionY()));
  if (slide.ease == SlideEase::BackOut) move = vel::EaseBackOut::create(move);
  if (slide.ease == SlideEase::BackInOut) move = vel::EaseBackInOut::create(move);
  node->runAction(vel::Sequence::create(move));
}

namespace {

void slidePageOut(const PanelLayout& layout, int page, float x) {
  for (const PanelTool& tool : layout.pages[size_t(page)]) slideToX(tool.node, x, layout.scaleX, layout.out);
}

void setOpacity(vel::Node* node, uint8_t opacity) {
  if (node) node->setOpacity(opacity);
}

}  // namespace

int turnPage(const PanelLayout& layout, int& page, int direction) {
  const int last = int(layout.pages.size()) - 1;
  // An empty layout gives last = -1 and is turned away here, before page is used as an index.
  if (last < 0 || page < 0 || page > last) return -1;
  if (direction == kForward) {
    // page stays unchanged, so the returned 1000 must not be used as a page index.
    if (page == last) {
      setOpacity(layout.prevArrow, layout.on);
      setOpacity(layout.nextArrow, layout.off);
      return kPastLastPage;
    }
    slidePageOut(layout, page, layout.leftX);
    ++page;
    for (const PanelTool& tool : layout.pages[size_t(page)])
      slideToX(tool.node, tool.x, layout.scaleX, layout.in);
    setOpacity(layout.prevArrow, layout.on);
    setOpacity(layout.nextArrow, layout.dimNextOnLast && page == last ? layout.off : layout.on);
    return page;
  }
  if (direction == kBack) {
    if (page == 0) return -1;
    slidePageOut(layout, page, layout.rightX);
    --page;
    for (const PanelTool& tool : layout.pages[size_t(page)]) {
      Slide slide = layout.in;
      // With secondsBack 0 and xBack -1 the tool takes layout.in and tool.x; an xBack of 0 is a
      // real target.
      if (tool.secondsBack > 0.f) slide.seconds = tool.secondsBack;
      slideToX(tool.node, tool.xBack >= 0.f ? tool.xBack : tool.x, layout.scaleX, slide);
    }
    setOpacity(layout.prevArrow, page == 0 ? layout.off : layout.on);
    setOpacity(layout.nextArrow, layout.on);
    return page;
  }
  return -1;
}

bool arrowHit(const vel::Node* arrow, const vel::Vec2& location, uint8_t on) {
  return arrow && arrow->getOpacity() == on && arrow->getBoundingBox().containsPoint(location);
}

void lockFor(int& lock, vel::Node* owner, float seconds, std::function<void(float)> release,
             const std::string& key) {
  lock = 1;
  if (owner) owner->scheduleOnce(std::move(release), seconds, key);
}

}  // namespace kit
