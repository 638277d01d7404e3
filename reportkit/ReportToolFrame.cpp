// The report tools' frame: start-up, the hidden main window, the record fetch, the mailbox poll
// and its commands, the closing post, and the main window's small buttons.
#include "reportkit/ReportToolFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "reportkit/frmBanner.h"
#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/ImageControl.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStartup.h"
#include "platform/Units.h"
#include "platform/VersionInfo.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/RTBModule.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "reportkit/TDBGridApp.h"
#include "reportkit/frmLumImage.h"
#include "reportkit/frmRoadAbout.h"
#include "runtime/Clock.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/VectorState.h"

#include <tuple>

namespace ReportFrame {

// Runs one report tool from start to unload. Main takes the host's keys from the command line,
// builds the hidden window, lets Form_Load fit and embed it, and fetches the record. After that
// the event loop is driven by a timer that takes one mailbox command per tick and hands it to
// msbCmd. Received records arrive in VeldraMain::ScratchRecords and are copied to
// ReportSupport::WorkingRecords, which the report loads read. Start arguments must be taken before
// the window is made, because fetching, polling and closing all use the host and instance keys.
// Leaving goes through closeEvent, which stops the poll and posts the closing command.
ToolValues Tool;
long long gHostWindow = 0;
int gEmbedded = 0;
std::string gHostKey;
std::string gInstanceKey;
int gHostLoadedCount = 0;
std::string gHelpFile;
int gStartWidth = 0, gStartHeight = 0;
std::string gCurrentCommand;
std::string gBannerFilename;

std::function<void(const std::string&)> gLogLine;

// Calling an empty std::function throws std::bad_function_call; the test lets the frame log at
// every step without asking whether the tool keeps a log.
void gsbLog(const std::string& text) {
  if (gLogLine) gLogLine(text);
}

std::string gfnFetchFailedMessage(const std::string& readerError) {
  return "A problem occured while attempt to retrieve data from the calling application: " + readerError +
         ". Please try again.";
}

// Everything is parsed into a local structure and checked before the first assignment, which is
// why a refused line leaves the module values as they were.
bool gfnTakeStartArgs(const std::string& commandLine) {
  ToolFrame::ToolStartArgs args;
  std::string reason;
  // Fields 3, 4 and 6 name store keys and a section: only plain names are taken.
  if (!ToolFrame::gfnParseToolStartArgs(commandLine, args, reason) || args.HostWindow == 0) return false;
  gHostWindow = args.HostWindow;
  // Whatever nonzero number the host sends is stored as -1, because later code compares with
  // exactly -1: a field of 1 kept as 1 would not embed the window.
  gEmbedded = args.Embed != 0 ? -1 : 0;
  gHostKey = args.HostKey;
  gInstanceKey = args.InstanceKey;
  gHostLoadedCount = args.LoadedCount;
  ToolFrame::ExchangeSection = args.Section;
  return true;
}

int Main(int argc, char** argv, const ToolValues& values,
         const std::function<std::unique_ptr<frmReportTool>()>& makeWindow) {
  try {
    VeldraMain::ScratchRecords.ReDim(0);
    ReportSupport::WorkingRecords.ReDim(0);
    // Set before the window is made and before the refusal below, since both read the tool's name
    // and texts from here.
    Tool = values;
    rt::SetAppTitle(Tool.ToolName);
    platform::InstallMsgBox();
    // A false result ends the program with exit code 1 before a setting is read or a window made.
    // A start without a host, further down, ends with 0 after its message.
    if (!platform::OpenStoreForStart()) return 1;
    ToolFrame::FilesToRead = gFilesToRead;
    gHelpFile = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
    ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = gHelpFile;
    gBannerFilename = platform::GetSetting(gAppName, "VeldraDesk", "BannerFilename", "");

    const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
    gsbLog("Start parse");
    const bool hosted = gfnTakeStartArgs(commandLine);
    gsbLog("End Parse");
    if (!hosted) {
      rt::MsgBox(Tool.RefusalText + commandLine, rt::vbSystemModal + rt::vbExclamation, Tool.ToolName);
      return 0;
    }
    gsbLog("Ready to load form");
    std::unique_ptr<frmReportTool> form = makeWindow();
    // Set ahead of the fetch because a failed fetch closes the window inside msbGetData, and
    // closeEvent reads this flag then.
    form->QuitOnUnload = true;
    form->Form_Load();
    gsbLog(platform::FromQString(form->objectName()) + " loaded");
    form->setWindowTitle(platform::ToQString(Tool.Caption));
    // Measured after Form_Load, so the size includes what FitToFonts added. It is kept in twips,
    // and handleMoveWin turns it back into pixels.
    gStartWidth = platform::PixelsToTwips(form->width());
    gStartHeight = platform::PixelsToTwips(form->height());
    gsbLog("Get data");
    form->msbGetData();
    gsbLog("Get data done");
    // A failed fetch has unloaded the window already.
    return form->Unloaded() ? 0 : QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox(rt::diedInSubText("Main", e));
  }
  return 1;
}

}  // namespace ReportFrame

using namespace ReportFrame;

