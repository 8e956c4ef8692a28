// Building the makeup scene: every layer of the face, the item pictures hidden under and over the
// overlay, the tools waiting off the panel, the grids parked off screen, and the buttons.
#include "makeup/MakeUp_Girl.h"

#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "common/EraseOverlay.h"
#include "common/HeldTool.h"
#include "common/SceneKit.h"
#include "common/SettingsFanOut.h"
#include "grid/GridView.h"
#include "makeup/MakeupTables.h"
#include "render/TextureCache.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

// The eyes close for half a second in every two and a half.
constexpr float kEyesOpenSeconds = 2.0f;
// Both loops below use the same two times, so they stay in step when started together.
constexpr float kEyesClosedSeconds = 0.5f;

// Closed-eye pictures: shown at full scale for the blink, at scale 0 between blinks.
vel::Action* blinkLoop(float sx, float sy) {
  // The ScaleTo steps last 0 s, so the picture switches at once and a round takes exactly 2.5 s.
  // Blinking by scale leaves visibility free to say whether the picture is in use at all.
  return vel::RepeatForever::create(
      vel::Sequence::create(vel::DelayTime::create(kEyesOpenSeconds), vel::ScaleTo::create(0.f, sx, sy),
                            vel::DelayTime::create(kEyesClosedSeconds), vel::ScaleTo::create(0.f, 0.f)));
}

// Open-eye pictures: the exact complement of the blink.
vel::Action* openEyeLoop(float sx, float sy) {
  return vel::RepeatForever::create(
      vel::Sequence::create(vel::DelayTime::create(kEyesOpenSeconds), vel::ScaleTo::create(0.f, 0.f),
                            vel::DelayTime::create(kEyesClosedSeconds), vel::ScaleTo::create(0.f, sx, sy)));
}

}  // namespace

vel::Scene* MakeUp_Girl::createScene() { return vel::Scene::createWithLayer<MakeUp_Girl>(); }

MakeUp_Girl* MakeUp_Girl::create() { return vel::create<MakeUp_Girl>(); }

