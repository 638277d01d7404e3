// Matchwell, the comparison tool: started by the host with the six start fields.
#include <QApplication>

#include "platform/MsgBox.h"
#include "platform/ProgramStart.h"
#include "tools/compare/frmCmp.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  platform::InstallMsgBox();
  return Compare::Main(argc, argv);
}
