/*
 * Serves table data through callbacks and shows it in a table view whose leading columns can stay
 * in place while the rest scrolls sideways. The model holds little beyond its size and captions: a
 * view's request for a cell goes to a callback, and an edit, a new row or a deletion goes out the
 * same way before the views are told. Frozen columns are drawn by a second table view laid over
 * the grid, sharing its model and selection model. Its column widths, row heights and vertical
 * scroll position are kept equal to the grid's through signals and updateFrozen. Edits run from
 * edit through the model's setData to closeEditor, with signals at the start and the end.
 */
#include "platform/GridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A cell's text laid out at word boundaries or anywhere within a width, its line breaks kept.
class WrapAnywhereDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Works in two passes: the style draws the cell with its text emptied, then the text is drawn
  // over it with the same wrap mode that sizeHint measures with. If the two modes differed, rows
  // sized by the hint could cut text off.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QString text = lines(o.text);
    o.text.clear();  // the style draws the cell's background and focus, the text is drawn here
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const int across = margin(o);
    QTextOption wrap(o.displayAlignment);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QPalette::ColorGroup group = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(group, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The one pixel left free above and below is the 2 that sizeHint adds to the height.
    painter->drawText(QRectF(o.rect.adjusted(across, 1, -across, -1)), text, wrap);
    painter->restore();
  }

  // Lays the text out at the width in option.rect, which HeightForRow fills with the column's
  // width. Without a width it uses 1e6, so in practice lines end just at the text's own breaks.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const int across = margin(o);
    const qreal width = o.rect.width() > 0 ? o.rect.width() - 2 * across : 1e6;
    QTextLayout layout(lines(o.text), o.font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    qreal height = 0, widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, height));
      height += line.height();
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Rounded up so that no fraction of a pixel is lost: a widest line of 40.2 with across 3 gives
    // 41 + 6 = 47, a height of 30.5 gives 31 + 2 = 33.
    return {int(std::ceil(widest)) + 2 * across, int(std::ceil(height)) + 2};
  }

 private:
  // QTextLayout breaks at a line separator, not at "\n". The pair "\r\n" is replaced first; the
  // other order would leave a stray "\r" before each separator.
  static QString lines(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
  }
  static int margin(const QStyleOptionViewItem& o) {
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, o.widget) + 1;
  }
};

}  // namespace

UnboundGridModel::UnboundGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A new callback can change the answer for every cell, so the model is reset. Views then drop
// their selection and current cell, and a GridView lays its frozen columns out again.
void UnboundGridModel::SetFetch(Fetch fetch) {
  beginResetModel();
  fetch_ = std::move(fetch);
  endResetModel();
}

void UnboundGridModel::SetBackground(Fetch background) {
  beginResetModel();
  background_ = std::move(background);
  endResetModel();
}

void UnboundGridModel::SetTip(Fetch tip) {
  beginResetModel();
  tip_ = std::move(tip);
  endResetModel();
}

void UnboundGridModel::SetCaptions(const QStringList& captions) {
  captions_ = captions;
  // Without columns the last section would be -1, so nothing is announced; captions set before
  // SetSize are read when the header asks for them.
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void UnboundGridModel::SetSize(int rows, int columns) {
  beginResetModel();
  rows_ = std::max(0, rows);
  columns_ = std::max(0, columns);
  endResetModel();
}

// No reset is needed here: flags and setData look at the write callbacks each time they are
// called. When both kinds are set, setData uses the request and leaves this one uncalled.
void UnboundGridModel::SetWrite(Write write) { write_ = std::move(write); }

void UnboundGridModel::SetWriteRequest(WriteRequest write) { writeRequest_ = std::move(write); }
void UnboundGridModel::SetAppendRequest(AppendRequest append) { append_ = std::move(append); }
void UnboundGridModel::SetDeleteRequest(DeleteRequest remove) { remove_ = std::move(remove); }

// Makes views ask for the cells again without a reset, so selection, current cell and scroll
// position stay. An empty table has no corner cells to name and emits nothing.
void UnboundGridModel::Refetch() {
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
}

Qt::ItemFlags UnboundGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if ((write_ || writeRequest_) && index.isValid()) f |= Qt::ItemIsEditable;
  return f;
}