// The order of building matters: the face layers come before the overlay that takes a snapshot of
// them, the tools before their rest heights are read, and the photo members before wirePhoto hands
// them over.
bool MakeUp_Girl::init() {
  if (!vel::Layer::init()) return false;

  eyebrow_held = eyeshadow_held = maskara_held = lips_held = blush_held = false;
  input_enabled = true;
  maskara_chosen = eyeshadow_chosen = 0;
  eyebrow_sel = eyeshadow_sel = maskara_sel = lips_sel = blush_sel = 0;
  panel_lock = tool_lock = 0;
  hint_shown.fill(0);

  visible_size = kit::visibleSize();
  const kit::Scale scale = kit::scaleFor(visible_size);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;
  vel::log("WIDTH==%f", visible_size.width);
  vel::log("HEIGHT==%f", visible_size.height);
  const float sx = scale.x, sy = scale.y, mean = scale.mean();

  // Done before this scene loads its own pictures, so that textures no longer in use can go first.
  vel::TextureCache::getInstance()->removeUnusedTextures();

  kit::endHoldsOnCancel(kit::listenToTouches(this, true), this);

  auto add = [&](const char* file, float x, float y, int z) {
    return kit::addSprite(this, file, scale, x, y, z);
  };
  background = kit::addSpriteAt(this, "Girl_Makeup_BG.png", scale,
                                vel::Vec2(visible_size.width / 2, visible_size.height / 2), 0);
  stars = vel::ParticleSystem::create("Bg_Star.plist");
  stars->setScale(sx, sy);
  stars->setPosition(scale.at(384, 512));
  addChild(stars, 0);
  girl = add("Girl_Makeup_char.png", 384, 512, 0);
  eyebrow = add("girl_makeup_dflt_eyebrow.png", 385, 555, 0);
  // The default lips are lipstick item 1's picture.
  lips = add("Girl_Makeup_Use_Lips_1.png", 387, 551, 0);
  white_eye = add("girl_makeup_dflt_white_eyes.png", 386, 624, 0);
  // From here on the eye parts and the hair sit at 4 to 7, above the overlay at 3, so its opaque
  // snapshot does not cover them.
  eyeball = add("girl_makeup_dflt_eyeball.png", 384, 551, 4);
  eyeliner = add("girl_makeup_dflt_eyeliner.png", 385, 552, 5);
  closed_eyes = add("closed_eyesmkup.png", 383, 554, 7);
  closed_eyes->runAction(blinkLoop(sx, sy));
  eyeshadow_closed = add("Girl_Makeup_Use_Eyeshadow_1.png", 383, 554, 7);
  // Hidden until an item is chosen, yet its loop already runs. Once made visible it therefore
  // blinks in time with closed_eyes, whose loop starts in this same method.
  eyeshadow_closed->setVisible(false);
  eyeshadow_closed->runAction(blinkLoop(sx, sy));
  closed_maskara = add("Close_maskara_1.png", 385, 554, 7);
  closed_maskara->setVisible(false);
  closed_maskara->runAction(blinkLoop(sx, sy));
  maskara = add("Girl_Makeup_Use_Maskara_1.png", 384, 553, 5);
  maskara->setVisible(false);
  // Same picture and place as maskara, which gets no loop here and so stays at full scale. This
  // one vanishes while the lids are closed, which suits blinking eyes, and the steady one suits
  // eyes held open.
  maskara_blink = add("Girl_Makeup_Use_Maskara_1.png", 384, 553, 5);
  maskara_blink->setVisible(false);
  maskara_blink->runAction(openEyeLoop(sx, sy));
  closed_liner = add("dflt_closed_liner.png", 385, 554, 7);
  closed_liner->runAction(blinkLoop(sx, sy));
  hair = add("girl_makeup_dflt_hair.png", 382, 516, 7);

  for (const makeup::ItemLayer& layer : makeup::itemLayers()) {
    // The table row names the member array through a member pointer, so one loop fills them all.
    // Numbers start at 1, which leaves entry 0 null and needs kItems + 1 entries.
    ItemPictures& items = this->*layer.items;
    for (int n = 1; n <= kItems; ++n) {
      items[size_t(n)] = add(layer.picture.name(n).c_str(), layer.place.x, layer.place.y, layer.z);
      items[size_t(n)]->setVisible(false);
    }
  }

  bottom_panel = add("Mkup_girl_bottom_panel.png", 383, 74, 12);
  // Page 0's pair slides onto the panel at once.
  auto slideIn = [&](vel::Sprite* tool, float x) {
    // MoveTo takes scaled coordinates: x is a design value and gets sx, while the y read from the
    // tool is scaled already and must not be scaled again.
    tool->runAction(
        vel::EaseBackInOut::create(vel::MoveTo::create(1.5f, vel::Vec2(x * sx, tool->getPositionY()))));
  };
  // The tools are built at design x 1000, off to the right, each at the height it will have on the
  // panel; sliding in changes only x.
  blusher_box = add("blusher_box.png", 1000, 110, 12);
  slideIn(blusher_box, 370);
  blusher_tool = add("blusher_tool.png", 1000, 110, 12);
  slideIn(blusher_tool, 390);
  eyeshadow_box = add("eyeshadow_box.png", 1000, 120, 12);
  eyeshadow_tool = add("paneluse_eyeshadow_tool.png", 1000, 115, 12);
  eyebrow_tool = add("eyebrow_tool.png", 1000, 85, 12);
  maskara_tube = add("panel_maskara_tool.png", 1000, 135, 12);
  maskara_wand = add("use_maskara_tool.png", 1000, 170, 12);
  lips_tool = add("lips_tool.png", 1000, 145, 12);
  lipstick_cap = add("lipstic_cap.png", 1000, 100, -12);
  eyeball_tool = add("eyeball_tool.png", 1000, 105, 12);
  bindi_box = add("BindiBox.png", 1000, 100, 12);
  nath_box = add("NathBox.png", 1000, 100, 12);
  earring_tool = add("earring_tool.png", 1000, 115, 12);
  neckless_box = add("necklash_box.png", 1000, 110, 12);
  zoomer_icon = add("Zoomer_icon.png", 1000, 110, 12);
  side_panel = add("Mkupside_panel.png", 1000, 530, 10);
  const auto dragged = makeup::draggedTools();
  // Read before any tool can be dragged; the slides already started leave y alone. Entry i belongs
  // to draggedTools()[i], so that order must stay fixed, and the array has room for five tools.
  for (size_t i = 0; i < dragged.size(); ++i) tool_rest_y[i] = (this->*dragged[i].tool)->getPositionY();

  for (const makeup::Category& category : makeup::categories()) {
    GridView* grid = GridView::create(this, vel::Size(110 * sx, 550 * sy));
    // Set before reloadData, which questions the data source. The callbacks receive just the
    // table, and the grid's member is still null at that point, so it cannot identify the grid
    // during this first load.
    grid->setTag(category.tag);
    grid->setDirection(vel::ScrollView::Direction::Vertical);
    grid->setVerticalFillOrder(vel::TableView::VerticalFillOrder::TopDown);
    // Parked off screen to the right, at design x 1200.
    grid->setPosition(1200 * sx, 254 * sy);
    // One column makes a cell's row equal to its index. It has to be set before reloadData, since
    // without columns the layout stays empty.
    grid->setColNum(1);
    grid->setDelegate(this);
    grid->setBounceable(false);
    grid->setChosenMark("panel_cell_mark.png");
    addChild(grid, 10);
    grid->reloadData();
    this->*category.grid = grid;
  }

  prev_arrow = add("mkupnext_down.png", 70, 75, 12);
  prev_arrow->setFlippedX(true);
  // Dimmed because the panel starts on page 0, which has no page before it.
  prev_arrow->setOpacity(kit::opacity::kDisabled);
  next_arrow = add("mkupnext_down.png", 700, 75, 12);
  next_arrow->setOpacity(kit::opacity::kActive);

  overlay = kit::createOverlay(visible_size);
  if (overlay) {
    overlay->setPosition(384 * sx, 512 * sy);
    // Above the face layers and below the eyeball at 4. Rubbing lowers the overlay's alpha, so
    // what lies beneath it at a lower z shows through.
    addChild(overlay, 3);
  }
  brush = kit::createEraseBrush("makup_Brush.png", mean * 2.5f);
  brush->setPosition(makeup::kBrushParked);
  addChild(brush, -10);
  // Gives the overlay its first snapshot, so it has to come after the overlay and the face layers
  // are in place.
  clearTexture();

  // Buttons take the mean scale.
  auto addButton = [&](const char* file, float x, float y, int z, float size) {
    vel::Sprite* button = add(file, x, y, z);
    // Replaces the separate x and y scales that add gave the sprite, so a button keeps its
    // proportions on a screen of another shape.
    button->setScale(size);
    return button;
  };
  setting_btn = addButton("setting_btn.png", 82, 800, 20, mean);
  // The same point as the settings button. The three fan-out buttons wait there at z 19, 18 and
  // 17, behind the settings button at 20.
  const vel::Vec2 fanOutHome(82 * sx, 800 * sy);
  const kit::FanOutButton sound = kit::addFanOutButton(this, kit::soundButtonPicture(), mean, fanOutHome, 19,
                                                       [this](vel::Ref*) { sound_method(); });
  const kit::FanOutButton home =
      kit::addFanOutButton(this, "home_btn.png", mean, fanOutHome, 18, [this](vel::Ref*) { level_method(); });
  const kit::FanOutButton refresh = kit::addFanOutButton(this, "refresh_Btn.png", mean, fanOutHome, 17,
                                                         [this](vel::Ref*) { replay_method(); });
  sound_item = sound.item;
  sound_menu = sound.menu;
  home_item = home.item;
  home_menu = home.menu;
  refresh_item = refresh.item;
  refresh_menu = refresh.menu;

  view_btn = addButton("view_btn.png", 80, 250, 10, mean * 1.1f);
  // Grows in once the panel reaches its last page.
  next_btn = addButton("next_btn.png", 700, 855, 10, 0.f);
  more_btn = addButton("more_btn.png", 82, 890, 10, mean);
  // Every 2 s, two press pulses in a row to draw the eye.
  more_btn->runAction(vel::RepeatForever::create(vel::Sequence::create(
      vel::DelayTime::create(2.0f), kit::pressPulseAction(mean), kit::pressPulseAction(mean))));
  frame = add("frame_1.png", 384, 512, 101);
  frame->setVisible(false);
  // Above the frame at 101 and everything else built here, so that it covers the whole picture
  // when it lights up; at opacity 0 it is present but unseen.
  flash = add("flash.png", 384, 512, 150);
  flash->setOpacity(0);
  // Comes last because it hands over members such as the frame and the flash, which must exist by
  // then.
  wirePhoto();
  return true;
}
