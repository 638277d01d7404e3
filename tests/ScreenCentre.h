#pragma once
// Whether a shown window stands at the centre of the screen it is on (to a pixel of rounding),
// whichever window owns it; and an owner window that stands in the screen's top-left corner, so
// that a dialog centred over its owner would not pass for one centred on the screen.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

inline bool CentredOnScreen(const QWidget& w) {
  const QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  const QPoint off = w.geometry().center() - s->availableGeometry().center();
  return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
}

struct CornerOwner : QWidget {
  CornerOwner() {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry(a.x(), a.y(), 160, 120);
    show();
  }
};
