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
  // The length of the line break at i (CR LF, or with bareLineFeeds a LF alone), 0 for none.
  const std::size_t n = text.size();
  const auto breakAt = [&](std::size_t i) -> std::size_t {
    if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') return 2;
    return bareLineFeeds && text[i] == '\n' ? 1 : 0;
  };
  // Counted first, in one pass that copies nothing: a paste of any size is refused at once.
  long long separators = 0;
  std::size_t end = n;  // the text without one final line break
  for (std::size_t i = 0; i < n;) {
    const std::size_t b = text[i] == '\t' ? 1 : breakAt(i);
    if (b != 0) {
      ++separators;
      if (i + b == n && text[i] != '\t') end = i;
    }
    i += b != 0 ? b : 1;
  }
  const long long count = n == 0 ? 0 : separators + (end == n ? 1 : 0);
  if (count != needed) {
    message = std::to_string(count) + " values read; need " + std::to_string(needed);
    return std::nullopt;
  }
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(count));
  std::size_t from = 0;
  for (std::size_t i = 0; i < end;) {
    const std::size_t b = text[i] == '\t' ? 1 : breakAt(i);
    if (b == 0) {
      ++i;
      continue;
    }
    values.push_back(text.substr(from, i - from));
    i += b;
    from = i;
  }
  if (count > 0) values.push_back(text.substr(from, end - from));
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
