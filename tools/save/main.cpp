// Stashor, the saving tool: started by the host with the six start fields.
#include <QApplication>

#include "platform/ProgramStart.h"
#include "tools/save/frmSave.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  return ToolFrame::Main(argc, argv);
}
