// Shared set-up of the dress-up and photo tests: the scene run first on the headless host with
// the makeup choices a test gives, and the taps a player makes on it.
#pragma once

#include <filesystem>
#include <string>

#include "FrontScreens.h"
#include "dressup/DressupView.h"
#include "dressup/Wardrobe.h"
#include "grid/GridView.h"
#include "scene/Sprite.h"

class DressupTest : public FrontScreenTest {
 protected:
  // Each test has a writable folder of its own: ctest runs them side by side.
  void SetUp() override {
    FrontScreenTest::SetUp();
    host.reset();
    std::filesystem::remove_all(config().writableDir);
    std::filesystem::create_directories(config().writableDir);
    host = std::make_unique<vel::HeadlessHost>(config());
  }
  void TearDown() override {
    FrontScreenTest::TearDown();
    std::filesystem::remove_all(config().writableDir);
  }
  static vel::HeadlessConfig config() {
    vel::HeadlessConfig c = frontConfig();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    c.writableDir = ::testing::TempDir() + "velmora-" + info->test_suite_name() + "-" + info->name() + "/";
    return c;
  }
  // A new host, as if the game started again, with every shared variable at 0.
  void restart() {
    host.reset();
    resetSharedState();
    host = std::make_unique<vel::HeadlessHost>(config());
  }

  // Starts the scene and waits until the category buttons have grown in.
  DressupView* enter() {
    DressupView* d = start<DressupView>();
    host->advance(2.5f);
    return d;
  }
  void tapAt(vel::Vec2 p) { host->tap(p.x, p.y); }
  void tapNode(const vel::Node* node) {
    const vel::Rect box = node->getBoundingBox();
    host->tap(box.getMidX(), box.getMidY());
  }
  // Category k's button, then the slides and the lock run out.
  void openCategory(DressupView* d, int k) {
    tapNode(d->panel_btn[k]);
    host->advance(1.1f);
  }
  // The middle of cell `index` of a grid at rest on screen, filled from its top.
  static vel::Vec2 cellCentre(const GridView* g, int index) {
    const vel::Vec2 at = g->getPosition();
    const float top = at.y + g->getContentOffset().y + g->getContainerSize().height;
    return {at.x + wardrobe::kCellWidth / 2, top - wardrobe::kCellHeight * (float(index) + 0.5f)};
  }
  // Touches cell `index` of category k's grid (already on screen).
  void tapCell(DressupView* d, int k, int index) { tapAt(cellCentre(d->grid[k], index)); }

  std::string writable() const { return host->config().writableDir; }
  bool photoExists(int n) const {
    return std::filesystem::exists(writable() + "screenshot" + std::to_string(n) + ".png");
  }
};
