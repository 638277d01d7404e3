#include "platform/FormSize.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyle>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/Units.h"

namespace platform {
namespace {

// The room left between a grown child and its container's edge.
constexpr int kEdge = 4;

// The property that marks a child the fitting leaves as it is.
constexpr const char* kOwnSize = "veldraKeepsOwnSize";

bool inLayout(const QWidget& child) {
  const QWidget* parent = child.parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(&child)) >= 0;
}

// Grows the position-placed children of w (deepest first) and w itself to hold them; their
// heights alone when widths is false.
void fitInside(QWidget& w, bool widths = true) {
  // A grid or list places its own headers and scroll bars.
  if (qobject_cast<QAbstractItemView*>(&w)) return;
  for (QObject* o : w.children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || c->objectName().startsWith("qt_")) continue;
    if (c->property(kOwnSize).toBool()) continue;
    fitInside(*c, widths);
    QSize need = c->minimumSizeHint().expandedTo(c->minimumSize());
    if (!need.isValid()) continue;
    if (!widths) {
      // A box that scrolls shows one line at the design's height already; its hint is the
      // style's, not its text's.
      if (qobject_cast<QAbstractScrollArea*>(c)) continue;
      need.setWidth(c->minimumWidth());
    }
    if (inLayout(*c)) {
      // A layout gives a box of fixed height its size hint, which can be less than it needs.
      c->setMinimumSize(c->minimumSize().expandedTo(need));
      continue;
    }
    QSize grown = c->size().expandedTo(need);
    if (c->hasHeightForWidth())  // a wrapping text: the height it needs at its width
      grown.setHeight(std::max(grown.height(), c->heightForWidth(grown.width())));
    if (grown != c->size()) {
      c->setMinimumSize(c->minimumSize().expandedTo(need));
      c->resize(grown);
    }
  }
  // A container that a layout places (a main window's central widget) keeps the size the layout
  // gives it: the user may make such a window smaller than its start.
  if (w.layout() || inLayout(w)) return;
  QSize hold = w.size();
  for (QObject* o : w.children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow() || c->isHidden() || c->objectName().startsWith("qt_")) continue;
    hold = hold.expandedTo(QSize(c->geometry().right() + 1 + kEdge, c->geometry().bottom() + 1 + kEdge));
  }
  if (hold != w.size()) w.resize(hold);
}

}  // namespace

void FitChildren(QWidget& form) { fitInside(form); }

void FitChildHeights(QWidget& form) { fitInside(form, false); }

void KeepOwnSize(QWidget& child) { child.setProperty(kOwnSize, true); }

void HoldCharacters(QLineEdit& box, int characters) {
  const QMargins m = box.textMargins();
  // The frame and the text's inner margin on both sides, as the box's own size hint counts them.
  const int width = box.fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + m.left() + m.right() +
                    2 * 2 + 2 * box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) + 4;
  box.setMinimumWidth(std::max(box.minimumWidth(), width));
}

void StartAtDesignSize(QWidget& form, double widthTwips, double heightTwips, bool fixed) {
  form.resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
  fitInside(form);
  QSize size = form.size();
  if (QLayout* layout = form.layout()) {
    layout->invalidate();  // the minimum sizes given above count
    layout->activate();
    size = size.expandedTo(layout->totalMinimumSize());
  }
  size = size.expandedTo(form.minimumSizeHint());
  if (fixed)
    form.setFixedSize(size);
  else
    form.resize(size);
}

QPoint OnScreen(const QPoint& wanted, const QSize& size) {
  QScreen* screen = QGuiApplication::screenAt(wanted + QPoint(size.width() / 2, size.height() / 2));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  const QRect area = screen->availableGeometry();
  const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width()));
  const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()));
  return {x, y};
}

}  // namespace platform
