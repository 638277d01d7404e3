#include "reportkit/TDBGridApp.h"

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace TDBGridApp {

Bookmark gfnBookmarkFromRow(int row) { return rt::Str(row); }

int gfnRowFromBookmark(int rowCount, const Bookmark& bookmark, int offset, bool outsideHasNoRow) {
  int row;
  if (!bookmark) {
    row = offset >= 0 ? offset - 1 : rowCount + offset;
  } else {
    if (outsideHasNoRow) {
      const int own = rt::CLng(rt::Val(*bookmark));
      if (own < 0 || own >= rowCount) return -9999;
    }
    row = rt::CLng(rt::Val(*bookmark) + offset);
  }
  return (row >= rowCount || row < 0) ? -9999 : row;
}

Bookmark gfnRelativeBookmark(int rowCount, const Bookmark& bookmark, int offset, bool outsideHasNoRow) {
  const int row = gfnRowFromBookmark(rowCount, bookmark, offset, outsideHasNoRow);
  if (row < 0 || row >= rowCount) return std::nullopt;
  return gfnBookmarkFromRow(row);
}

std::optional<std::string> gfnFetchCell(const Table& table, int columnCount, int rowCount,
                                        const Bookmark& bookmark, int column) {
  const int row = gfnRowFromBookmark(rowCount, bookmark, 0);
  if (row < 0 || row >= rowCount || column < 0 || column >= columnCount) return std::nullopt;
  if (std::size_t(row) >= table.size() || std::size_t(column) >= table[std::size_t(row)].size())
    rt::raise(rt::errSubscriptOutOfRange);
  return table[std::size_t(row)][std::size_t(column)];
}

std::string gfnTabCopy(int rowCount, int columnCount, const std::function<std::string(int, int)>& cell) {
  std::string text;
  for (int row = 1; row <= rowCount; ++row) {
    for (int column = 1; column <= columnCount; ++column) {
      if (column > 1) text += '\t';
      text += cell(row, column);
    }
    text += "\r\n";
  }
  return text;
}

std::optional<std::vector<std::string>> gfnTabPasteValues(const std::string& text, int needed,
                                                          bool bareLineFeeds, std::string& message) {
  std::string lines = text;
  if (bareLineFeeds) {
    // A text from a program that ends its lines with LF alone splits as one with CR LF.
    lines = rt::Replace(lines, "\r\n", "\n");
    lines = rt::Replace(lines, "\n", "\r\n");
  }
  std::vector<std::string> parts = rt::Split(lines, "\r\n");
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  std::vector<std::string> values;
  if (!parts.empty()) values = rt::Split(rt::Join(parts, "\t"), "\t");
  if (static_cast<long long>(values.size()) != needed) {
    message = std::to_string(values.size()) + " values read; need " + std::to_string(needed);
    return std::nullopt;
  }
  message.clear();
  return values;
}

GridKeyMove gfnCandelaGridKey(int key, bool shift, int row, int column, int rowCount, int columnCount,
                              int wrapConeRow) {
  GridKeyMove move;
  move.Key = key;
  if (key == KeyTab) {
    if (shift) {
      move.Key = KeyUp;
      move.ShiftCleared = true;
    } else {
      move.Key = KeyEnter;
    }
  }
  const auto follow = [&](int c, int r) {
    move.Follow = true;
    move.Column = c;
    move.Row = r;
  };
  switch (move.Key) {
    case KeyEnter:
    case KeyDown:
      if (row == rowCount && column < columnCount) {
        follow(column + 1, wrapConeRow);
        move.Key = KeyRight;
        move.Flip = true;
      } else if (row < rowCount && column >= 1) {
        follow(column, row + 1);
      }
      break;
    case KeyUp:
      if (row > 1 && column >= 1) follow(column, row - 1);
      break;
    case KeyRight:
      if (column < columnCount && column >= 1) follow(column + 1, row);
      break;
    case KeyLeft:
      if (column > 1) follow(column - 1, row);
      break;
    default:
      break;
  }
  return move;
}

}  // namespace TDBGridApp
