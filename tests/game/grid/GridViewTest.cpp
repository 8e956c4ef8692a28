// The item grid: layout, index/offset conversions, cell reuse while scrolling, and which taps
// count as touching a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HeadlessHost.h"
#include "base/Log.h"
#include "core/EngineState.h"
#include "grid/CustomTableViewCell.h"
#include "grid/GridView.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Layer.h"

using vel::Size;
using vel::Vec2;

namespace {

struct Source : vel::TableViewDataSource {
  int count = 10;
  Size cell{100, 50};
  int created = 0;

  vel::TableViewCell* tableCellAtIndex(vel::TableView* table, int) override {
    vel::TableViewCell* c = table->dequeueCell();
    if (!c) {
      c = CustomTableViewCell::create();
      ++created;
    }
    return c;
  }
  int numberOfCellsInTableView(vel::TableView*) override { return count; }
  Size tableCellSizeForIndex(vel::TableView*, int) override { return cell; }
};

struct Delegate : vel::TableViewDelegate {
  std::vector<std::string> calls;
  int scrolled = 0;

  void scrollViewDidScroll(vel::ScrollView*) override { ++scrolled; }
  std::function<void()> onTouched;

  void tableCellTouched(vel::TableView*, vel::TableViewCell* c) override {
    note("touched", c);
    if (onTouched) onTouched();
  }
  void tableCellHighlight(vel::TableView*, vel::TableViewCell* c) override { note("highlight", c); }
  void tableCellUnhighlight(vel::TableView*, vel::TableViewCell* c) override { note("unhighlight", c); }
  void note(const char* what, vel::TableViewCell* c) {
    calls.push_back(std::string(what) + " " + std::to_string(c->getIdx()));
  }
};

class GridViewTest : public ::testing::Test {
 protected:
  vel::EngineState engine;
  void SetUp() override {
    vel::setLogSink([this](vel::LogLevel, const std::string& line) { logLines.push_back(line); });
    liveBefore = vel::Ref::liveCount();
  }
  void TearDown() override {
    if (parent) parent->release();
    vel::AutoreleasePool::getInstance().clear();
    // The grid, its container and every cell, used or free, are gone with the parent.
    EXPECT_EQ(vel::Ref::liveCount(), liveBefore);
    vel::setLogSink(nullptr);
  }

  // Configured the way the item panels configure theirs, inside a parent placed at `at`.
  GridView* makeGrid(Size view, int cols, Vec2 at = Vec2()) {
    GridView* grid = GridView::create(&source, view);
    grid->setDirection(vel::ScrollView::Direction::Vertical);
    grid->setVerticalFillOrder(vel::TableView::VerticalFillOrder::TopDown);
    grid->setPosition(at);
    grid->setColNum(cols);
    grid->setDelegate(&delegate);
    grid->setBounceable(false);
    parent = vel::retained(vel::Node::create());
    parent->addChild(grid);
    grid->reloadData();
    return grid;
  }

  static std::set<int> range(int from, int to) {
    std::set<int> s;
    for (int i = from; i <= to; ++i) s.insert(i);
    return s;
  }

