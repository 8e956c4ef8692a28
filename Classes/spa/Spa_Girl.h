// The spa: a close-up of the bride's face, dirty, spotty and with stray eyebrow hairs, and a
// five-page tool shelf along the bottom. Every tool is dragged by a held flag: touch began picks
// up the tools under the finger, touch moved runs the branch of each held tool, touch ended (or a
// touch the engine cancels) sends them all home.
//
// The face is a stack of layers: an overlay render texture (z 3) holds an opaque snapshot of the
// backdrop and the girl and hides the three masks under it until a scrubber erases it; the dirt,
// drops, pimples and hairs lie above it. Progress is kept in flags and opacities, never read back
// from pixels. Arrays indexed 1..n keep index 0 unused, so indices read as the player counts.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace vel {
class Animate;
class Menu;
class MenuItemImage;
class ParticleSystem;
class RenderTexture;
class Scene;
class Sprite;
class Touch;
}  // namespace vel

class Spa_Girl : public vel::Layer {
 public:
  // A new scene holding one new Spa_Girl.
  static vel::Scene* createScene();
  static Spa_Girl* create();

  bool init() override;

  bool onTouchBegan(vel::Touch* touch);
  void onTouchMoved(vel::Touch* touch);
  void onTouchEnded(vel::Touch* touch);

  // Cleaning surfaces.
  void clearTexture();
  // One move of a scrub: the brush rubs from the stroke's last stamp to `place`, and stays there.
  void drawTexture(const vel::Vec2& place);
  void showermethod();
  void show_all();
  void hide_drops();
  void show_particle();
  // One scrub of mask k (1..3) with the finger at `location`.
  void scrubMask(int k, const vel::Vec2& location);
  // One towel move: the drops dry a little, and the completion burst may show.
  void dryStep();

  // Care tools' timed steps.
  void eyebrow_anim(float dt);
  void pimple_anim1(float dt);
  void pimple_anim(float dt);
  void tool_set();

  // Tool shelf.
  void panel_scroll(int direction);
  void bottom_panel_t(float dt);

  // Menu and routes.
  void menu_method();
  void mnu(float dt);
  void sound_method();
  void level_method();
  void replay_method();
  void nxt_method();

