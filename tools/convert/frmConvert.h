#pragma once
// frmConvert, the conversion tool's window on the report-tool frame: the two option sections with
// their angle combos and one-row angle grids, the Work On choice, and Ok, Refresh and Cancel, which
// convert a fresh copy of the original (ConvertData) and send it back to the host as a copy
// ("Copy_<name>") or in place of the original, which Cancel can put back. frmConvertSettings keeps
// the default Work On choice ("WorkOnCopyFlag" of section Transmuter).
#include <QDialog>

#include <string>
#include <vector>

#include "exchange/HelpTopics.h"
#include "platform/FormWidgets.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/TDBGrid.h"
#include "tools/convert/ConvertData.h"

namespace ConvertMod {

inline constexpr const char* ToolName = "Transmuter";
inline constexpr const char* ProductName = "Convert";
inline constexpr const char* RefusalText =
    "This 'tool' can not be used directly. Must be called from Veldra ZV or Halvorn.";
inline constexpr long HelpTopic = HelpTopics::ConvertWindow;
inline constexpr long SettingsHelpTopic = HelpTopics::ConvertSettings;
inline constexpr int MaxLoadedFiles = 25;

// The start-up: the report-tool frame with this tool's values and window. The program's exit code.
int Main(int argc, char** argv);

// "WorkOnCopyFlag" of section Transmuter: "True" unless the setting says "False" (or 0).
bool gfnReadWorkOnCopy();
void gsbSaveWorkOnCopy(bool workOnCopy);

// The path a copy is sent under: the original's folder, "Copy_", then its file name.
std::string gfnCopyPath(const std::string& path);

}  // namespace ConvertMod

class frmConvert : public frmReportTool {
  Q_OBJECT
 public:
  frmConvert();
  ~frmConvert() override;

  // ---- the frame's hooks ----
  void InitTool() override;    // Form_Load's part
  void LoadReport() override;  // START and a DATACHANGED for this file
  bool ExtraWord(const std::string& word) override;  // UNSAVED, LOADEDCOUNT
  std::string ClosingCommand() const override;
  // Commands taken while a press waits (for the host's count or its take of a send) are run
  // once the press has ended; the loaded-file count is taken at once.
  void msbCmd() override;

  // ---- window ----
  void Form_Paint();  // the first-paint warnings, then the action script of tests
  void msbBasicSettings();
  void msbStoreOrigFile();
  void msbRestoreOrigFile();
  void msbSetSettings(bool convertSection, bool positionSection);
  void msbUpdateConvertKeyword();
  void msbUpdateApplyKeyword();
  void msbLoadAngles();
  void msbUpdateHorGrid();
  void msbUpdateVertGrid();
  // The window's choices as the conversion reads them.
  ConvertData::Choices gfnChoices() const;

  // ---- events ----
  void cmdOk_Click();
  void cmdRefresh_Click();
  void cmdCancel_Click();
  void cmdConvertSettings_Click();
  void optWorkOnCopy_Click() { WorkOnCopy = true; }
  void optWorkOnOriginal_Click() { WorkOnCopy = false; }
  void chkConvert_Click();
  void chkApply_Click();
  void optType_Click();
  void cbxAngles_Change(bool horizontal);
  void cbxAngles_Click(bool horizontal);
  // The user's close from the window's control box (also what the window manager's close does).
  void CloseFromControlBox();

  // ---- state (Parts' names) ----
  bool UnsavedFlag = false;
  bool PaintedOnce = false;
  bool SentUnchanged = false;
  bool OriginalChanged = false;
  bool CopySent = false;
  bool WorkOnCopy = true;
  // The original the conversions start from (candela multiplied, as fetched) and the record as the
  // host sent it, which Cancel's restore gives back exactly.
  PhotometricRecord OriginalRecord;
  PhotometricRecord ReceivedRecord;
  TDBGrid::Store HorGridStore;
  TDBGrid::Store VertGridStore;
  // LOADEDCOUNT answers handled so far.
  int LoadedCountAnswers = 0;

  // ---- controls ----
  QCheckBox* chkConvert = nullptr;
  QRadioButton *optTypeC = nullptr, *optTypeB = nullptr;
  QLabel* labCurType = nullptr;
  QComboBox *cbxHorAngles = nullptr, *cbxVertAngles = nullptr;
  platform::GridView *TDBGrid1 = nullptr, *TDBGrid2 = nullptr;
  platform::UnboundGridModel *horModel = nullptr, *vertModel = nullptr;
  QCheckBox* chkAddConvertKeyword = nullptr;
  QLineEdit* txtConvert = nullptr;
  QCheckBox* chkApply = nullptr;
  QLineEdit *txtOrientAdder = nullptr, *txtTiltAdder = nullptr, *txtRollAdder = nullptr, *txtSpinAdder = nullptr;
  QCheckBox* chkAddApplyKeyword = nullptr;
  QLineEdit* txtApply = nullptr;
  QLabel* labTool7 = nullptr;
  QRadioButton *optWorkOnOriginal = nullptr, *optWorkOnCopy = nullptr;
  QPushButton *cmdOk = nullptr, *cmdRefresh = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr,
              *cmdAbout = nullptr, *cmdSettings = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ok's and Refresh's steps 1 to 3: the host's count, the 25-file test, the conversion.
  bool convertForSending();
  // Steps 4 to 6 with the command, in one step: the records written (0 or -1: nothing sent).
  int sendWorkingRecord(const std::string& word);
  int sendRecord(const PhotometricRecord& record, const std::string& word);
  void post(const std::string& word);
  // Cancel's question and restore.
  enum class CancelAnswer { NoQuestion, No, Restored, RestoreFailed };
  CancelAnswer cancelQuestion();
  void runHeldCommands();
  void changed() { SentUnchanged = false; }
  void rebuildGrid(bool horizontal);

  int pressing_ = 0;
  std::vector<std::string> held_;
  // A command that the host answers with "Close" has been posted: closing posts nothing more.
  bool closingPosted_ = false;
  bool controlBoxClose_ = false;
};

class frmConvertSettings : public QDialog {
  Q_OBJECT
 public:
  explicit frmConvertSettings(bool& workOnCopy, QWidget* parent = nullptr);
  void Form_Load();
  void cmdOk_Click();
  void cmdCancel_Click() { reject(); }
  void cmdHelp_Click();

  QRadioButton *optWorkOnOriginal = nullptr, *optWorkOnCopy = nullptr;
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

 private:
  bool& workOnCopy_;
};
