/*
 * Builds the dress-up scene and hands its camera work to the photo flow. init() measures the
 * screen first, because the later positions and sizes are multiplied by the two scale factors,
 * then adds the figure, face, category buttons, side panel, grids and remaining buttons. The photo
 * flow is wired last, since it needs those finished nodes. From then on its callbacks and the
 * touch code share photo_mode: taking a photo sets it, cancelling clears it.
 */
#include "dressup/DressupView.h"

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "common/SceneKit.h"
#include "dressup/Wardrobe.h"
#include "grid/GridView.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

// Where the category buttons stand, top to bottom.
constexpr float kButtonX = 57.f;
// Indexed from 0 while the buttons count from 1, so button 1 reads entry 0 and stands at 752, and
// button 8 reads entry 7 and stands at 100.
constexpr float kButtonY[DressupView::kCategories] = {752, 659, 566, 473, 380, 287, 194, 100};
// The grids' and the side panel's resting places before the first category tap.
constexpr float kGridParkedX = 1200.f, kGridY = 161.f;
constexpr float kSidePanelParkedX = 1100.f, kSidePanelY = 480.f;
constexpr float kGridWidth = 110.f, kGridHeight = 650.f;
constexpr kit::Numbered kCategoryButton{"panelbutton%d.png", 8};

}  // namespace

vel::Scene* DressupView::createScene() { return vel::Scene::createWithLayer<DressupView>(); }

DressupView* DressupView::create() { return vel::create<DressupView>(); }

DressupView::~DressupView() = default;

bool DressupView::init() {
  if (!vel::Layer::init()) return false;

  visible_size = kit::visibleSize();
  const kit::Scale scale = kit::scaleFor(visible_size);
  scaleFactorx = scale.x;
  scaleFactory = scale.y;

  vel::EventListenerTouchOneByOne* listener = kit::listenToTouches(this, true);
  // A touch the engine takes away (the app went to the background) ends as a lifted finger would.
  listener->onTouchCancelled = [this](vel::Touch* touch) { onTouchEnded(touch); };

  // Every visit numbers its photos from 1 again.
  SNAP = 0;

  background =
      kit::addSpriteAt(this, "dbg3.png", scale, vel::Vec2(visible_size.width / 2, visible_size.height / 2));
  girl = kit::addSprite(this, "d_character.png", scale, 372, 458);

  buildFace();

  for (int k = 1; k <= kCategories; ++k) {
    vel::Sprite* button = vel::Sprite::create(kCategoryButton.name(k));
    button->setPosition(kButtonX * scaleFactorx, kButtonY[k - 1] * scaleFactory);
    // Scale 0 hides the button and leaves its touch box empty until its own action grows it:
    // button 1 waits 0.5 s, while button 8 waits 1.9 s and reaches full size at 2.4 s.
    button->setScale(0.f);
    addChild(button, 0);
    // The buttons grow in one after another.
    button->runAction(vel::Sequence::create(vel::DelayTime::create(0.3f + 0.2f * float(k)),
                                            vel::ScaleTo::create(0.5f, meanScale())));
    panel_btn[k] = button;
  }
  side_panel = kit::addSprite(this, "side_panel.png", scale, kSidePanelParkedX, kSidePanelY);

  // Both builders must run before the list and the wiring below, which copy the pointers they
  // store: the grids, the camera, the frame and the flash.
  buildWardrobe();
  buildButtons();

  // Left out of the photo: everything the player taps.
  std::vector<vel::Node*> controls{view_btn, more_btn, home_btn, side_panel};
  for (int k = 1; k <= kCategories; ++k) {
    controls.push_back(panel_btn[k]);
    controls.push_back(grid[k]);
  }
  // The card entries are addresses of members, not their current values, so the flow works on the
  // same pointers as the scene; onTouchBegan passes a touch to the card only while preview is set.
  photo.wire({
      .layer = this,
      .camera = view_btn,
      .frame = frame,
      .flash = flash,
      .card = {&preview, &cancel_btn, &share_btn, &photo_home_btn},
      .hiddenWhileDrawing = std::move(controls),
      .onCameraTaken =
          [this] {
            // From here onTouchBegan skips more, home, the category buttons and the camera.
            photo_mode = true;
            view_out(side_panel);
            // All eight are sent, whichever is showing. A grid still parked at 1200 moves to 1000,
            // the place view_out uses for every panel.
            for (int k = 1; k <= kCategories; ++k) view_out(grid[k]);
          },
      .onCancelled = [this] { photo_mode = false; },
      .pulseCamera = true,
      .cardButtonsY = 40.f,
      .scaleFactorx = scaleFactorx,
      .scaleFactory = scaleFactory,
  });
  return true;
}

void DressupView::buildWardrobe() {
  for (int k = 1; k <= kCategories; ++k) {
    GridView* g = GridView::create(this, vel::Size(kGridWidth * scaleFactorx, kGridHeight * scaleFactory));
    // Set before reloadData(), because a grid is told apart only by this tag when its cells are
    // asked for. Grid 1 takes row 0, tag 2080.
    g->setTag(wardrobe::categories()[k - 1].tag);
    g->setDirection(vel::ScrollView::Direction::Vertical);
    g->setVerticalFillOrder(vel::TableView::VerticalFillOrder::TopDown);
    g->setPosition(kGridParkedX * scaleFactorx, kGridY * scaleFactory);
    g->setColNum(1);
    g->setDelegate(this);
    g->setBounceable(false);
    g->setChosenMark("d_panel_cell_mark.png");
    addChild(g, 10);
    g->reloadData();
    grid[k] = g;
  }
}

void DressupView::buildButtons() {
  const float mean = meanScale();
  // One mean scale keeps a button's proportions on any screen, while its position follows each
  // axis separately: factors 1.0 and 1.2 give a scale of 1.1.
  auto button = [&](const char* file, float x, float y, int z) {
    vel::Sprite* s = vel::Sprite::create(file);
    s->setScale(mean);
    s->setPosition(x * scaleFactorx, y * scaleFactory);
    addChild(s, z);
    return s;
  };
  home_btn = button("home_btn.png", 692, 875, 0);
  view_btn = button("view_btn.png", 692, 51, 0);
  view_btn->setOpacity(kit::opacity::kActive);
  more_btn = button("more_btn.png", 60, 875, 10);
  // The more button asks for attention every two seconds.
  more_btn->runAction(vel::RepeatForever::create(vel::Sequence::create(
      vel::DelayTime::create(2.0f), vel::ScaleTo::create(0.1f, 0.9f * mean), vel::ScaleTo::create(0.1f, mean),
      vel::ScaleTo::create(0.1f, 0.9f * mean), vel::ScaleTo::create(0.1f, mean))));

  const kit::Scale scale{scaleFactorx, scaleFactory};
  // Depths 101 and 150 put the frame above the grids at 10, and the flash above the frame. Both
  // exist from the start but stay unseen, one invisible and one at opacity 0.
  frame = kit::addSprite(this, "frame_1.png", scale, 384, 512, 101);
  frame->setVisible(false);
  flash = kit::addSprite(this, "flash.png", scale, 384, 512, 150);
  flash->setOpacity(0);
}

void DressupView::snap(float) { photo.snap(); }

void DressupView::frame_set(float) { photo.frame_set(); }
