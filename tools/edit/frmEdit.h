#pragma once
// The editing tool's window frmEdit and its start-up (EditCore::Main, gfnDoStuff): the four tabs
// over DataOps' fields and working lists, the host link (mailbox poll, START, MOVEWIN, CLOSE,
// DELETEFILE) and the buttons that commit or end the editing.
//
// What the window shows comes from DataOps::Boxes and the working lists (tools/edit/DataOps.h);
// gsbTakeBoxes puts the controls' texts back before a check or a write-back.
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/FormWidgets.h"
#include "reportkit/LampPageControls.h"
#include "reportkit/dlgWarn.h"

class QAbstractScrollArea;
class dlgPreview;
class dlgSettings;
class frmRoadAbout;

class frmEdit : public QMainWindow, public LampPageControls {
  Q_OBJECT
 public:
  frmEdit();
  ~frmEdit() override;

  // Embeds the window into the host's when asked; gbExiting False.
  void Form_Load();
  // Record 1 into the window (DataOps::gsbLoadData, then every control and grid); reports a
  // failure as "<n> <description> in Loading Data.".
  void gsbLoadWindow();
  // DataOps::Boxes into the controls, and the controls back into it.
  void gsbShowBoxes();
  void gsbTakeBoxes();
  // Commits open grid edits, takes the boxes, checks them and shows the warning list on faults.
  bool gfnValidate();

  void msbGetData();
  void tmrDataExchange_Timer();
  void msbCmd();
  void tmrDeath_Timer();
  void tmrFlip_Timer();

  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdRefresh_Click();
  void cmdUndo_Click();
  void cmdPreview_Click();
  void cmdSettings_Click();
  void cmdAbout_Click();
  void cmdHelp_Click();
  void cmdCopy_Click();
  void keyCmdSave_Click();
  void keyCmdLoad_Click();
  // A keyword of the list dropped at a point of the keyword text (viewport coordinates): at the
  // start of the line under it, or after the last line, bold, followed by a plain " " and a break.
  void keyRtb_DragDrop(const QPoint& at);
  void SSTab1_Click(int previousTab);
  void lmpCmbVersion_Click(int index);
  void lmpCmbShape_Click(int index);
  void tltChkTilt_Click();
  void lmpTxtNumAngles_Change();
  void msbLampChanged(bool multiplierChanged);

  void msbCopyCandela();
  void msbPasteCandela();
  void paintCda();
  // A candela column's width: 1.1 times the text "1000000.00".
  int candelaColumnWidth() const;
  // The candela columns as wide as the candela tab shows them.
  void widenCandelaColumns();
  // The plane and cone texts, the column highlight and the plot, for the cell (column, row).
  void msbFollowCell(int column, int row, bool reduceAlways);

  // True once the window has been unloaded (CLOSE, DELETEFILE, Cancel, the end of the program).
  bool Unloaded() const { return unloaded_; }
  // Unloads the window: dialogs unloaded, the parent given back, the program asked to end.
  void Unload();

  // The hints beside the lamp fields: the bracket with "<" (the multiplier follows a lamp change)
  // and "Candela Values Tab Will Reflect Changes".
  void ShowLampHints(bool bracket, bool candelaChange);
  // The Edit Settings dialog, loaded (hidden) when editing starts and again after its close box.
  dlgSettings& Settings();
  // The Edit Raw dialog, loaded at its first opening.
  dlgPreview& Preview();

