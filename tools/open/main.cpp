// Unfurlor, the opening tool: started by the host with its six start-up fields it waits hidden
// for START, runs one open run (open dialog, diagnosis, repair) and answers the host once;
// started without a host it runs one stand-alone open run and ends.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <memory>
#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/ProgramStart.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStartup.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/dlgEulumdat.h"
#include "tools/open/frmOpen.h"
#include "tools/open/modOpen.h"
#include "tools/open/modOpenWindows.h"

namespace {

const std::string kToolName = "Unfurlor";
constexpr int kFileLimit = 25;

int giOpenedCount = 0;
PhotometricRecords ScratchRecords;

int gsbShowOpenDialog(platform::CommonDialog& dlg, int loadedCount) {
  return modOpen::gsbShowOpenDialog(dlg, loadedCount, ScratchRecords, giOpenedCount);
}

}  // namespace

int Main(QApplication& app, int argc, char** argv) {
  rt::SetAppTitle(kToolName);
  if (!platform::OpenStoreForStart()) return 1;
  ToolFrame::HelpPath1 = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
  const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
  ToolFrame::ToolStartArgs args;
  std::string message;
  const bool hosted = ToolFrame::gfnParseToolStartArgs(commandLine, args, message) && args.HostWindow != 0;
  // The caption of the host that started this tool, which it wrote into its own section.
  const std::string hostCaption = ToolFrame::gfnHostCaption(hosted ? args.Section : std::string());
  dlgEulumdat::Install();
  ScratchRecords.ReDim(kFileLimit);

  // The windows: the main window (hidden; the manual-repair window), attached to the module with
  // the Repair Console and the automatic-repair dialog, which are made once a file is opened.
  frmOpen form;
  std::unique_ptr<dlgChoice> console;
  std::unique_ptr<dlgAutoRepair> autoRepair;
  modOpen::gsbAttachWindows(
      &form,
      [&]() -> dlgChoice& {
        if (!console) {
          console = std::make_unique<dlgChoice>();
          console->HostCaption = hostCaption;
        }
        return *console;
      },
      [&]() -> dlgAutoRepair& {
        if (!autoRepair) {
          autoRepair = std::make_unique<dlgAutoRepair>();
          autoRepair->HostCaption = hostCaption;
        }
        return *autoRepair;
      });
  struct Detach {
    ~Detach() { modOpen::gsbAttachWindows(nullptr, nullptr, nullptr); }
  } detach;

  if (!hosted) {
    rt::MsgBox("This 'tool' can not be used directly. Must be called from Veldra32 or Halvorn." + commandLine,
               rt::vbExclamation | rt::vbSystemModal, kToolName);
    gsbShowOpenDialog(form.dlgCommon, 0);
    return 0;  // a stand-alone run has no host to wait for
  }
  const std::string receiveKey = args.InstanceKey.empty() ? "SendData" : args.InstanceKey;
  ToolFrame::ExchangeSection = args.Section;
  // Form_Load: embedded, the window lives inside the host window, where the host places it.
  if (args.Embed != 0) platform::Windows::Embed(&form, args.HostWindow);
  form.setWindowTitle(QString::fromStdString(kToolName));
  platform::Windows::Publish(&form);
  auto gfnDoStuff = [&] {
    const std::string sender = std::string(kToolName) + "," + receiveKey;
    std::string error;
    if (args.LoadedCount < kFileLimit) {
      ScratchRecords = PhotometricRecords(kFileLimit);
      if (gsbShowOpenDialog(form.dlgCommon, args.LoadedCount) == 1) {
        // The files and their command go together, once the host's mailbox is free.
        const std::string word = modOpen::gbUnsavedRepair ? "SendNewDataClose*," : "SendNewDataClose,";
        if (modOpen::gfnSendRecordsRounded(ScratchRecords, 1, giOpenedCount, 1, args.HostKey, word + sender, error) > 0)
          return;
      }
    } else {
      rt::MsgBox("Maximum number of photometric files loaded. (" + std::to_string(kFileLimit) +
                 ")\r\nPlease close other files before opening more.", rt::vbOKOnly, "Max photo files loaded.");
    }
    ToolFrame::gfnPostAndWait_Old(args.HostKey, "", "ReturnClose," + sender, error);
  };

  auto msbCmd = [&](const std::string& command) {
    const auto cmd = ToolFrame::gfnReadCommand(command, ToolFrame::UnevenCommand::Raise);
    if (cmd.LineCount == 0) return;
    const std::string& word = cmd.Word;
    if (word == "START") {
      gfnDoStuff();
    } else if (word == "MOVEWIN") {
      // The saving tool's reading of the fields: a made-up position never overflows an int.
      ToolFrame::MoveWinPlace place;
      if (ToolFrame::gfnMoveWinPlace(command, form.width(), form.height(), form.width(), form.height(), place))
        platform::Windows::Move(&form, place.X, place.Y, form.width(), form.height());
    } else if (word == "CLOSE") {
      if (autoRepair) autoRepair->hide();
      if (console) console->hide();
      form.hide();
      app.quit();
    }
  };

  QTimer tmrDataExchange;
  QObject::connect(&tmrDataExchange, &QTimer::timeout, [&] {
    try {
      const std::string command = ToolFrame::gfnTakeCommand(kToolName, receiveKey);
      if (!command.empty()) msbCmd(command);
    } catch (...) {
      // The command is dropped (the store busy or gone among the causes): an exception that
      // left the timer would end the tool.
    }
  });
  tmrDataExchange.setInterval(100);
  ToolFrame::gsbStartPolling(tmrDataExchange, kToolName, receiveKey);
  return app.exec();
}

int main(int argc, char** argv) {
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::KeepsRunning);
  platform::InstallMsgBox();
  try {
    return Main(start.App(), argc, argv);
  } catch (const std::exception& e) {
    rt::MsgBox(rt::diedInSubText("Main", e));
  }
  return 1;
}
