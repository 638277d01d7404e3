#pragma once
// What a user's hands do, for window tests: keys go to whatever widget has the focus at that
// moment, and a mouse click goes to the window at a point, so that the widget that lies on top
// there gets it (a frame grown over a button takes the click, as it would on the desktop).
// Link Qt6::Test.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace userinput {

// Shows the window and makes it the active one, so that the focus moves as on the desktop.
inline bool showActive(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, 30000)) return false;
  window.raise();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  return QTest::qWaitForWindowActive(&window, 30000);
}

// No widget named: QTest sends the keys to the one that has the focus. A character past ASCII
// comes as one key carrying it as its text, as a keyboard layout's key ("ü" on a German
// keyboard) or an input method's commit gives it; QTest's own typing knows only ASCII.
inline void typeKeys(const QString& text, QWidget* to = nullptr) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      QTest::keyClick(to, char(c.unicode()));
      continue;
    }
    const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    const char16_t upper = c.toUpper().unicode();
    const Qt::Key key = upper <= 0xFF && length == 1 ? Qt::Key(upper) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, to, key, character, Qt::NoModifier);
    i += length - 1;
  }
}
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Keys typed faster than the window handles them: every press and release of the ASCII text
// (CR is Return, TAB is Tab) is queued to the window at once, and each goes, when its turn comes,
// to whatever widget has the focus then, as the desktop delivers keys that have piled up. Returns
// once the window has handled them all.
inline void typeInOneBurst(QWidget& window, const QString& text) {
  QWindow* to = window.windowHandle();
  for (const QChar c : text) {
    const Qt::Key key = c == u'\r' ? Qt::Key_Return : c == u'\t' ? Qt::Key_Tab : Qt::Key(c.toUpper().unicode());
    const QString typed = c == u'\t' ? QString() : QString(c);
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, typed));
  }
  // Posted events are handled in the order they were posted: once this one has come, every key has.
  bool handled = false;
  QMetaObject::invokeMethod(to, [&handled] { handled = true; }, Qt::QueuedConnection);
  while (!handled) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// A click at a point of a widget (its middle by default), delivered through its window.
inline void clickAt(QWidget* widget, QPoint point = {-1, -1}, Qt::MouseButton button = Qt::LeftButton) {
  if (point == QPoint(-1, -1)) point = widget->rect().center();
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), button, {}, widget->mapTo(top, point));
}
inline void doubleClickAt(QWidget* widget, QPoint point = {-1, -1}) {
  if (point == QPoint(-1, -1)) point = widget->rect().center();
  QWidget* top = widget->window();
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, point));
}

// A click on a cell of a grid, on its viewport.
inline void clickCell(QAbstractItemView* grid, int row, int column) {
  clickAt(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
}

// Clicks the named button of the next modal dialog once it is on the screen: for a dialog that
// its window opens with exec(). The answer is given from the dialog's own event loop.
// A button without a name is found by its text. seen, when given, looks at the dialog first.
inline void clickInNextDialog(const QString& button, std::function<void(QWidget*)> seen = {}) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, button, seen, ticks] {
    QWidget* dialog = QApplication::activeModalWidget();
    // A dialog that never comes (a fault under test) leaves no poll behind for later tests.
    if (++*ticks > 300) {
      poll->stop();
      poll->deleteLater();
      return;
    }
    if (!dialog || !dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    if (!QTest::qWaitForWindowExposed(dialog, 30000)) return;
    if (seen) seen(dialog);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->objectName() == button || b->text() == button) {
        clickAt(b);
        return;
      }
  });
  poll->start();
}

// Hands for the modal dialogs a click opens: act sees the active modal dialog each time another
// one comes up (a dialog again when the one over it has closed).
class ModalHands {
 public:
  explicit ModalHands(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || w == last_) return;
      if (!QTest::qWaitForWindowExposed(w, 30000)) return;
      last_ = w;
      // Out of the poll's own tick, which does not come again while a dialog the act opens runs.
      // A dialog seen again in the moment between the close of the one over it and its own close
      // (a question's Yes accepts the dialog that asked it) is gone by then: it is not acted on,
      // and is seen anew should it stay.
      QTimer::singleShot(0, w, [this, w] {
        if (QApplication::activeModalWidget() == w && w->isVisible()) act_(w);
        else if (last_ == w) last_ = nullptr;
      });
    });
    poll_.start();
  }

 private:
  std::function<void(QWidget*)> act_;
  QPointer<QWidget> last_;
  QTimer poll_;
};

}  // namespace userinput
