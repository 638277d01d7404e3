// TView::Main: start-up with a host (hidden, embedded, first fetch, self-close) or stand-alone on
// the sample.
#include <QApplication>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/StoreStartup.h"
#include "platform/Units.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/view/frmView.h"

namespace TView {

ToolFrame::RunValues Run;
std::string HelpFile;

int Main(int argc, char** argv) {
  try {
    ScratchRecords.ReDim(0);
    ReceivedRecords.ReDim(0);
    DataLoaded = false;
    rt::SetAppTitle(ToolName);
    if (!platform::OpenStoreForStart()) return 1;
    ToolFrame::FilesToRead = 1;
    HelpFile = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
    ToolFrame::HelpPath1 = HelpFile;
    gsbLoadViewSettings();

    // Any other command line than the six host fields is a start without a host. Of six fields,
    // field 5 (the host's file count) is read as a 16-bit whole number: a text that is none ends
    // the start-up with its message (13 "Type mismatch", 6 "Overflow").
    const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
    const ToolFrame::ToolCommand fields = ToolFrame::gfnReadCommand(commandLine, ToolFrame::UnevenCommand::NoCommand);
    if (fields.LineCount == 1 && fields.FieldCount == 6) (void)rt::CInt(std::string_view(fields.Fields(1, 5)));
    ToolFrame::ToolStartArgs args;
    std::string reason;
    if (ToolFrame::gfnParseToolStartArgs(commandLine, args, reason)) {
      ToolFrame::gsbTakeStartArgs(args, Run);
    }

    frmView form;
    if (Run.HostWindow != 0) {
      ScratchRecords.ReDim(1);
      form.Form_Load();
      form.setWindowTitle(QString::fromLatin1(ToolName));
      form.startWidthTwips = platform::PixelsToTwips(form.width());
      form.startHeightTwips = platform::PixelsToTwips(form.height());
      gsbRememberedSize(form.startWidthTwips, form.startHeightTwips, form.rememberedWidthTwips,
                        form.rememberedHeightTwips);
      form.resize(platform::TwipsToPixels(form.rememberedWidthTwips),
                  platform::TwipsToPixels(form.rememberedHeightTwips));
      if (!form.msbGetData()) return 0;
      form.tmrSuicide.start();
    } else {
      gsbLoadDummy(ScratchRecords);
      gsbExpandWeb();
      form.Form_Load();
      form.mfnLoadData();
      form.show();
      form.make3DViewOnceShown();
    }
    return QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox("died in startup. reason: #" + std::to_string(rt::errorNumberOf(e)) + " Msg: " + rt::errorTextOf(e) +
               " " + ToolName);
    return 1;
  }
}

}  // namespace TView
