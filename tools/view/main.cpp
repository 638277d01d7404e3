// Glimpser, the viewing tool: started by the host with the six start fields, or stand-alone on
// its sample.
#include <QApplication>

#include "platform/LazyIcons.h"
#include "platform/MsgBox.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "tools/view/frmView.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The window stays hidden until "START": a message box closing must not end the tool.
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallMsgBox();
  return TView::Main(argc, argv);
}
