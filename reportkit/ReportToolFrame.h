#pragma once
// The frame every report tool is built on (the roadway, interior, floodlight and layout template
// tools): start-up from the six-field tool command line, the hidden main window that embeds itself
// in the host's window, fetching the file's record from the exchange section, the 100 ms mailbox
// poll with the host's five command words, the closing post on every unload, and the small buttons
// and image clicks of the main window. A tool gives its values (ToolValues) and derives its main
// window from frmReportTool, overriding the hooks: what its Form_Load adds (InitTool), the report
// load (LoadReport), the banner and image reloads, further command words and the close rule.
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "readers/PhotometricRecord.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
namespace platform {
class GridView;
class ImageControl;
class RichTextBox;
class UnboundGridModel;
}  // namespace platform

namespace ReportFrame {

// What differs between the report tools that share the frame.
struct ToolValues {
  std::string ToolName;     // mailbox name, closing command's second field, refusal title, settings section
  std::string Caption;      // the window's caption until a file is shown (the product name)
  std::string ClosingWord;  // "CloseRemove," or "ReturnClose,"
  long HelpTopic = 0;       // the main window's help topic
  std::string RefusalText;  // shown, followed by the command line, when started without a host
};
// The tool's log (the interior tool keeps one): the frame writes a line at each step of the start,
// the fetch and the commands; empty writes none.
extern std::function<void(const std::string&)> gLogLine;
// Writes a line into the tool's log, when it keeps one.
void gsbLog(const std::string& text);

// The frame's module values.
extern ToolValues Tool;
inline constexpr const char* gAppName = "VeldraDesk";
inline constexpr const char* gCrLf = "\r\n";
inline constexpr int gFilesToRead = 1;
extern long long gHostWindow;      // field 1
extern int gEmbedded;              // field 2: -1 embeds
extern std::string gHostKey;       // field 3
extern std::string gInstanceKey;   // field 4
extern int gHostLoadedCount;       // field 5, kept and not used
extern std::string gHelpFile;      // "<program folder>/VeldraDesk-HTML.chm"
extern int gStartWidth, gStartHeight;  // the main window's size in twips right after loading
extern std::string gCurrentCommand;
extern std::string gBannerFilename;   // setting BannerFilename of section VeldraDesk
// WorkingRecords, gLumImageFilename and gDialogCancelled are ReportSupport's (reportkit), which
// the plots and dialogs read.

// The messages the frame shows.
inline constexpr const char* NoFileMessage = "No photometric was found in the calling application. Please try again.";
inline constexpr const char* FetchFailedTitle = "Open Tool";
std::string gfnFetchFailedMessage(const std::string& readerError);

}  // namespace ReportFrame

