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
  // write(row, column, text) takes a cell the user has changed; with a write answer every cell is
  // editable. The cell shows what fetch gives afterwards, whether the write took the text or not.
  using Write = std::function<void(int row, int column, const QString& text)>;
  void SetWrite(Write write);
  // The unbound grid's other edit requests. write(row, column, text) answers whether the cell was
  // stored: a refused write keeps the cell as fetch gives it. append() adds a row at the end (a
  // view's insertRows at the row count) and remove(row) deletes one (removeRows); each answers
  // whether it did, and the counts follow only when it did. A write request makes every cell
  // editable, as SetWrite does.
  using WriteRequest = std::function<bool(int row, int column, const QString& text)>;
  using AppendRequest = std::function<bool()>;
  using DeleteRequest = std::function<bool(int row)>;
  void SetWriteRequest(WriteRequest write);
  void SetAppendRequest(AppendRequest append);
  void SetDeleteRequest(DeleteRequest remove);
  // Every cell is asked for again (the old grid's ReBind), the counts kept.
  void Refetch();
  void SetCaptions(const QStringList& captions);
  // New counts; every cell is asked for again.
  void SetSize(int rows, int columns);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

 private:
  Fetch fetch_;
  Fetch background_;
  Fetch tip_;
  Write write_;
  WriteRequest writeRequest_;
  AppendRequest append_;
  DeleteRequest remove_;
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
  // The view that shows the frozen columns: none until columns are first frozen.
  QTableView* FrozenView() const { return frozenView_; }
  // The height that shows the column header, rows whole rows and a horizontal scroll bar, with
  // this desktop's fonts and style.
  int HeightForRows(int rows) const;
  // The width a column needs to show a number text of that many characters whole, with a blank at
  // the least before the next column's text.
  int WidthForCharacters(int characters) const;
  // The height that shows every cell of the row whole with this desktop's fonts, a text that
  // wraps (wordWrap) on as many lines as it takes at its column's width.
  int HeightForRow(int row) const;
  // The most characters that a text of the model's columns from firstColumn on shows, their
  // captions included: of the first WidestTextCells cells, column by column, and the captions of
  // the columns that begin among them.
  static constexpr long long WidestTextCells = 250000;
  int WidestText(int firstColumn = 0) const;
  // Every column from firstColumn on as wide as the widest text among them, and at least
  // leastWidth pixels.
  void FitColumns(int firstColumn, int leastWidth);
  // The same for a widest text of the characters given, which an owner of many cells can tell
  // without a text made for each.
  void FitColumns(int firstColumn, int leastWidth, int characters);
  // Texts wrap at word boundaries, and a word wider than its column (a file name) anywhere; line
  // breaks in a text begin new lines.
  void SetWrapAnywhere();
  // Hands a cell edit still open to the model (the old grid's Update), so that what the user
  // typed is written before the program reads its lists.
  void CommitEdit();
  // A cell edit is open: keys the user types go into that cell.
  bool Editing() const { return state() == EditingState; }
  // Tab and Shift+Tab walk down and up a column rather than along a row, also out of an open cell
  // edit.
  void SetTabWalksDown(bool on) { tabWalksDown_ = on; }
  // The keys that leave a cell (Tab, Shift+Tab, Enter, Up and Down) typed into an open cell edit
  // commit the edit and then reach the grid as keys of its own, so that whatever handles the
  // grid's keys handles them alike whether a value was being typed or not.
  void SetEditKeysToGrid(bool on) { editKeysToGrid_ = on; }
  using QTableView::edit;

 signals:
  // A cell edit begins in the cell (the old grid's BeforeColEdit), and an open edit has ended,
  // written or not (AfterColEdit).
  void EditStarting(const QModelIndex& index);
  void EditFinished(const QModelIndex& index);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void resizeEvent(QResizeEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateFrozen();
  void makeFrozenView();
  QTableView* frozenView_ = nullptr;
  int frozen_ = 0;
  // FitColumns is setting the widths: the frozen view follows at its end when one changed.
  bool fitting_ = false;
  bool fittedAny_ = false;
  bool tabWalksDown_ = false;
  bool editKeysToGrid_ = false;
};

}  // namespace platform
