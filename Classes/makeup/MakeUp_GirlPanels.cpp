// The eleven item grids: eight cells each, showing the category's panel pictures; a cell touch is
// the one place where the scene writes the choices the dress-up shows again.
#include <string>

#include "base/Log.h"
#include "common/SceneKit.h"
#include "grid/CustomTableViewCell.h"
#include "grid/GridView.h"
#include "makeup/MakeUp_Girl.h"
#include "makeup/MakeupTables.h"
#include "scene/Sprite.h"
#include "state/Globals.h"

namespace {

// The cell picture's tag inside its cell.
constexpr int kPictureTag = 123;

void showOnly(MakeUp_Girl::ItemPictures& items, int n) {
  for (int i = 1; i <= MakeUp_Girl::kItems; ++i) items[size_t(i)]->setVisible(i == n);
}

}  // namespace

void MakeUp_Girl::scrollViewDidScroll(vel::ScrollView*) {}

void MakeUp_Girl::scrollViewDidZoom(vel::ScrollView*) {}

int MakeUp_Girl::numberOfCellsInTableView(vel::TableView*) { return kItems; }

vel::Size MakeUp_Girl::tableCellSizeForIndex(vel::TableView*, int) { return vel::Size(85, 110); }

vel::TableViewCell* MakeUp_Girl::tableCellAtIndex(vel::TableView* table, int idx) {
  vel::TableViewCell* cell = table->dequeueCell();
  const makeup::Category* category = makeup::categoryOfTag(table->getTag());
  const std::string name = category ? category->cellPicture.name(idx + 1) : std::string();
  if (!cell) {
    cell = CustomTableViewCell::create();
    auto* picture = vel::Sprite::create(name);
    picture->setAnchorPoint(vel::Vec2(0, 0));
    picture->setPosition(0, 0);
    picture->setTag(kPictureTag);
    cell->addChild(picture);
  } else if (auto* picture = dynamic_cast<vel::Sprite*>(cell->getChildByTag(kPictureTag))) {
    picture->setTexture(name);
  }
  return cell;
}

void MakeUp_Girl::tableCellTouched(vel::TableView* table, vel::TableViewCell* cell) {
  if (!cell) return;
  vel::log("cell====%zd", static_cast<std::ptrdiff_t>(cell->getIdx()));
  const makeup::Category* category = makeup::categoryOfTag(table->getTag());
  const int n = cell->getIdx() + 1;
  if (!category || !makeup::isItem(n)) return;
  ItemPictures& items = this->*category->items;

  // The mascara items lie under the overlay and are only seen through rubbed places: every other
  // choice takes them away, a new mascara puts the chosen one there, and only it.
  const bool mascara = category->items == &MakeUp_Girl::maskara_use;
  for (int i = 1; i <= kItems; ++i) maskara_use[size_t(i)]->setVisible(mascara && i == n);

  if (category->kind == makeup::Kind::ShownAtOnce) {
    if (category->items == &MakeUp_Girl::eyeball_use) eyeball->setVisible(false);
    *category->choice = n;
    showOnly(items, n);
  } else {
    // The colour being replaced goes too, so no later redraw brings it back.
    if (!mascara) showOnly(items, 0);
    (this->*category->redraw)();
    this->*category->selection = n;
    *category->choice = n;
    if (category->eyeChoice) this->*category->eyeChoice = n;
    if (category->items == &MakeUp_Girl::blush_use) vel::log("isParticals===%d", n);
  }
  kit::playEffect(category->sound);
}
