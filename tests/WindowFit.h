#pragma once
// The rule every window keeps at its starting size: each child that can be seen is at least as
// large as its minimum size hint (what its text or its layout needs with this desktop's fonts; a
// wrapping text the height it needs at its width; a box that scrolls one line of its text, a
// grid its captions and first row; a grid's header the thickness of its labels; a button its
// text) and lies inside the window; and no two siblings placed by position lie over each other.
// The window is shown (offscreen) so that its layouts have placed it. UnreadableTexts adds the rule
// of windows that show values: no text box row wraps a value under its label or lies below the
// box's edge, no text runs past a box's or a field's right edge, no grid cell cuts its text.
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QAbstractTextDocumentLayout>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

// A child by its class, name and text or title, for the lines below.
inline std::string WidgetName(const QWidget& w) {
  QString name = QString::fromLatin1(w.metaObject()->className()) + " " + w.objectName();
  const QVariant text = w.property("text");
  if (text.isValid() && !text.toString().isEmpty()) name += " \"" + text.toString() + "\"";
  const QVariant title = w.property("title");
  if (title.isValid() && !title.toString().isEmpty()) name += " \"" + title.toString() + "\"";
  return name.toStdString();
}

// One line for each child that breaks the rule, naming it by class, name or text; empty when
// none does.
inline std::string ClippedChildren(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::string found;
  for (QWidget* c : window.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&window) || c->objectName().startsWith("qt_") || c->isWindow()) continue;
    if (c->width() == 0 || c->height() == 0) continue;  // a grid's header set to nothing, say
    // A combo box or spin box sizes its own text box, inside its own need.
    if (qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
    QSize need = c->minimumSizeHint();
    if (c->hasHeightForWidth())  // a layout's least height at the width; not the height it prefers
      need.setHeight(c->layout() ? c->layout()->minimumHeightForWidth(c->width()) : c->heightForWidth(c->width()));
    if (auto* header = qobject_cast<QHeaderView*>(c)) {
      // Its labels across: the thickness they need; along, it scrolls with its grid.
      need = header->orientation() == Qt::Horizontal ? QSize(0, header->sizeHint().height())
                                                     : QSize(header->sizeHint().width(), 0);
    } else if (auto* button = qobject_cast<QPushButton*>(c); button && !button->text().isEmpty()) {
      // Its text and the button's margins and frame; not the style's wider floor for a button
      // with a word on it, which a "+" or "C" button need not keep.
      const QStyle* style = button->style();
      const int across = button->fontMetrics().horizontalAdvance(button->text()) +
                         2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      need.setWidth(std::min(need.width(), across));
    } else if (auto* table = qobject_cast<QTableView*>(c)) {
      // A grid shows its column captions and its first row above its scroll bar; the rest scrolls.
      const int frame = table->frameWidth() * 2;
      int tall = frame + table->fontMetrics().height();
      if (table->model() && table->model()->rowCount() > 0) {
        tall = frame + table->rowHeight(0);
        if (table->horizontalHeader()->isVisible()) tall += table->horizontalHeader()->height();
        if (table->horizontalScrollBar()->isVisible()) tall += table->horizontalScrollBar()->height();
      }
      need = QSize(frame + table->fontMetrics().height(), tall);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) {
      // A box that scrolls needs room for one line of its text; the rest scrolls.
      const int line = area->frameWidth() * 2 + area->fontMetrics().height();
      need = QSize(line, line);
    }
    const QRect where(c->mapTo(&window, QPoint(0, 0)), c->size());
    const bool small = (need.width() > 0 && c->width() < need.width()) || (need.height() > 0 && c->height() < need.height());
    const bool outside = !window.rect().contains(where);
    if (!small && !outside) continue;
    found += WidgetName(*c) + ": " + std::to_string(c->width()) + "x" + std::to_string(c->height()) + " at " +
             std::to_string(where.x()) + "," + std::to_string(where.y()) + ", needs " + std::to_string(need.width()) +
             "x" + std::to_string(need.height()) + (outside ? ", outside the window" : "") + "\n";
  }
  window.hide();
  return found;
}