  // Controls (names of the form).
  QTabWidget* SSTab1;
  // (The lamp page's controls are LampPageControls'.)
  QComboBox* lmpCmbVersion;
  QCheckBox* tltChkTilt;
  QComboBox* lmpCmbLampToLuminare;
  // The keyword tab's, built when the tab is first shown (null until then).
  QListWidget* keyLstPos = nullptr;
  QTextEdit* keyRtb = nullptr;
  QTextEdit* rtbDesc = nullptr;
  QPushButton *keyCmdLoad = nullptr, *keyCmdSave = nullptr;
  QLabel* Label4;
  QLabel* labFile;
  QLineEdit *phoTxtVert, *phoTxtHorz;
  // The angle grids, built when their tab is first shown (null until then).
  platform::GridView *phoGridVert = nullptr, *phoGridHorz = nullptr;
  // The candela tab's, built when the tab is first shown (null until then).
  platform::GridView* cdaGridCd = nullptr;
  platform::PictureBox* picCda = nullptr;
  QPushButton* cmdCopy = nullptr;
  QLineEdit *rtbVert = nullptr, *rtbHorz = nullptr;
  QLabel* labCandelaChange;
  QFrame *Line1, *Line2, *Line3, *Line4;
  QLabel* Label11;
  QPushButton *cmdOk, *cmdCancel, *cmdRefresh, *cmdUndo, *cmdHelp, *cmdAbout, *cmdPreview, *cmdSettings;
  QRadioButton *rdoOriginal, *rdoCopy;
  QPlainTextEdit* txtCmds;
  QTimer tmrDataExchange, tmrDeath, tmrFlip;
  dlgWarn Warn{this};

  bool gbExiting = false;
  bool gbOriginalRefreshed = false;
  int BlueIndex = 1;
  int BlueOldIndex = 1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGeneralTab(QWidget* tab);
  // The keyword tab's controls, filled, the first time it is shown.
  void ensureKeywordsTab();
  // The angle page with its models; its grids the first time it is shown.
  void buildAnglesTab(QWidget* tab);
  void ensureAnglesGrids();
  // The candela model at the start; the tab's controls on the model the first time it is shown.
  void makeCandelaModel();
  void ensureCandelaTab();
  // The widths a load gives the candela grid's columns.
  void sizeCandelaGrid();
  void showKeywords();
  void showShapeFields();
  void drawHousing(int shapeIndex);
  void layOutGrids();
  // The plane text (the two-angle form for type C, or when twoAngles) and the cone text.
  void showPlaneCone(bool reduce, bool twoAngles = false);

  void repaintHighlight();
  bool candelaKey(int key, Qt::KeyboardModifiers modifiers);
  void keywordKey(int key);
  // Record 1 under path to the host with verb; the number of records written (0 none, -1 the
  // host's mailbox stayed busy).
  int sendRecords(const std::string& verb, const std::string& path, std::string& error);
  void post(const std::string& verb);
  void showSaveError(int number, const std::string& description);
  // Returns true when the cancel went ahead (false: the user kept the window).
  bool cancelFlow();

  platform::UnboundGridModel *tiltModel_, *vertModel_, *horzModel_;
  platform::UnboundGridModel* candelaModel_;
  QWidget* keywordsTab_ = nullptr;
  QWidget* candelaTab_ = nullptr;
  // What holds each angle grid's place until the grids are built.
  QAbstractScrollArea* anglesPlaces_[2] = {};
  int candelaHighlight_ = 1;
  std::unique_ptr<dlgSettings> settings_;
  std::unique_ptr<dlgPreview> preview_;
  QButtonGroup* workOn_;
  int previousTab_ = 0;
  bool unloaded_ = false;
  bool closingFromCode_ = false;
  bool filling_ = false;
  bool keywordTyping_ = false;
};

namespace EditCore {
// The window of the running tool.
extern frmEdit* gEditForm;
// Start of editing: keyword list, undo copy, load, settings, original path, window shown. False
// after "Error in gfnDoStuff: <step>" (the program then ends).
bool gfnDoStuff(frmEdit& form);
// Start-up on a command line into form: the sample without a host, else the hidden window that
// waits for START. False when the program is to end at once.
bool gfnStart(const std::string& commandLine, frmEdit& form);
// The program: start-up, then the event loop; the exit code.
int Main(int argc, char** argv);
}  // namespace EditCore
