// CatalyxKeeper, the photometric library tool: started with the host's six fields.
#include <QApplication>

#include "platform/FontsAhead.h"
#include "platform/LazyIcons.h"
#include "platform/MsgBox.h"
#include "platform/QtArgs.h"
#include "platform/WebBrowser.h"
#include "tools/library/CatalyxKeeper.h"

int main(int argc, char** argv) {
  // The tool's browsers keep their own engine profile beside the host's.
  platform::PrepareWebEngine();
  // After the engine's set-up, which may set a variable of the environment the thread reads.
  platform::FontsAhead fonts;
  platform::SetWebProfileName("CatalyxKeeper");
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallMsgBox();
  return Catalyx::Main(argc, argv);
}
