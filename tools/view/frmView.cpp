/*
 * Runs the viewer's main window: it takes commands from the host program, loads a photometric
 * record and shows it as keywords, candela table, 2-D plot and 3-D solid. A timer polls for
 * commands, and msbCmd hands them to the handlers. START and DATACHANGED lead to mfnLoadData,
 * which prepares record 1 of ScratchRecords, sets DataLoaded and fills the tabs. On START the 3-D
 * view is made after that, once the window is exposed. The record, curve choices and colours are
 * TView globals, shared with the settings dialog and the 3-D view.
 */
#include "tools/view/frmView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "platform/ScriptedActions.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/frmRoadAbout.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/VectorState.h"
#include "tools/view/dlgSettings.h"

using platform::TwipsToPixels;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// One piece of text at the end of a rich-text box, in a colour, bold or not. The text is shown as
// it is: keyword lines and paths come from files and are never taken for markup.
void writeShown(platform::RichTextBox& box, const QString& piece, long color, bool bold) {
  // The length before the append is where the new piece begins, so the selection colours that
  // piece alone. The empty selection at the end leaves nothing marked for the user.
  const int start = int(box.Text().size());
  box.Append(piece);
  box.Select(start, int(piece.size()));
  box.SetSelColor(color);
  box.SetSelBold(bold);
  box.Select(int(box.Text().size()), 0);
}
void write(platform::RichTextBox& box, const std::string& text, long color, bool bold) {
  writeShown(box, platform::ToQString(text), color, bold);
}

// Both separators count: "C:\data\a.ies" and "data/a.ies" give "a.ies", and a name without either
// comes back whole.
std::string fileNameOf(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

QColor textColor(long rgb) { return platform::ColorFromRGB(rgb); }

void setTextColor(QLineEdit* box, long rgb) {
  QPalette p = box->palette();
  p.setColor(QPalette::Text, textColor(rgb));
  box->setPalette(p);
}

}  // namespace

