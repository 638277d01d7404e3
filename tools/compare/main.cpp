// Matchwell, the comparison tool: started by the host with the six start fields.
#include <QApplication>

#include "platform/LazyIcons.h"
#include "platform/MsgBox.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "tools/compare/frmCmp.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The window stays hidden until "START": a message box closing must not end the tool.
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallMsgBox();
  return Compare::Main(argc, argv);
}
