#include "reportkit/TDBGrid.h"

#include <algorithm>

#include "runtime/Convert.h"
#include "runtime/MessageHook.h"

namespace TDBGrid {

namespace {
bool validRow(const Store& store, int row) { return row >= 0 && row < store.Rows; }
}  // namespace

int gfnRowFromBookmark(int rows, const Bookmark& bookmark, bool readPrior) {
  if (!bookmark || bookmark->empty()) return readPrior ? rows : -1;
  const int row = rt::CLng(rt::Val(*bookmark));
  return (row < 0 || row >= rows) ? -9999 : row;
}

Bookmark gfnRelativeBookmark(int rows, const Bookmark& bookmark, int offset) {
  if (bookmark && bookmark->empty()) return gfnRelativeBookmark(rows, std::nullopt, offset);
  return TDBGridApp::gfnRelativeBookmark(rows, bookmark, offset, /*outsideHasNoRow=*/true);
}

bool gfnStoreCell(Store& store, const Bookmark& bookmark, int column, const Cell& value) {
  const int row = gfnRowFromBookmark(store.Rows, bookmark, false);
  if (!validRow(store, row) || column < 0 || column >= store.Columns) return false;
  store.Table[std::size_t(row)][std::size_t(column)] = value;
  return true;
}

Cell gfnFetchCell(const Store& store, const Bookmark& bookmark, int column) {
  const int row = gfnRowFromBookmark(store.Rows, bookmark, false);
  if (!validRow(store, row) || column < 0 || column >= store.Columns) return {};
  return store.Table[std::size_t(row)][std::size_t(column)];
}

Bookmark gfnAppendRow(Store& store) {
  store.Table.emplace_back(std::size_t(std::max(store.Columns, 0)));
  return TDBGridApp::gfnBookmarkFromRow(store.Rows++);
}

bool gfnDeleteRow(Store& store, const Bookmark& bookmark) {
  const int row = gfnRowFromBookmark(store.Rows, bookmark, false);
  if (!validRow(store, row)) return false;
  if (store.Rows < 2) {
    rt::MsgBox("Sorry, you can not all rows.", rt::vbExclamation + rt::vbSystemModal, "Delete Row");
    return false;
  }
  store.Table.erase(store.Table.begin() + row);
  --store.Rows;
  return true;
}

void gsbSetOneRow(Store& store, std::vector<Cell> cells) {
  store.Columns = static_cast<int>(cells.size());
  store.Rows = cells.empty() ? 0 : 1;
  store.Table.clear();
  if (!cells.empty()) store.Table.push_back(std::move(cells));
}

double gfnCellNumber(const Cell& cell) {
  if (const double* number = std::get_if<double>(&cell)) return *number;
  if (const std::string* text = std::get_if<std::string>(&cell)) return rt::Val(*text);
  return 0;
}

}  // namespace TDBGrid