// Order matters here. The widgets come before the signals, so that their starting values set off
// no handler of this window; the 3-D controls need frameOrient, the check boxes and Canvas3D; and
// the height fitting comes last, to take in all of them.
frmView::frmView(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("View Tool"));
  auto* body = new QWidget(this);
  setCentralWidget(body);
  resize(TwipsToPixels(startWidthTwips), TwipsToPixels(startHeightTwips));

  tabCore = new QTabWidget(body);
  tabCore->setGeometry(twips(60, 60, 8205, 6615));
  // Tab 0: keywords.
  auto* tab0 = new QWidget;
  rtbDesc = new platform::RichTextBox(tab0);
  rtbDesc->setGeometry(twips(120, 60, 5445, 270));
  rtbDesc->setReadOnly(true);
  rtbKeywords = new platform::RichTextBox(tab0);
  rtbKeywords->setGeometry(twips(120, 330, 5445, 5835));
  rtbKeywords->setReadOnly(true);
  tabCore->addTab(tab0, QStringLiteral("Keywords"));
  // Tab 1: the candela table.
  auto* tab1 = new QWidget;
  Label9 = new QLabel(QStringLiteral("Vertical Angles           Horizontal Angles"), tab1);
  Label9->move(TwipsToPixels(120), TwipsToPixels(60));
  labMult = new QLabel(QStringLiteral("Multiplier=1"), tab1);
  // Each caption of the line starts after the one before it ends, at this desktop's fonts.
  labMult->move(std::max(TwipsToPixels(3060), Label9->x() + Label9->sizeHint().width() + 8), TwipsToPixels(60));
  // Reserves room for a long multiplier, since msbFillCandelaGrid changes the text after Label11
  // has been placed.
  labMult->setMinimumWidth(labMult->fontMetrics().horizontalAdvance(QStringLiteral("Multiplier=0.000001")));
  Label11 = new QLabel(QStringLiteral("Max. Cd."), tab1);
  Label11->setStyleSheet(QStringLiteral("color: rgb(255, 0, 255);"));
  Label11->move(std::max(TwipsToPixels(4680), labMult->x() + labMult->minimumWidth() + 8), TwipsToPixels(60));
  TDBGrid1 = new platform::GridView(tab1);
  TDBGrid1->setGeometry(twips(120, 300, 5475, 5895));
  gridModel = new platform::UnboundGridModel(this);
  TDBGrid1->setModel(gridModel);
  TDBGrid1->SetFrozenColumns(1);
  TDBGrid1->verticalHeader()->hide();
  tabCore->addTab(tab1, QStringLiteral("Candela"));
  // Tab 2: the 2-D plot.
  auto* tab2 = new QWidget;
  rdo2DPolar = new QRadioButton(QStringLiteral("Polar"), tab2);
  rdo2DPolar->move(TwipsToPixels(180), TwipsToPixels(60));
  rdo2DCartesian = new QRadioButton(QStringLiteral("Cartesian"), tab2);
  rdo2DCartesian->move(TwipsToPixels(1200), TwipsToPixels(60));
  Label6 = new QLabel(QStringLiteral("Double-click angle to set color."), tab2);
  Label6->move(TwipsToPixels(2700), TwipsToPixels(60));
  Canvas2d = new platform::PictureBox(tab2);
  Canvas2d->setGeometry(twips(120, 360, 5500, 5535));
  Canvas2d->surface().BackColor = platform::RGBFromColor(palette().color(QPalette::Base));
  tabCore->addTab(tab2, QStringLiteral("2D"));
  // Tab 3: the 3-D view.
  auto* tab3 = new QWidget;
  chkTumble = new QCheckBox(QStringLiteral("Tumble"), tab3);
  chkTumble->setToolTip(QStringLiteral("Spin the Horizontal plane"));
  chkFixture = new QCheckBox(QStringLiteral("Fixture"), tab3);
  chkFixture->setToolTip(QStringLiteral("Show fixture dimensions"));
  chkFixture->setChecked(true);
  chkHUD = new QCheckBox(QStringLiteral("HUD"), tab3);
  chkHUD->setToolTip(QStringLiteral("Heads Up Display"));
  chkHUD->setChecked(true);
  chkMaxx = new QCheckBox(QStringLiteral("Maximum Candela"), tab3);
  chkMaxx->setToolTip(QStringLiteral("Show Max Candela(s)"));
  chkMaxx->setStyleSheet(QStringLiteral("color: rgb(255, 0, 255);"));
  // x holds the designed start in twips: 100, 1100, 2100 and 3100. after holds the pixel where the
  // previous box ends, plus a gap of 4. The larger one wins, so wide fonts push the boxes to the
  // right instead of letting them overlap.
  int x = 100, after = 0;
  for (QCheckBox* c : {chkTumble, chkFixture, chkHUD, chkMaxx}) {
    // Each box as wide as its text, starting after the one before it ends.
    c->setGeometry(std::max(TwipsToPixels(x), after), TwipsToPixels(60), c->sizeHint().width(), c->sizeHint().height());
    after = c->geometry().right() + 1 + 4;
    x += 1000;
  }
  Canvas3D = new platform::PictureBox(tab3);
  Canvas3D->setGeometry(twips(120, 360, 5475, 5835));
  Canvas3D->surface().BackColor = 0;
  Canvas3D->surface().Cls();
  tabCore->addTab(tab3, QStringLiteral("3D"));
  tabCore->setCurrentIndex(2);

  butClose = new QPushButton(QStringLiteral("Close"), body);
  cmdAbout = new QPushButton(QStringLiteral("About..."), body);
  butSetting = new QPushButton(QStringLiteral("Settings..."), body);
  butHelp = new QPushButton(QStringLiteral("Help"), body);
  int y = 60;
  for (QPushButton* b : {butClose, cmdAbout, butSetting, butHelp}) {
    b->setGeometry(twips(9300, y, 1272, 312));
    y += 420;
  }

  frame2D = new QFrame(body);
  frame2D->setGeometry(twips(9120, 1860, 1455, 3495));
  auto* rows = new QGridLayout(frame2D);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  rows->addWidget(new QLabel(QStringLiteral("Vert. Plane")), 0, 0, 1, 3);
  // Counts down so that the maximum, entry 3, lands on row 1 and entry 0 on row 4.
  for (int i = 3; i >= 0; --i) {
    const int row = 4 - i;
    chkVert[i] = new QCheckBox;
    txtVert[i] = new QLineEdit(QStringLiteral("0"));
    txtVertFar[i] = new QLineEdit(QStringLiteral("180"));
    txtVertFar[i]->setReadOnly(true);
    // The maximum's row has no far plane: its "Max." takes that room, so that the text fits.
    rows->addWidget(chkVert[i], row, 0, 1, i == 3 ? 2 : 1);
    rows->addWidget(txtVert[i], row, i == 3 ? 2 : 1);
    if (i != 3)
      rows->addWidget(txtVertFar[i], row, 2);
    else
      txtVertFar[i]->setParent(frame2D);
  }
  txtVert[3]->setReadOnly(true);
  // The far box of the maximum is out of sight but must exist: showChoiceRows writes to all four.
  txtVertFar[3]->hide();
  chkVert[3]->setText(QStringLiteral("Max."));
  rows->addWidget(new QLabel(QStringLiteral("Horiz. Cone")), 5, 0, 1, 3);
  for (int i = 3; i >= 0; --i) {
    const int row = 9 - i;
    chkHorz[i] = new QCheckBox;
    txtHorz[i] = new QLineEdit(QStringLiteral("0"));
    rows->addWidget(chkHorz[i], row, 0, 1, i == 3 ? 2 : 1);
    rows->addWidget(txtHorz[i], row, i == 3 ? 2 : 1);
  }
  txtHorz[3]->setReadOnly(true);
  chkHorz[3]->setText(QStringLiteral("Max."));
  for (QLineEdit* box : {txtVert[0], txtVert[1], txtVert[2], txtVert[3], txtVertFar[0], txtVertFar[1], txtVertFar[2],
                         txtVertFar[3], txtHorz[0], txtHorz[1], txtHorz[2], txtHorz[3]})
    box->installEventFilter(this);
  frame2D->hide();
  frameOrient = new QFrame(body);
  frameOrient->setGeometry(twips(9120, 1860, 1470, 2415));
  Picture1 = new QWidget(body);
  Picture1->setGeometry(twips(9120, 5460, 1335, 795));
  Picture1->setAutoFillBackground(true);
  Picture1->setStyleSheet(QStringLiteral("background: black;"));
  cmdCopy = new QPushButton(QStringLiteral("Copy"), body);
  cmdCopy->setGeometry(twips(8340, 6360, 315 * 3, 315));
  cmdCopy->setToolTip(QStringLiteral("Copy"));
  imgResize = new QLabel(body);
  imgResize->setGeometry(twips(10320, 6540, 210, 210));
  sstBar = statusBar();
  // The size-grip picture is imgResize.
  sstBar->setSizeGripEnabled(false);
  // These two hidden boxes keep text: txtCmds collects the commands and notes on their outcome,
  // txtFiles the names of the received records.
  txtCmds = new QPlainTextEdit(body);
  txtCmds->hide();
  txtFiles = new QPlainTextEdit(body);
  txtFiles->hide();

  // The controls answer to their form names (scripted actions find them so).
  const std::pair<QWidget*, const char*> names[] = {{tabCore, "tabCore"},   {cmdCopy, "cmdCopy"},
                                                    {butClose, "butClose"}, {cmdAbout, "cmdAbout"},
                                                    {butSetting, "butSetting"}, {butHelp, "butHelp"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

  connect(tabCore, &QTabWidget::currentChanged, this, [this] { tabCore_Click(); });
  connect(butClose, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
  connect(butSetting, &QPushButton::clicked, this, [this] { butSetting_Click(); });
  connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  // A switch toggles both buttons; passing over the one that goes off leaves one repaint a switch.
  connect(rdo2DPolar, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    TView::PlotPolar = true;
    Canvas2d_Paint();
  });
  connect(rdo2DCartesian, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    TView::PlotPolar = false;
    Canvas2d_Paint();
  });
  for (int i = 0; i <= 3; ++i) {
    // filling_ holds back the repaint alone; showChoiceRows paints once itself when its rows are
    // set.
    connect(chkVert[i], &QCheckBox::toggled, this, [this, i](bool on) {
      TView::VertPlaneChoices[i].Checked = on ? 1 : 0;
      if (!filling_) Canvas2d_Paint();
    });
    connect(chkHorz[i], &QCheckBox::toggled, this, [this, i](bool on) {
      TView::HorzConeChoices[i].Checked = on ? 1 : 0;
      if (!filling_) Canvas2d_Paint();
    });
    connect(txtVert[i], &QLineEdit::textChanged, this, [this, i] { txtVert_Change(i); });
    connect(txtHorz[i], &QLineEdit::textChanged, this, [this, i] { txtHorz_Change(i); });
  }

  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
  // Closes the tool 60 seconds after the timer is started, unless it is stopped before, as
  // handleStart does.
  tmrSuicide.setInterval(60000);
  tmrSuicide.setSingleShot(true);
  connect(&tmrSuicide, &QTimer::timeout, this, [this] { tmrSuicide_Timer(); });
  // At 50 ms the tumble makes up to 20 steps a second. msbBuild3D and tabCore_Click start this
  // timer.
  tmrRotateIncrement.setInterval(50);
  // The orientation boxes, scroll bars, zoom buttons, the tumble and the canvas's events.
  TView::gsbBuild3DControls(*this);
  // The design's heights are the least: each button, box and frame as tall as this desktop's
  // fonts need (a frame as tall as its rows).
  platform::FitChildHeights(*body);
}

