// frmSave: the saving tool's hidden main window, its start-up, the mailbox poll and the commands.
#include "tools/save/frmSave.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStartup.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/save/HeaderDialogScript.h"
#include "tools/save/SaveWriters.h"

namespace Stashor {

ToolFrame::RunValues Run{0, false, "", "SendData"};
int LoadedFileCount = 0;
std::string HelpFile;
std::string HostCaption = "VeldraDesk";
PhotometricRecords ReceivedRecords;

}  // namespace Stashor

namespace {

// Drops the last record of a read that failed part-way: it is incomplete and must not be saved.
void dropIncompleteRecord(int readResult) {
  const int n = VeldraMain::ScratchRecords.Count();
  if (readResult > 0 && n > 0) VeldraMain::ScratchRecords.ReDimPreserve(n - 1);
}

}  // namespace

frmSave::frmSave() {
  setWindowTitle(QString::fromLatin1(Stashor::ToolName));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(new QLabel(QStringLiteral("Received commands:"), central));
  txtCmds = new QPlainTextEdit(central);
  txtCmds->setReadOnly(true);
  layout->addWidget(txtCmds);
  layout->addWidget(new QLabel(QStringLiteral("Loaded Files:"), central));
  txtFiles = new QPlainTextEdit(central);
  txtFiles->setReadOnly(true);
  layout->addWidget(txtFiles);
  txtNewFilename = new QLineEdit(central);
  txtIESFile = new QLineEdit(central);
  layout->addWidget(txtNewFilename);
  layout->addWidget(txtIESFile);
  setCentralWidget(central);
  resize(400, 300);
  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
}

frmSave::~frmSave() = default;

void frmSave::Form_Load() {
  // The window is never shown; embedded, it lives inside the host window.
  if (Stashor::Run.EmbedFlag && Stashor::Run.HostWindow != 0) platform::Windows::Embed(this, Stashor::Run.HostWindow);
  platform::Windows::Publish(this);
  ToolFrame::gsbStartPolling(tmrDataExchange, Stashor::ToolName, Stashor::Run.InstanceKey);
}

void frmSave::closeEvent(QCloseEvent* event) {
  // Nothing is posted to the host, whatever the reason of the close.
  tmrDataExchange.stop();
  event->accept();
}

void frmSave::appendCmds(const std::string& text) {
  txtCmds->moveCursor(QTextCursor::End);
  txtCmds->insertPlainText(platform::NamesToQString(text));  // a command may name a file
}

void frmSave::showFiles() {
  std::string list;
  for (int i = 1; i <= Stashor::ReceivedRecords.Count(); ++i)
    list += Stashor::ReceivedRecords(i).Filename + "\r\n";
  txtFiles->setPlainText(platform::NamesToQString(list));
}

void frmSave::msbGetData() {
  std::string message;
  const int result = ToolFrame::gfnReadRecords("", "", message);
  if (result < 0) {
    txtFiles->setPlainText(platform::NamesToQString("No data error: " + message));
    return;
  }
  if (result > 0) {
    dropIncompleteRecord(result);
    txtFiles->setPlainText(platform::NamesToQString("General error: " + message));
    return;
  }
  Stashor::ReceivedRecords.ReDim(0);
  for (int i = 1; i <= VeldraMain::ScratchRecords.Count(); ++i)
    ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, i, Stashor::ReceivedRecords, i, 0);
  showFiles();
}

void frmSave::tmrDataExchange_Timer() {
  const std::string command = ToolFrame::gfnPollCommand(Stashor::ToolName, Stashor::Run.InstanceKey);
  if (command.empty()) return;
  currentCommand = command;
  msbCmd();
}

void frmSave::msbCmd() {
  try {
    handleCommand();
  } catch (...) {
    // The command is dropped: an exception that left the timer would end the tool.
    appendCmds("The command could not be handled\r\n");
  }
}

