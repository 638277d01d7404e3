#pragma once
// The one-row unbound grids' handlers on platform's grid model, for a cell store (TDBGrid.h): the
// row-read request fetches the store's cells, the row-write request stores what the user typed
// (a refused store keeps the cell), the row-append and row-delete requests add and remove store
// rows (the last row stays), and every taken cell edit is told to the window.
#include <QString>

#include <functional>

#include "reportkit/TDBGrid.h"

namespace platform {
class GridView;
class UnboundGridModel;
}  // namespace platform

namespace TDBGrid {

// A cell as the grid shows it: a number in the general form of a Single, a text as it is.
QString gfnCellText(const Cell& cell);

// Answers the model's requests from the store, which must outlive the model's use of it.
// cellEdited runs after every cell the store took.
void gsbBindModel(platform::UnboundGridModel& model, Store& store, std::function<void()> cellEdited);

// The grid's columns rebuilt from the store: one per store column, captioned with its position
// from 1, 500 twips wide or as wide as the widest text among them; every cell asked for again.
void gsbShowColumns(platform::GridView& view, platform::UnboundGridModel& model, const Store& store);

}  // namespace TDBGrid