frmView::~frmView() = default;

// ---- Host link -------------------------------------------------------------------------------------

void frmView::Form_Load() {
  // Embeds when the run both asks for it and names a host window; otherwise the tool stays a
  // window of its own.
  if (TView::Run.EmbedFlag && TView::Run.HostWindow != 0) platform::Windows::Embed(this, TView::Run.HostWindow);
  platform::Windows::Publish(this);
  ToolFrame::gsbStartPolling(tmrDataExchange, TView::ToolName, TView::Run.InstanceKey);
  platform::WatchScriptedActions(this, QStringLiteral("frmView"));
}

void frmView::appendCmds(const std::string& text) {
  // insertPlainText writes at the cursor, so the cursor is first moved to the end to keep the log
  // in order.
  txtCmds->moveCursor(QTextCursor::End);
  txtCmds->insertPlainText(platform::NamesToQString(text));  // a command may name a file
}

void frmView::showFiles() {
  std::string list;
  for (int i = 1; i <= TView::ReceivedRecords.Count(); ++i) list += TView::ReceivedRecords(i).Filename + "\r\n";
  txtFiles->setPlainText(platform::NamesToQString(list));
}

// Returns true with one record in both arrays: ReceivedRecords holds the record as received,
// ScratchRecords the working one that mfnLoadData prepares for display. A negative code means that
// no photometric was found, a positive one that the read failed; both, like an exception, show a
// message, close the tool and return false.
bool frmView::msbGetData() {
  try {
    std::string message;
    const int code = ToolFrame::gfnReadRecordsInto(TView::ScratchRecords, message);
    if (code < 0) {
      rt::MsgBox("No photometric was found in the calling application. Please try again.",
                 rt::vbExclamation + rt::vbSystemModal, "View Tool");
      closeTool();
      return false;
    }
    if (code > 0) {
      rt::MsgBox("A problem occured while attempt to retrieve data from the calling application: " + message +
                     ". Please try again.",
                 rt::vbExclamation + rt::vbSystemModal, "View Tool");
      closeTool();
      return false;
    }
    TView::ReceivedRecords.ReDim(1);
    ToolFrame::gsbCopyRecord(TView::ScratchRecords, 1, TView::ReceivedRecords, 1, 0);
    ToolFrame::gsbCopyRecord(TView::ReceivedRecords, 1, TView::ScratchRecords, 1, -1);
    showFiles();
    return true;
  } catch (...) {
    rt::MsgBox("Error in GetData routines. now closing.");
    closeTool();
    return false;
  }
}