class frmReportTool : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmReportTool(QWidget* parent = nullptr);
  ~frmReportTool() override;

  // ---- hooks of the tool ----
  // Form_Load's tool part (settings, controls), after the frame's part and before embedding.
  virtual void InitTool() {}
  // The report for WorkingRecords(1), on START, on a DATACHANGED that replaced it and after the
  // settings dialog's OK. The frame's: msbInitNewPhotoData (not on the settings reload), then
  // msbLoadReport, then a test's action script for the window's object name.
  virtual void LoadReport();
  // What the tool learns of a newly fetched record (its maximum candela), and the report's build.
  virtual void msbInitNewPhotoData() {}
  virtual void msbLoadReport() {}
  // Reloads of the banner and the luminaire image after their dialogs' OK; the frame's are
  // msbLoadBanner and msbLoadImage where the window has its picture pane.
  virtual void LoadBanner();
  virtual void LoadImage();
  // The tool's setting "DisableCopyButtons": the copy buttons are hidden.
  virtual bool CopyButtonsDisabled() const { return false; }
  // A command word (trimmed, upper case) that the frame does not know; true when handled.
  virtual bool ExtraWord(const std::string& word) { (void)word; return false; }
  // The command posted to the host on every unload; empty posts nothing. The frame's rule:
  // ClosingWord + ToolName + "," + InstanceKey.
  virtual std::string ClosingCommand() const;
  // The tool's modal dialogs behind "Settings..." and "Print..."; the settings dialog sets
  // ReportSupport::gDialogCancelled.
  virtual void ShowSettingsDialog() {}
  virtual void ShowPrintDialog() {}
  // Runs the tool's dialog of class Dialog, made of args and this window, modally under name (its
  // class name, which a test's action script answers): the body of the two hooks above.
  template <class Dialog, class... Args>
  void ShowToolDialog(const char* name, Args&&... args) {
    Dialog dialog(std::forward<Args>(args)..., this);
    dialog.ShowModal(name);
  }
  // The program's version information for "About...".
  virtual void ShowAbout();
  // START's part before the window shows (the layout template tool's msbInitTemplate).
  virtual void InitReport() {}

  // ---- the frame ----
  // The wait pointer, shown from its making until its end.
  struct WaitPointer {
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
  };
  // The start of a report build (msbLoadReport): the caption names r's file, and the wait pointer
  // shows until the returned guard ends, however the build ends (the frame reports a failure once).
  [[nodiscard]] WaitPointer BeginReportBuild(const PhotometricRecord& r);
  void Form_Load();
  // Grows the controls placed by position on the tab pages and beside the tabs to what this
  // desktop's fonts need (the design sizes the least), the tab control to hold its pages, and the
  // window to hold them; Form_Load
  // runs it after the tool's part.
  void FitToFonts();
  void msbGetData();
  void tmrDataExchange_Timer();
  virtual void msbCmd();
  void cmdClose_Click();
  void cmdPrint_Click() { ShowPrintDialog(); }
  void cmdHelp_Click();
  void cmdAbout_Click() { ShowAbout(); }
  virtual void cmdSettings_Click();
  void labNoBanner_Click();
  void labNoImage_Click();

  // The banner dialog: replaceable by tests; false when cancelled (the name is then unchanged).
  static std::function<bool(QWidget* owner, std::string& bannerFilename)> ShowBannerDialog;
  // The luminaire image dialog: false when cancelled.
  static std::function<bool(QWidget* owner)> ShowLumImageDialog;

  // ---- the report tabs and the candela grid, which every report window has ----
  // The tab control sstIndoor at geometry (pixels) with one page per caption, in design order.
  void CreateTabs(QWidget* parent, const QRect& geometry, const std::vector<const char*>& captions);
  // A click on the tab control's bar, run once the click has changed the page (the interior and
  // floodlight tools give the shown grid the focus).
  virtual void sstIndoor_Click() {}
  // Shows or hides tab index: a hidden page is taken out, a shown one goes back to its place among
  // the visible ones.
  void SetTabVisible(int index, bool visible);
  bool TabVisible(int index) const;
  QTabWidget* sstIndoor = nullptr;
  std::vector<QWidget*> tabPages;
  std::vector<const char*> tabCaptions;

  // The unbound candela grid TDBGrid1 at geometry (pixels) in parent, reading CandelaCell through
  // its fetch, and the multiplier note labCdMultFactor at noteGeometry.
  void CreateCandelaGrid(QWidget* parent, const QRect& geometry, const QRect& noteGeometry);
  // The Candela Array tab's fill: the note shown when the multiplier is not 1, the cells with the
  // calculation's decimals, and the columns (the vertical angles frozen at the left) built anew
  // only for a new column count or a replaced record (mDataChanged, which the build clears). The
  // value columns are as wide as the widest value or angle needs, with a blank at the least
  // between neighbouring texts, and never narrower than the grid's own column width.
  void FillCandelaGrid(const PhotometricRecord& r, int horAngleDecimals, int vertAngleDecimals, int candelaDecimals);
  // The same fill with the tool's own cells (rows of vertical angles, column 0 the angle).
  void FillCandelaGrid(const PhotometricRecord& r, int horAngleDecimals, std::vector<std::vector<std::string>> cells);
  // The text of the grid's cell (row and column from 0; column 0 the vertical angle), written from
  // the record's values at the first look when the fill gave none.
  const std::string& CandelaCell(int row, int column);
  QLabel* labCdMultFactor = nullptr;
  platform::GridView* TDBGrid1 = nullptr;
  platform::UnboundGridModel* TDBGrid1Model = nullptr;
  std::vector<std::vector<std::string>> gCandelaCells;  // as written so far
  std::function<std::string(int, int)> gCandelaCellText;  // writes a cell the fill left empty
  int gCandelaCols = 0, gCandelaRows = 0;
  int GridColumnCount = 0;  // the grid's columns as last built
  int GridRebuilds = 0;     // how often the columns were built (a reload of the same file keeps them)

  // ---- the Summary's banner and luminaire picture, and the frame's buttons ----
  // The places (twips) of the banner LEAD2 and the luminaire picture LEAD1 in their frame, of their
  // placeholders inside them, and the placeholders' texts, which differ between the tools.
  struct PicturePane {
    QRect banner, picture, bannerLabel, pictureLabel;
    const char* bannerText;
    const char* pictureText;
  };
  // LEAD2 and LEAD1 in parent, each with its placeholder (labNoBanner, labNoImage: bold, wrapped,
  // hidden until a load finds no picture); a click on a placeholder or on a shown picture opens
  // its dialog.
  void CreatePicturePane(QWidget* parent, const PicturePane& pane);
  // Shows the banner (gBannerFilename) or the working record's luminaire picture fitted into its
  // control (ReportFrame::gfnLoadFittedImage), with its copy button (4, 1) shown unless the
  // copy buttons are disabled.
  void msbLoadBanner();
  void msbLoadImage();
  // Every copy button shown unless the copy buttons are disabled.
  void msbCopyButtonDisplay();
  // The report load's pictures: the banner shown and loaded when withBanner, else hidden with its
  // copy button; then the luminaire picture loaded (LoadBanner, LoadImage).
  void ShowPictures(bool withBanner);
  platform::ImageControl* LEAD1 = nullptr;  // luminaire image
  platform::ImageControl* LEAD2 = nullptr;  // banner
  QLabel *labNoBanner = nullptr, *labNoImage = nullptr;
  // The copy button index (ReportFrame::gfnCopyButton) in parent at twips (left, top), running
  // cmdCopy_Click(index); cmdCopy holds the window's copy buttons by index.
  QPushButton* CreateCopyButton(int index, QWidget* parent, int left, int top);
  virtual void cmdCopy_Click(int index) { (void)index; }
  std::vector<QPushButton*> cmdCopy;
  // The interior and floodlight Summary's left column and picture frame: the description rtbDesc
  // (copy button 0), the frame with the banner (copy 4) and the luminaire picture (copy 1) and
  // their placeholders' texts, and the characteristics rtbChars with its copy button 2 at
  // charsCopyLeft (twips).
  void CreateSummaryPane(QWidget* summary, const char* bannerText, const char* pictureText, int charsCopyLeft);
  // The characteristics box grown to show whole what writeChars writes at the widest figures; the
  // box beside it (on its right, with its copy button besideCopy) moved right as far, and grown
  // to what writeBeside writes when given. Each copy button moves with its box's corner.
  void FitSummaryTexts(const std::function<void(platform::RichTextBox&)>& writeChars, platform::RichTextBox* beside,
                       int besideCopy, const std::function<void(platform::RichTextBox&)>& writeBeside = {});
  // Before the Summary is written: the same boxes grown to show whole what writeChars and
  // writeBeside write now, where a file's figures are wider than the widest FitSummaryTexts sized
  // them for (the box beside as tall as its lines only when FitSummaryTexts had a writer for it;
  // else it scrolls down), what stands beside moved as far, and the tab control and the window
  // grown to hold them. Nothing shrinks.
  void FitSummaryToShown(const std::function<void(platform::RichTextBox&)>& writeChars,
                         const std::function<void(platform::RichTextBox&)>& writeBeside);
  // The Summary's description and characteristics boxes (null where the window has none).
  platform::RichTextBox *rtbDesc = nullptr, *rtbChars = nullptr;
  // Close, Print..., Help, Settings... and About... in parent at their places (twips, in that
  // order), each running the frame's handler.
  void CreateFrameButtons(QWidget* parent, const std::array<QRect, 5>& places);
  // The places (twips) of five buttons of one size in a column, top to bottom.
  static std::array<QRect, 5> ButtonColumn(int left, int top, int step, int width, int height);
  QPushButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdHelp = nullptr, *cmdSettings = nullptr, *cmdAbout = nullptr;
  // Close is the window's cancel button: Esc that no control takes presses it (the interior and
  // floodlight windows).
  bool EscapeCloses = false;
  // START brings a window that is not embedded to the top of the others (the template window).
  bool RaiseOnStart = false;

  QTimer tmrDataExchange;
  int mDataChanged = 0;      // -1 after a DATACHANGED replaced the working record
  int mLoadingPolarTab = 0;  // -1 while the report load fills the tab controls
  // Set by ReportFrame::Main: the program ends when the window unloads.
  bool QuitOnUnload = false;
  // Failures of the last report load that ended it (shown once each, not dropped).
  int FailedLoads = 0;
  // True once the window has unloaded (the closing command is posted).
  bool Unloaded() const { return closed_; }
  // True during the reload that follows the settings dialog's OK: the data are the same, so the
  // tool keeps what it knows of the file (its Type B conversion note) and only builds the report.
  bool SettingsReload() const { return settingsReload_; }

 protected:
  // Form_QueryUnload: every unload posts the closing command.
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The tab control grown so that its page area holds what each page holds.
  void growTabsToHoldPages();
  // The characteristics grown to what writeChars writes, the box beside moved as far and grown to
  // what writeBeside writes (across only when it scrolls down).
  void growSummaryTexts(const std::function<void(platform::RichTextBox&)>& writeChars,
                        const std::function<void(platform::RichTextBox&)>& writeBeside);
  // The box FitSummaryTexts placed beside the characteristics, its copy button's index, and
  // whether it shows all its lines.
  platform::RichTextBox* summaryBeside_ = nullptr;
  int summaryBesideCopy_ = 0;
  bool summaryBesideWhole_ = false;
  // The candela grid's value columns made wide enough for texts of that many characters and the
  // horizontal angles' captions.
  void fitCandelaColumns(int valueCharacters);
  bool settingsReload_ = false;
  void handleStart();
  void handleMoveWin();
  void handleDataChanged();
  void handleDeleteFile();
  void reload(const char* where);
  bool closed_ = false;
};

namespace ReportFrame {

// The start-up: takes the six fields of the command line; without a host window refuses the start
// (the tool's refusal text and the command line, titled with the tool name); otherwise loads the
// window that makeWindow gives, sets its caption and start size, fetches the record and runs the
// event loop until the window unloads. Returns the program's exit code.
int Main(int argc, char** argv, const ToolValues& values,
         const std::function<std::unique_ptr<frmReportTool>()>& makeWindow);

// Takes a tool command line into the module values. False (values untouched) unless it has the six
// fields with a host window handle other than 0.
bool gfnTakeStartArgs(const std::string& commandLine);

}  // namespace ReportFrame
