// CatalyxKeeper, the photometric library tool: started with the host's six fields.
#include <QApplication>

#include "platform/MsgBox.h"
#include "platform/ProgramStart.h"
#include "platform/WebBrowser.h"
#include "tools/library/CatalyxKeeper.h"

int main(int argc, char** argv) {
  // The tool's browsers keep their own engine profile beside the host's.
  platform::PrepareWebEngine();
  platform::SetWebProfileName("CatalyxKeeper");
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  platform::InstallMsgBox();
  return Catalyx::Main(argc, argv);
}