void frmView::mfnLoadData() {
  rt::ClearVectorUpperState();
  try {
    TView::gsbExpandWeb();
    TView::gsbFindDecimals(TView::ScratchRecords(1));
    // Set before the tabs are filled, because msbShowPlotChoices ends in a 2-D paint and
    // Canvas2d_Paint returns at once while this is false.
    TView::DataLoaded = true;
    msbShowPlotChoices();
    msbBuild3D();
    msbFillCandelaGrid();
    msbShowKeywords();
    setWindowTitle(QString::fromLatin1(TView::ToolName) + QChar(' ') +
                   platform::PathToQString(fileNameOf(TView::ScratchRecords(1).Filename)));
  } catch (...) {
    // The preparation ends here; the steps after the failure are skipped.
  }
}

void frmView::tmrDataExchange_Timer() {
  // closed_ keeps a command from being fetched once the window has closed. msbCmd runs when the
  // poll returns true, with the command in lastCommand.
  if (!closed_ && ToolFrame::gfnPollInto(TView::ToolName, TView::Run.InstanceKey, lastCommand)) msbCmd();
}

void frmView::tmrSuicide_Timer() {
  tmrSuicide.stop();
  closeTool();
}

void frmView::msbCmd() {
  // A copy, because handleStart lets events run: a poll in that time can overwrite lastCommand
  // while this command is still being handled.
  const std::string command = lastCommand;
  appendCmds(command + "\r\n");
  // Every other word ("UNSAVED", "LOADEDCOUNT" ...) only reaches the log.
  ToolFrame::gfnRunCommand(command, {{"DATACHANGED", [this] { handleDataChanged(); }},
                                     {"START", [this] { handleStart(); }},
                                     {"MOVEWIN", [this, &command] { handleMoveWin(command); }},
                                     {"CLOSE",
                                      [this] {
                                        // Rejecting an open dialog ends its exec(), so that
                                        // cmdAbout_Click or butSetting_Click can return while the
                                        // tool closes.
                                        if (openDialog) openDialog->reject();
                                        closeTool();
                                      }},
                                     {"DELETEFILE", [this, &command] { handleDeleteFile(command); }}});
}

void frmView::handleMoveWin(const std::string& command) {
  // Passes the starting size and the remembered size in pixels; a false result leaves the layout
  // as it is.
  if (!ToolFrame::gfnMoveOwnWindow(this, command, TwipsToPixels(startWidthTwips), TwipsToPixels(startHeightTwips),
                                   TwipsToPixels(rememberedWidthTwips), TwipsToPixels(rememberedHeightTwips)))
    return;
  if (isVisible()) msbResize();
}

