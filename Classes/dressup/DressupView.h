// The dress-up activity: the bride full-length in the middle, her face rebuilt from the choices of
// the makeup table, blinking, and eight wardrobe grids that slide in from the right when their
// category button on the left is tapped. A camera button takes the framed photo (photo/), a home
// button leads back to the selection and a pulsing more button shows an ad.
//
// - The face is built once, when the scene is built, from the N_ variables: a choice of 1..8
//   shows that item's close-up picture shrunk onto the small face, anything else the default look.
// - A new slide of a panel stops the one still running on it.
// - What is worn lives only in the slot sprites' pictures; nothing is kept when the scene ends.
// - The category buttons and the camera are paced by `touch_lock` (1.0 s after any touch that
//   reaches them); more and home are not. While `photo_mode` is true only the photo card listens.
// - A touch that the engine cancels ends like a lifted finger.
#pragma once

#include "base/Types.h"
#include "photo/PhotoFlow.h"
#include "scene/Layer.h"
#include "ui/TableView.h"

namespace vel {
class Scene;
class Sprite;
class Touch;
}  // namespace vel

class GridView;

class DressupView : public vel::Layer, public vel::TableViewDataSource, public vel::TableViewDelegate {
 public:
  static constexpr int kCategories = 8;

  // A new scene holding one new DressupView.
  static vel::Scene* createScene();
  static DressupView* create();

  ~DressupView() override;
  bool init() override;

  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  // The grids' delegate and data source (the wardrobe panels).
  void scrollViewDidScroll(vel::ScrollView* view) override;
  void scrollViewDidZoom(vel::ScrollView* view) override;
  void tableCellTouched(vel::TableView* table, vel::TableViewCell* cell) override;
  vel::Size tableCellSizeForIndex(vel::TableView* table, int idx) override;
  vel::TableViewCell* tableCellAtIndex(vel::TableView* table, int idx) override;
  int numberOfCellsInTableView(vel::TableView* table) override;

  // The click of the category buttons (only with sound on).
  void tapSound();
  // Slides the side panel in, and any panel out, over 1.0 s.
  void view_in(vel::Node* node);
  void view_out(vel::Node* node);
  // One-shot: the category buttons and the camera listen again.
  void isTouchEnabled(float dt);
  // The photo's two timed steps (photo/PhotoFlow.h).
  void snap(float dt);
  void frame_set(float dt);

  vel::Vec2 touch_point;
  vel::Size visible_size;
  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
  vel::Sprite* girl = nullptr;
  vel::Sprite* lips = nullptr;
  vel::Sprite* eyebrow = nullptr;
  vel::Sprite* white_eye = nullptr;
  vel::Sprite* eyeball = nullptr;
  vel::Sprite* eyeliner = nullptr;
  vel::Sprite* blusher = nullptr;
  vel::Sprite* bindi = nullptr;
  vel::Sprite* dress = nullptr;
  vel::Sprite* bangles = nullptr;
  vel::Sprite* shoes = nullptr;
  vel::Sprite* hair = nullptr;
  vel::Sprite* purse = nullptr;
  vel::Sprite* neckless = nullptr;
  vel::Sprite* earring = nullptr;
  vel::Sprite* zoomer = nullptr;
  vel::Sprite* nath = nullptr;
  vel::Sprite* closed_eyes = nullptr;
  vel::Sprite* closed_liner = nullptr;
  vel::Sprite* closed_maskara = nullptr;
  vel::Sprite* side_panel = nullptr;
  // Numbered 1 to 8 like the categories; [0] stays null.
  vel::Sprite* panel_btn[kCategories + 1] = {};
  vel::Sprite* view_btn = nullptr;
  vel::Sprite* frame = nullptr;
  vel::Sprite* preview = nullptr;
  vel::Sprite* more_btn = nullptr;
  vel::Sprite* home_btn = nullptr;
  vel::Sprite* eyeshadow = nullptr;
  vel::Sprite* eyeshadow_closed = nullptr;
  vel::Sprite* maskara = nullptr;
  // Numbered 1 to 8 like the categories; [0] stays null.
  GridView* grid[kCategories + 1] = {};
  vel::Sprite* flash = nullptr;
  vel::Sprite* photo_home_btn = nullptr;
  vel::Sprite* cancel_btn = nullptr;
  vel::Sprite* share_btn = nullptr;
  bool touch_lock = false;
  bool photo_mode = false;

  // The camera, capture, card and share, wired to the members above.
  photo::PhotoFlow photo;

 private:
  void buildFace();
  void buildWardrobe();
  void buildButtons();
  // The pictures' mean scale, the buttons' uniform scale.
  float meanScale() const { return (scaleFactorx + scaleFactory) / 2; }
};