// The flag starts as true, so a dialog that ends without clearing it counts as cancelled. The
// chosen file name travels through the name reference, which labNoBanner_Click binds to
// gBannerFilename.
std::function<bool(QWidget*, std::string&)> frmReportTool::ShowBannerDialog = [](QWidget* owner,
                                                                                std::string& name) {
  bool cancelled = true;
  frmBanner dlg(name, cancelled, 6495, 1275, false, ReportFrame::Tool.HelpTopic, owner);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.exec();
  return !cancelled;
};

// The outcome comes from the shared gDialogCancelled, where -1 means cancelled. The settings
// dialog reports through the same variable, so it has to be read straight after the dialog ends.
std::function<bool(QWidget*)> frmReportTool::ShowLumImageDialog = [](QWidget* owner) {
  frmLumImage dlg(owner);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.exec();
  return ReportSupport::gDialogCancelled != -1;
};

// The timer is only set up here. Form_Load starts the polling, so a window that has merely been
// constructed takes no commands.
frmReportTool::frmReportTool(QWidget* parent) : QMainWindow(parent) {
  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
}

frmReportTool::~frmReportTool() = default;

// The closing word brings its own comma, so one more is added here: "ReturnClose," with tool name
// "Road" and instance key "7" gives "ReturnClose,Road,7".
std::string frmReportTool::ClosingCommand() const {
  return Tool.ClosingWord + Tool.ToolName + "," + gInstanceKey;
}

// The order matters. InitTool creates the controls that FitToFonts measures, fitting comes before
// the window goes into the host, and polling begins last, when the window has its final parent and
// size.
void frmReportTool::Form_Load() {
  gsbLog("Load event");
  mLoadingPolarTab = -1;
  InitTool();
  FitToFonts();
  // Embedded, the window lives inside the host window, where the host places it.
  if (gEmbedded == -1) {
    // A window that has had no parent names none, and the style is the window's flags before.
    const long long previousParent = parentWidget() ? (long long)parentWidget()->winId() : 0;
    const long long previousStyle = (long long)windowFlags().toInt();
    platform::Windows::Embed(this, gHostWindow);
    gsbLog("Set parent:" + rt::Str(previousParent));
    gsbLog("SetWindowLong:" + rt::Str(previousStyle));
  }
  platform::Windows::Publish(this);
  ToolFrame::gsbStartPolling(tmrDataExchange, Tool.ToolName, gInstanceKey);
}

// Works from the inside out, because each step reads sizes the previous one set: the controls on
// the pages, then the tab control around them, then the controls beside the tabs, then the window.
void frmReportTool::FitToFonts() {
  for (QWidget* page : tabPages) platform::FitChildren(*page);
  if (sstIndoor) growTabsToHoldPages();
  QWidget* central = centralWidget();
  if (!central) return;
  platform::FitChildren(*central);
  // The window grows to hold what grew beside the tabs (its central widget may not be laid out
  // yet, so its children's places count, not its size).
  QSize hold = size();
  // isHidden is true just for controls hidden on their own account, so it can be used while the
  // window itself is not shown yet; isVisible would be false for all of them. QRect::right() is
  // left + width - 1, hence the + 1, and 4 pixels of margin follow: a child at x 10 and 100 wide
  // asks for 114 plus the central widget's x.
  for (QWidget* c : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!c->isWindow() && !c->isHidden())
      hold = hold.expandedTo(QSize(central->x() + c->geometry().right() + 1 + 4, central->y() + c->geometry().bottom() + 1 + 4));
  if (hold == size()) return;
  // Equal limits mean a fixed-size window. A plain resize would be held to the old limits, so
  // setFixedSize moves both limits along with the size.
  if (minimumSize() == maximumSize())
    setFixedSize(hold);
  else
    resize(hold);
}

void frmReportTool::growTabsToHoldPages() {
  // A page lies in the tab control's page area, which the control's layout gives it; what grew on
  // a page beyond that area would be cut at its edge. The area as the control's style places it
  // (the control is not laid out before it shows).
  QStyleOptionTabWidgetFrame option;
  option.initFrom(sstIndoor);
  option.rect = sstIndoor->rect();
  option.shape = sstIndoor->tabBar()->shape();
  option.lineWidth = sstIndoor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, sstIndoor);
  option.tabBarSize = sstIndoor->tabBar()->sizeHint();
  option.tabBarRect = QRect(QPoint(0, 0), option.tabBarSize);
  const QSize area = sstIndoor->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, sstIndoor).size();
  QSize need = area;
  // Takes the largest need over all pages, since they share one area. With an area 300 wide and a
  // child whose right() is 319, the need is 324 and the control grows by 24. Objects named
  // "qt_..." are Qt's own helpers and do not count as page content.
  for (QWidget* page : tabPages)
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!c->isWindow() && !c->isHidden() && !c->objectName().startsWith("qt_"))
        need = need.expandedTo(QSize(c->geometry().right() + 1 + 4, c->geometry().bottom() + 1 + 4));
  if (need == area) return;
  // What stands beside or below the control (the frame's buttons) moves with its edge.
  const QRect before = sstIndoor->geometry();
  // The difference is added to the whole control, so the room taken by the tab bar and the frame
  // stays as it was. The growth is then read back from the actual size, in case size limits held
  // the resize.
  sstIndoor->resize(sstIndoor->size() + need - area);
  const QSize grown = sstIndoor->size() - before.size();
  for (QWidget* c : sstIndoor->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Hidden siblings are moved too, unlike in the measuring loops, so that they stand in the
    // right place if they are shown later.
    if (c == sstIndoor || c->isWindow()) continue;
    // Compared with the edges before the growth. For a control at x 0 and 300 wide, right() is
    // 299: a button at x 300 moves by the added width, one at x 250 keeps its x. The two
    // directions are decided separately.
    const QPoint at = c->pos();
    c->move(at.x() > before.right() ? at.x() + grown.width() : at.x(),
            at.y() > before.bottom() ? at.y() + grown.height() : at.y());
  }
}