void frmView::handleDeleteFile(const std::string& command) {
  // Skips "DELETEFILE" and one separator, 11 characters in all: "DELETEFILE C:\a.ies" gives
  // "C:\a.ies". A command with nothing after them gives an empty path.
  const std::string path = command.size() > 11 ? command.substr(11) : std::string();
  const QString plain = rtbKeywords->Text();
  rtbKeywords->Clear();
  rtbKeywords->Append(plain + QStringLiteral("got delfile for ") + platform::PathToQString(path));
  // The tool closes if the deleted file is the one on show; case and blanks at the ends do not
  // count.
  if (TView::ScratchRecords.Count() >= 1 &&
      rt::UCase(rt::Trim(path)) == rt::UCase(rt::Trim(TView::ScratchRecords(1).Filename)))
    closeTool();
}

// The window is shown and its events are run before the load, so it is on screen while the record
// is prepared. view3D is null during that load, so msbBuild3D builds no solid yet; make3DView does
// it later.
void frmView::handleStart() {
  tmrSuicide.stop();
  // Each "START" makes a new view; the old one goes now, so that the load does not build its lists.
  view3D.reset();
  tabCore->setCurrentIndex(3);
  // Called directly because currentChanged does not fire when tab 3 is already the current one.
  tabCore_Click();
  show();
  QCoreApplication::processEvents();
  // The events just run may have included a close, by the user or by a command.
  if (closed_) return;
  mfnLoadData();
  make3DViewOnceShown();
}

void frmView::make3DViewOnceShown() {
  // Whichever of the exposure callback and cmdCopy_Click comes first makes the view and clears
  // this flag; the other then finds nothing to do.
  view3DWaits_ = true;
  platform::Windows::AfterExposed(this, [this] { make3DView(); });
}

void frmView::make3DView() {
  if (!view3DWaits_ || closed_) return;
  view3DWaits_ = false;
  view3D = TView::gfnNew3DView(Canvas3D);
  // InitGL sets the view up, msbBuild3D then builds the solid through InitWEB, and Draw shows it.
  // Without data the solid is left out here, and mfnLoadData builds it when a record arrives.
  view3D->InitGL();
  if (TView::DataLoaded) msbBuild3D();
  view3D->Draw();
}

// Changes nothing on show unless the read succeeds and at least one new record has the file name
// of a received one; each outcome is noted in the command log.
void frmView::handleDataChanged() {
  // The new records are read into an array of their own: the shown record changes only when the
  // read succeeds, so a failed re-read never leaves a half-read record on the tabs.
  PhotometricRecords fresh;
  std::string message;
  const int code = ToolFrame::gfnReadRecordsCaught(fresh, message);
  if (code != 0) {
    // The code as plain text: the comparison tool's log puts a blank before a code of 0 and up.
    appendCmds("No data or error " + std::to_string(code) + message);
    return;
  }
  PhotometricRecords working;
  bool matched = false;
  for (int d = 1; d <= TView::ReceivedRecords.Count(); ++d) {
    ToolFrame::gsbCopyRecord(TView::ReceivedRecords, d, working, d, 0);
    // The received record was copied first, and a new one with exactly the same file name goes
    // over it. If two new records share the name, the last one wins.
    for (int j = 1; j <= fresh.Count(); ++j)
      if (fresh(j).Filename == TView::ReceivedRecords(d).Filename) {
        ToolFrame::gsbCopyRecord(fresh, j, working, d, 0);
        matched = true;
      }
  }
  if (!matched) {
    appendCmds("Data received but not used");
    return;
  }
  // Emptied first so that no old record is left behind the new ones.
  TView::ScratchRecords.ReDim(0);
  for (int d = 1; d <= working.Count(); ++d) ToolFrame::gsbCopyRecord(working, d, TView::ScratchRecords, d, -1);
  appendCmds("Updated data received and used");
  if (view3D) {
    // Release and setup come before mfnLoadData, because its msbBuild3D calls InitWEB on this view
    // and needs it ready.
    view3D->ReleaseGL();
    view3D->InitGL();
  }
  mfnLoadData();
  Canvas2d_Paint();
  if (view3D) view3D->Draw();
  showFiles();
}

void frmView::closeTool() {
  if (closed_) return;
  close();
}

void frmView::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // Set before the other steps, so that a second close arriving during them does not repeat them.
  closed_ = true;
  tmrDataExchange.stop();
  tmrSuicide.stop();
  tmrRotateIncrement.stop();
  // With an empty key there is no host to tell, and the window size is not saved either.
  if (!TView::Run.HostCommandKey.empty()) {
    ToolFrame::gsbPostCloseRemove(TView::Run.HostCommandKey, TView::ToolName, TView::Run.InstanceKey);
    TView::gsbSaveFormSize(platform::PixelsToTwips(width()), platform::PixelsToTwips(height()));
  }
  if (view3D) view3D->ReleaseGL();
  event->accept();
  // Ends the event loop directly, without relying on Qt to notice that the last window has closed.
  QCoreApplication::quit();
}

void frmView::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  msbResize();
}

