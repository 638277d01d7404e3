// Stencilor, the layout template tool: started by the host with the six start fields.
#include <QApplication>

#include "exchange/HelpTopics.h"
#include "platform/LazyIcons.h"
#include "platform/FontsAhead.h"
#include "platform/QtArgs.h"
#include "reportkit/ReportToolFrame.h"
#include "tools/template/frmTemplate.h"

int main(int argc, char** argv) {
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  // The window stays hidden until START: closing a dialog must not end the program.
  QApplication::setQuitOnLastWindowClosed(false);
  return ReportFrame::Main(argc, argv,
                           {"Stencilor", "Template", "CloseRemove,", HelpTopics::TemplateReport,
                            "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."},
                           [] { return std::make_unique<frmTemplate>(); });
}
