#pragma once
// How far apart the texts of neighbouring cells stand in a grid as it draws them, and which texts
// it cuts: the ink of each cell found in the grid's picture, row by row, over the columns that
// show whole.
#include <QFontMetrics>
#include <QImage>
#include <QTableView>
#include <algorithm>
#include <climits>

struct CellTextGaps {
  // The narrowest run of blank pixels between the last ink of a cell and the first ink of the cell
  // to its right (INT_MAX when no two neighbours both hold ink).
  int narrowest = INT_MAX;
  // The cells whose ink is narrower than their text in the grid's font (drawn cut or shortened).
  int cut = 0;
};

// Over the rows and the columns from firstColumn that the grid shows whole.
inline CellTextGaps GapsBetweenCellTexts(QTableView& grid, int firstColumn) {
  const QImage picture = grid.viewport()->grab().toImage();
  const QRect shown = grid.viewport()->rect();
  auto ink = [&](int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      if (qGray(picture.pixel(x, y)) < 128) return true;
    return false;
  };
  CellTextGaps gaps;
  const QFontMetrics metrics = grid.fontMetrics();
  for (int row = 0; row < grid.model()->rowCount(); ++row) {
    const int top = grid.rowViewportPosition(row), bottom = top + grid.rowHeight(row) - 1;
    if (top < 0 || bottom > shown.bottom()) continue;
    int lastInk = -1;
    for (int column = firstColumn; column < grid.model()->columnCount(); ++column) {
      const int left = grid.columnViewportPosition(column), right = left + grid.columnWidth(column) - 1;
      if (left < 0 || right > shown.right()) continue;
      int first = -1, last = -1;
      for (int x = left; x < right; ++x)
        if (ink(x, top, bottom)) {
          if (first < 0) first = x;
          last = x;
        }
      const QString text = grid.model()->index(row, column).data(Qt::DisplayRole).toString().trimmed();
      // A shortened text loses a character at the least; the faint edges of a glyph may show no ink.
      const int least = metrics.boundingRect(text).width() - metrics.horizontalAdvance(QLatin1Char('0')) / 2;
      if (!text.isEmpty() && (first < 0 || last - first + 1 < least)) ++gaps.cut;
      if (first >= 0 && lastInk >= 0) gaps.narrowest = std::min(gaps.narrowest, first - lastInk - 1);
      lastInk = first >= 0 ? last : -1;
    }
  }
  return gaps;
}