  Source source;
  Delegate delegate;
  vel::Node* parent = nullptr;
  int64_t liveBefore = 0;
  std::vector<std::string> logLines;
};

TEST_F(GridViewTest, WorkedExampleLaysOutThreeColumnsFromTheTop) {
  GridView* grid = makeGrid(Size(300, 120), 3);

  EXPECT_EQ(grid->getContainerSize(), Size(300, 200));
  EXPECT_EQ(grid->_cellPositions[4], Vec2(100, 50));
  EXPECT_EQ(grid->_offsetFromIndex(4), Vec2(100, 100));
  // The top of the content starts at the top of the view: rows 0 to 2 are in sight.
  EXPECT_EQ(grid->getContentOffset(), Vec2(0, -80));
  EXPECT_EQ(grid->getUsedIndices(), range(0, 8));
  EXPECT_EQ(grid->cellAtIndex(4)->getPosition(), Vec2(100, 100));

  // At the bottom the last row holds only cell 9; indices 10 and 11 are never asked for.
  grid->setContentOffset(Vec2(0, 0));
  EXPECT_EQ(grid->getUsedIndices(), range(3, 9));
  EXPECT_EQ(grid->cellAtIndex(9)->getPosition(), Vec2(0, 0));
  EXPECT_EQ(grid->maxRowIdx(), 3);
  EXPECT_EQ(grid->rowOfIndex(9), 3);
  EXPECT_EQ(grid->colOfIndex(5), 2);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(GridViewTest, LayoutCases) {
  struct Case {
    const char* name;
    int count;
    Size cell, view;
    int cols;
    Size content;
    int probe;
    Vec2 probeAt;
    std::set<int> used;
  };
  const Case cases[] = {
      {"one column is a list", 8, {85, 110}, {110, 550}, 1, {85, 880}, 3, {0, 440}, range(0, 5)},
      {"fewer cells than the view stack from the top",
       3,
       {100, 50},
       {300, 200},
       1,
       {100, 200},
       2,
       {0, 50},
       range(0, 2)},
      {"short last row", 5, {100, 50}, {300, 500}, 2, {200, 500}, 4, {0, 350}, range(0, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source = Source{};
    source.count = c.count;
    source.cell = c.cell;
    if (parent) parent->release();
    GridView* grid = makeGrid(c.view, c.cols);
    EXPECT_EQ(grid->getContainerSize(), c.content);
    EXPECT_EQ(grid->_offsetFromIndex(c.probe), c.probeAt);
    EXPECT_EQ(grid->getUsedIndices(), c.used);
    for (vel::TableViewCell* cell : grid->getUsedCells())
      EXPECT_EQ(cell->getPosition(), grid->_offsetFromIndex(cell->getIdx()));
  }
}

TEST_F(GridViewTest, NoCellsFillsNothingAndTellsNoOne) {
  source.count = 0;
  GridView* grid = makeGrid(Size(110, 550), 1);
  grid->setContentOffset(Vec2(0, -30));
  grid->reloadData();

  EXPECT_EQ(grid->getContainerSize(), Size(0, 0));
  EXPECT_TRUE(grid->getUsedCells().empty());
  EXPECT_EQ(source.created, 0);
  EXPECT_EQ(delegate.scrolled, 0);
}

TEST_F(GridViewTest, IndexFromOffsetInTheContainer) {
  source.count = 8;
  source.cell = Size(85, 110);
  GridView* grid = makeGrid(Size(110, 550), 1);  // content 85 x 880, cell 0 at the top
  struct Case {
    Vec2 point;
    int index;
  } cases[] = {
      {{10, 875}, 0},   {{10, 930}, 0},   // above the top edge by less than a cell: still the first row
      {{10, 1000}, -1},                   // more than a cell above the top edge: the row before the first
      {{10, 5}, 7},     {{10, -10}, -1},  // below the last cell
      {{100, 600}, 2},                    // the blank strip beside the cell is its own row, not the next cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(grid->_indexFromOffset(c.point), c.index);
  }
}

TEST_F(GridViewTest, SetColNumWaitsForTheNextReload) {
  GridView* grid = makeGrid(Size(300, 120), 3);
  std::set<int> used = grid->getUsedIndices();

  grid->setColNum(1);
  EXPECT_EQ(grid->getContainerSize(), Size(300, 200));
  EXPECT_EQ(grid->cellAtIndex(4)->getPosition(), Vec2(100, 100));
  EXPECT_EQ(grid->getUsedIndices(), used);

  grid->reloadData();
  EXPECT_EQ(grid->getContainerSize(), Size(100, 500));
  EXPECT_EQ(grid->_offsetFromIndex(4), Vec2(0, 250));
}

TEST_F(GridViewTest, MissingColumnCountIsLoggedAndNothingIsFilled) {
  GridView* grid = makeGrid(Size(300, 120), 0);

  EXPECT_TRUE(grid->getUsedCells().empty());
  ASSERT_GE(logLines.size(), 2u);
  EXPECT_EQ(logLines[0], "Assert failed: _colNum != 0");
  EXPECT_NE(logLines[1].find("Classes/grid/GridView"), std::string::npos);
  EXPECT_NE(logLines[1].find("maxRowIdx"), std::string::npos);
  EXPECT_NE(logLines[1].find("line"), std::string::npos);
}

TEST_F(GridViewTest, ScrollingThroughAListReusesCells) {
  source.count = 8;
  source.cell = Size(85, 110);
  GridView* grid = makeGrid(Size(110, 550), 1);
  const float bottom = grid->maxContainerOffset().y, top = grid->minContainerOffset().y;  // 0 and -330
  auto check = [&](float offsetY) {
    grid->setContentOffset(Vec2(0, offsetY));
    // Five rows fill the view; a sixth shows while it is between two rows.
    EXPECT_LE(grid->getUsedCells().size(), 6u) << offsetY;
    // Every row that overlaps the view has its cell, in its place.
    float viewBottom = -grid->getContentOffset().y, viewTop = viewBottom + 550;
    for (int i = 0; i < 8; ++i) {
      float cellBottom = grid->_offsetFromIndex(i).y;
      if (cellBottom < viewTop && cellBottom + 110 > viewBottom) {
        ASSERT_NE(grid->cellAtIndex(i), nullptr) << offsetY << " row " << i;
        EXPECT_EQ(grid->cellAtIndex(i)->getPosition(), Vec2(0, cellBottom));
      }
    }
    EXPECT_EQ(grid->getUsedCells().size() + grid->getFreeCellCount(), size_t(source.created));
  };
  for (float y = top; y <= bottom; y += 7) check(y);
  for (float y = bottom; y >= top; y -= 7) check(y);
  int afterFirstPass = source.created;
  for (float y = top; y <= bottom; y += 13) check(y);
  for (float y = bottom; y >= top; y -= 13) check(y);

  EXPECT_LE(afterFirstPass, 7);
  EXPECT_EQ(source.created, afterFirstPass);
}

// Touches go straight to the grid's handlers; the grid sits at (600, 200) on screen.
class GridTouchTest : public GridViewTest {
 protected:
  void SetUp() override {
    GridViewTest::SetUp();
    source.count = 8;
    source.cell = Size(85, 110);
    grid = makeGrid(Size(110, 550), 1, Vec2(600, 200));
  }
  // The on-screen point over row `row` of the grid at its start offset.
  static Vec2 onRow(int row) { return Vec2(640, 200 + 550 - 55 - 110 * row); }

  GridView* grid = nullptr;
};

TEST_F(GridTouchTest, TapTouchesTheCellOnce) {
  vel::Touch touch(1, onRow(2));
  ASSERT_TRUE(grid->onTouchBegan(&touch));
  touch.moveTo(onRow(2) + Vec2(0, 3));
  grid->onTouchMoved(&touch);
  grid->onTouchEnded(&touch);

  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"highlight 2", "unhighlight 2", "touched 2"}));
}

TEST_F(GridTouchTest, TapsThatDoNotCount) {
  struct Case {
    const char* name;
    Vec2 moveBy;  // one move before the finger lifts
    std::vector<std::string> calls;
  } cases[] = {
      {"dragged past the scroll threshold", {0, 20}, {"highlight 1", "unhighlight 1"}},
      // Sideways does not scroll a vertical grid, but the finger lifts outside it.
      {"ends outside the grid", {200, 0}, {"highlight 1", "unhighlight 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate.calls.clear();
    vel::Touch touch(1, onRow(1));
    ASSERT_TRUE(grid->onTouchBegan(&touch));
    touch.moveTo(onRow(1) + c.moveBy);
    grid->onTouchMoved(&touch);
    grid->onTouchEnded(&touch);
    EXPECT_EQ(delegate.calls, c.calls);
    grid->setContentOffset(grid->minContainerOffset());
  }
}

TEST_F(GridTouchTest, SecondFingerUnhighlights) {
  vel::Touch first(1, onRow(0)), second(2, onRow(3));
  ASSERT_TRUE(grid->onTouchBegan(&first));
  ASSERT_TRUE(grid->onTouchBegan(&second));
  grid->onTouchEnded(&second);
  grid->onTouchEnded(&first);

  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));
}

TEST_F(GridTouchTest, RefusedFingerLeavesTheFirstInCharge) {
  vel::Touch first(1, onRow(2)), outside(2, Vec2(100, 100));
  ASSERT_TRUE(grid->onTouchBegan(&first));
  EXPECT_FALSE(grid->onTouchBegan(&outside));
  grid->onTouchEnded(&first);

  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"highlight 2", "unhighlight 2", "touched 2"}));
}

