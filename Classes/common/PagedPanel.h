// The paged tool panel of the activities: one page of tools shown at a time, two arrows that turn
// the pages with a slide, a lock that paces the arrows, dimmed arrows at the ends and a hook for
// the button that comes in past (or on) the last page.
//
// Rules:
// - A page turned forward slides out to the left (leftX), a page turned back to the right
//   (rightX); the page arriving slides to each tool's own x. Every slide keeps the node's current
//   y and is a move of x × scaleX as the one action of a sequence.
// - An arrow is enabled exactly when its opacity is `on`; a dimmed arrow has opacity `off`.
// - Forward onto page p: the previous arrow is enabled; the next arrow is dimmed when p is the
//   last page and dimNextOnLast is set, else enabled. Back onto page p: the next arrow is enabled;
//   the previous one is dimmed on page 0, else enabled.
// - Forward on the last page (reachable only when dimNextOnLast is off): nothing slides, the
//   previous arrow is enabled, the next one dimmed, and turnPage returns kPastLastPage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "common/SceneKit.h"

namespace vel {
class Node;
}

namespace kit {

enum class SlideEase { None, BackOut, BackInOut };

struct Slide {
  float seconds = 1.f;
  SlideEase ease = SlideEase::None;
};

// Slides `node` to design x × scaleX, keeping its y.
void slideToX(vel::Node* node, float designX, float scaleX, const Slide& slide);

struct PanelTool {
  vel::Node* node = nullptr;
  float x = 0.f;            // design x while its page is shown
  float xBack = -1.f;       // design x when the page is reached going back; < 0: the same as x
  float secondsBack = 0.f;  // slide time when reached going back; 0: the layout's `in`
};

struct PanelLayout {
  std::vector<std::vector<PanelTool>> pages;
  float leftX = -200.f, rightX = 1000.f;  // where pages wait on either side (design x)
  Slide in, out;
  vel::Node* prevArrow = nullptr;
  vel::Node* nextArrow = nullptr;
  uint8_t on = opacity::kActive, off = opacity::kDimmed;
  bool dimNextOnLast = true;
  float scaleX = 1.f;
};

constexpr int kPastLastPage = 1000;
constexpr int kForward = 2, kBack = 1;

// Turns `page` one step (kForward or kBack), slides the tools and sets the arrows. Returns the new
// page, kPastLastPage (see above), or -1 when nothing turned (page 0 going back, a bad direction).
int turnPage(const PanelLayout& layout, int& page, int direction);

// Whether an arrow is enabled and `location` (in its parent's space) lies in its box.
bool arrowHit(const vel::Node* arrow, const vel::Vec2& location, uint8_t on = opacity::kActive);

// Sets `lock` to 1 and has `owner` run `release` once after `seconds` under `key` (the release is
// expected to set the lock back to 0).
void lockFor(int& lock, vel::Node* owner, float seconds, std::function<void(float)> release,
             const std::string& key);

}  // namespace kit
