#pragma once
// The rule every window keeps at its starting size: each child that can be seen is at least as
// large as its minimum size hint (what its text or its layout needs with this desktop's fonts; a
// wrapping text the height it needs at its width) and lies inside the window. The window is shown (offscreen) so that its layouts have placed it.
#include <QApplication>
#include <QLayout>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>

// One line for each child that breaks the rule, naming it by class, name or text; empty when
// none does.
inline std::string ClippedChildren(QWidget& window) {
  window.show();
  QApplication::processEvents();
  std::string found;
  for (QWidget* c : window.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&window) || c->objectName().startsWith("qt_") || c->isWindow()) continue;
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
