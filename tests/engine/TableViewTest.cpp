// The table view on its own: a top-down list of cells of different heights, the base operations
// a grid relies on (cell update, recycling, free cells oldest first, reload), and what it does
// with a data source that answers badly.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/EngineState.h"
#include "ui/TableView.h"

using vel::Size;
using vel::TableView;
using vel::TableViewCell;
using vel::Vec2;

namespace {

// Cell i is 10 * (i + 1) points high.
struct Source : vel::TableViewDataSource {
  int count = 6;
  bool giveNothing = false;
  std::vector<TableViewCell*> made;

  TableViewCell* tableCellAtIndex(TableView* table, int) override {
    if (giveNothing) return nullptr;
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      made.push_back(cell);
    }
    return cell;
  }
  int numberOfCellsInTableView(TableView*) override { return count; }
  Size tableCellSizeForIndex(TableView*, int idx) override { return Size(50, 10.f * float(idx + 1)); }
};

struct Recycled : vel::TableViewDelegate {
  std::vector<int> indices;
  void tableCellWillRecycle(TableView*, TableViewCell* cell) override { indices.push_back(cell->getIdx()); }
};

class TableViewTest : public ::testing::Test {
 protected:
  vel::EngineState engine;
  void SetUp() override {
    vel::setLogSink([this](vel::LogLevel, const std::string& line) { logLines.push_back(line); });
    liveBefore = vel::Ref::liveCount();
  }
  void TearDown() override {
    if (table) table->release();
    vel::AutoreleasePool::getInstance().clear();
    // Every cell and node the table made is gone with it.
    EXPECT_EQ(vel::Ref::liveCount(), liveBefore);
    vel::setLogSink(nullptr);
  }
  // A 50 x 60 view on cells of 10, 20, ... 60 points (content 210 high), showing the top.
  TableView* makeList() {
    table = vel::retained(TableView::create(&source, Size(50, 60)));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    table->setBounceable(false);
    table->setDelegate(&recycled);
    table->reloadData();
    return table;
  }

  Source source;
  Recycled recycled;
  TableView* table = nullptr;
  int64_t liveBefore = 0;
  std::vector<std::string> logLines;
};

TEST_F(TableViewTest, TopDownListShowsTheCellsInView) {
  makeList();
  recycled.indices.clear();
  EXPECT_EQ(table->getContainerSize(), Size(50, 210));
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -150));
  // Cells 0 to 2 fill 60 points; cell 3 starts exactly at the bottom edge.
  EXPECT_EQ(table->getUsedIndices(), (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 200));
  EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 150));

  table->setContentOffset(Vec2(0, 0));  // the bottom: cell 5 (60 high) fills the view
  EXPECT_EQ(table->getUsedIndices(), (std::set<int>{5}));
  EXPECT_EQ(recycled.indices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(table->cellAtIndex(5)->getPosition(), Vec2(0, 0));
}

TEST_F(TableViewTest, CellUpdateIgnoresIndicesOutsideTheData) {
  makeList();
  std::set<int> before = table->getUsedIndices();
  size_t made = source.made.size();
  for (int idx : {-1, 6, 99}) table->updateCellAtIndex(idx);
  EXPECT_EQ(table->getUsedIndices(), before);
  EXPECT_EQ(source.made.size(), made);

  // Updating a shown index recycles its old cell first, so the same cell comes back.
  TableViewCell* shown = table->cellAtIndex(1);
  table->updateCellAtIndex(1);
  EXPECT_EQ(table->cellAtIndex(1), shown);
  EXPECT_EQ(table->getUsedCells().size(), before.size());
  EXPECT_EQ(shown->getParent(), table->getContainer());
}

TEST_F(TableViewTest, FreeCellsComeBackOldestFirst) {
  makeList();
  table->setContentOffset(Vec2(0, 0));       // recycles the cells of 0, 1, 2, 3 in that order
  ASSERT_EQ(table->getFreeCellCount(), 3u);  // the oldest went to cell 5
  EXPECT_EQ(table->cellAtIndex(5), source.made[0]);
  TableViewCell* a = table->dequeueCell();
  TableViewCell* b = table->dequeueCell();
  EXPECT_EQ(a, source.made[1]);
  EXPECT_EQ(b, source.made[2]);
  EXPECT_EQ(table->dequeueCell(), source.made[3]);
  EXPECT_EQ(a->getIdx(), TableViewCell::kInvalidIndex);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadRecyclesEverythingAndFillsAgain) {
  makeList();
  recycled.indices.clear();
  source.count = 2;
  table->reloadData();
  EXPECT_EQ(recycled.indices, (std::vector<int>{0, 1, 2, 3}));
  // The content shrank to the view: the offset comes back inside it.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(table->getUsedIndices(), (std::set<int>{0, 1}));
  EXPECT_EQ(table->getFreeCellCount(), 2u);
  EXPECT_EQ(source.made.size(), 4u);

  source.count = 0;
  table->reloadData();
  EXPECT_TRUE(table->getUsedCells().empty());
  EXPECT_EQ(table->getFreeCellCount(), 4u);
}

TEST_F(TableViewTest, BadAnswersAreLoggedOnceAndShowNothing) {
  source.count = -3;
  makeList();
  table->reloadData();
  EXPECT_TRUE(table->getUsedCells().empty());
  EXPECT_EQ(logLines.size(), 1u);

  logLines.clear();
  source.count = 6;
  source.giveNothing = true;
  table->reloadData();
  EXPECT_TRUE(table->getUsedCells().empty());
  EXPECT_FALSE(logLines.empty());
  EXPECT_NE(logLines[0].find("no cell for index"), std::string::npos);
}

}  // namespace
