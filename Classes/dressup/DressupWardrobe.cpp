// The scene's answers to its eight wardrobe grids: eight cells each, one picture a cell, and a
// cell touch that dresses the figure with a sound and a burst of sparkles.
#include "base/Log.h"
#include "common/SceneKit.h"
#include "dressup/DressupView.h"
#include "dressup/Wardrobe.h"
#include "grid/CustomTableViewCell.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

// Scroll and zoom events need no reaction from the scene, so both stay empty.
void DressupView::scrollViewDidScroll(vel::ScrollView*) {}

void DressupView::scrollViewDidZoom(vel::ScrollView*) {}

int DressupView::numberOfCellsInTableView(vel::TableView*) { return wardrobe::kItems; }

vel::Size DressupView::tableCellSizeForIndex(vel::TableView*, int) {
  return vel::Size(wardrobe::kCellWidth, wardrobe::kCellHeight);
}

// Grids are told apart by tag alone, so a tag without a table row yields null. Indexes count from
// 0 and pictures from 1: idx 0 shows item 1.
vel::TableViewCell* DressupView::tableCellAtIndex(vel::TableView* table, int idx) {
  const wardrobe::Category* category = wardrobe::categoryOfTag(table->getTag());
  if (!category) return nullptr;
  const std::string picture = category->cellPicture.name(idx + 1);
  // A cell that left the view comes back with only its picture changed.
  if (vel::TableViewCell* reused = table->dequeueCell()) {
    // Position and scale stay as they were set when the cell was built, which fits because they
    // depend on the grid's category and not on the item. A cell without the tagged picture falls
    // through and a new one is built.
    if (auto* sprite = static_cast<vel::Sprite*>(reused->getChildByTag(wardrobe::kCellPictureTag))) {
      sprite->setTexture(picture);
      return reused;
    }
  }
  CustomTableViewCell* cell = CustomTableViewCell::create();
  vel::Sprite* sprite = vel::Sprite::create(picture);
  sprite->setAnchorPoint(vel::Vec2(0, 0));
  sprite->setPosition(category->cellX * scaleFactorx, 0);
  const wardrobe::CellScale& k = category->cellScale;
  // The saree's fixed 1.0 by 0.9 ignores the screen; a dress cell on a screen with factors 2 and 2
  // gets 2.0 by 1.7.
  if (k.fixed)
    sprite->setScale(k.x, k.y);
  else
    sprite->setScale(k.x * scaleFactorx, k.y * scaleFactory);
  sprite->setTag(wardrobe::kCellPictureTag);
  cell->addChild(sprite);
  return cell;
}

void DressupView::tableCellTouched(vel::TableView* table, vel::TableViewCell* cell) {
  const wardrobe::Category* category = wardrobe::categoryOfTag(table->getTag());
  if (!category || !cell) return;
  const int item = cell->getIdx() + 1;
  // Items run from 1 to 8, so any other index is dropped before it can name a picture.
  if (item < 1 || item > wardrobe::kItems) return;
  vel::Sprite* slot = this->*category->slot;
  slot->setTexture(category->wornPicture.name(item));
  kit::playEffect(category->sound);
  const int bursts = category->burstCount;
  // A count of 0 still runs once and then uses the slot's own position, so the bursts array is not
  // read. The bangles' count of 2 gives one burst at each of its two listed points, scaled to the
  // screen.
  for (int i = 0; i < (bursts ? bursts : 1); ++i) {
    vel::ParticleSystem* sparkle = vel::ParticleSystem::create(category->particles);
    if (!sparkle) continue;
    const vel::Vec2 at =
        bursts ? vel::Vec2(category->bursts[i].x * scaleFactorx, category->bursts[i].y * scaleFactory)
               : slot->getPosition();
    sparkle->setPosition(at);
    addChild(sparkle, 150);
  }
}
