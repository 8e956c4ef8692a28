// The makeup table as data: the eleven item categories, the overlay's redraw rows, the tools a
// touch can pick, the five tools that are dragged, and the pages of the tool panel. The scene's
// code walks these tables, so a category differs from another only here.
#pragma once

#include <array>
#include <initializer_list>
#include <span>

#include "base/Types.h"
#include "common/SceneKit.h"
#include "makeup/MakeUp_Girl.h"

namespace makeup {

using ItemPictures = MakeUp_Girl::ItemPictures;
template <typename T>
using Member = T MakeUp_Girl::*;

// Where the brush waits between drags, far off the screen (unscaled).
inline constexpr vel::Vec2 kBrushParked{1000000, 100000};

// Item numbers run from 1 to 8; anything else (a choice not made, a stray value) names no item.
constexpr bool isItem(int n) { return n >= 1 && n <= MakeUp_Girl::kItems; }

// Shown at once: the item picture lies above the overlay and a cell touch shows it. Rubbed on: a
// cell touch records the choice and redraws the overlay without the category; the tool rubs it in.
enum class Kind { ShownAtOnce, RubbedOn };

struct Category {
  int tag;                    // the grid's tag
  Member<GridView*> grid;     //
  kit::Numbered cellPicture;  // the cell pictures, by item number
  int* choice;                // the shared variable that carries the choice to the dress-up
  Member<ItemPictures> items;
  const char* sound;  // played on a cell touch
  Kind kind;
  // Rubbed on only: the redraw without the category, the panel's choice member, and the member
  // the eye states read (eyeshadow and mascara), else null.
  void (MakeUp_Girl::*redraw)() = nullptr;
  Member<int> selection = nullptr;
  Member<int> eyeChoice = nullptr;
};

// In the order the grids are made (tags 101 to 112; there is no 105).
std::span<const Category> categories();
// The category of a grid's tag, or null.
const Category* categoryOfTag(int tag);

// The order in which an arrow tap or the camera sends the side panel's grids away.
std::span<const Member<GridView*>> gridsSentAway();

// One entry of an overlay redraw: a single layer or all eight pictures of an item array.
struct FaceLayer {
  Member<vel::Sprite*> sprite = nullptr;
  Member<ItemPictures> items = nullptr;
};

// An item picture made at build: where, at which z, from which file format.
struct ItemLayer {
  Member<ItemPictures> items;
  kit::Numbered picture;
  vel::Vec2 place;
  int z;
};
// In the order they are added to the scene.
std::span<const ItemLayer> itemLayers();

// A tool picked by a touch-began that lands on it.
struct HintSpot {
  Member<vel::ParticleSystem*> member;
  vel::Vec2 place;
};
struct ToolPick {
  Member<vel::Sprite*> hit;
  Member<vel::Sprite*> alsoHit;  // the other half of a pair, or null
  const char* sound;
  bool opensEyes;
  Member<bool> armed;  // null for the tools that only open their grid
  Member<vel::Sprite*> inHand;
  const char* inHandPicture;  // the picture while held, or null
  Member<vel::Sprite*> pulsed;
  Member<GridView*> grid;
  float gridX;
  int hintEntry;                  // its own entry of hint_shown, 1 to 11
  std::array<HintSpot, 2> hints;  // the second is unused when its member is null
};
// In the order a touch tests them.
std::span<const ToolPick> toolPicks();

// A tool dragged while its flag is set, in the order moves and ends handle them.
struct DraggedTool {
  Member<bool> held;
  Member<vel::Sprite*> tool;
  vel::Vec2 toolOffset;   // from the finger, in points
  vel::Vec2 brushOffset;  // from the finger, in design points
  Member<int> selection;
  Member<ItemPictures> items;
  int page;                             // the panel page it belongs to
  vel::Vec2 home;                       // where a release sends it (design): where it was built
  const char* picture;                  // its panel picture again, or null when it keeps its picture
  bool stopsActions;                    // a release stops its running actions first
  Member<vel::Sprite*> shownOnRelease;  // shown again on release, or null
};
std::span<const DraggedTool> draggedTools();

// One tool of a panel page: its sprite and the design x it stands at while the page shows.
struct PageTool {
  Member<vel::Sprite*> tool;
  float x;
  float xBack = -1.f;       // the x when the page is reached going back, if different
  float secondsBack = 0.f;  // the slide time when reached going back, if different
};
// Pages 0 to 10.
std::span<const std::span<const PageTool>> pages();

}  // namespace makeup
