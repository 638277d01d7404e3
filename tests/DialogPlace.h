#pragma once
// Where a dialog shows and whether a user can resize it: for the tests of dialogs that are fixed
// and centred on the screen, whatever window opens them.
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

// What is wrong with a shown dialog that should be fixed and centred on its screen, each in
// brackets; empty when nothing is. A centre within two pixels of the screen's counts (the halves
// of an odd size).
inline std::string NotFixedAndCentred(const QWidget& dialog) {
  std::string wrong;
  if (dialog.minimumSize() != dialog.maximumSize() || dialog.size() != dialog.minimumSize())
    wrong += " (resizable)";
  const QRect screen = dialog.screen()->availableGeometry();
  const QRect shown = dialog.frameGeometry();
  if (!screen.contains(shown)) wrong += " (off the screen)";
  if (std::abs(shown.center().x() - screen.center().x()) > 2 || std::abs(shown.center().y() - screen.center().y()) > 2)
    wrong += " (not centred: " + std::to_string(shown.center().x()) + "," + std::to_string(shown.center().y()) +
             " on a screen centred at " + std::to_string(screen.center().x()) + "," +
             std::to_string(screen.center().y()) + ")";
  return wrong;
}

// Whether a shown window, its frame included, stands at the centre of the screen it is on (within
// two pixels: the halves of an odd size), whichever window owns it.
inline bool CentredOnScreen(const QWidget& w) {
  const QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  const QPoint off = w.frameGeometry().center() - s->availableGeometry().center();
  return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
}

// An owner window that stands in the screen's top-left corner, so that a dialog centred over its
// owner would not pass for one centred on the screen.
struct CornerOwner : QWidget {
  CornerOwner() {
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    setGeometry(a.x(), a.y(), 160, 120);
    show();
  }
};