  vel::Size visible_size;
  float scaleFactorx = 0.f;
  float scaleFactory = 0.f;
  vel::Sprite* background = nullptr;
  vel::Animate* blink = nullptr;
  vel::Sprite* girl = nullptr;
  vel::Sprite* eyebrow = nullptr;
  vel::Sprite* lips = nullptr;
  vel::Sprite* head_towel = nullptr;
  vel::Sprite* eyeball = nullptr;
  vel::Sprite* eyeliner = nullptr;
  vel::Sprite* closed_eyes = nullptr;
  vel::Sprite* dirty_face = nullptr;
  vel::Sprite* mask1 = nullptr;
  vel::Sprite* mask2 = nullptr;
  vel::Sprite* mask3 = nullptr;
  vel::Sprite* bottom_panel = nullptr;
  vel::Sprite* prev_arrow = nullptr;
  vel::Sprite* next_arrow = nullptr;
  vel::Sprite* tool1_base = nullptr;
  vel::Sprite* tool1_icon = nullptr;
  vel::Sprite* tool1_in_hand = nullptr;
  vel::Sprite* shower_icon1 = nullptr;
  vel::Sprite* towel_icon1 = nullptr;
  vel::Sprite* shower_in_hand = nullptr;
  vel::Sprite* towel_in_hand = nullptr;
  vel::Sprite* tool2_base = nullptr;
  vel::Sprite* tool2_icon = nullptr;
  vel::Sprite* tool2_in_hand = nullptr;
  vel::Sprite* towel_icon2 = nullptr;
  vel::Sprite* shower_icon2 = nullptr;
  vel::Sprite* tool3_base = nullptr;
  vel::Sprite* tool3_icon = nullptr;
  vel::Sprite* towel_icon3 = nullptr;
  vel::Sprite* tool3_in_hand = nullptr;
  vel::Sprite* shower_icon3 = nullptr;
  vel::Sprite* plate = nullptr;
  vel::Sprite* plate_cuke1 = nullptr;
  vel::Sprite* plate_cuke2 = nullptr;
  vel::Sprite* cuke1 = nullptr;
  vel::Sprite* cuke2 = nullptr;
  vel::Sprite* steam_icon = nullptr;
  vel::Sprite* steamer = nullptr;
  vel::Sprite* tweezers_icon = nullptr;
  vel::Sprite* pimple_remover_icon = nullptr;
  vel::Sprite* tweezers = nullptr;
  vel::Sprite* pimple_hand = nullptr;
  vel::Sprite* magnifier = nullptr;
  vel::Sprite* pimple[7] = {};
  int pimple_done[7] = {};
  vel::Sprite* hair1[5] = {};
  int hair1_done[5] = {};
  vel::Sprite* hair2[5] = {};
  int hair2_done[5] = {};
  vel::Sprite* drop[11] = {};
  int panel_lock = 0;
  int page = 0;
  vel::Sprite* more_btn = nullptr;
  bool tool1_held = false;
  bool shower1_held = false;
  bool towel1_held = false;
  bool tool2_held = false;
  bool shower2_held = false;
  bool towel2_held = false;
  bool tool3_held = false;
  bool shower3_held = false;
  bool towel3_held = false;
  bool plate_held = false;
  bool steam_held = false;
  bool pimple_remover_held = false;
  bool tweezers_held = false;
  int mask1_applied = 0;
  int mask2_applied = 0;
  int mask3_applied = 0;
  int cuke1_done = 0;
  int cuke2_done = 0;
  vel::Sprite* probe = nullptr;
  vel::Sprite* eye_target1 = nullptr;
  vel::Sprite* eye_target2 = nullptr;
  // The scene keeps its own reference to these two, beside the node tree's.
  vel::RefPtr<vel::RenderTexture> overlay;
  vel::RefPtr<vel::Sprite> brush;
  vel::ParticleSystem* shower_water = nullptr;
  vel::ParticleSystem* stars = nullptr;
  // The id of the loop each kind of washing tool plays while dragged, 0 while none plays.
  unsigned scrub_sound_on = 0;
  unsigned towel_sound_on = 0;
  unsigned shower_sound_on = 0;
  int menu_lock = 0;
  vel::Sprite* setting_btn = nullptr;
  vel::MenuItemImage* sound_item = nullptr;
  vel::MenuItemImage* home_item = nullptr;
  vel::MenuItemImage* previous_item = nullptr;
  vel::Menu* sound_menu = nullptr;
  vel::Menu* home_menu = nullptr;
  vel::Menu* previous_menu = nullptr;
  bool menu_open = false;
  vel::Sprite* next_btn = nullptr;
  int complete_shown = 0;
  vel::ParticleSystem* smoke = nullptr;
  int drops_shown = 0;
  int pimple_sound_played = 0;
  // A scrubber picked up and not moved yet: its first move refills the overlay.
  bool refill_pending = false;
  // The brush has stamped in the drag going on, so the next move rubs on from where it stands.
  bool stroke_open = false;

 private:
  // Design point (x, y) on this screen, and the design-unit offset (dx, dy) on it.
  vel::Vec2 at(float x, float y) const { return {x * scaleFactorx, y * scaleFactory}; }
  vel::Vec2 at(vel::Vec2 design) const { return at(design.x, design.y); }
  float mean() const { return (scaleFactorx + scaleFactory) / 2; }
  // A sprite of `file` at design (x, y), scale s, added at z (nullptr parent: this layer).
  vel::Sprite* addSprite(const char* file, float x, float y, int z, bool mirrored = false);
  // Where the pimple remover's panel picture rests for the page now shown.
  void pimpleRemoverHome();
  // The move branches and releases of the washing and care tools.
  void moveWashingTools(const vel::Vec2& location);
  void moveCareTools(const vel::Vec2& location);
  void releaseWashingTools();
  void releaseCareTools();
  void pickUpTools(const vel::Vec2& location);
  // Sends every held tool home, stops their loops and parks probe and brush: the end of a touch,
  // and the way out of the scene while another finger still drags a tool.
  void endDrag();
  // Replaces this scene with `next` inside the routes' fade.
  void leave(vel::Scene* next);
};