void frmView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// Lays the window out by hand in twips: a width of 10000 gives a tab control of 8335 and a keyword
// box of 8035. Below the least height or width the controls stay where they are, since these
// differences would become too small or negative.
void frmView::msbResize() {
  if (!isVisible()) return;
  const int W = platform::PixelsToTwips(width()), H = platform::PixelsToTwips(height());
  if (H < TView::MinFormHeight || W < TView::MinFormWidth) return;
  auto px = [](int t) { return TwipsToPixels(t); };
  tabCore->resize(px(W - 1665), px(H - 630));
  const int TW = W - 1665, TH = H - 630;
  rtbKeywords->resize(px(TW - 300), px(TH - 780));
  TDBGrid1->resize(px(TW - 270), px(TH - 780));
  Canvas3D->resize(px(TW - 270), px(TH - 780));
  cmdCopy->move(px(TW + 135), px(H - 885));
  imgResize->move(px(W - 330), px(H - 705));
  Picture1->move(px(W - 1530), px(H - 1785));
  // The buttons follow the right edge, so x is new and y is kept.
  for (QPushButton* b : {butClose, cmdAbout, butSetting, butHelp}) b->move(px(W - 1470), b->y());
  frameOrient->move(px(W - 1530), frameOrient->y());
  frame2D->move(px(W - 1470), frame2D->y());
  // The plot stays square, as large as the smaller side of the keyword box allows, and is
  // repainted for its new size.
  const int side = std::min(rtbKeywords->width(), rtbKeywords->height());
  Canvas2d->resize(side, side);
  Canvas2d_Paint();
}

// ---- Tabs ---------------------------------------------------------------------------------------------

void frmView::msbShowKeywords() {
  const PhotometricRecord& r = TView::ScratchRecords(1);
  rtbKeywords->Clear();
  writeShown(*rtbKeywords, platform::PathToQString(r.Filename) + QStringLiteral("\r\n"), 0, false);
  for (int i = 1; i <= r.Keywords.Count(); ++i) {
    const std::string& line = r.Keywords(i);
    const int cls = TView::gfnKeywordClass(line);
    const auto close = line.find(']');
    // The file's own text, by the rule of header lines; the keyword's "]" is the first one
    // shown, whichever way the line reads.
    const QString shown = platform::HeaderToQString(line);
    if (cls == IesKeywords::kFormatLine) {
      writeShown(*rtbKeywords, shown, 0, true);
    } else if (cls == IesKeywords::kInvalid && close == std::string::npos) {
      // An invalid line with no "]" has no keyword part to set apart, so the whole line takes the
      // colour.
      writeShown(*rtbKeywords, QStringLiteral("\r\n") + shown, TView::KeywordClassColor(cls), false);
    } else {
      // The cut is looked up in the shown text, where positions can differ from those in the raw
      // bytes. "[TEST] 123" gives p = 6: "[TEST]" goes in bold in its class colour and " 123" in
      // black. A line without "]" gives 0 and is all black.
      const qsizetype p = close == std::string::npos ? 0 : shown.indexOf(QLatin1Char(']')) + 1;
      writeShown(*rtbKeywords, QStringLiteral("\r\n") + shown.left(p), TView::KeywordClassColor(cls), true);
      writeShown(*rtbKeywords, shown.mid(p), 0, false);
    }
  }
  rtbDesc->Clear();
  write(*rtbDesc, "Colors: IESNA defined", 0, false);
  write(*rtbDesc, " User defined", TView::KeywordClassColor(IesKeywords::kUser), false);
  write(*rtbDesc, " Deprecated", TView::KeywordClassColor(IesKeywords::kDeprecated), false);
  write(*rtbDesc, " Invalid", TView::KeywordClassColor(IesKeywords::kInvalid), false);
}

