// CatalyxKeeper, the photometric library tool: started with the host's six fields.
#include <QApplication>

#include "platform/MsgBox.h"
#include "tools/library/CatalyxKeeper.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallMsgBox();
  return Catalyx::Main(argc, argv);
}
