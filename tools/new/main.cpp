// Genesor, the new-file wizard: started by the host with the six start fields.
#include <QApplication>

#include "platform/LazyIcons.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "tools/new/frmSample.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The program ends when its window is unloaded, not when a dialog closes.
  QApplication::setQuitOnLastWindowClosed(false);
  return modNew::Main(argc, argv);
}
