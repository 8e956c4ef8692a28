/*
 * Builds the buttons of a fan-out, moves them between their closed and open places, and guards the
 * press that sets this off. settingsPress checks the lock and the hit box, takes the lock through
 * lockFor and then runs the caller's callback, which is where toggleFanOut can be called. The open
 * flag and the lock both belong to the caller.
 */
#include "common/SettingsFanOut.h"

#include "actions/ActionInterval.h"
#include "common/PagedPanel.h"
#include "scene/Menu.h"

namespace kit {

FanOutButton addFanOutButton(vel::Node* parent, const char* file, float scale, const vel::Vec2& place, int z,
                             std::function<void(vel::Ref*)> action) {
  FanOutButton button;
  button.item = vel::MenuItemImage::create(file, file, std::move(action));
  button.item->setScale(scale);
  button.menu = vel::Menu::createWithArray({button.item});
  button.menu->setPosition(place);
  button.menu->setEnabled(false);
  if (parent) parent->addChild(button.menu, z);
  return button;
}

void toggleFanOut(bool& open, const std::array<vel::Menu*, 3>& menus, const vel::Vec2& closed,
                  const std::array<vel::Vec2, 3>& opened, float seconds) {
  for (size_t i = 0; i < menus.size(); ++i) {
    if (!menus[i]) continue;
    // open keeps its old value throughout the loop, so !open is the state being entered; flipping
    // it any earlier would send menus the wrong way.
    menus[i]->runAction(vel::MoveTo::create(seconds, open ? closed : opened[i]));
    menus[i]->setEnabled(!open);
  }
  open = !open;
}

bool settingsPress(int& lock, const vel::Node* button, const vel::Vec2& location, vel::Node* owner,
                   float lockSeconds, const std::function<void()>& pressed,
                   std::function<void(float)> release, const char* key) {
  if (lock != 0 || !button || !button->getBoundingBox().containsPoint(location)) return false;
  lockFor(lock, owner, lockSeconds, std::move(release), key);
  if (pressed) pressed();
  return true;
}

}  // namespace kit
