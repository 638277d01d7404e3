#include "tools/library/CatalyxKeeper.h"

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/ScriptedActions.h"
#include "platform/StoreStartup.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/library/Catalyx.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/CatalyxPreview.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBAdd.h"
#include "tools/library/frmPhotoDBNew.h"

namespace Catalyx {

std::string gfnRefusalText(const std::string& commandLine) {
  return "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn." + commandLine;
}

int Main(int argc, char** argv) {
  try {
    VeldraMain::ScratchRecords.ReDim(0);
    SentRecords.ReDim(0);
    rt::SetAppTitle(ToolName);
    if (!platform::OpenStoreForStart()) return 1;
    LibraryAppName = gfnChooseLibraryAppName();
    // An installation stopped half-way is finished or rolled back before the libraries are
    // scanned, which would drop one whose folder is still aside.
    CatalyxInstall::RecoverInterruptedInstalls(CatalyxInstall::PhotometricFilesFolder());
    gsbLoadPlotOptions();
    ToolFrame::FilesToRead = ToolFrame::MaxExchangeSlots;
    ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";

    const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
    ToolFrame::ToolStartArgs args;
    std::string reason;
    if (!ToolFrame::gfnParseToolStartArgs(commandLine, args, reason)) args = ToolFrame::ToolStartArgs{};
    if (args.HostWindow == 0) {
      rt::MsgBox(gfnRefusalText(commandLine), rt::vbExclamation + rt::vbSystemModal, ToolName);
      return 0;
    }
    HostCommandKey = args.HostKey;
    InstanceKey = args.InstanceKey;
    HostLoadedCount = args.LoadedCount;
    ToolFrame::ExchangeSection = args.Section;

    frmPhotoDBNew form;
    form.HostWindow = args.HostWindow;
    form.EmbedFlag = args.Embed != 0;
    form.ShowManager = [](frmPhotoDBNew& browser) {
      frmPhotoDBAdd manager(&browser);
      manager.Form_Load();
      platform::WatchScriptedActions(&manager, QStringLiteral("frmPhotoDBAdd"));
      manager.exec();
    };
    form.Form_Load();
    form.msbLoadCatalyx();
    // A window closed already (the user declined to add a library) asked to quit before the
    // event loop ran, which does nothing: the program ends here instead.
    if (form.Closed()) return 0;
    return QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox("died in sub Main. reason: #" + std::to_string(rt::errorNumberOf(e)) + " Msg:" + rt::errorTextOf(e),
               rt::vbExclamation, ToolName);
    return 1;
  }
}

}  // namespace Catalyx
