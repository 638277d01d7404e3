#include "host/ToolArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/Windows.h"

namespace W = platform::Windows;

ToolArea::ToolArea(QWidget* pane, QWidget* parent) : QAbstractScrollArea(parent), pane_(pane) {
  setObjectName(QStringLiteral("ToolArea"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  client_ = new QWidget(viewport());
  client_->setObjectName(QStringLiteral("ToolClient"));
  client_->setBackgroundRole(QPalette::Dark);
  client_->setAutoFillBackground(true);
  // The tools' windows are not Qt's: their moves show only in the X tree, which is read a few
  // times a second.
  watch_ = new QTimer(this);
  watch_->setInterval(200);
  connect(watch_, &QTimer::timeout, this, &ToolArea::Fit);
  if (W::HasX11()) watch_->start();
  Relayout();
}

long long ToolArea::Handle() {
  // Without X11 nothing embeds, and the main window's handle is the one other programs find.
  if (!W::HasX11()) return W::HandleOf(window());
  return static_cast<long long>(client_->winId());
}

QRect ToolArea::ToolExtent() const {
  if (!client_->testAttribute(Qt::WA_NativeWindow)) return {};
  QRect extent;
  for (const QRect& r : W::ChildRects(static_cast<W::Handle>(client_->winId()))) extent |= r;
  return extent;
}

void ToolArea::Fit() {
  const QRect extent = ToolExtent();
  const int left = pane_->width();
  // What the viewport must show: from the area's left edge to the tools' right and bottom edges.
  const QSize need(std::max(0, extent.right() + 1 - left), std::max(0, extent.bottom() + 1));
  if (extent != lastExtent_ && !extent.isEmpty()) {
    lastExtent_ = extent;
    QWidget* top = window();
    const QSize missing(std::max(0, need.width() - viewport()->width()), std::max(0, need.height() - viewport()->height()));
    if ((missing.width() > 0 || missing.height() > 0) && top->isVisible()) {
      QScreen* screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
      const QRect avail = screen->availableGeometry();
      const QRect frame = top->frameGeometry();
      const QSize decoration = frame.size() - top->size();
      const QSize grown(std::min(top->width() + missing.width(), avail.width() - decoration.width()),
                        std::min(top->height() + missing.height(), avail.height() - decoration.height()));
      if (grown != top->size()) {
        // A window asked to be maximised that is smaller than the screen (no window manager
        // maximised it) takes the size it needs.
        if (top->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) top->setWindowState(Qt::WindowNoState);
        top->resize(std::max(grown.width(), top->width()), std::max(grown.height(), top->height()));
        // The grown window stays on the screen.
        QPoint at = frame.topLeft();
        at.setX(std::max(avail.left(), std::min(at.x(), avail.right() + 1 - (top->width() + decoration.width()))));
        at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - (top->height() + decoration.height()))));
        if (at != frame.topLeft()) top->move(at);
      }
    }
  } else if (extent.isEmpty()) {
    lastExtent_ = QRect();
  }
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setRange(0, std::max(0, need.width() - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, need.height() - viewport()->height()));
  Relayout();
}

void ToolArea::Relayout() {
  const int left = pane_->width();
  const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
  const QSize inner(viewport()->width() + horizontalScrollBar()->maximum(),
                    viewport()->height() + verticalScrollBar()->maximum());
  // Large enough for every tool window: an X window shows nothing of a child beyond its edges.
  const QRect extent = lastExtent_;
  client_->setGeometry(-left - dx, -dy, std::max(left + inner.width(), extent.right() + 1),
                       std::max(inner.height(), extent.bottom() + 1));
}

void ToolArea::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Fit();
}

void ToolArea::scrollContentsBy(int, int) { Relayout(); }
