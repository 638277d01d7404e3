// Transmuter, the conversion tool: started by the host with the six start fields on one file.
#include <QApplication>

#include "platform/LazyIcons.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "tools/convert/frmConvert.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The window stays hidden until START: closing a dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  return ConvertMod::Main(argc, argv);
}
