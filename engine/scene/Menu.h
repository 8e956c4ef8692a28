// Menus of image items.
//
// A menu sits at the origin with anchor (0, 0) and the window's content size; its items keep their
// own positions in the menu's space (an item at (0, 0) sits at the menu's origin). The menu
// registers its own swallowing touch listener. It claims a touch only when it is enabled, it and
// all its ancestors are visible, and an enabled, visible item's bounding box (in the menu's space)
// contains the touch; items drawn on top are tried first. The item shows its selected picture
// while pressed (moving off it unpresses it, moving onto another presses that one); its callback
// runs when the touch ends on it.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "scene/Node.h"

namespace vel {

class EventListenerTouchOneByOne;
class Sprite;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref*)>;

  MenuItem();
  bool initWithCallback(Callback callback);
  void setCallback(Callback callback) { _callback = std::move(callback); }

  virtual void selected() { _selected = true; }
  virtual void unselected() { _selected = false; }
  // Runs the callback with the item as sender (when enabled).
  virtual void activate();
  bool isSelected() const { return _selected; }
  virtual void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }

 protected:
  Callback _callback;
  bool _selected = false;
  bool _enabled = true;
};

// An item of two pictures, normal and selected (and an optional disabled one). Its content size is
// the normal picture's; the pictures sit at its origin, as its children. One sprite may serve as
// two of the pictures; a sprite that has another parent is refused (one log line).
class MenuItemImage : public MenuItem {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               Callback callback);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Callback callback);
  bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                     const std::string& disabledFile, Callback callback);

  void setNormalImage(Sprite* image);
  void setSelectedImage(Sprite* image);
  void setDisabledImage(Sprite* image);
  Sprite* getNormalImage() const { return _normal; }
  Sprite* getSelectedImage() const { return _selectedImage; }
  Sprite* getDisabledImage() const { return _disabled; }
  void setImages(const std::string& normalFile, const std::string& selectedFile);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void replaceImage(Sprite*& slot, Sprite* image);
  void updateImagesVisibility();

  Sprite* _normal = nullptr;
  Sprite* _selectedImage = nullptr;
  Sprite* _disabled = nullptr;
};

class Menu : public Node {
 public:
  // Menu::create(a, b): the items, no closing nullptr; Menu::create() makes an empty menu.
  template <typename... Items>
  requires(std::is_convertible_v<Items, MenuItem*>&&...) static Menu* create(Items... items) {
    static_assert((!std::is_null_pointer_v<Items> && ...), "Menu::create takes no closing nullptr");
    return createWithArray(std::vector<MenuItem*>{items...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool initWithArray(const std::vector<MenuItem*>& items);
  ~Menu() override;

  void setEnabled(bool enabled) { _enabled = enabled; }
  bool isEnabled() const { return _enabled; }

  void onExit() override;

  // The touch handlers (public so tests and the dispatcher's listener can reach them).
  bool onTouchBegan(Touch* touch);
  void onTouchMoved(Touch* touch);
  void onTouchEnded(Touch* touch);
  void onTouchCancelled(Touch* touch);

 private:
  MenuItem* itemForTouch(const Touch* touch) const;
  void pressItem(MenuItem* item);

  bool _enabled = true;
  RefPtr<MenuItem> _selectedItem;
  EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace vel