// A result of -1 means that no file was found and has a fixed message; other nonzero results show
// the reader's own text. Either way the window is closed rather than left waiting without a
// record.
void frmReportTool::msbGetData() {
  std::string message;
  const int result = ToolFrame::gfnReadRecords(gHostKey, "", message);
  gsbLog("Get data: " + rt::Str(result));
  if (result == -1) {
    rt::MsgBox(NoFileMessage, rt::vbSystemModal + rt::vbExclamation, FetchFailedTitle);
    // close() delivers the close event before it returns, so Unloaded() is already true when Main
    // tests it and the event loop is not entered.
    close();
    return;
  }
  if (result != 0) {
    rt::MsgBox(gfnFetchFailedMessage(message), rt::vbSystemModal + rt::vbExclamation, FetchFailedTitle);
    close();
    return;
  }
  ReportSupport::WorkingRecords.ReDim(0);
  for (int i = 1; i <= VeldraMain::ScratchRecords.Count(); ++i)
    ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, i, ReportSupport::WorkingRecords, 1, -1);
  gsbLog("Populate datatype");
}

void frmReportTool::tmrDataExchange_Timer() {
  // A tick that still arrives after the unload must not run a command on a closed window.
  if (closed_) return;
  try {
    const std::string command = ToolFrame::gfnTakeCommand(Tool.ToolName, gInstanceKey);
    if (command.empty()) return;
    // The whole command is kept because msbCmd looks at its word and field count, while
    // handleMoveWin and handleDeleteFile read their arguments from this text.
    gCurrentCommand = command;
    msbCmd();
  } catch (const std::exception&) {
    // The store is busy or a command failed outside a report load; the next tick polls again.
  }
}

void frmReportTool::msbCmd() {
  // What this throws reaches the catch in tmrDataExchange_Timer, so a command that cannot be read
  // is passed over without a message and polling goes on.
  const auto cmd = ToolFrame::gfnReadCommand(gCurrentCommand, ToolFrame::UnevenCommand::Raise);
  if (cmd.LineCount < 1) return;
  const std::string& word = cmd.Word;
  if (word == "DATACHANGED") {
    handleDataChanged();
  } else if (word == "START") {
    handleStart();
  } else if (word == "MOVEWIN") {
    // A MOVEWIN with fewer than five fields is ignored; it does not fall through to ExtraWord, so
    // a tool does not see it.
    if (cmd.FieldCount >= 5) handleMoveWin();
  } else if (word == "CLOSE") {
    close();
  } else if (word == "DELETEFILE") {
    handleDeleteFile();
  } else {
    ExtraWord(word);
  }
}

// Turns a std::exception from the load into a message box and does not pass it on. Callers rely on
// that: cmdSettings_Click clears its flag after this returns. The where text names the routine in
// the message.
void frmReportTool::reload(const char* where) {
  try {
    LoadReport();
  } catch (const std::exception& e) {
    // A load that an error ends says so once, rather than leaving a half-filled report unexplained.
    ++FailedLoads;
    rt::MsgBox(rt::diedInSubText(where, e), rt::vbExclamation, Tool.ToolName);
  }
}

// A failing InitReport is reported but does not stop the start: the window is still shown and the
// report load still tried, with a message of its own if that fails too.
void frmReportTool::handleStart() {
  try {
    InitReport();
  } catch (const std::exception& e) {
    ++FailedLoads;
    rt::MsgBox(rt::diedInSubText("msbInitReport", e), rt::vbExclamation, Tool.ToolName);
  }
  show();
  if (RaiseOnStart && gEmbedded != -1) raise();
  // Lets the window just shown handle its pending events, painting among them, before the load
  // occupies the thread.
  rt::DoEvents();
  reload("msbLoadReport");
  gsbLog("Start complete (show)");
}

void frmReportTool::handleMoveWin() {
  // -1 keeps the window's current size.
  ToolFrame::gfnMoveOwnWindow(this, gCurrentCommand, platform::TwipsToPixels(gStartWidth),
                              platform::TwipsToPixels(gStartHeight), width(), height());
}

