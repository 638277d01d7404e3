#pragma once
// The wizard's window frmSample and its start-up (modNew::Main): six pages, one shown at a time,
// over the display-free module (tools/new/modNew.h); the host link (mailbox poll, DATACHANGED,
// START, MOVEWIN, CLOSE, DELETEFILE) and the finish that saves under a chosen name or sends the
// file unnamed.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/FormWidgets.h"
#include "reportkit/LampPageControls.h"
#include "reportkit/dlgWarn.h"
#include "tools/new/modNew.h"

namespace modNew {

// Run values (ToolStartArgs); the instance key is "SendData" until a host names one.
extern ToolFrame::RunValues Run;
extern int HostLoadedCount;  // field 5
extern bool gblnCandelaGridFilled;

// The host's units choice (VeldraDesk's "InputUnits"): true for metres.
bool gfnInputUnitsMeters();

int Main(int argc, char** argv);

}  // namespace modNew

class frmSample : public QMainWindow, public LampPageControls {
  Q_OBJECT
 public:
  frmSample();
  ~frmSample() override;

  void Form_Load();
  void tmrDataExchange_Timer();
  void msbCmd(const std::string& command);

  // Pages, cancel and finish.
  void gsbShowPage(int page);
  void gsbStartWizard();
  void gfnCancelWizard();
  void gsbFinish(bool saveAs);
  int ShownPage() const { return page_; }

  void cmdNext10_Click();
  void cmdNext15_Click();
  void cmdNext20_Click();
  void cmdNext30_Click();
  void cmdNext50_Click();
  void lmpCmbShape_Click(int index);
  void gsbDrawLuminaireGeo(int index);
  void lmpTxtNumAngles_Change();
  void msbFillKeywordTable();
  void cmdDefaultLoad_Click();
  void cmdSaveDefaults_Click();
  void rdoType_Click(bool typeB);
  void phoCmb_Change(bool vertical);
  void lsbStart();
  void msbCopyCandela();
  void msbPasteCandela();
  // The plane and cone through the grid cell (column 1..H, row 1..V), the tint of its column
  // (unless not wanted) and the plot.
  void msbFollowCell(int column, int row, bool foldFrom180, bool tintColumn = true);
  void paintCda();

  bool Unloaded() const { return unloaded_; }
  // Unloads the window (posting the close notice unless quiet) and ends the program.
  void Unload(bool quiet);

  // Pages 1 and 2: the lamp fields and the tilt angles are LampPageControls', by the editor's
  // names; the wizard builds and fills them its own way.
  QCheckBox* chkIncludeTilt;
  std::array<QRadioButton*, 3> l2lg{};
  // Pages 3 to 6 (null until the page is built).
  // Page 3.
  platform::GridView* keyGrid = nullptr;
  // Page 4.
  QRadioButton *rdoC = nullptr, *rdoB = nullptr;
  QWidget* fraAngles = nullptr;
  QComboBox *phoCmbVert = nullptr, *phoCmbHorz = nullptr;
  platform::GridView *phoGridVert = nullptr, *phoGridHorz = nullptr;
  // Page 5.
  platform::GridView* cdaGridCd = nullptr;
  platform::PictureBox* picCda = nullptr;
  QLineEdit *rtbVert = nullptr, *rtbHorz = nullptr;
  QLabel* Label50a = nullptr;
  QAction *cdaCopy = nullptr, *cdaPaste = nullptr;
  // Page 6.
  QPushButton *cmdUnname = nullptr, *cmdSaveAs = nullptr;

  QPlainTextEdit* txtCmds;
  QPlainTextEdit* txtFiles;
  QTimer tmrDataExchange;
  dlgWarn Warn;

  // Page data.
  modNew::TiltPage Tilt;
  std::vector<modNew::KeywordRow> mKeyRows;
  bool mKeyRowsFilled = false;
  std::optional<modNew::AngleSet> mVertAngles, mHorzAngles;
  modNew::CandelaPage Candela;
  float gsnPlaneAngle = 0, gsnConeAngle = 0;
  int BlueIndex = 1, BlueOldIndex = 1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildGeneralPage();
  QWidget* buildTiltPage();
  QWidget* buildKeywordPage();
  QWidget* buildAnglesPage();
  QWidget* buildCandelaPage();
  QWidget* buildFinishPage();
  // The page (1..5) built and fitted the first time it is needed: shown, or filled by the page
  // before it.
  QWidget* ensurePage(int index);
  // The four buttons at a page's foot; Back and Next are returned for the page to connect.
  void addButtons(QWidget* page, int index, const char* back, const char* next, const char* help, const char* cancel);
  bool showWarnings();
  void post(const std::string& verb);
  void layOutCandelaGrid();
  // The value columns as wide as their widest text.
  void fitCandelaColumns();
  void tint();

  QStackedWidget* pages_;
  std::array<QWidget*, 6> nfra_{};
  platform::UnboundGridModel *tiltModel_, *keyModel_, *vertModel_, *horzModel_, *cdaModel_;
  int page_ = -1;
  bool unloaded_ = false;
  bool closingFromCode_ = false;
  bool inCountChange_ = false;
};
