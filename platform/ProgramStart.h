#pragma once
// How every program of the suite makes its application: the desktop's fonts read on a thread of
// their own while Qt connects to the display (FontsAhead), Qt given the program's name alone
// (QtArgs), and the style's standard pictures loaded when first painted (LazyIcons).
#include <QApplication>

#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"

namespace platform {

class ProgramStart {
 public:
  // What closing the last window does. A tool's window stays hidden until the host's "START", so
  // that closing a dialog or a message box before it, or closing a hidden tool's dialogs, must
  // not end the program; it ends when its own code quits.
  enum class LastWindowClosed { Quits, KeepsRunning };

  // Made first in main, after anything that sets the environment (the browser engine's set-up),
  // which the fonts thread reads; the application lives as long as this object.
  ProgramStart(char** argv, LastWindowClosed lastWindow);
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  QApplication& App() { return app_; }

 private:
  // In this order: the thread starts before the application and is joined after it.
  FontsAhead fonts_;
  QtArgs args_;
  QApplication app_;
};

}  // namespace platform
