#pragma once
// Placing fixed dialogs from their layouts in twips (and, from QtText.h, file paths as windows
// show them).
#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/Units.h"

namespace platform {

inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A fixed window of the given outer size in twips, without minimise and maximise buttons.
inline void MakeFixedDialog(QWidget* w, int widthTwips, int heightTwips, bool closeBox = true) {
  Qt::WindowFlags f = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::CustomizeWindowHint;
  if (closeBox) f |= Qt::WindowCloseButtonHint;
  w->setWindowFlags(f);
  w->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

// Fixes a dialog that MakeFixedDialog began (or any fixed window) at the size its children need:
// the design size, grown so that each child has its minimum size hint and lies inside (this
// desktop's fonts are larger than the design's). Called once the children are placed.
inline void FitFixedDialog(QWidget* w) {
  w->setMinimumSize(0, 0);
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  platform::FitChildren(*w);
  w->setFixedSize(w->size());
}

// Centres a window on the screen it will appear on; one larger than the screen keeps its top-left
// corner (its title bar) on the screen.
inline void CentreOnScreen(QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect a = s->availableGeometry();
  w->move(std::max(a.x(), a.x() + (a.width() - w->width()) / 2), std::max(a.y(), a.y() + (a.height() - w->height()) / 2));
}

}  // namespace platform