// Unlike the first fetch, a failed read here is silent and leaves the present report on screen,
// since there is still a valid record to show.
void frmReportTool::handleDataChanged() {
  std::string message;
  const int result = ToolFrame::gfnReadRecords(gHostKey, "", message);
  gsbLog("Request Photo data: " + rt::Str(result));
  if (result != 0) return;
  bool replaced = false;
  PhotometricRecords& working = ReportSupport::WorkingRecords;
  for (int i = 1; i <= working.Count(); ++i) {
    int match = 0;
    // The search does not stop at a hit, so the last record with the same name wins: for A, B, A
    // and a working record A, match ends as 3. Names must agree exactly here, whereas
    // handleDeleteFile ignores case and outer blanks.
    for (int j = 1; j <= VeldraMain::ScratchRecords.Count(); ++j)
      if (VeldraMain::ScratchRecords(j).Filename == working(i).Filename) match = j;
    if (match == 0) continue;
    // The received record as the fetch builds one: fields the exchange does not carry start empty.
    working(i) = PhotometricRecord{};
    ToolFrame::gsbCopyRecord(VeldraMain::ScratchRecords, match, working, i, -1);
    replaced = true;
  }
  if (!replaced) return;
  // Makes FillCandelaGrid build its columns again even when their number is unchanged, because the
  // new record may have other horizontal angles in the captions.
  mDataChanged = -1;
  reload("msbLoadReport");
}

void frmReportTool::handleDeleteFile() {
  // "DELETEFILE" has 10 characters and one separator follows, so the path starts at offset 11. The
  // length test keeps substr from throwing on a command that is shorter than that.
  const std::string path = rt::UCase(rt::Trim(gCurrentCommand.size() > 11 ? gCurrentCommand.substr(11) : ""));
  for (int i = 1; i <= ReportSupport::WorkingRecords.Count(); ++i)
    if (rt::UCase(rt::Trim(ReportSupport::WorkingRecords(i).Filename)) == path) {
      close();
      return;
    }
}


