// Unfurlor, the opening tool: started by the host with its six start-up fields it waits hidden
// for START, runs one open run (open dialog, diagnosis, repair) and answers the host once;
// started without a host it runs one stand-alone open run and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"
#include "tools/open/dlgEulumdat.h"
#include "tools/open/modOpen.h"

namespace {

const std::string kApp = "VeldraDesk";
const std::string kToolName = "Unfurlor";
constexpr int kFileLimit = 25;

int giOpenedCount = 0;
PhotometricRecords ScratchRecords;

// The open dialog: the files chosen, each through gfnOpenFile; 1 when at least one opened.
int gsbShowOpenDialog(int loadedCount) {
  modOpen::gbUnsavedRepair = false;
  modOpen::gbIgnoreWarnings = rt::EqualsNoCase(platform::GetSetting(kApp, kToolName, "IgnoreWarnings", "False"), "True");
  platform::CommonDialog dlg;
  dlg.DialogTitle = "Open Photometric File ";
  dlg.Flags = platform::cdlOFNExplorer | platform::cdlOFNAllowMultiselect | platform::cdlOFNHideReadOnly;
  dlg.InitDir = platform::ToQString(platform::GetSetting(kApp, kToolName, "OpenInitDir"));
  dlg.Filter = "All types (*.ies;*.ldt;*.cib;*.tml;*.c1s;*.cc;*.exl)|*.ies;*.ldt;*.cib;*.c1s;*.cc;*.tml;*.exl;|"
               "IES files (*.ies)|*.ies;|CIBSE files (*.cib;*.tml;*.c1s;*.cc)|*.cib;*.tml;*.c1s;*.cc;|"
               "EULUMDAT files (*.ldt; *.exl)|*.ldt;*.exl";
  const platform::DialogResult r = dlg.ShowOpen();
  if (r.cancelled || r.files.isEmpty()) return 0;
  std::vector<std::string> files;
  for (const QString& f : r.files) files.push_back(platform::FromQString(f));
  const std::string first = files.front();
  platform::SaveSetting(kApp, kToolName, "OpenInitDir", first.substr(0, first.rfind('/')));
  int n = static_cast<int>(files.size());
  if (files.size() > 1 && n + loadedCount > kFileLimit) {
    n = kFileLimit - loadedCount;
    rt::MsgBox("Veldra has loaded it's maximum number of files.  Only the first " + std::to_string(n) +
               " files will be added.");
  }
  giOpenedCount = 0;
  for (int i = 0; i < n; ++i) {
    std::string path = files[static_cast<std::size_t>(i)];
    if (modOpen::gfnOpenFile(ScratchRecords(giOpenedCount + 1), path) == 1) ++giOpenedCount;
  }
  return giOpenedCount > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallMsgBox();
  rt::SetAppTitle(kToolName);
  const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
  ToolFrame::ToolStartArgs args;
  std::string message;
  const bool hosted = ToolFrame::gfnParseToolStartArgs(commandLine, args, message) && args.HostWindow != 0;
  // The Repair Console, the manual-repair window and the save dialog for repaired files are
  // not built yet: until they are, a file with findings is refused and a repair is not saved.
  modOpen::gConsoleHandler = nullptr;
  dlgEulumdat::Install();
  ScratchRecords.ReDim(kFileLimit);
  if (!hosted) {
    rt::MsgBox("This 'tool' can not be used directly. Must be called from Veldra32 or Halvorn." + commandLine,
               rt::vbExclamation | 4096, kToolName);
    gsbShowOpenDialog(0);
    return 0;  // a stand-alone run has no host to wait for
  }
  const std::string receiveKey = args.InstanceKey.empty() ? "SendData" : args.InstanceKey;
  ToolFrame::ExchangeSection = args.Section;
  QMainWindow frmOpen;
  frmOpen.setWindowTitle(QString::fromStdString(kToolName));
  platform::Windows::Publish(&frmOpen);

  auto gfnDoStuff = [&] {
    std::string word = "ReturnClose,";
    if (args.LoadedCount < kFileLimit) {
      ScratchRecords = PhotometricRecords(kFileLimit);
      if (gsbShowOpenDialog(args.LoadedCount) == 1) {
        const int written = modOpen::gfnWriteRecordsRounded(ScratchRecords, 1, giOpenedCount, 1);
        if (written > 0) word = modOpen::gbUnsavedRepair ? "SendNewDataClose*," : "SendNewDataClose,";
      }
    } else {
      rt::MsgBox("Maximum number of photometric files loaded. (" + std::to_string(kFileLimit) +
                 ")\r\nPlease close other files before opening more.", rt::vbOKOnly, "Max photo files loaded.");
    }
    std::string error;
    ToolFrame::gfnPostAndWait_Old(args.HostKey, "", word + kToolName + "," + receiveKey, error);
  };

  QTimer tmrDataExchange;
  QObject::connect(&tmrDataExchange, &QTimer::timeout, [&] {
    const std::string command = ToolFrame::gfnTakeCommand(kToolName, receiveKey);
    if (command.empty()) return;
    rt::Array2<std::string> fields;
    rt::Array1<std::string> lines;
    int lineCount = 0, fieldCount = 0;
    try {
      ToolFrame::gsbSplitCommand(command, fields, lines, lineCount, fieldCount, 0);
    } catch (...) {
      return;
    }
    if (lineCount == 0) return;
    const std::string word = rt::UCase(rt::Trim(fields(1, 1)));
    if (word == "START") {
      gfnDoStuff();
    } else if (word == "MOVEWIN" && fieldCount >= 5) {
      platform::Windows::Move(&frmOpen, static_cast<int>(rt::Round(rt::Val(fields(1, 2)))),
                              static_cast<int>(rt::Round(rt::Val(fields(1, 3)))), frmOpen.width(), frmOpen.height());
    } else if (word == "CLOSE") {
      app.quit();
    }
  });
  tmrDataExchange.start(100);
  return app.exec();
}
