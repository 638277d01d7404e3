// Stashor, the saving tool: started by the host with the six start fields.
#include <QApplication>

#include "platform/LazyIcons.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "tools/save/frmSave.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The window is hidden: closing the dialogs must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  return ToolFrame::Main(argc, argv);
}
