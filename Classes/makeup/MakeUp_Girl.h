// The makeup table: a close-up of the bride, a tool panel of eleven pages along the bottom and the
// item grid of the tool last picked on the right. Eyebrow colour, eyeshadow, mascara, lipstick and
// blusher are rubbed on through a full-screen overlay; eye lenses and jewellery show at once.
//
// Sources, by concern: MakeUp_Girl.cpp builds the scene, MakeUp_GirlFace.cpp redraws the overlay
// and keeps the eye states, MakeUp_GirlPanels.cpp is the grids' data source and delegate,
// MakeUp_GirlPaging.cpp pages the tool panel, MakeUp_GirlMenu.cpp holds the buttons, routes and the
// photo's wiring, MakeUp_GirlTouch.cpp picks, drags and puts back the tools. MakeupTables.* holds the
// categories, pages and tools as data.
//
// Item pictures are indexed by item number, 1 to 8 (entry 0 stays null); hint flags by their
// entry, 1 to 11, one a tool.
#pragma once

#include <array>

#include "base/Ref.h"
#include "base/Types.h"
#include "photo/PhotoFlow.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "ui/TableView.h"

namespace vel {
class Menu;
class MenuItemImage;
class ParticleSystem;
class Scene;
class Touch;
}  // namespace vel

class GridView;

class MakeUp_Girl : public vel::Layer, public vel::TableViewDataSource, public vel::TableViewDelegate {
 public:
  static constexpr int kItems = 8;
  using ItemPictures = std::array<vel::Sprite*, kItems + 1>;

  // A new scene holding one new MakeUp_Girl.
  static vel::Scene* createScene();
  static MakeUp_Girl* create();

  bool init() override;

  // Touch handling (MakeUp_GirlTouch.cpp). A cancelled touch ends like a lifted finger.
  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  // The grids' delegate and data source (MakeUp_GirlPanels.cpp).
  void scrollViewDidScroll(vel::ScrollView* view) override;
  void scrollViewDidZoom(vel::ScrollView* view) override;
  void tableCellTouched(vel::TableView* table, vel::TableViewCell* cell) override;
  vel::Size tableCellSizeForIndex(vel::TableView* table, int idx) override;
  vel::TableViewCell* tableCellAtIndex(vel::TableView* table, int idx) override;
  int numberOfCellsInTableView(vel::TableView* table) override;

  // Overlay redraws: each makes the overlay an opaque snapshot of its own list of layers.
  void clearTexture();
  void eyebrwoclear();
  void eyeshadowoclear();
  void maskaraclear();
  void blusherclear();
  void lipsclear();
  void VisitAllTool();
  // One brush stamp at the brush's place: the overlay's alpha drops, its colour stays.
  void drawTexture();
  // One move of a rubbing stroke: the brush rubs from the stroke's last stamp to `place`.
  void rubTo(const vel::Vec2& place);
  // Eyes held open while the eyeshadow or mascara is worked on.
  void OpenEyeMakup();
  // Eyes blinking again, with the chosen eyeshadow and mascara on the lids.
  void CloseEyeMakup();

  // Tool panel (MakeUp_GirlPaging.cpp): 2 pages forward, 1 back.
  void panel_scroll(int direction);
  void view_in(vel::Node* node);
  void view_out(vel::Node* node);
  void bottom_panel_t(float dt);
  void side_panel_t(float dt);

  // Buttons and routes (MakeUp_GirlMenu.cpp).
  void menu_method();
  void mnu(float dt);
  void sound_method();
  void level_method();
  void replay_method();
  void nxt_method();

  // The photo's two timed steps (photo/PhotoFlow.h).
  void snap(float dt);
  void frame_set(float dt);

