#pragma once
// Grids without data of their own: a table model that asks its owner for every cell, and a view
// whose first columns stay in place while the others scroll (a second view laid over the first).
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>

namespace platform {

class UnboundGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // fetch(row, column) gives a cell's value; an invalid QVariant shows an empty cell.
  using Fetch = std::function<QVariant(int row, int column)>;
  explicit UnboundGridModel(QObject* parent = nullptr);

  void SetFetch(Fetch fetch);
  // A cell's background colour (a QColor) and its tip text (a QString); an invalid QVariant keeps
  // the view's own background and shows no tip.
  void SetBackground(Fetch background);
  void SetTip(Fetch tip);
  void SetCaptions(const QStringList& captions);
  // New counts; every cell is asked for again.
  void SetSize(int rows, int columns);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  Fetch fetch_;
  Fetch background_;
  Fetch tip_;
  QStringList captions_;
  int rows_ = 0;
  int columns_ = 0;
};

class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;
  void setModel(QAbstractItemModel* model) override;
  // The first count columns stay in place when the grid scrolls sideways.
  void SetFrozenColumns(int count);
  int FrozenColumns() const { return frozen_; }
  QTableView* FrozenView() const { return frozenView_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 private:
  void updateFrozen();
  QTableView* frozenView_;
  int frozen_ = 0;
};

}  // namespace platform
