// Stencilor, the layout template tool: started by the host with the six start fields.
#include <QApplication>

#include "exchange/HelpTopics.h"
#include "platform/ProgramStart.h"
#include "reportkit/ReportToolFrame.h"
#include "tools/template/frmTemplate.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  return ReportFrame::Main(argc, argv,
                           {"Stencilor", "Template", "CloseRemove,", HelpTopics::TemplateReport,
                            "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."},
                           [] { return std::make_unique<frmTemplate>(); });
}