bool UnboundGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if ((!write_ && !writeRequest_) || !index.isValid() || role != Qt::EditRole) return false;
  bool taken = true;
  if (writeRequest_) taken = writeRequest_(index.row(), index.column(), value.toString());
  else write_(index.row(), index.column(), value.toString());
  // Sent after a refusal too, so that the views fetch the cell again and show what the source
  // holds rather than the text typed.
  emit dataChanged(index, index);
  return taken;
}

bool UnboundGridModel::insertRows(int row, int count, const QModelIndex& parent) {
  // Rows are only ever added at the end, one request each.
  if (!append_ || parent.isValid() || row != rows_ || count < 1) return false;
  // The requests run before the rows are announced, because beginInsertRows needs the final range.
  // With 5 rows, 3 asked for and the third refused, rows 5 to 6 are announced, rows_ becomes 7 and
  // the result is false although two rows were added.
  int added = 0;
  while (added < count && append_()) ++added;
  if (added == 0) return false;
  beginInsertRows(parent, rows_, rows_ + added - 1);
  rows_ += added;
  endInsertRows();
  return added == count;
}

// With 5 rows, row 2 and count 3, row 2 is requested three times and 2 rows remain. A refusal ends
// the loop with false, but the rows deleted until then stay deleted and have already been
// announced.
bool UnboundGridModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (!remove_ || parent.isValid() || row < 0 || count < 1 || row + count > rows_) return false;
  for (int k = 0; k < count; ++k) {
    // Each request deletes the row that now stands at row.
    if (!remove_(row)) return false;
    beginRemoveRows(parent, row, row);
    --rows_;
    endRemoveRows();
  }
  return true;
}

// A table has no rows below its cells, so a valid parent gets 0, as Qt asks of table models.
int UnboundGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int UnboundGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

// Display and edit roles share one callback, so an editor opens with the value the cell shows. A
// role without a callback gets an empty QVariant, which leaves the view its default.
QVariant UnboundGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Fetch* answer = nullptr;
  if (role == Qt::DisplayRole || role == Qt::EditRole) answer = &fetch_;
  else if (role == Qt::BackgroundRole) answer = &background_;
  else if (role == Qt::ToolTipRole) answer = &tip_;
  if (!answer || !*answer) return {};
  return (*answer)(index.row(), index.column());
}

QVariant UnboundGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Columns beyond the captions, and all row headers, fall through to Qt's numbering from 1.
  if (orientation == Qt::Horizontal && section >= 0 && section < captions_.size()) return captions_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

void GridView::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex()); editor) {
    // The commit comes first, since closing gives the editor up and its text with it. NoHint keeps
    // the view from opening an editor in a neighbouring cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return;
  }
  // The delegate's editor is not an index widget: move the focus off it, which commits it.
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
    commitData(focus);
    closeEditor(focus, QAbstractItemDelegate::NoHint);
  }
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  // SetFrozenColumns makes frozenView_ as soon as frozen_ is above 0, so the test on section also
  // guards the pointer. While FitColumns runs, a change is just noted and the layout is left to
  // its end.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (section < frozen_) frozenView_->setColumnWidth(section, size);
    if (fitting_) fittedAny_ = true;
    else updateFrozen();
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (frozenView_) frozenView_->setRowHeight(section, size);
  });
}

// The view over the frozen columns is made when columns are first frozen: most grids never
// freeze any, and the view with its headers and style sheet is a large share of a grid's making.
void GridView::makeFrozenView() {
  // The grid is the parent and deletes this view with itself. It takes no focus, so that keys keep
  // going to the grid.
  frozenView_ = new QTableView(this);
  frozenView_->setFocusPolicy(Qt::NoFocus);
  frozenView_->verticalHeader()->hide();
  frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozenView_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
  frozenView_->hide();
  // Both views must scroll in the same unit, because their scroll bars pass raw values to each
  // other below.
  frozenView_->setVerticalScrollMode(ScrollPerPixel);
  if (QAbstractItemModel* m = model()) {
    frozenView_->setModel(m);
    // Follows setModel, which gives the view a selection model of its own; sharing the grid's
    // makes selection and current cell agree in both views.
    frozenView_->setSelectionModel(selectionModel());
    // The sectionResized connection reports later changes only, so heights set before this view
    // existed are copied here.
    for (int r = 0; r < m->rowCount(); ++r)
      if (rowHeight(r) != frozenView_->rowHeight(r)) frozenView_->setRowHeight(r, rowHeight(r));
  }
  // Linked both ways, yet without a loop: a slider emits valueChanged only when its value really
  // changes.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenView_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(frozenView_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
}

