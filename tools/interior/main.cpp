// Roomlux, the interior report tool: started by the host with the six start fields.
#include <QApplication>

#include "exchange/HelpTopics.h"
#include "platform/ProgramStart.h"
#include "reportkit/ReportToolFrame.h"
#include "tools/interior/IndoorLog.h"
#include "tools/interior/frmIndoorReport.h"

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  ToolFrame::gsbStartLog();
  // Hooked up before the frame's Main runs, so that lines the report frame logs from its start
  // onward reach the tool's log.
  ReportFrame::gLogLine = ToolFrame::gsbLogLine;
  // The window is passed as a factory, not as an object, because Qt allows no widget before the
  // application object exists.
  return ReportFrame::Main(argc, argv,
                           {"Roomlux", "Razida Vuziva", "CloseRemove,", HelpTopics::InteriorReport,
                            "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."},
                           [] { return std::make_unique<frmIndoorReport>(); });
}
