#pragma once
// frmCmp, the comparison tool's main window: the report grid of the chosen template, the 2-D tab
// with its plane and cone pickers and included plots, the 3-D tab with its options, the buttons,
// the layout on resize and the copy button; and the host link (mailbox poll, commands, closing).
// Compare::Main starts it.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "exchange/ToolFrame.h"
#include "platform/FormWidgets.h"
#include "tools/compare/CompareView3D.h"

class QStandardItemModel;

namespace Compare {

// What the command line gave; all empty without a host.
extern ToolFrame::RunValues Run;
extern int StartWidth, StartHeight;  // twips, right after the records were received

// The program's entry. Returns the process's exit code.
int Main(int argc, char** argv);
// What a failure in Main shows: "Died in sub Main. reason: #<n> Msg:<text>".
std::string gfnDiedInMainText(const std::exception& e);

// The dialogs behind "Report Setup...", "Settings..." and "Print..."; none until they are given
// (Main gives the settings and print dialogs).
extern std::function<void(QWidget* owner)> gShowReportSetup;
extern std::function<void(QWidget* owner)> gShowSettings;
extern std::function<void(QWidget* owner)> gShowPrint;

}  // namespace Compare

class frmCmp : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmCmp(QWidget* parent = nullptr);
  ~frmCmp() override;

  // ---- controls ----
  QTabWidget* tabCore;
  // Tab 0: the report.
  QComboBox* cmbCurrentReport;
  QPushButton* Command4;
  QLabel* labNormalized;
  platform::GridView* grid;
  QStandardItemModel* gridModel;
  // The heading row (file names) kept in view: laid over the top of the grid's rows, which
  // scroll beneath it.
  platform::GridView* gridHead;
  // Tab 1: the 2-D plot.
  QCheckBox* chkVert;
  QCheckBox* chkHorz;
  std::array<QComboBox*, 3> cmb2d{};
  std::array<QComboBox*, 3> cmbhc{};
  std::array<QLabel*, 3> Label1{};
  std::array<QLabel*, 3> Label2{};
  QCheckBox* zchkLock;
  QCheckBox* chkhc;
  platform::PictureBox* pic2d;
  QFrame* fra2d;
  QPushButton* cmdAdd;
  QListWidget* lstInclude;
  QPushButton* cmdDel;
  QLabel* labInclude;
  // Tab 2: the 3-D view.
  platform::PictureBox* Canvas3D;
  QLabel* labPreparing;  // on the canvas while the view's figures are built
  std::array<QCheckBox*, 3> chkFile{};
  QFrame* fra3D;
  std::array<QPushButton*, 3> Command1{};
  QCheckBox* chkTumble;
  QCheckBox* chkHUD;
  QCheckBox* chkMaxx;
  QComboBox* cmbPho;
  QComboBox* cmbDisplay;
  // The buttons.
  QPushButton* cmdClose;
  QPushButton* cmdPrint;
  QPushButton* cmdHelp;
  QPushButton* cmdSet;
  QPushButton* cmdAbout;
  QPushButton* cmdCopy;
  // Hidden: the command log and the received files.
  QPlainTextEdit* txtCmds;
  QPlainTextEdit* txtFiles;
  QTimer tmrDataExchange;     // 100 ms
  QTimer tmrResizeGrid;       // 500 ms, single shot
  QTimer tmrRotateIncrement;  // 50 ms

  // The 3-D view; none until the first preparation, and none while View3DPending.
  std::unique_ptr<Compare::CompareView3D> View3D;
  bool View3DReady = false;
  // The figures changed while the 3-D tab was not shown: the view is built at its next use.
  bool View3DPending = false;
  long View3DBackColor = 0xFFFFFF;
  int PickerGuard = 0;
  std::string lastCommand;

  // ---- host link ----
  void Form_Load();
  void msbGetData();
  void tmrDataExchange_Timer();
  void msbCmd();
  bool Unloaded() const { return closed_; }

  // ---- report ----
  void gsbFillReportList();
  void cmbCurrentReport_Click(int index);
  void gsbFillReport();
  void gsbResizeReport();
  void MouseWheel(int keys, int rotation, int x, int y);
  // The width of a text in the grid's font, in twips.
  double TextWidthTwips(const QString& text) const;

  // ---- 2-D ----
  void gsbPrep2D();
  void gsbDraw2D();
  void cmb2d_Change(int k);
  void cmbhc_Change(int k);
  void zchkLock_Click();
  void chkhc_Click();
  void chkHorz_Click();
  void cmdAdd_Click();
  void cmdDel_Click();

  // ---- 3-D ----
  void gsbPrep3D();
  // gsbPrep3D at once when the 3-D tab is shown; otherwise the old view goes, and the new one is
  // built by view3D() when something next draws or drives it. Building the solids of large webs
  // takes far longer than the normalisation that asks for them.
  void gsbRenew3D();
  // The view, built first when it is pending.
  Compare::CompareView3D* view3D();
  // The view's handlers: paint and resize of the canvas, the option controls.
  void Canvas3D_Paint();
  void Canvas3D_Resize();
  void chkTumble_Click();
  void tmrRotateIncrement_Timer();

  // ---- layout and clipboard ----
  void Form_Resize();
  void tabCore_Click();
  void cmdCopy_Click();
  void cmdHelp_Click();
  void cmdAbout_Click();
  // Copies a picture box's picture to the clipboard; false when it could not.
  static bool gsbCopyBitmap(platform::PictureBox& box);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The row at least that tall (twips), and as tall as its wrapped texts need.
  void fitRowHeight(int row, int twips);
  // The width of each file column: the file columns share what the grid shows beside the
  // description column, inside its frame and beside its vertical scroll bar.
  int fileColumnPixels() const;
  // The heading row in its room above the grid's rows, the grid's own row 0 hidden.
  void placeGridHead();
  // The grid as tall as the layout has it, and no taller than its page holds.
  void fitGridToPage();
  int gridLayoutHeight_ = 4560;  // twips
  void appendCmds(const std::string& text);
  void showFiles();
  // START: the window shows first; its files are loaded (the three reports computed, the grid
  // filled) once it has been exposed, after the events already queued. A close meanwhile loads
  // nothing; changed data meanwhile loads them first and is then merged as ever.
  void loadOnceShown();
  void loadWaitingFiles();
  void handleDataChanged();
  // MOVEWIN (-1 keeps the current size) and DELETEFILE (the window closes when the file named is one
  // it compares).
  void handleMoveWin(const std::string& command);
  void handleDeleteFile(const std::string& command);
  void matchPlanes(int k);
  void matchCones(int k);
  std::vector<std::string> texts(const std::array<QComboBox*, 3>& pickers) const;
  // The parts of gsbPrep3D: the 3-D controls and the white canvas without a view; the view made,
  // its figures built and sized to the canvas.
  void clear3D();
  void build3D();
  bool closed_ = false;
  bool loadWaits_ = false;
  bool shownForLoad_ = false;  // START showed the window for the load that waits
  bool matching_ = false;
  bool preparing_ = false;
};