// The close cannot be refused. A second close event stops at the closed_ test, so the host gets
// one closing command and one quit is queued. closed_ is set before the post, so that a tick or
// close arriving while the post waits finds the window already unloaded.
void frmReportTool::closeEvent(QCloseEvent* event) {
  event->accept();
  if (closed_) return;
  closed_ = true;
  tmrDataExchange.stop();
  const std::string command = ClosingCommand();
  if (!command.empty()) {
    try {
      // Posted once the host's mailbox is free, so that it never replaces another sender's command.
      ToolFrame::gsbPostWhenFree(ToolFrame::gfnMailboxKey(gHostKey, ""), command);
    } catch (const std::exception&) {
      // The unload goes on whatever the store does.
    }
  }
  // An embedded window must be closed before the program quits.
  if (QuitOnUnload) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void frmReportTool::keyPressEvent(QKeyEvent* event) {
  // Esc goes through click() so that it takes the same path as the mouse. With the button
  // disabled, or with a modifier held, the key goes on to QMainWindow.
  if (EscapeCloses && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cmdClose &&
      cmdClose->isEnabled()) {
    cmdClose->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void frmReportTool::cmdClose_Click() { close(); }

void frmReportTool::cmdHelp_Click() { ToolFrame::gsbShowHelp(Tool.HelpTopic); }

void frmReportTool::cmdSettings_Click() {
  ShowSettingsDialog();
  if (ReportSupport::gDialogCancelled == -1) return;
  // LoadReport sees this through SettingsReload() and leaves out msbInitNewPhotoData. It has to be
  // cleared again, or the next DATACHANGED would be treated as a reload of known data.
  settingsReload_ = true;
  reload("msbLoadReport");
  settingsReload_ = false;
}

void frmReportTool::labNoBanner_Click() {
  // The dialog writes straight into gBannerFilename. The name is then stored under the key Main
  // reads at start, so the choice is still there the next time.
  if (!ShowBannerDialog(this, gBannerFilename)) return;
  platform::SaveSetting(gAppName, "VeldraDesk", "BannerFilename", gBannerFilename);
  LoadBanner();
}

void frmReportTool::labNoImage_Click() {
  if (ReportSupport::WorkingRecords.Count() < 1) return;
  // The dialog hook is given just the owner window, so the file name goes in and comes back
  // through gLumImageFilename. The choice is put into the working record and is not written to the
  // settings.
  ReportSupport::gLumImageFilename = ReportSupport::WorkingRecords(1).PictureFilename;
  if (!ShowLumImageDialog(this)) return;
  ReportSupport::WorkingRecords(1).PictureFilename = ReportSupport::gLumImageFilename;
  LoadImage();
}

void frmReportTool::ShowAbout() {
  ToolVersionInfo v;
  v.ProductName = platform::ToQString(Tool.Caption);
  v.Major = VELDRA_VERSION_MAJOR;
  v.Minor = VELDRA_VERSION_MINOR;
  v.Revision = VELDRA_VERSION_REVISION;
  v.FileDescription = platform::ToQString(Tool.ToolName);
  v.LegalCopyright = QString::fromLatin1(platform::VersionInfo::LegalCopyright);
  frmRoadAbout dlg(v, this);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.exec();
}

namespace {

// Converts position and size each on its own. At 96 dpi a pixel is 15 twips, so {120, 180, 2115,
// 420} becomes 8, 12, 141, 28.
QRect twipsRect(const QRect& r) {
  return QRect(platform::TwipsToPixels(r.x()), platform::TwipsToPixels(r.y()), platform::TwipsToPixels(r.width()),
               platform::TwipsToPixels(r.height()));
}

}  // namespace

void frmReportTool::CreatePicturePane(QWidget* parent, const PicturePane& pane) {
  LEAD2 = new platform::ImageControl(parent);
  LEAD2->setObjectName(QStringLiteral("LEAD2"));
  LEAD2->setGeometry(twipsRect(pane.banner));
  LEAD1 = new platform::ImageControl(parent);
  LEAD1->setObjectName(QStringLiteral("LEAD1"));
  LEAD1->setGeometry(twipsRect(pane.picture));
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  // The placeholder is a child of its image control, so its place is relative to that control and
  // it disappears whenever the control is hidden.
  labNoBanner = new ClickLabel(QString::fromLatin1(pane.bannerText), LEAD2, [this] { labNoBanner_Click(); });
  labNoBanner->setObjectName(QStringLiteral("labNoBanner"));
  labNoBanner->setGeometry(twipsRect(pane.bannerLabel));
  labNoImage = new ClickLabel(QString::fromLatin1(pane.pictureText), LEAD1, [this] { labNoImage_Click(); });
  labNoImage->setObjectName(QStringLiteral("labNoImage"));
  labNoImage->setGeometry(twipsRect(pane.pictureLabel));
  for (QLabel* l : {labNoBanner, labNoImage}) {
    l->setFont(bold);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    platform::KeepOwnSize(*l);  // fitted to its picture box when it shows
    l->hide();
  }
  // Once a picture is shown its placeholder is hidden and can no longer be clicked; these
  // connections keep the dialogs within reach.
  connect(LEAD2, &platform::ImageControl::leftButtonClicked, this, [this] { labNoBanner_Click(); });
  connect(LEAD1, &platform::ImageControl::leftButtonClicked, this, [this] { labNoImage_Click(); });
}

// Qt keeps override cursors on a stack, so every push needs exactly one pop. The destructor does
// it even when an exception ends the build, and the deleted copy operations prevent a second pop.
frmReportTool::WaitPointer::WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

frmReportTool::WaitPointer::~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }

frmReportTool::WaitPointer frmReportTool::BeginReportBuild(const PhotometricRecord& r) {
  std::string name = r.Filename, folder, extension;
  // The full path goes in through name and the parts come back, so the caption shows the file
  // without its folder.
  ReportSupport::gsbSplitPath(name, folder, extension);
  setWindowTitle(platform::ToQString(Tool.Caption + ": ") + platform::PathToQString(name + extension));
  // The guard cannot be copied; it is built directly in the caller's variable, and the wait
  // pointer lasts as long as that variable does.
  return WaitPointer();
}

void frmReportTool::LoadReport() {
  rt::ClearVectorUpperState();
  if (!SettingsReload()) msbInitNewPhotoData();
  msbLoadReport();
  // Tests drive the shown report through the action script (none is in use otherwise).
  platform::RunScriptedActions(this, objectName());
}

// Buttons may be created in any order: index 4 on an empty list makes five slots, four of them
// null until filled. msbCopyButtonDisplay calls each slot, so a window must have created them all
// before that runs. CreateSummaryPane makes 0, 1, 2 and 4.
QPushButton* frmReportTool::CreateCopyButton(int index, QWidget* parent, int left, int top) {
  if (cmdCopy.size() <= size_t(index)) cmdCopy.resize(size_t(index) + 1);
  return cmdCopy[size_t(index)] = gfnCopyButton(parent, index, left, top, [this, index] { cmdCopy_Click(index); });
}

void frmReportTool::CreateSummaryPane(QWidget* summary, const char* bannerText, const char* pictureText,
                                      int charsCopyLeft) {
  rtbDesc = new platform::RichTextBox(summary);
  rtbDesc->setObjectName(QStringLiteral("rtbDesc"));
  rtbDesc->setGeometry(twipsRect({120, 120, 6075, 2880}));
  CreateCopyButton(0, summary, 6210, 2772);
  auto* fraTool = new QGroupBox(summary);
  fraTool->setGeometry(twipsRect({6540, 60, 2535, 3000}));
  CreatePicturePane(fraTool, {{120, 180, 2115, 420}, {120, 720, 2115, 2115}, {0, 0, 2115, 420}, {60, 60, 1995, 1095},
                              bannerText, pictureText});
  CreateCopyButton(4, fraTool, 2265, 372);
  CreateCopyButton(1, fraTool, 2265, 2607);
  rtbChars = new platform::RichTextBox(summary);
  rtbChars->setObjectName(QStringLiteral("rtbChars"));
  rtbChars->setGeometry(twipsRect({120, 3120, 4695, 3780}));
  CreateCopyButton(2, summary, charsCopyLeft, 6672);
  // The description as wide as a long file name needs with this desktop's fonts (its keyword
  // lines wrap), the picture frame moved beside it.
  const int before = rtbDesc->geometry().right();
  const QSize desc = ReportFrame::gfnTextBoxNeed(*rtbDesc, [](platform::RichTextBox& b) {
    // The box's width in pixels times 15 gives the twips in which the tab stops are reckoned; the
    // specimen name stands for a long file name.
    const rt::Array1<std::string> noLines;
    RTBModule::gsbWriteDescription(b, RTBModule::gfnTabStops(b.width() * 15.0, {0.25}),
                                   ReportFrame::gfnSpecimenFileName(), noLines, std::string());
  });
  // A height of 0 asks for growth in width alone. The frame to the right then moves by the same
  // distance as the box's right edge, which was noted before the growth.
  ReportFrame::gsbGrowWithCopyButton(*rtbDesc, QSize(desc.width(), 0), cmdCopy[0]);
  rtbDesc->SetWrapLongLines(true);
  fraTool->move(fraTool->pos() + QPoint(rtbDesc->geometry().right() - before, 0));
}

void frmReportTool::FitSummaryTexts(const std::function<void(platform::RichTextBox&)>& writeChars,
                                    platform::RichTextBox* beside, int besideCopy,
                                    const std::function<void(platform::RichTextBox&)>& writeBeside) {
  // Remembered for FitSummaryToShown, which is not told about the box. Without an earlier call
  // here, that method grows the characteristics alone.
  summaryBeside_ = beside;
  summaryBesideCopy_ = besideCopy;
  summaryBesideWhole_ = bool(writeBeside);
  // The writers read the working record: the specimen's for the while, the file's kept.
  PhotometricRecords& working = ReportSupport::WorkingRecords;
  // A full copy is taken because ReDim drops the contents. It must be put back after measuring, or
  // the report would show the specimen's figures.
  const PhotometricRecords kept = working;
  working.ReDim(1);
  working(1) = ReportFrame::gfnSummarySpecimen();
  growSummaryTexts(writeChars, writeBeside);
  working = kept;
}

void frmReportTool::FitSummaryToShown(const std::function<void(platform::RichTextBox&)>& writeChars,
                                      const std::function<void(platform::RichTextBox&)>& writeBeside) {
  // No specimen is put in here, so the writers measure the actual file's figures. The boxes may
  // then reach past their page, and FitToFonts grows the tab control and the window to match.
  growSummaryTexts(writeChars, writeBeside);
  FitToFonts();
}

void frmReportTool::growSummaryTexts(const std::function<void(platform::RichTextBox&)>& writeChars,
                                     const std::function<void(platform::RichTextBox&)>& writeBeside) {
  const int before = rtbChars->geometry().right();
  ReportFrame::gsbGrowWithCopyButton(*rtbChars, ReportFrame::gfnTextBoxNeed(*rtbChars, writeChars), cmdCopy[2]);
  if (!summaryBeside_) return;
  QWidget* copy = cmdCopy[size_t(summaryBesideCopy_)];
  // The box beside and its copy button shift by what the characteristics gained, which is 0 when
  // these already fitted, so repeated calls do not drift.
  const QPoint moved(rtbChars->geometry().right() - before, 0);
  summaryBeside_->move(summaryBeside_->pos() + moved);
  copy->move(copy->pos() + moved);
  if (!writeBeside) return;
  QSize need = ReportFrame::gfnTextBoxNeed(*summaryBeside_, writeBeside);
  if (!summaryBesideWhole_) {
    // It scrolls down: its lines as wide as they are written beside its scroll bar, and the bar.
    const int bar = summaryBeside_->verticalScrollBar()->sizeHint().width();
    // Too many lines bring up the scroll bar, which narrows the text area and can change the width
    // needed. The need is therefore measured again in a scratch box narrower by the bar: for a box
    // 300 wide and a bar of 17, it is measured at 283 and 17 is added to the result.
    if (need.height() > summaryBeside_->height()) {
      platform::RichTextBox besideBar;
      besideBar.setFont(summaryBeside_->font());
      besideBar.resize(summaryBeside_->width() - bar, summaryBeside_->height());
      need.setWidth(ReportFrame::gfnTextBoxNeed(besideBar, writeBeside).width() + bar);
    }
    need.setHeight(0);
  }
  ReportFrame::gsbGrowWithCopyButton(*summaryBeside_, need, copy);
}

void frmReportTool::LoadBanner() {
  if (LEAD2) msbLoadBanner();
}

void frmReportTool::LoadImage() {
  if (LEAD1) msbLoadImage();
}

// Copy button 4 must exist by now. CreatePicturePane does not make it, CreateSummaryPane does; the
// same holds for button 1 in msbLoadImage.
void frmReportTool::msbLoadBanner() {
  gfnLoadFittedImage(LEAD2, gBannerFilename, labNoBanner, cmdCopy[4], !CopyButtonsDisabled());
}

void frmReportTool::msbLoadImage() {
  const auto& records = ReportSupport::WorkingRecords;
  // With no record the name is empty, which avoids reading element 1 of an empty list.
  const std::string file = records.Count() < 1 ? std::string() : records(1).PictureFilename;
  gfnLoadFittedImage(LEAD1, file, labNoImage, cmdCopy[1], !CopyButtonsDisabled());
}

void frmReportTool::msbCopyButtonDisplay() {
  for (QPushButton* b : cmdCopy) b->setVisible(!CopyButtonsDisabled());
}

// The step runs from top to top, not from edge to edge: top 60, step 450 and height 375 give tops
// 60, 510, 960, 1410 and 1860, with gaps of 75.
std::array<QRect, 5> frmReportTool::ButtonColumn(int left, int top, int step, int width, int height) {
  std::array<QRect, 5> places;
  for (size_t i = 0; i < places.size(); ++i) places[i] = QRect(left, top + int(i) * step, width, height);
  return places;
}

// Needs the picture pane when called, as LEAD2 is used directly. The pictures load through the
// virtual LoadBanner and LoadImage, so a tool's overrides take effect here too.
void frmReportTool::ShowPictures(bool withBanner) {
  if (withBanner) {
    LEAD2->show();
    LoadBanner();
  } else {
    LEAD2->hide();
    // The copy button is not a child of LEAD2, so hiding the banner does not hide it.
    cmdCopy[4]->hide();
  }
  LoadImage();
}

void frmReportTool::CreateFrameButtons(QWidget* parent, const std::array<QRect, 5>& places) {
  // Places are matched to buttons by position in this table, so its order must stay that of the
  // callers' arrays. Calls through the member pointers still dispatch virtually, so an overridden
  // cmdSettings_Click or cmdCopy-style hook behind a handler is reached.
  const std::array<std::tuple<QPushButton**, const char*, const char*, void (frmReportTool::*)()>, 5> buttons{{
      {&cmdClose, "cmdClose", "Close", &frmReportTool::cmdClose_Click},
      {&cmdPrint, "cmdPrint", "Print...", &frmReportTool::cmdPrint_Click},
      {&cmdHelp, "cmdHelp", "Help", &frmReportTool::cmdHelp_Click},
      {&cmdSettings, "cmdSettings", "Settings...", &frmReportTool::cmdSettings_Click},
      {&cmdAbout, "cmdAbout", "About...", &frmReportTool::cmdAbout_Click},
  }};
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto [b, name, text, click] = buttons[i];
    *b = new QPushButton(QString::fromLatin1(text), parent);
    (*b)->setObjectName(QString::fromLatin1(name));
    (*b)->setGeometry(twipsRect(places[i]));
    // The handler is copied into the lambda under its own name, because a structured binding
    // cannot be captured directly before C++20.
    connect(*b, &QPushButton::clicked, this, [this, click = click] { (this->*click)(); });
  }
}

void frmReportTool::CreateTabs(QWidget* parent, const QRect& geometry, const std::vector<const char*>& captions) {
  sstIndoor = new QTabWidget(parent);
  sstIndoor->setObjectName(QStringLiteral("sstIndoor"));
  sstIndoor->setGeometry(geometry);
  // The pointers are kept, not the characters, so the captions must outlive the window, as string
  // literals do. SetTabVisible needs them to put a tab back.
  tabCaptions = captions;
  for (const char* caption : captions) {
    // A page is made without a parent, and addTab gives it to the tab control. tabPages keeps the
    // design order, which stays valid while tabs are taken out.
    tabPages.push_back(new QWidget);
    sstIndoor->addTab(tabPages.back(), QString::fromLatin1(caption));
  }
  // Qt emits tabBarClicked before the press changes the page, so the handler is queued to run
  // afterwards. Unlike currentChanged, it also fires for a click on the tab already shown.
  connect(sstIndoor, &QTabWidget::tabBarClicked, this,
          [this] { QMetaObject::invokeMethod(this, [this] { sstIndoor_Click(); }, Qt::QueuedConnection); });
}

// Indexes are design positions, not the control's current ones. With tabs 1 and 3 hidden, showing
// 3 counts 0 and 2 before it and inserts at position 2. removeTab does not delete the page, so its
// pointer in tabPages stays usable; asking for the present state changes nothing.
void frmReportTool::SetTabVisible(int index, bool visible) {
  QWidget* page = tabPages[size_t(index)];
  const int at = sstIndoor->indexOf(page);
  if (visible && at < 0) {
    int position = 0;
    for (int i = 0; i < index; ++i)
      if (sstIndoor->indexOf(tabPages[size_t(i)]) >= 0) ++position;
    sstIndoor->insertTab(position, page, QString::fromLatin1(tabCaptions[size_t(index)]));
  } else if (!visible && at >= 0) {
    sstIndoor->removeTab(at);
  }
}

bool frmReportTool::TabVisible(int index) const { return sstIndoor->indexOf(tabPages[size_t(index)]) >= 0; }

void frmReportTool::CreateCandelaGrid(QWidget* parent, const QRect& geometry, const QRect& noteGeometry) {
  labCdMultFactor = new QLabel(parent);
  labCdMultFactor->setObjectName(QStringLiteral("labCdMultFactor"));
  labCdMultFactor->setGeometry(noteGeometry);
  labCdMultFactor->setAlignment(Qt::AlignRight);
  labCdMultFactor->hide();
  TDBGrid1 = new platform::GridView(parent);
  TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
  TDBGrid1->setGeometry(geometry);
  TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TDBGrid1Model = new platform::UnboundGridModel(TDBGrid1);
  // The row count is read at each call, so the fetch follows later fills without being set again.
  // A place outside the current record gives an empty QVariant, which shows as a blank cell.
  TDBGrid1Model->SetFetch([this](int row, int column) {
    const int at = TDBGridApp::gfnRowFromBookmark(gCandelaRows, TDBGridApp::gfnBookmarkFromRow(row), 0);
    if (at < 0 || at >= gCandelaRows || column < 0 || column >= gCandelaCols) return QVariant();
    return QVariant(platform::ToQString(CandelaCell(at, column)));
  });
  TDBGrid1->setModel(TDBGrid1Model);
}

void frmReportTool::FillCandelaGrid(const PhotometricRecord& r, int horAngleDecimals, int vertAngleDecimals,
                                    int candelaDecimals) {
  // A cell is written when the grid first shows it: a web of 95,000 values loads without writing
  // them all.
  FillCandelaGrid(r, horAngleDecimals,
                  std::vector<std::vector<std::string>>(size_t(std::max(0, r.NumVertAngles)),
                                                        std::vector<std::string>(size_t(std::max(0, r.NumHorAngles) + 1))));
  // Has to be set after the other overload has run, since that one clears it. Angles and values
  // are captured by value, so a cell first shown much later does not need r. Rows count from 0 but
  // the arrays from 1, and column 0 is the angle: row 0, column 3 reads cd(3, 1).
  gCandelaCellText = [vert = r.VertAngles, cd = r.Candela, vertAngleDecimals, candelaDecimals](int row, int column) {
    return column == 0 ? ReportSupport::gfnFormatValue(vert(row + 1), vertAngleDecimals)
                       : ReportSupport::gfnFormatValue(cd(column, row + 1), candelaDecimals);
  };
  // At one number of decimals the widest value text is that of the largest or of the smallest value.
  double low = 0, high = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) low = std::min(low, r.Candela(h, v)), high = std::max(high, r.Candela(h, v));
  // The fill above measured empty cells, so the columns so far fit just their captions; this
  // second pass makes room for the values.
  fitCandelaColumns(int(std::max(ReportSupport::gfnFormatValue(low, candelaDecimals).size(),
                                 ReportSupport::gfnFormatValue(high, candelaDecimals).size())));
}