void frmView::msbFillCandelaGrid() {
  const PhotometricRecord& r = TView::ScratchRecords(1);
  labMult->setText(platform::ToQString(TView::gfnMultiplierText(r)));
  labMult->adjustSize();
  QStringList captions{QStringLiteral(" ")};
  for (int c = 1; c <= r.NumHorAngles; ++c) captions << platform::ToQString(TView::gfnColumnHeading(r, c));
  const QColor keystone = palette().color(QPalette::Active, QPalette::Mid);
  // The grid calls these three functions later, when it needs a cell, so they look up
  // ScratchRecords(1) anew instead of holding r, which would dangle once the array is rebuilt. The
  // catches keep exceptions from passing through Qt's event handling, which does not support them;
  // a failing cell stays empty.
  gridModel->SetFetch([](int row, int column) -> QVariant {
    try {
      return platform::ToQString(TView::gfnCellText(TView::ScratchRecords(1), row, column));
    } catch (...) {
      return {};
    }
  });
  gridModel->SetBackground([keystone](int row, int column) -> QVariant {
    if (column == 0) return keystone;
    try {
      if (TView::gfnIsMaxCell(TView::ScratchRecords(1), row, column)) return QColor(255, 0, 255);
    } catch (...) {
    }
    return {};
  });
  gridModel->SetTip([](int row, int column) -> QVariant {
    try {
      const std::string tip = TView::gfnCellTip(TView::ScratchRecords(1), row, column);
      return tip.empty() ? QVariant() : QVariant(platform::ToQString(tip));
    } catch (...) {
      return {};
    }
  });
  // One row for each vertical angle and one column for each horizontal one, plus the angle column:
  // 19 vertical and 5 horizontal angles make 19 rows and 6 columns, which matches the number of
  // captions.
  gridModel->SetSize(r.NumVertAngles, r.NumHorAngles + 1);
  gridModel->SetCaptions(captions);
  TDBGrid1->setColumnWidth(0, TwipsToPixels(600));
  // Fitting reads every cell's text; on another tab the Candela tab's click fits the columns
  // before the grid is seen.
  if (tabCore->currentIndex() == 1) TDBGrid1->FitColumns(1, TwipsToPixels(750));
}

void frmView::msbShowPlotChoices() {
  try {
    const PhotometricRecord& r = TView::ScratchRecords(1);
    if (r.PhotometricType == Photometric::TypeC) rdo2DPolar->setChecked(true);
    else rdo2DCartesian->setChecked(true);
    // The toggled handlers set this too, but they do not fire when the right button was already
    // on.
    TView::PlotPolar = rdo2DPolar->isChecked();
    // Entry 3 follows the record's maximum. A plane stands at one horizontal angle and a cone at
    // one vertical angle, so each takes the matching half of the maximum's position.
    TView::VertPlaneChoices[3].Angle = r.MaxCandelaHorAngle;
    TView::HorzConeChoices[3].Angle = r.MaxCandelaVertAngle;
    showChoiceRows();
  } catch (...) {
    rt::MsgBox("doed on loading tab 2D");
  }
}

void frmView::showChoiceRows() {
  // Without this flag a changed text would run txtVert_Change or txtHorz_Change, which read the
  // shown text back into the entry and repaint, and the first also saves. One paint at the end
  // serves all the rows.
  filling_ = true;
  for (int i = 0; i <= 3; ++i) {
    const auto& p = TView::VertPlaneChoices[i];
    chkVert[i]->setChecked(p.Checked == 1);
    txtVert[i]->setText(platform::ToQString(TView::gfnAngleText(p.Angle)));
    // The other half of the same plane lies 180 degrees on: an angle of 45 shows 225.
    txtVertFar[i]->setText(platform::ToQString(TView::gfnAngleText(p.Angle + 180)));
    setTextColor(txtVert[i], p.Color);
    setTextColor(txtVertFar[i], p.Color);
    const auto& c = TView::HorzConeChoices[i];
    chkHorz[i]->setChecked(c.Checked == 1);
    txtHorz[i]->setText(platform::ToQString(TView::gfnAngleText(c.Angle)));
    setTextColor(txtHorz[i], c.Color);
  }
  filling_ = false;
  Canvas2d_Paint();
}

void frmView::txtVert_Change(int i) {
  if (filling_) return;
  const std::string text = txtVert[i]->text().toStdString();
  if (!rt::IsNumeric(text)) return;  // the entry keeps its angle
  float angle;
  try {
    angle = rt::CSng(text);
  } catch (const rt::RuntimeError&) {
    return;
  }
  TView::VertPlaneChoices[i].Angle = angle;
  txtVertFar[i]->setText(platform::ToQString(TView::gfnAngleText(angle + 180)));
  TView::gsbSaveViewSettings();
  Canvas2d_Paint();
}

bool frmView::eventFilter(QObject* watched, QEvent* event) {
  // A click selects the whole angle, so that a typed one replaces it. The press is taken here
  // (the box has the focus by then): the box's own press would place the caret, and a press
  // inside a selection would clear it at the release.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    for (int i = 0; i <= 3; ++i) {
      if (watched == txtVert[i]) {
        txtVert_Click(i);
        return true;
      }
      if (watched == txtHorz[i]) {
        txtHorz_Click(i);
        return true;
      }
    }
  // The first press of a double-click has already selected the angle; this opens the colour picker
  // and keeps the event from the box. The far boxes answer to the double-click alone.
  if (event->type() == QEvent::MouseButtonDblClick)
    for (int i = 0; i <= 3; ++i) {
      if (watched == txtVert[i] || watched == txtVertFar[i]) {
        pickCurveColor(true, i);
        return true;
      }
      if (watched == txtHorz[i]) {
        pickCurveColor(false, i);
        return true;
      }
    }
  return QMainWindow::eventFilter(watched, event);
}

void frmView::txtVert_Click(int i) { txtVert[i]->selectAll(); }