TEST_F(GridTouchTest, HiddenGridRefusesAndRecovers) {
  grid->setVisible(false);
  vel::Touch refused(1, onRow(0));
  EXPECT_FALSE(grid->onTouchBegan(&refused));

  // Hidden while a finger is down: that touch fires nothing, and the next tap still works.
  grid->setVisible(true);
  vel::Touch first(2, onRow(0));
  ASSERT_TRUE(grid->onTouchBegan(&first));
  grid->setVisible(false);
  grid->onTouchEnded(&first);
  grid->setVisible(true);
  vel::Touch again(3, onRow(1));
  ASSERT_TRUE(grid->onTouchBegan(&again));
  grid->onTouchEnded(&again);

  EXPECT_EQ(delegate.calls.back(), "touched 1");
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "touched 0"), 0);
}

TEST_F(GridTouchTest, DelegateMayTakeTheGridAwayWhenACellIsTouched) {
  vel::AutoreleasePool::getInstance().clear();  // only the parent holds the grid now
  delegate.onTouched = [this] { grid->removeFromParent(); };
  vel::Touch touch(1, onRow(0));
  ASSERT_TRUE(grid->onTouchBegan(&touch));
  grid->onTouchEnded(&touch);

  EXPECT_EQ(delegate.calls.back(), "touched 0");
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A makeup-style panel in a running scene whose layer claims every touch, driven by the headless
// host: the grid is asked first and keeps what it claims.
class GridInScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* scene = vel::Scene::create();
    auto* layer = vel::Layer::create();
    scene->addChild(layer);
    auto* listener = vel::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](vel::Touch*) { return ++layerTouches, true; };
    listener->onTouchEnded = [](vel::Touch*) {};
    layer->addTouchListener(listener);
    source.count = 8;
    source.cell = Size(85, 110);
    grid = GridView::create(&source, Size(110, 550));
    grid->setDirection(vel::ScrollView::Direction::Vertical);
    grid->setVerticalFillOrder(vel::TableView::VerticalFillOrder::TopDown);
    grid->setPosition(655, 254);
    grid->setColNum(1);
    grid->setDelegate(&delegate);
    grid->setBounceable(false);
    layer->addChild(grid, 10);
    grid->reloadData();
    vel::Director::getInstance()->runWithScene(scene);
  }

  Source source;
  Delegate delegate;
  // Last, so that it tears the scene down while the source and delegate still exist.
  vel::HeadlessHost host{{VELMORA_ASSET_DIR, ::testing::TempDir()}};
  GridView* grid = nullptr;
  int layerTouches = 0;
};

TEST_F(GridInScene, TapReachesTheCellAndNotTheLayer) {
  host.tap(700, 254 + 550 - 55 - 110);  // row 1
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));
  EXPECT_EQ(layerTouches, 0);

  host.tap(500, 500);
  EXPECT_EQ(layerTouches, 1);
}

TEST_F(GridInScene, DragScrollsFlingsAndReusesCells) {
  host.drag(700, 300, 700, 500, 0.25f);
  for (const auto& call : delegate.calls) EXPECT_EQ(call.find("touched"), std::string::npos) << call;
  float released = grid->getContentOffset().y;
  EXPECT_GT(released, grid->minContainerOffset().y);

  host.advance(3.f);
  EXPECT_FALSE(grid->isScrolling());
  EXPECT_GT(grid->getContentOffset().y, released);
  EXPECT_LE(grid->getUsedCells().size(), 6u);
  EXPECT_LE(source.created, 7);
  EXPECT_EQ(layerTouches, 0);
}

}  // namespace