GridView::~GridView() = default;

int GridView::HeightForRows(int rows) const {
  // A header without sections yet (no model) still gets a caption's height.
  const int header =
      horizontalHeader()->isHidden() ? 0 : std::max(horizontalHeader()->sizeHint().height(), fontMetrics().height() + 8);
  const int row = std::max(verticalHeader()->defaultSectionSize(), fontMetrics().height() + 6);
  const int bar = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : horizontalScrollBar()->sizeHint().height();
  // Room for the horizontal bar counts unless its policy is always off, even while it is not
  // showing. Frame 1, header 25, ten rows of 24 and a bar of 16 give 2 + 25 + 240 + 16 = 283.
  return 2 * frameWidth() + header + rows * row + bar;
}

int GridView::WidthForCharacters(int characters) const {
  // Digits are of one width in the desktop's fonts; the cell's margins and the grid line beside,
  // which keep a blank at the least between the texts of neighbouring cells.
  const int focus = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
  const int margin = 2 * focus + std::max(8, 2 + fontMetrics().horizontalAdvance(QLatin1Char(' ')));
  // With a focus margin of 2, a blank of 4 and digits of 7 pixels, the margin is 4 + max(8, 6) =
  // 12, and 10 characters need 82.
  return fontMetrics().horizontalAdvance(QString(std::max(1, characters), QLatin1Char('0'))) + margin;
}

// Asks each visible column's delegate for its height at that column's present width and returns
// the tallest; the row itself is not resized. Column widths must therefore be settled first.
int GridView::HeightForRow(int row) const {
  if (!model()) return 0;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  if (wordWrap()) option.features |= QStyleOptionViewItem::WrapText;
  const int line = showGrid() ? 1 : 0;  // the grid line takes a pixel of the cell
  int height = 0;
  for (int c = 0; c < model()->columnCount(); ++c) {
    if (isColumnHidden(c)) continue;
    const QModelIndex index = model()->index(row, c);
    option.rect = QRect(0, 0, columnWidth(c) - line, 0);
    height = std::max(height, itemDelegateForIndex(index)->sizeHint(option, index).height());
  }
  return height + line;
}

// Counts characters, not pixels, in captions and cells without their outer blanks. It stops after
// WidestTextCells cells, so in a large table later columns, captions included, may go unread.
int GridView::WidestText(int firstColumn) const {
  const QAbstractItemModel* m = model();
  if (!m) return 0;
  int widest = 0;
  long long cells = 0;
  for (int c = firstColumn; c < m->columnCount() && cells < WidestTextCells; ++c) {
    widest = std::max<int>(widest, m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed().size());
    for (int r = 0; r < m->rowCount() && cells < WidestTextCells; ++r, ++cells)
      widest = std::max<int>(widest, m->data(m->index(r, c), Qt::DisplayRole).toString().trimmed().size());
  }
  return widest;
}

void GridView::FitColumns(int firstColumn, int leastWidth) {
  if (model()) FitColumns(firstColumn, leastWidth, WidestText(firstColumn));
}

// Gives every column from firstColumn on the same width, leastWidth being in pixels and characters
// a text length.
void GridView::FitColumns(int firstColumn, int leastWidth, int characters) {
  if (!model()) return;
  const int width = std::max(leastWidth, WidthForCharacters(characters));
  // The frozen columns follow once for the lot: column by column, a thousand columns cost a
  // million steps.
  fitting_ = true;
  fittedAny_ = false;
  for (int c = firstColumn; c < model()->columnCount(); ++c) setColumnWidth(c, width);
  fitting_ = false;
  // Columns that already had the width send no sectionResized, and then the frozen view needs no
  // new layout.
  if (fittedAny_) updateFrozen();
}

void GridView::SetWrapAnywhere() {
  setWordWrap(true);
  // setItemDelegate does not take ownership; the grid as parent is what deletes the delegate.
  setItemDelegate(new WrapAnywhereDelegate(this));
}

