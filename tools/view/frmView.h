#pragma once
// frmView, the viewing tool's main window: the tabs "Keywords", "Candela", "2D" and "3D" of
// record 1, the plot choices, the copy button, and the host link (mailbox poll, commands, the
// self-close and the close notice). TView::Main starts it.
#include <QDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "exchange/ToolFrame.h"
#include "platform/FormWidgets.h"
#include "tools/view/TView.h"
#include "tools/view/View3D.h"

namespace TView {

// What the command line gave (ToolFrame::gfnParseToolStartArgs); all empty without a host.
extern ToolFrame::RunValues Run;
extern std::string HelpFile;

// The program's entry: start-up with or without a host. Returns the process's exit code.
int Main(int argc, char** argv);

}  // namespace TView

class frmView : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmView(QWidget* parent = nullptr);
  ~frmView() override;

  // ---- controls ----
  QTabWidget* tabCore;
  platform::RichTextBox* rtbDesc;
  platform::RichTextBox* rtbKeywords;
  QLabel* Label9;
  QLabel* labMult;
  QLabel* Label11;
  platform::GridView* TDBGrid1;
  platform::UnboundGridModel* gridModel;
  QRadioButton* rdo2DPolar;
  QRadioButton* rdo2DCartesian;
  QLabel* Label6;
  platform::PictureBox* Canvas2d;
  QCheckBox* chkTumble;
  QCheckBox* chkFixture;
  QCheckBox* chkHUD;
  QCheckBox* chkMaxx;
  platform::PictureBox* Canvas3D;
  QPushButton* butClose;
  QPushButton* cmdAbout;
  QPushButton* butSetting;
  QPushButton* butHelp;
  QFrame* frame2D;
  QFrame* frameOrient;
  QWidget* Picture1;
  QPushButton* cmdCopy;
  QLabel* imgResize;
  // The status bar along the bottom edge; nothing writes to it.
  QStatusBar* sstBar;
  std::array<QCheckBox*, 4> chkVert{};
  std::array<QLineEdit*, 4> txtVert{};
  std::array<QLineEdit*, 4> txtVertFar{};
  std::array<QCheckBox*, 4> chkHorz{};
  std::array<QLineEdit*, 4> txtHorz{};
  // Hidden: the command log and this instance's files.
  QPlainTextEdit* txtCmds;
  QPlainTextEdit* txtFiles;
  QTimer tmrDataExchange;  // 100 ms, from the window's load
  QTimer tmrSuicide;       // 60 s, from the first fetch of a hosted start until "START"
  QTimer tmrRotateIncrement;  // the tumble, 50 ms

  // The 3-D view object; none before "START" in a hosted start, and none until the window has
  // been shown: making it loads the software GL, which would hold the window back.
  std::unique_ptr<TView::View3D> view3D;

  // Design size (twips) and the size remembered from the last run.
  int startWidthTwips = 10695;
  int startHeightTwips = 7275;
  int rememberedWidthTwips = 10695;
  int rememberedHeightTwips = 7275;
  std::string lastCommand;
  // The modal dialogs "CLOSE" unloads.
  QDialog* openDialog = nullptr;

  // ---- the host link (start-up and commands) ----
  void Form_Load();
  // First fetch; false when the tool closed after one of the three messages.
  bool msbGetData();
  void mfnLoadData();
  void tmrDataExchange_Timer();
  void tmrSuicide_Timer();
  void msbCmd();
  void msbResize();
  void handleStart();
  void handleDataChanged();
  // MOVEWIN (the window keeps its remembered size for -1) and DELETEFILE (the note in the keyword
  // box; the window closes when the file named is the one it shows).
  void handleMoveWin(const std::string& command);
  void handleDeleteFile(const std::string& command);
  // Closes the window once (close notice, size saved, parent given back).
  void closeTool();
  bool closed() const { return closed_; }

  // ---- the tabs ----
  void msbShowKeywords();
  void msbFillCandelaGrid();
  void msbShowPlotChoices();
  void msbBuild3D();
  // Makes the 3-D view once the window has been exposed (at once when it is), after the events
  // already queued: the window shows before GL is loaded. What comes meanwhile (new data, angles
  // typed in the orientation boxes, a close) is what the view is made from, or ends the wait.
  void make3DViewOnceShown();
  // The 3-D view, its context, its lists when the data is loaded, and one frame; nothing when no
  // view is waiting or the window has closed. The view takes the angles the orientation boxes show.
  void make3DView();
  void tabCore_Click();
  void Canvas2d_Paint();
  void cmdCopy_Click();
  void butHelp_Click();
  void cmdAbout_Click();
  void butSetting_Click();
  // The help topic of the tab shown.
  int HelpTopic() const;
  // Sets the row controls from the module values (the dialog's OK and the plot choices).
  void showChoiceRows();
  void appendCmds(const std::string& text);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void txtVert_Change(int i);
  void txtHorz_Change(int i);
  void txtVert_Click(int i);
  void txtHorz_Click(int i);
  // A double-click on a plane's or a cone's angle box: its colour from the colour dialog.
  void pickCurveColor(bool vertical, int i);
  void showFiles();
  bool closed_ = false;
  bool filling_ = false;  // the rows are being filled from the module values
  bool view3DWaits_ = false;  // a 3-D view is to be made once the window shows
};
