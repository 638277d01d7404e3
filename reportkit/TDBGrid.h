#pragma once
// The cell store of the one-row unbound grids (the conversion tool's angle grids, the layout
// template tool): a table of cells addressed by column and row, both from 0, with its column and
// row counts. A cell holds a number, a text or nothing. A row is named towards the grid by its
// bookmark (TDBGridApp::gfnBookmarkFromRow); a bookmark outside the table names no row.
#include <string>
#include <variant>
#include <vector>

#include "reportkit/TDBGridApp.h"

namespace TDBGrid {

using Bookmark = TDBGridApp::Bookmark;
using Cell = std::variant<std::monostate, double, std::string>;

struct Store {
  std::vector<std::vector<Cell>> Table;  // Table[row][column]
  int Columns = 0;
  int Rows = 0;
};

// The row of the bookmark, or -9999 when it lies outside the table. An empty bookmark gives the
// row count when reading prior rows, else -1 (one step from either reaches the table's end).
int gfnRowFromBookmark(int rows, const Bookmark& bookmark, bool readPrior);
// The bookmark offset rows away, empty when that row is outside the table.
Bookmark gfnRelativeBookmark(int rows, const Bookmark& bookmark, int offset);
// Stores a copy of the value; false (nothing stored) for a row or column outside the table.
bool gfnStoreCell(Store& store, const Bookmark& bookmark, int column, const Cell& value);
// The cell, or nothing for a row or column outside the table.
Cell gfnFetchCell(const Store& store, const Bookmark& bookmark, int column);
// Adds an empty row at the end and returns its bookmark.
Bookmark gfnAppendRow(Store& store);
// Removes the bookmarked row; false for a bookmark outside the table, and for the last remaining
// row after the system-modal warning "Sorry, you can not all rows." titled "Delete Row".
bool gfnDeleteRow(Store& store, const Bookmark& bookmark);

// The store as one row holding these cells (no cells: no columns, no rows).
void gsbSetOneRow(Store& store, std::vector<Cell> cells);
// A cell read as a number: a number as it is, a text by its leading number, nothing as 0.
double gfnCellNumber(const Cell& cell);

}  // namespace TDBGrid