void GridView::setModel(QAbstractItemModel* model) {
  // The base call comes first because it makes the new selection model that the frozen view is
  // then given.
  QTableView::setModel(model);
  if (frozenView_) {
    frozenView_->setModel(model);
    frozenView_->setSelectionModel(selectionModel());
  }
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::updateFrozen);
    connect(model, &QAbstractItemModel::layoutChanged, this, &GridView::updateFrozen);
  }
  updateFrozen();
}

void GridView::SetFrozenColumns(int count) {
  // A negative count means none. Going back to 0 hides the frozen view but keeps it for the next
  // freeze.
  frozen_ = std::max(0, count);
  const bool made = frozen_ > 0 && !frozenView_;
  if (made) makeFrozenView();
  updateFrozen();
  // A view made over a grid already scrolled starts where the grid stands, once it has its size.
  if (made) frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

// The frozen view has all the model's columns and hides those from frozen_ on; its width is the
// sum of the rest, so two frozen columns of 80 and 60 make it 140 wide. It walks every column, so
// callers changing many widths should call it once at the end.
void GridView::updateFrozen() {
  QAbstractItemModel* m = model();
  if (!frozenView_) return;
  if (!m || frozen_ == 0) {
    frozenView_->hide();
    return;
  }
  int width = 0;
  for (int c = 0; c < m->columnCount(); ++c) {
    const bool frozen = c < frozen_;
    frozenView_->setColumnHidden(c, !frozen);
    if (frozen) {
      frozenView_->setColumnWidth(c, columnWidth(c));
      width += columnWidth(c);
    }
  }
  frozenView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  // Starts right of the row headers and spans caption row and viewport, so its rows lie exactly
  // over the grid's.
  frozenView_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), width,
                           viewport()->height() + horizontalHeader()->height());
  frozenView_->show();
  frozenView_->raise();
}

void GridView::resizeEvent(QResizeEvent* event) {
  // The base call first: the viewport height read by updateFrozen must be the new one.
  QTableView::resizeEvent(event);
  updateFrozen();
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool wasEditing = state() == QAbstractItemView::EditingState;
  const bool started = QTableView::edit(index, trigger, event);
  // The signal goes out only when this call took the view into editing, not for a cell whose
  // editor was open already.
  if (started && !wasEditing && state() == QAbstractItemView::EditingState) {
    // Installed after the delegate's own filter and therefore run before it, so the grid gets Tab
    // and Return ahead of the delegate.
    if (QWidget* editor = indexWidget(index); editor && editKeysToGrid_) editor->installEventFilter(this);
    emit EditStarting(index);
  }
  return started;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Read before the base call, whose hint may move on to the next cell; the signal names the cell
  // that was edited. It is sent for a cancelled edit as well.
  const QModelIndex index = currentIndex();
  QTableView::closeEditor(editor, hint);
  emit EditFinished(index);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && editKeysToGrid_ && watched != this &&
      watched == indexWidget(currentIndex())) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Up:
      case Qt::Key_Down: {
        // The edit is committed and closed before the key is sent on, so the grid handles it as a
        // plain move between cells. Returning true keeps the original key from the editor.
        QKeyEvent own(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        CommitEdit();
        QCoreApplication::sendEvent(this, &own);
        return true;
      }
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (tabWalksDown_ && action == MoveNext) action = MoveDown;
  if (tabWalksDown_ && action == MovePrevious) action = MoveUp;
  QModelIndex current = QTableView::moveCursor(action, modifiers);
  int frozenWidth = 0;
  for (int c = 0; c < frozen_; ++c) frozenWidth += columnWidth(c);
  if (action == MoveLeft && current.column() >= frozen_ &&
      visualRect(current).topLeft().x() < frozenWidth) {
    // Moving left can bring a cell under the frozen columns. With 140 frozen pixels, a cell at x
    // 100 and the bar at 300, the bar goes to 260 and the cell to 140, just clear of them.
    const int target = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth;
    horizontalScrollBar()->setValue(target);
  }
  return current;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Scrolling to a frozen cell would run the grid back to its left edge, though its column already
  // shows in the view on top.
  if (index.column() >= frozen_) QTableView::scrollTo(index, hint);
}

}  // namespace platform
