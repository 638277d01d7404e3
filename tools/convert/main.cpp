// Transmuter, the conversion tool: started by the host with the six start fields on one file.
#include <QApplication>

#include "platform/ProgramStart.h"
#include "tools/convert/frmConvert.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  return ConvertMod::Main(argc, argv);
}
