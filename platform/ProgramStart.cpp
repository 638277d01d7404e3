/*
 * Constructs the application on argc and argv held in args_, because QApplication keeps references
 * to both throughout its life.
 */
#include "platform/ProgramStart.h"

#include "platform/LazyIcons.h"

namespace platform {

ProgramStart::ProgramStart(char** argv, LastWindowClosed lastWindow) : args_(argv), app_(args_.argc, args_.argv) {
  fonts_.ApplicationMade();
  UseLazyStandardIcons();
  QApplication::setQuitOnLastWindowClosed(lastWindow == LastWindowClosed::Quits);
}

}  // namespace platform