  vel::Size visible_size;
  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  std::array<int, 12> hint_shown{};
  int maskara_chosen = 0;
  int eyeshadow_chosen = 0;
  vel::Sprite* background = nullptr;
  vel::Sprite* girl = nullptr;
  vel::ParticleSystem* hint_spot = nullptr;
  vel::ParticleSystem* hint_left = nullptr;
  vel::ParticleSystem* hint_right = nullptr;
  vel::Sprite* white_eye = nullptr;
  vel::Sprite* eyebrow = nullptr;
  vel::Sprite* eyeball = nullptr;
  vel::Sprite* lips = nullptr;
  vel::Sprite* hair = nullptr;
  vel::Sprite* eyeliner = nullptr;
  vel::Sprite* closed_liner = nullptr;
  vel::Sprite* closed_maskara = nullptr;
  vel::Sprite* maskara_blink = nullptr;
  vel::Sprite* maskara = nullptr;
  vel::Sprite* closed_eyes = nullptr;
  vel::Sprite* bottom_panel = nullptr;
  vel::Sprite* neckless_box = nullptr;
  vel::Sprite* zoomer_icon = nullptr;
  vel::Sprite* prev_arrow = nullptr;
  vel::Sprite* next_arrow = nullptr;
  ItemPictures eyebrow_use{};
  ItemPictures eyeball_use{};
  ItemPictures eyeshadow_use{};
  ItemPictures maskara_use{};
  ItemPictures earring_use{};
  ItemPictures blush_use{};
  ItemPictures lips_use{};
  ItemPictures bindi_use{};
  ItemPictures nath_use{};
  ItemPictures neckless_use{};
  ItemPictures zoomer_use{};
  vel::Sprite* eyeshadow_closed = nullptr;
  vel::Sprite* side_panel = nullptr;
  vel::Sprite* eyebrow_tool = nullptr;
  vel::Sprite* eyeshadow_box = nullptr;
  vel::Sprite* eyeshadow_tool = nullptr;
  vel::Sprite* maskara_tube = nullptr;
  vel::Sprite* maskara_wand = nullptr;
  vel::Sprite* lips_tool = nullptr;
  vel::Sprite* lipstick_cap = nullptr;
  vel::Sprite* blusher_box = nullptr;
  vel::Sprite* blusher_tool = nullptr;
  vel::Sprite* bindi_box = nullptr;
  vel::Sprite* nath_box = nullptr;
  vel::Sprite* eyeball_tool = nullptr;
  vel::Sprite* earring_tool = nullptr;
  int page = 0;
  vel::Sprite* flash = nullptr;
  bool eyebrow_held = false;
  bool eyeshadow_held = false;
  bool maskara_held = false;
  bool lips_held = false;
  bool blush_held = false;
  bool input_enabled = true;
  int eyebrow_sel = 0;
  int eyeshadow_sel = 0;
  int maskara_sel = 0;
  int lips_sel = 0;
  int blush_sel = 0;
  vel::ParticleSystem* stars = nullptr;
  GridView* eyeball_grid = nullptr;
  GridView* eyebrow_grid = nullptr;
  GridView* eyeshadow_grid = nullptr;
  GridView* maskara_grid = nullptr;
  GridView* earring_grid = nullptr;
  GridView* blush_grid = nullptr;
  GridView* lips_grid = nullptr;
  GridView* bindi_grid = nullptr;
  GridView* nath_grid = nullptr;
  GridView* neckless_grid = nullptr;
  GridView* zoomer_grid = nullptr;
  // The scene keeps a reference of its own on these two, given up with the scene.
  vel::RefPtr<vel::RenderTexture> overlay;
  vel::RefPtr<vel::Sprite> brush;
  int panel_lock = 0;
  int tool_lock = 0;
  vel::Sprite* more_btn = nullptr;
  int menu_lock = 0;
  vel::Sprite* setting_btn = nullptr;
  vel::MenuItemImage* sound_item = nullptr;
  vel::MenuItemImage* home_item = nullptr;
  vel::MenuItemImage* refresh_item = nullptr;
  vel::Menu* sound_menu = nullptr;
  vel::Menu* home_menu = nullptr;
  vel::Menu* refresh_menu = nullptr;
  bool menu_open = false;
  vel::Sprite* next_btn = nullptr;
  vel::Sprite* share_btn = nullptr;
  vel::Sprite* photo_home_btn = nullptr;
  vel::Sprite* frame = nullptr;
  vel::Sprite* preview = nullptr;
  vel::Sprite* cancel_btn = nullptr;
  vel::Sprite* view_btn = nullptr;

  // The camera, capture, card and share, wired to the members above.
  photo::PhotoFlow photo;

 private:
  // The height each dragged tool rests at on the panel (in draggedTools() order): where it was
  // built until its first release, then where releases send it.
  std::array<float, 5> tool_rest_y{};
  // Puts the eyes' whites and the eyebrows just under the overlay, before the first stamp.
  void liftUnderOverlay();
  // Ends the return moves still running, so that page slides keep the tools at their rest height.
  void restToolsAtTheirHeight();
  // Sends a held tool back (a lifted finger or a cancelled touch).
  void putBack(size_t dragged);
  // Hands the camera, frame, flash and card members to the photo flow (MakeUp_GirlMenu.cpp).
  void wirePhoto();
};