// One line for each pair of visible siblings placed by position (outside layouts) that overlap,
// a label over a box or a frame over a frame; empty when none do. Items of a grid or list and
// what a combo or spin box holds are theirs to place.
inline std::string OverlappingSiblings(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::string found;
  QList<QWidget*> parents = window.findChildren<QWidget*>();
  parents.append(&window);
  for (QWidget* parent : parents) {
    if (!parent->isVisibleTo(&window) && parent != &window) continue;
    if (qobject_cast<QAbstractScrollArea*>(parent) || qobject_cast<QComboBox*>(parent) ||
        qobject_cast<QAbstractSpinBox*>(parent))
      continue;
    QList<QWidget*> placed;
    for (QObject* o : parent->children()) {
      auto* c = qobject_cast<QWidget*>(o);
      if (!c || c->isWindow() || !c->isVisibleTo(&window) || c->objectName().startsWith("qt_")) continue;
      if (parent->layout() && parent->layout()->indexOf(c) >= 0) continue;
      if (c->width() > 0 && c->height() > 0) placed.append(c);
    }
    // What a sibling draws: its rectangle; for a label its text where its alignment puts it (an
    // empty one only a filled background or a picture); for a container that draws nothing of its
    // own (a plain widget, a frame without a border) the rectangles of what it holds.
    const auto drawn = [](QWidget* c) {
      QList<QRect> rects;
      if (auto* label = qobject_cast<QLabel*>(c)) {
        const QRect r = label->geometry();
        if (label->text().isEmpty())
          return label->autoFillBackground() || !label->pixmap().isNull() ? QList<QRect>{r} : rects;
        const QSize text = label->sizeHint().boundedTo(r.size());
        const Qt::Alignment a = label->alignment();
        int x = r.left(), y = r.top();
        if (a & Qt::AlignRight) x = r.right() + 1 - text.width();
        else if (a & Qt::AlignHCenter) x = r.left() + (r.width() - text.width()) / 2;
        if (a & Qt::AlignBottom) y = r.bottom() + 1 - text.height();
        else if (!(a & Qt::AlignTop)) y = r.top() + (r.height() - text.height()) / 2;
        return QList<QRect>{QRect(QPoint(x, y), text)};
      }
      auto* frame = qobject_cast<QFrame*>(c);
      const bool bare = c->metaObject() == &QWidget::staticMetaObject ||
                        (frame && c->metaObject() == &QFrame::staticMetaObject && frame->frameShape() == QFrame::NoFrame);
      if (!bare || c->autoFillBackground()) return QList<QRect>{c->geometry()};
      for (QWidget* k : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (k->isVisibleTo(c)) rects.append(k->geometry().translated(c->pos()));
      return rects;
    };
    for (int i = 0; i < placed.size(); ++i)
      for (int j = i + 1; j < placed.size(); ++j) {
        bool over = false;
        for (const QRect& a : drawn(placed[i]))
          for (const QRect& b : drawn(placed[j])) over = over || a.intersects(b);
        if (over) found += WidgetName(*placed[i]) + " overlaps " + WidgetName(*placed[j]) + "\n";
      }
  }
  window.hide();
  return found;
}

// One line for each row of a text box that holds tabbed fields (a label and its value, a table's
// row) and is laid out so that its last field starts on a later line, under its label, or that lies
// below the box's bottom edge in a box whose text is no taller than the window (the box must be
// scrolled to read what the window had room to show); for each line of a text box
// that runs past the box's right edge (cut there until scrolled sideways); for each text field
// whose text is wider than the field; and for each cell of a grid whose text does not fit its cell
// (cut or elided across, or a wrapped text taller than its row), of the first twenty thousand
// cells shown. Empty when none.
inline std::string UnreadableTexts(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::string found;
  for (QTextEdit* box : window.findChildren<QTextEdit*>()) {
    if (!box->isVisibleTo(&window)) continue;
    QTextDocument* doc = box->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    layout->documentSize();  // lays out every block, however far down it lies
    const QSize view = box->viewport()->size();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (!b.layout()) continue;
      const QString row = QString(b.text()).replace(QLatin1Char('\t'), QLatin1String(" | "));
      const std::string lead = WidgetName(*box) + ": row " + std::to_string(b.blockNumber() + 1) + " \"" +
                               row.toStdString() + "\"";
      const QRectF at = layout->blockBoundingRect(b);
      // A row wraps under its label when its last field starts on a later line (a long last field,
      // a file's name, may run on onto the next).
      const int lastField = b.text().lastIndexOf(QLatin1Char('\t'));
      const bool tabbed = lastField >= 0;
      if (tabbed && b.layout()->lineForTextPosition(lastField + 1).lineNumber() > 0)
        found += lead + " wraps onto " + std::to_string(b.layout()->lineCount()) + " lines\n";
      // A text that the window could show whole is shown whole; a longer one scrolls.
      if (tabbed && at.bottom() > view.height() + 0.5 && layout->documentSize().height() <= window.height())
        found += lead + " lies below the box's bottom edge (" + std::to_string(int(std::ceil(at.bottom()))) +
                 " of " + std::to_string(view.height()) + ")\n";
      double right = 0;
      for (int l = 0; l < b.layout()->lineCount(); ++l) {
        const QTextLine line = b.layout()->lineAt(l);
        right = std::max(right, at.left() + line.x() + line.naturalTextWidth());
      }
      if (right > view.width() + 0.5)
        found += lead + " is cut at the box's right edge (" + std::to_string(int(std::ceil(right))) + " of " +
                 std::to_string(view.width()) + ")\n";
    }
  }
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisibleTo(&window) || field->text().isEmpty() || field->echoMode() != QLineEdit::Normal) continue;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QMargins m = field->textMargins();
    const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width() - m.left() -
                     m.right() - 2 * 2;  // the field's own margin on each side of its text
    const int text = field->fontMetrics().horizontalAdvance(field->text());
    if (text > room)
      found += WidgetName(*field) + ": text \"" + field->text().toStdString() + "\" " + std::to_string(text) +
               " wide is cut to " + std::to_string(room) + "\n";
  }
  for (QTableView* grid : window.findChildren<QTableView*>()) {
    if (!grid->isVisibleTo(&window) || !grid->model()) continue;
    const QAbstractItemModel* m = grid->model();
    const int line = grid->showGrid() ? 1 : 0;  // the grid line takes a pixel of the cell
    int cells = 0;
    for (int r = 0; r < m->rowCount() && cells < 20000; ++r) {
      if (grid->isRowHidden(r) || grid->rowHeight(r) == 0) continue;
      for (int c = 0; c < m->columnCount() && cells < 20000; ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0) continue;
        const QModelIndex index = m->index(r, c);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty()) continue;
        ++cells;
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.font = grid->font();
        option.rect = QRect(0, 0, grid->columnWidth(c) - line, grid->rowHeight(r) - line);
        option.textElideMode = grid->textElideMode();
        if (grid->wordWrap()) option.features |= QStyleOptionViewItem::WrapText;
        const QSize need = grid->itemDelegateForIndex(index)->sizeHint(option, index);
        if (need.width() <= option.rect.width() && need.height() <= option.rect.height()) continue;
        found += WidgetName(*grid) + ": cell " + std::to_string(r) + "," + std::to_string(c) + " \"" +
                 QString(text).replace(QLatin1Char('\n'), QLatin1String(" / ")).toStdString() + "\" " +
                 std::to_string(option.rect.width()) + "x" + std::to_string(option.rect.height()) + ", needs " +
                 std::to_string(need.width()) + "x" + std::to_string(need.height()) + "\n";
      }
    }
  }
  window.hide();
  return found;
}

// Both rules: no child clipped, no siblings over each other.
inline std::string LayoutFaults(QWidget& window) { return ClippedChildren(window) + OverlappingSiblings(window); }

// LayoutFaults, and no text in a box or grid cut (UnreadableTexts): the rule of windows that show
// reports and tables of values.
inline std::string LayoutAndTextFaults(QWidget& window) { return LayoutFaults(window) + UnreadableTexts(window); }

// LayoutFaults of the window that press opens (a modal dialog too, while it runs), which is then
// closed again; "nothing opened" when no new window shows within a minute.
inline std::string LayoutFaultsOfWhatOpens(const std::function<void()>& press) {
  QSet<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) shown.insert(w);
  std::optional<std::string> found;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || shown.contains(w) || found) continue;
      poll.stop();
      found = LayoutFaults(*w);
      w->close();
      return;
    }
  });
  poll.start();
  press();
  QElapsedTimer waited;
  waited.start();
  while (!found && waited.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return found ? *found : "nothing opened";
}
