// Genesor, the new-file wizard: started by the host with the six start fields.
#include <QApplication>

#include "tools/new/frmSample.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends when its window is unloaded, not when a dialog closes.
  QApplication::setQuitOnLastWindowClosed(false);
  return modNew::Main(argc, argv);
}
