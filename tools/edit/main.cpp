// Amendor, the editing tool: started by the host with the six start fields, or alone with the
// sample file.
#include <QApplication>

#include "platform/ProgramStart.h"
#include "tools/edit/frmEdit.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  return EditCore::Main(argc, argv);
}
