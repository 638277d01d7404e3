#include "reportkit/TDBGridBind.h"

#include <QHeaderView>

#include "platform/GridView.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "runtime/Convert.h"

namespace TDBGrid {

QString gfnCellText(const Cell& cell) {
  // A single's digits with a 0 before the point (0.1, not .1).
  if (const double* number = std::get_if<double>(&cell))
    return platform::ToQString(rt::CStrLeadingZero(static_cast<float>(*number)));
  if (const std::string* text = std::get_if<std::string>(&cell)) return platform::ToQString(*text);
  return {};
}

void gsbBindModel(platform::UnboundGridModel& model, Store& store, std::function<void()> cellEdited) {
  model.SetFetch([&store](int row, int column) -> QVariant {
    const Cell cell = gfnFetchCell(store, TDBGridApp::gfnBookmarkFromRow(row), column);
    if (std::holds_alternative<std::monostate>(cell)) return {};
    return gfnCellText(cell);
  });
  model.SetWriteRequest([&store, cellEdited](int row, int column, const QString& text) {
    // An emptied cell is no value to store: the cell keeps what it held.
    if (text.isEmpty()) return false;
    if (!gfnStoreCell(store, TDBGridApp::gfnBookmarkFromRow(row), column, Cell(platform::FromQString(text))))
      return false;
    if (cellEdited) cellEdited();
    return true;
  });
  model.SetAppendRequest([&store] {
    gfnAppendRow(store);
    return true;
  });
  model.SetDeleteRequest([&store](int row) { return gfnDeleteRow(store, TDBGridApp::gfnBookmarkFromRow(row)); });
}

void gsbShowColumns(platform::GridView& view, platform::UnboundGridModel& model, const Store& store) {
  model.SetSize(store.Rows, store.Columns);
  QStringList captions;
  for (int c = 1; c <= store.Columns; ++c) captions << QString::number(c);
  model.SetCaptions(captions);
  for (int c = 0; c < store.Columns; ++c) view.setColumnHidden(c, false);
  // 500 twips at the least, and as wide as the widest angle or caption.
  view.FitColumns(0, platform::TwipsToPixels(500));
}

}  // namespace TDBGrid
