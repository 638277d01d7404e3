// Compare::Main: the start-up with a host (hidden, embedded, the records received), or the refusal.
#include <QApplication>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/StoreStartup.h"
#include "platform/Units.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/compare/Compare.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmPrint.h"
#include "tools/compare/frmSet.h"
#include "tools/compare/frmSettings.h"

namespace Compare {

// Filled from the host's start arguments; a HostWindow still at 0 means that no host started the
// tool.
ToolFrame::RunValues Run;
int StartWidth = 0, StartHeight = 0;

std::string gfnDiedInMainText(const std::exception& e) {
  // The suite's failure form, begun with a capital as this tool's start-up says it.
  std::string text = rt::diedInSubText("Main", e);
  text[0] = 'D';
  return text;
}

int Main(int argc, char** argv) {
  try {
    rt::SetAppTitle(ToolName);
    // Without the store the start ends here with code 1, before any state is set or window made.
    if (!platform::OpenStoreForStart()) return 1;
    gsbResetState();
    gsbDefaultDrivers();
    gsbSetTemplatePaths();
    gShowReportSetup = gsbShowReportSetup;
    ToolFrame::FilesToRead = ToolFrame::MaxExchangeSlots;
    ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";

    const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
    ToolFrame::ToolStartArgs args;
    std::string reason;
    // Arguments that cannot be parsed leave Run as it was, so the test of HostWindow below refuses
    // the start.
    if (ToolFrame::gfnParseToolStartArgs(commandLine, args, reason)) {
      ToolFrame::gsbTakeStartArgs(args, Run);
    }
    if (Run.HostWindow == 0) {
      rt::MsgBox("This 'tool' can not be used directly. Must be called from Veldra or Halvorn." + commandLine,
                 rt::vbExclamation + rt::vbSystemModal, ToolName);
      // A refused start is not counted as a failure, hence 0 and not 1.
      return 0;
    }
    // Both hooks are set before the form is made, so they are in place when it loads.
    gShowSettings = [](QWidget* owner) { frmSettings::Instance(owner).ShowModal(); };
    gShowPrint = [](QWidget* owner) {
      // The cast gives null for an owner that is not the compare form, and then no print window
      // opens.
      if (auto* window = qobject_cast<frmCmp*>(owner)) frmPrint::Open(window);
    };
    frmCmp form;
    form.Form_Load();
    form.msbGetData();
    // Measured after loading and receiving the data, and kept in twips.
    StartWidth = platform::PixelsToTwips(form.width());
    StartHeight = platform::PixelsToTwips(form.height());
    return QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox(gfnDiedInMainText(e), rt::vbOKOnly, rt::AppTitle());
    return 1;
  }
}

}  // namespace Compare