void frmSave::handleCommand() {
  const std::string command = currentCommand;
  appendCmds(command + "\r\n");
  const auto cmd = ToolFrame::gfnReadCommand(command, ToolFrame::UnevenCommand::Raise);
  if (cmd.LineCount < 1) return;
  const std::string& word = cmd.Word;

  // A save in progress finishes on the records it started with; these wait for its end.
  if (saving && (word == "DATACHANGED" || word == "START" || word == "CLOSE")) {
    deferredCommands.append(platform::ToQString(command));
    return;
  }
  if (word == "DATACHANGED") {
    handleDataChanged();
  } else if (word == "START") {
    handleStart();
  } else if (word == "MOVEWIN") {
    handleMoveWin(command);
  } else if (word == "CLOSE") {
    handleClose();
  }
  // SENDNEWDATACLOSE, DELETEFILE and any other word change nothing.
}

void frmSave::handleDataChanged() {
  std::string message;
  const int result = ToolFrame::gfnReadRecords("", "", message);
  if (result != 0) {
    dropIncompleteRecord(result);
    appendCmds("No data or error " + std::to_string(result) + " " + message + "\r\n");
    return;
  }
  bool replaced = false;
  for (int i = 1; i <= Stashor::ReceivedRecords.Count(); ++i) {
    for (int j = 1; j <= VeldraMain::ScratchRecords.Count(); ++j) {
      if (VeldraMain::ScratchRecords(j).Filename == Stashor::ReceivedRecords(i).Filename) {
        ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, j, Stashor::ReceivedRecords, i, 0);
        replaced = true;
      }
    }
  }
  if (replaced) {
    appendCmds("Updated data received and used\r\n");
    showFiles();
  } else {
    appendCmds("Data received but not used\r\n");
  }
}

void frmSave::handleStart() {
  saving = true;
  const int count = VeldraMain::ScratchRecords.Count();
  for (Stashor::gCurrentRecord = 1; Stashor::gCurrentRecord <= count; ++Stashor::gCurrentRecord)
    gfnDoStuff();
  saving = false;

  std::string ignored;
  ToolFrame::gfnPostAndWait_Old(Stashor::Run.HostCommandKey, "",
                                std::string("ReturnClose,") + Stashor::ToolName + "," + Stashor::Run.InstanceKey,
                                ignored);
  // Commands that came during the saves, in the order they came.
  const QStringList waiting = deferredCommands;
  deferredCommands.clear();
  for (const QString& c : waiting) {
    currentCommand = platform::FromQString(c);
    msbCmd();
  }
}

void frmSave::handleMoveWin(const std::string& command) {
  ToolFrame::gfnMoveOwnWindow(this, command, platform::TwipsToPixels(startWidthTwips),
                              platform::TwipsToPixels(startHeightTwips), width(), height());
}

void frmSave::handleClose() {
  // The header dialogs are modal and closed with their save; closing the last window ends the tool.
  close();
  QCoreApplication::quit();
}

// ---- Start-up -----------------------------------------------------------------------------------

namespace ToolFrame {

int Main(int argc, char** argv) {
  try {
    VeldraMain::ScratchRecords.ReDim(0);
    Stashor::ReceivedRecords.ReDim(0);
    rt::SetAppTitle(Stashor::ToolName);
    platform::InstallMsgBox();
    if (!platform::OpenStoreForStart()) return 1;
    Stashor::gsbScriptHeaderDialogs();
    FilesToRead = Stashor::FilesToReadCount;
    Stashor::HelpFile = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
    HelpPath1 = Stashor::HelpFile;

    const std::string commandLine = gfnCommandLineText(argc, argv);
    ToolStartArgs args;
    std::string reason;
    if (gfnParseToolStartArgs(commandLine, args, reason)) {
      ToolFrame::gsbTakeStartArgs(args, Stashor::Run);
      // The header dialogs find the host that started this tool by the caption it wrote into its
      // own section.
      Stashor::HostCaption = gfnHostCaption(ExchangeSection);
      Stashor::LoadedFileCount = args.LoadedCount;
    }
    if (Stashor::Run.HostWindow == 0) {
      rt::MsgBox("This 'tool' can not be used directly. Must be called from Veldra or Halvorn." + commandLine,
                 rt::vbSystemModal + rt::vbExclamation, Stashor::ToolName);
      return 0;
    }

    frmSave form;
    form.Form_Load();
    form.startWidthTwips = platform::PixelsToTwips(form.width());
    form.startHeightTwips = platform::PixelsToTwips(form.height());
    form.msbGetData();
    return QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox(rt::diedInSubText("Main", e));
    return 1;
  }
}

}  // namespace ToolFrame
