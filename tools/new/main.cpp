// Genesor, the new-file wizard: started by the host with the six start fields.
#include <QApplication>

#include "platform/ProgramStart.h"
#include "tools/new/frmSample.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  return modNew::Main(argc, argv);
}