// All value columns get one width, the larger of the default and what the widest caption or value
// needs. Column 0 keeps its own, and columns that already have the width are left alone.
void frmReportTool::fitCandelaColumns(int valueCharacters) {
  int widest = valueCharacters;
  for (int c = 1; c < gCandelaCols; ++c)
    widest = std::max<int>(widest, TDBGrid1Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().size());
  const int width = std::max(TDBGrid1->horizontalHeader()->defaultSectionSize(), TDBGrid1->WidthForCharacters(widest));
  for (int c = 1; c < gCandelaCols; ++c)
    if (TDBGrid1->columnWidth(c) != width) TDBGrid1->setColumnWidth(c, width);
}

// Writes a cell at its first request and keeps the text for later ones. The at() calls throw on a
// place outside the grid. The returned reference holds until the next fill replaces the cells.
const std::string& frmReportTool::CandelaCell(int row, int column) {
  std::string& cell = gCandelaCells.at(size_t(row)).at(size_t(column));
  if (cell.empty() && gCandelaCellText) cell = gCandelaCellText(row, column);
  return cell;
}

void frmReportTool::FillCandelaGrid(const PhotometricRecord& r, int horAngleDecimals,
                                    std::vector<std::vector<std::string>> cells) {
  // Cleared first, so that a writer from an earlier record cannot fill cells this fill means to be
  // blank.
  gCandelaCellText = nullptr;
  labCdMultFactor->setText(platform::ToQString(ReportSupport::gfnMultiplierNote(r.Multiplier)));
  labCdMultFactor->setVisible(r.Multiplier != 1);
  gCandelaCols = r.NumHorAngles + 1;
  gCandelaRows = r.NumVertAngles;
  // Counts and cells are replaced together before the model gets its new size, because the grid
  // may then ask for cells and CandelaCell must find them.
  gCandelaCells = std::move(cells);
  // Five horizontal angles make six columns. A settings reload of the same file meets neither
  // condition and keeps its columns, whereas a record replaced by DATACHANGED rebuilds them even
  // at six.
  if (GridColumnCount != gCandelaCols || mDataChanged == -1) {
    mDataChanged = 0;
    // The first caption is empty because column 0 holds the vertical angles.
    QStringList captions{QString()};
    for (int h = 1; h <= r.NumHorAngles; ++h)
      captions << platform::ToQString(ReportSupport::gfnFormatValue(r.HorAngles(h), horAngleDecimals));
    TDBGrid1Model->SetCaptions(captions);
    TDBGrid1Model->SetSize(gCandelaRows, gCandelaCols);
    TDBGrid1->SetFrozenColumns(1);
    GridColumnCount = gCandelaCols;
    ++GridRebuilds;
  } else {
    TDBGrid1Model->SetSize(gCandelaRows, gCandelaCols);  // the cells are asked for again
  }
  std::size_t widest = 0;
  for (const auto& row : gCandelaCells)
    for (std::size_t c = 1; c < row.size(); ++c) widest = std::max(widest, row[c].size());
  fitCandelaColumns(int(widest));
}
