/*
 * Turns touches into presses and clicks on menu items, and picks which picture an item shows. The
 * menu's listener passes each touch to the handlers, which find the item under it with
 * itemForTouch() and change the pressed one through pressItem(). That calls selected() or
 * unselected() on the items, and an image item then updates the visibility of its sprites. A click
 * is a touch that ends on the pressed item, which then runs its callback through activate().
 */
#include "scene/Menu.h"

#include "base/Log.h"
#include "input/Touch.h"
#include "scene/SceneContext.h"
#include "scene/Sprite.h"

namespace vel {

MenuItem::MenuItem() { _anchor = {0.5f, 0.5f}; }

bool MenuItem::initWithCallback(Callback callback) {
  _callback = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!_enabled || !_callback) return;
  // The callback may remove the menu; keep the item alive until it returns.
  RefPtr<MenuItem> keep = this;
  // Call a copy: the callback may call setCallback() on this item, which would otherwise replace
  // the function while it runs.
  Callback callback = _callback;
  callback(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
  return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
  return vel::create<MenuItemImage>(&MenuItemImage::initWithFiles, normalFile, selectedFile, disabledFile,
                                    std::move(callback));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
  initWithCallback(std::move(callback));
  if (!normalFile.empty()) setNormalImage(Sprite::create(normalFile));
  if (!selectedFile.empty()) setSelectedImage(Sprite::create(selectedFile));
  if (!disabledFile.empty()) setDisabledImage(Sprite::create(disabledFile));
  return true;
}

void MenuItemImage::replaceImage(Sprite*& slot, Sprite* image) {
  if (image == slot) return;
  // A slot only points at a child of ours: a picture shown elsewhere would not be kept alive.
  if (image && image->getParent() && image->getParent() != this) {
    logError("MenuItemImage: the picture already has a parent; kept the old one");
    return;
  }
  Sprite* old = slot;
  // The slot is one of the three members, so it must change before the test below looks for other
  // users of the old sprite. If A is both normal and selected and B becomes selected, A stays
  // because _normal still holds it.
  slot = image;
  // One sprite may fill two slots; it leaves only when no slot holds it any more.
  if (old && old != _normal && old != _selectedImage && old != _disabled) removeChild(old, true);
  // A sprite that already fills another slot is our child, and addChild() would refuse it a second
  // time.
  if (image && image->getParent() != this) {
    image->setAnchorPoint({0.f, 0.f});
    image->setPosition(0.f, 0.f);
    addChild(image);
  }
  updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Sprite* image) {
  replaceImage(_normal, image);
  // The item's bounding box, and so its touch area, follows the normal picture. Clearing that
  // picture keeps the last size.
  if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemImage::setSelectedImage(Sprite* image) { replaceImage(_selectedImage, image); }
void MenuItemImage::setDisabledImage(Sprite* image) { replaceImage(_disabled, image); }

void MenuItemImage::setImages(const std::string& normalFile, const std::string& selectedFile) {
  setNormalImage(Sprite::create(normalFile));
  setSelectedImage(Sprite::create(selectedFile));
}

void MenuItemImage::selected() {
  // The base call comes first because it sets the flag that updateImagesVisibility() reads.
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
  // Exactly one picture shows: disabled, selected or normal, falling back to normal.
  Sprite* shown = _normal;
  if (!_enabled && _disabled) {
    shown = _disabled;
  } else if (_enabled && _selected && _selectedImage) {
    // A disabled item without a disabled picture shows the normal one, even while _selected is
    // set.
    shown = _selectedImage;
  }
  for (Sprite* s : {_normal, _selectedImage, _disabled})
    if (s) s->setVisible(s == shown);
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  return vel::create<Menu>(&Menu::initWithArray, items);
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  // This size does not limit touches: itemForTouch() tests only the items' boxes.
  setContentSize(SceneContext::get().winSize());
  for (MenuItem* item : items)
    if (item) addChild(item);
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  // The handlers hold a plain pointer to the menu; ~Node() removes the listeners registered for
  // it.
  _listener->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
  _listener->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
  _listener->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
  _listener->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
  addTouchListener(_listener);
  return true;
}

Menu::~Menu() { pressItem(nullptr); }

void Menu::onExit() {
  // Leaving in mid-touch unpresses the item, so a later end of that touch finds nothing to click.
  pressItem(nullptr);
  Node::onExit();
}

void Menu::pressItem(MenuItem* item) {
  // The pressed item is retained, so removing it mid-touch leaves no dangling pointer.
  if (item == _selectedItem) return;
  // Retain the new item before unselected() runs, since an override may change the tree. The old
  // item is told first, so the two are not shown pressed together.
  RefPtr<MenuItem> pressed = item;
  if (_selectedItem) _selectedItem->unselected();
  _selectedItem = std::move(pressed);
  if (_selectedItem) _selectedItem->selected();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
  Vec2 local = convertTouchToNodeSpace(touch);
  const auto& children = getChildren();
  // Children come in draw order, so walking backwards meets the topmost first. A disabled or
  // hidden item is passed over, and one beneath it can take the touch.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local))
      return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (!_enabled || _selectedItem) return false;
  // isVisible() reports a node's own flag only, so each ancestor has to be asked.
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  pressItem(item);
  return true;
}

// Off the items this passes null, which unpresses; staying on the same item changes nothing.
void Menu::onTouchMoved(Touch* touch) { pressItem(itemForTouch(touch)); }

void Menu::onTouchEnded(Touch* touch) {
  RefPtr<MenuItem> item = _selectedItem;
  if (!item) return;
  // Unpress before the click, so the callback sees an unselected item and a menu with nothing
  // pressed. The local reference keeps the item alive once the menu drops its own.
  pressItem(nullptr);
  // Only a touch that ends on the pressed item clicks it (hosts may skip the last move); an item
  // taken out of the menu meanwhile no longer answers.
  if (item->getParent() == this && itemForTouch(touch) == item) item->activate();
}

void Menu::onTouchCancelled(Touch*) { pressItem(nullptr); }

}  // namespace vel
