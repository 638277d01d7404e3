#pragma once
// The saving tool's run values, its start-up, and its main window frmSave, which stays hidden: it
// polls the tool's mailbox every 100 ms, handles the host's commands and saves the records.
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <string>

#include "exchange/ToolFrame.h"
#include "platform/CommonDialog.h"
#include "readers/PhotometricRecord.h"

class QLineEdit;
class QPlainTextEdit;

namespace Stashor {

inline constexpr const char* ToolName = "Stashor";
inline constexpr const char* SettingsApplication = "VeldraDesk";
inline constexpr int FilesToReadCount = 25;
// A host that holds this many files gets no new one.
inline constexpr int MaxLoadedFiles = 25;

// Run values taken from the command line and the settings at start-up; the instance key is
// "SendData" until a host names one.
extern ToolFrame::RunValues Run;
extern int LoadedFileCount;         // field 5
extern std::string HelpFile;        // program folder + "/VeldraDesk-HTML.chm"
extern std::string HostCaption;     // the starting host's (ToolFrame::gfnHostCaption)

// The records read at start-up, refreshed by DATACHANGED.
extern PhotometricRecords ReceivedRecords;

}  // namespace Stashor

namespace ToolFrame {
// The saving tool's start-up: takes the command line, refuses a start without host, loads the
// hidden window and reads the records; returns the process exit code.
int Main(int argc, char** argv);
}  // namespace ToolFrame

class frmSave : public QMainWindow {
  Q_OBJECT
 public:
  frmSave();
  ~frmSave() override;

  void Form_Load();
  void msbGetData();
  void tmrDataExchange_Timer();
  // Handles currentCommand.
  void msbCmd();
  // Saves VeldraMain::ScratchRecords(gCurrentRecord).
  void gfnDoStuff();

  platform::CommonDialog dlgCommon;
  QPlainTextEdit* txtCmds = nullptr;
  QPlainTextEdit* txtFiles = nullptr;
  QLineEdit* txtNewFilename = nullptr;
  QLineEdit* txtIESFile = nullptr;
  QTimer tmrDataExchange;

  std::string currentCommand;
  // Window size at start-up, in twips.
  int startWidthTwips = 0;
  int startHeightTwips = 0;
  // True while START saves the records; DATACHANGED, START and CLOSE wait until it ends.
  bool saving = false;
  QStringList deferredCommands;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void handleCommand();
  void handleDataChanged();
  void handleStart();
  void handleMoveWin(const std::string& command);
  void handleClose();
  void appendCmds(const std::string& text);
  void showFiles();
};
