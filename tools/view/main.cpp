// Glimpser, the viewing tool: started by the host with the six start fields, or stand-alone on
// its sample.
#include <QApplication>

#include "platform/MsgBox.h"
#include "platform/ProgramStart.h"
#include "tools/view/frmView.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  platform::InstallMsgBox();
  return TView::Main(argc, argv);
}
