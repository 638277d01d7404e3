// The unbound grids' cell store: cells of three kinds, rows appended and deleted, bookmarks.
#include <gtest/gtest.h>

#include "reportkit/TDBGrid.h"
#include "tests/convert/MsgBoxLog.h"

namespace {

using TDBGrid::Bookmark;
using TDBGrid::Cell;

TEST(GridStore, AppendedRowsHoldNumbersTextsOrNothingAndDeletingMovesTheRestUp) {
  MsgBoxLog boxes;
  TDBGrid::Store store;
  store.Columns = 2;
  const Bookmark first = TDBGrid::gfnAppendRow(store);
  const Bookmark second = TDBGrid::gfnAppendRow(store);
  EXPECT_EQ(first, Bookmark(" 0"));
  EXPECT_EQ(second, Bookmark(" 1"));
  EXPECT_EQ(store.Rows, 2);
  EXPECT_TRUE(TDBGrid::gfnStoreCell(store, first, 0, Cell(2.5)));
  EXPECT_TRUE(TDBGrid::gfnStoreCell(store, second, 0, Cell(std::string("abc"))));
  EXPECT_TRUE(TDBGrid::gfnStoreCell(store, second, 1, Cell(7.0)));
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, first, 0), Cell(2.5));
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, first, 1), Cell());  // never written

  // Cells outside the table are neither stored nor fetched.
  EXPECT_FALSE(TDBGrid::gfnStoreCell(store, first, 2, Cell(1.0)));
  EXPECT_FALSE(TDBGrid::gfnStoreCell(store, first, -1, Cell(1.0)));
  EXPECT_FALSE(TDBGrid::gfnStoreCell(store, Bookmark(" 2"), 0, Cell(1.0)));
  EXPECT_FALSE(TDBGrid::gfnStoreCell(store, std::nullopt, 0, Cell(1.0)));
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, Bookmark(" 2"), 0), Cell());

  EXPECT_FALSE(TDBGrid::gfnDeleteRow(store, Bookmark(" 5")));
  EXPECT_TRUE(TDBGrid::gfnDeleteRow(store, first));
  EXPECT_EQ(store.Rows, 1);
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, first, 0), Cell(std::string("abc")));
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, first, 1), Cell(7.0));
  EXPECT_TRUE(boxes.shown.empty());

  // The last row stays, with the warning.
  EXPECT_FALSE(TDBGrid::gfnDeleteRow(store, first));
  EXPECT_EQ(store.Rows, 1);
  EXPECT_EQ(TDBGrid::gfnFetchCell(store, first, 1), Cell(7.0));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Sorry, you can not all rows.");
  EXPECT_EQ(boxes.shown[0].title, "Delete Row");
  EXPECT_EQ(boxes.shown[0].style, rt::vbExclamation + rt::vbSystemModal);
}

TEST(GridStore, RelativeBookmarks) {
  struct Case {
    int rows;
    Bookmark from;
    int offset;
    Bookmark expected;
  };
  const Case cases[] = {
      {3, std::nullopt, +1, " 0"},      // reading on from nothing starts at the first row
      {3, std::nullopt, -1, " 2"},      // reading prior from nothing starts at the last
      {3, std::string(), -1, " 2"},     // an empty text is no bookmark
      {0, std::nullopt, +1, std::nullopt},
      {0, std::nullopt, -1, std::nullopt},
      {3, " 1", +1, " 2"},
      {3, " 1", -1, " 0"},
      {3, " 2", +1, std::nullopt},
      {3, " 0", -1, std::nullopt},
      {3, " 5", -3, std::nullopt},      // a bookmark outside the table names no row
      {3, "-1", +1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, from " << c.from.value_or("(none)") << " by " << c.offset);
    EXPECT_EQ(TDBGrid::gfnRelativeBookmark(c.rows, c.from, c.offset), c.expected);
    // Inside the table the report tools' arithmetic agrees.
    if (c.from && !c.from->empty() && TDBGrid::gfnRowFromBookmark(c.rows, c.from, false) >= 0)
      EXPECT_EQ(TDBGridApp::gfnRelativeBookmark(c.rows, c.from, c.offset), c.expected);
  }
  // The report tools' own rule counts from a bookmark outside the table.
  EXPECT_EQ(TDBGridApp::gfnRelativeBookmark(3, Bookmark(" 5"), -3), Bookmark(" 2"));
  EXPECT_EQ(TDBGrid::gfnRowFromBookmark(3, std::nullopt, true), 3);
  EXPECT_EQ(TDBGrid::gfnRowFromBookmark(3, std::nullopt, false), -1);
  EXPECT_EQ(TDBGrid::gfnRowFromBookmark(3, Bookmark(" 3"), false), -9999);
}

TEST(GridStore, CellsReadAsNumbers) {
  EXPECT_EQ(TDBGrid::gfnCellNumber(Cell(12.5)), 12.5);
  EXPECT_EQ(TDBGrid::gfnCellNumber(Cell(std::string("12.5 deg"))), 12.5);
  EXPECT_EQ(TDBGrid::gfnCellNumber(Cell(std::string("abc"))), 0);
  EXPECT_EQ(TDBGrid::gfnCellNumber(Cell()), 0);
}

}  // namespace
