#pragma once
// Answers an unbound grid's requests from a table the window keeps: table[row][column], both
// from 0. A row's bookmark is the text of its index ("Null" is an empty optional).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TDBGridApp {

using Bookmark = std::optional<std::string>;
using Table = std::vector<std::vector<std::string>>;

Bookmark gfnBookmarkFromRow(int row);
// The row offset rows away from the bookmark, or -9999 when there is none. With outsideHasNoRow
// a bookmark outside the table gives no row whatever the offset (the cell store's rule).
int gfnRowFromBookmark(int rowCount, const Bookmark& bookmark, int offset, bool outsideHasNoRow = false);
Bookmark gfnRelativeBookmark(int rowCount, const Bookmark& bookmark, int offset, bool outsideHasNoRow = false);
// A copy of the cell, or nothing when the row or the column does not exist. A table smaller than
// the counts raises error 9.
std::optional<std::string> gfnFetchCell(const Table& table, int columnCount, int rowCount,
                                        const Bookmark& bookmark, int column);

// ---- Candela grids: TAB copy and paste, keys and the column wrap ----------------------------------
// The candela grids of the editing tool and the new-file wizard share these; where the two tools
// differ, the difference is a parameter.

// The whole table as text: one line per row (rows 1..rowCount), the cells of columns
// 1..columnCount separated by TAB, every line ended by CR LF, the last one too.
std::string gfnTabCopy(int rowCount, int columnCount, const std::function<std::string(int row, int column)>& cell);

// Splits pasted text into values: lines at CR LF (and, with bareLineFeeds, at a LF alone too), one
// empty last line dropped, the lines joined with TAB and split at TAB. When the count differs from
// needed, message is "<read> values read; need <needed>" and nothing is returned.
std::optional<std::vector<std::string>> gfnTabPasteValues(const std::string& text, int needed,
                                                          bool bareLineFeeds, std::string& message);

// Key codes the grids handle.
enum GridKey : int { KeyTab = 9, KeyEnter = 13, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40 };

// What a key press on the candela grid does before the grid moves its cursor.
struct GridKeyMove {
  int Key = 0;             // the key passed on to the grid (Tab becomes Enter, Shift+Tab Up)
  bool ShiftCleared = false;
  bool Follow = false;     // the plane and cone follow the cell (Column, Row) below
  int Column = 0;          // grid column of the plane (BlueIndex)
  int Row = 0;             // row whose vertical angle is the cone
  bool Flip = false;       // the column wrap: the flip timer carries the cursor to the top
};
// Keys of Tab, Shift+Tab, Enter, Down, Up, Right and Left on row (1..rowCount) and column
// (0 the angle column, 1..columnCount). At the foot of a column that is not the last, Enter and
// Down wrap to the top of the next column: the key becomes Right, the cone row is wrapConeRow
// (the row of the file's first vertical angle: 1 for the wizard, which shows the file's order;
// for the editor the row that holds that angle in its display order) and Flip is set.
GridKeyMove gfnCandelaGridKey(int key, bool shift, int row, int column, int rowCount, int columnCount,
                              int wrapConeRow);

}  // namespace TDBGridApp
