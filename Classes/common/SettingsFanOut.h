// The settings fan-out: three buttons, each a menu of one image item, stacked under the settings
// button while closed (menus disabled) and moved out to their own places while open (enabled).
// Each accepted press flips it; a lock member holds further presses off for a while.
#pragma once

#include <array>
#include <functional>

#include "base/Types.h"

namespace vel {
class Menu;
class MenuItemImage;
class Node;
class Ref;
}  // namespace vel

namespace kit {

struct FanOutButton {
  vel::MenuItemImage* item = nullptr;
  vel::Menu* menu = nullptr;
};

// A menu of one item showing `file` in both states, the item scaled `scale`, the menu placed at
// `place`, added to `parent` at z and disabled (as every button of a closed fan-out is).
FanOutButton addFanOutButton(vel::Node* parent, const char* file, float scale, const vel::Vec2& place, int z,
                             std::function<void(vel::Ref*)> action);

// Flips the fan-out: closed → each menu moves to its `opened` place in `seconds` (no easing) and
// is enabled; open → all move back to `closed` and are disabled. Flips `open`.
void toggleFanOut(bool& open, const std::array<vel::Menu*, 3>& menus, const vel::Vec2& closed,
                  const std::array<vel::Vec2, 3>& opened, float seconds);

// A settings press: when `lock` is 0 and `location` lies in the button's box, sets the lock,
// calls `pressed` and schedules `release` on `owner` after `lockSeconds` under `key`. Returns
// whether the press was accepted.
bool settingsPress(int& lock, const vel::Node* button, const vel::Vec2& location, vel::Node* owner,
                   float lockSeconds, const std::function<void()>& pressed,
                   std::function<void(float)> release, const char* key);

}  // namespace kit
