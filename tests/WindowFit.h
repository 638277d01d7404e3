#pragma once
// The rule every window keeps at its starting size: each child that can be seen is at least as
// large as its minimum size hint (what its text or its layout needs with this desktop's fonts; a
// wrapping text the height it needs at its width) and lies inside the window. The window is shown (offscreen) so that its layouts have placed it.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

// A grid or list places its own headers, frozen columns and scroll bars.
inline bool InsideItemView(const QWidget* c, const QWidget* window) {
  for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

// One line for each child that breaks the rule, naming it by class, name or text; empty when
// none does.
inline std::string ClippedChildren(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::string found;
  for (QWidget* c : window.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&window) || c->objectName().startsWith("qt_") || c->isWindow() || InsideItemView(c, &window))
      continue;
    QSize need = c->minimumSizeHint();
    if (c->hasHeightForWidth()) need.setHeight(c->heightForWidth(c->width()));
    const QRect where(c->mapTo(&window, QPoint(0, 0)), c->size());
    const bool small = (need.width() > 0 && c->width() < need.width()) || (need.height() > 0 && c->height() < need.height());
    const bool outside = !window.rect().contains(where);
    if (!small && !outside) continue;
    QString name = c->objectName();
    const QVariant text = c->property("text");
    if (text.isValid() && !text.toString().isEmpty()) name += " \"" + text.toString() + "\"";
    const QVariant title = c->property("title");
    if (title.isValid() && !title.toString().isEmpty()) name += " \"" + title.toString() + "\"";
    found += std::string(c->metaObject()->className()) + " " + name.toStdString() + ": " +
             std::to_string(c->width()) + "x" + std::to_string(c->height()) + " at " + std::to_string(where.x()) + "," +
             std::to_string(where.y()) + ", needs " + std::to_string(need.width()) + "x" +
             std::to_string(need.height()) + (outside ? ", outside the window" : "") + "\n";
  }
  window.hide();
  return found;
}

// One line for each pair of sibling controls, both visible, whose drawn parts overlap (a label's
// text where its alignment puts it, any other control's whole box); empty when none do. A control
// inside a frame is the frame's child, not its sibling, and is not compared with it.
inline std::string OverlappingSiblings(QWidget& window) {
  window.show();
  QApplication::processEvents();
  auto drawn = [](QWidget* w) -> QRect {
    QRect r = w->geometry();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty()) return {};
      const QSize text = label->sizeHint().boundedTo(r.size());
      const Qt::Alignment a = label->alignment();
      int x = r.left(), y = r.top();
      if (a & Qt::AlignRight) x = r.right() + 1 - text.width();
      else if (a & Qt::AlignHCenter) x = r.left() + (r.width() - text.width()) / 2;
      if (a & Qt::AlignBottom) y = r.bottom() + 1 - text.height();
      else if (!(a & Qt::AlignTop)) y = r.top() + (r.height() - text.height()) / 2;
      r = QRect(QPoint(x, y), text);
    }
    return r;
  };
  auto named = [](QWidget* w) {
    QString name = w->objectName();
    for (const char* p : {"text", "title"}) {
      const QVariant v = w->property(p);
      if (v.isValid() && !v.toString().isEmpty()) name += " \"" + v.toString() + "\"";
    }
    return std::string(w->metaObject()->className()) + " " + name.toStdString();
  };
  auto place = [&drawn](QWidget* w) {
    const QRect r = drawn(w);
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
  };
  std::string found;
  for (QWidget* parent : window.findChildren<QWidget*>()) {
    if (!parent->isVisibleTo(&window) || qobject_cast<QAbstractItemView*>(parent) || InsideItemView(parent, &window))
      continue;
    std::vector<QWidget*> shown;
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w && !w->isWindow() && !w->isHidden() && !w->objectName().startsWith("qt_"))
        shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (drawn(shown[i]).intersects(drawn(shown[j])))
          found += named(shown[i]) + " " + place(shown[i]) + " overlaps " + named(shown[j]) + " " + place(shown[j]) + "\n";
  }
  window.hide();
  return found;
}