void frmView::txtHorz_Click(int i) { txtHorz[i]->selectAll(); }

void frmView::pickCurveColor(bool vertical, int i) {
  // A reference into the choice list, so the picked colour lands there directly, ready for the
  // save below.
  long& colour = vertical ? TView::VertPlaneChoices[i].Color : TView::HorzConeChoices[i].Color;
  ReportSupport::gfnPickColor(this, colour);  // a cancel keeps the colour
  if (vertical) {
    setTextColor(txtVert[i], colour);
    setTextColor(txtVertFar[i], colour);
  } else {
    setTextColor(txtHorz[i], colour);
  }
  TView::gsbSaveViewSettings();
  Canvas2d_Paint();
}

void frmView::txtHorz_Change(int i) {
  if (filling_) return;
  const std::string text = txtHorz[i]->text().toStdString();
  if (!rt::IsNumeric(text)) return;
  try {
    TView::HorzConeChoices[i].Angle = rt::CSng(text);
  } catch (const rt::RuntimeError&) {
    return;
  }
  Canvas2d_Paint();
}

void frmView::msbBuild3D() {
  try {
    // view3D is null while handleStart loads the record; make3DView calls this again once the view
    // exists.
    if (view3D) view3D->InitWEB();
    if (chkTumble->isChecked()) tmrRotateIncrement.start();
  } catch (...) {
  }
}

void frmView::tabCore_Click() {
  const int tab = tabCore->currentIndex();
  frame2D->setVisible(tab == 2);
  frameOrient->setVisible(tab == 3);
  // Leaving the 3-D tab stops the tumble, and coming back restarts it if the box is checked.
  if (tab == 3 && chkTumble->isChecked()) tmrRotateIncrement.start();
  else tmrRotateIncrement.stop();
  if (tab == 1) {
    const int w = int(1.1 * QFontMetrics(font()).horizontalAdvance(QStringLiteral("10000.00")));
    TDBGrid1->FitColumns(1, w);
    TDBGrid1->setFocus();
  }
  if (tab == 2) Canvas2d_Paint();
}

void frmView::Canvas2d_Paint() {
  // Callers need not check for a record: before the first load, or with an empty array, this does
  // nothing.
  if (!TView::DataLoaded || TView::ScratchRecords.Count() < 1) return;
  try {
    std::string message;
    CandelaPlot::gsbPlotCandela(Canvas2d->surface(), TView::ScratchRecords(1),
                                TView::gfnPlotRequest(TView::ScratchRecords(1)), message);
    Canvas2d->update();
  } catch (...) {
    rt::MsgBox("err in Canvas2D.paint");
  }
}

void frmView::cmdCopy_Click() {
  // Copies what the current tab shows: keywords and table as text, plot and solid as pictures.
  switch (tabCore->currentIndex()) {
    case 0:
      platform::Clipboard::Clear();
      platform::Clipboard::SetText(rtbKeywords->toPlainText());
      rt::MsgBox("Text has been copied to the clipboard.");
      break;
    case 1:
      platform::Clipboard::Clear();
      if (TView::ScratchRecords.Count() >= 1)
        platform::Clipboard::SetText(platform::ToQString(TView::gfnCandelaCopyText(TView::ScratchRecords(1))));
      rt::MsgBox("Comma delimited Candela values have been copied to the clipboard.");
      break;
    case 2:
      platform::Clipboard::SetImage(Canvas2d->Picture());
      rt::MsgBox("Candela Plot Bitmap Copied to Clipboard");
      break;
    default:
      // A view still waiting to be made is made first: the copy shows the solid.
      make3DView();
      platform::Clipboard::SetImage(Canvas3D->grab().toImage());
      rt::MsgBox("Photometric Web Bitmap Copied to Clipboard");
      break;
  }
}

int frmView::HelpTopic() const { return int(HelpTopics::ViewerTab(tabCore->currentIndex())); }

void frmView::butHelp_Click() { ToolFrame::gsbShowHelp(HelpTopic()); }

void frmView::cmdAbout_Click() {
  ToolVersionInfo version;
  version.ProductName = QString::fromLatin1(TView::ToolName);
  version.Major = 1;
  version.FileDescription = QStringLiteral("Viewing tool");
  frmRoadAbout about(version, this);
  // msbCmd rejects the dialog through this pointer on CLOSE. The dialog lives on the stack, so the
  // pointer must go back to null as soon as exec() returns.
  openDialog = &about;
  about.exec();
  openDialog = nullptr;
}

void frmView::butSetting_Click() {
  // The dialog's Cancel button reloads the store, so the present settings must be in it before the
  // dialog opens.
  TView::gsbSaveViewSettings();
  dlgSettings dialog(*this);
  openDialog = &dialog;
  dialog.exec();
  openDialog = nullptr;
}
