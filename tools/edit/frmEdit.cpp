/*
 * Runs the editor's main window and its start-up: one photometric record is shown in controls,
 * edited, and sent back to a host program over a polled command link, or simply kept in memory
 * when there is no host. Loading goes from record 1 through gsbLoadData into Boxes and the working
 * arrays, then to the widgets; saving goes back through gfnValidate and gfnSaveData. The keyword,
 * angle and candela controls are built when their tab is first shown, so code that may run earlier
 * tests their pointers, while the grid models exist from the constructor on. The flag filling_
 * marks changes the program itself makes, which the change handlers then ignore. A hosted window
 * stays hidden until START arrives, and Unload stops the timers and ends the event loop.
 */
#include "tools/edit/frmEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "reportkit/TDBGridApp.h"
#include "reportkit/frmRoadAbout.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/edit/DataOps.h"
#include "tools/edit/EditCore.h"
#include "tools/edit/SaveIES.h"
#include "tools/edit/dlgPreview.h"
#include "tools/edit/dlgSettings.h"
#include "tools/edit/dummyPlug.h"
#include "tools/edit/plotCD.h"

using namespace DataOps;
using platform::FromQString;
using platform::ToQString;


namespace {

// A record must be loaded when this is called; handlers that can run before one has arrived test
// haveRecord first.
PhotometricRecord& record1() { return VeldraMain::ScratchRecords(1); }
bool haveRecord() { return VeldraMain::ScratchRecords.Count() > 0; }
bool typeC() { return haveRecord() && record1().PhotometricType == Photometric::TypeC; }

QString q(const std::string& s) { return ToQString(s); }

// An entry of an angle list as its grid shows it.
QString angleText(const WorkValue& v) {
  // An entry held as text is shown exactly as typed, and one held as a number goes through single
  // precision and the common box format.
  return q(v.IsText ? v.Text : gfnBoxText(static_cast<float>(v.Number)));
}

// The size is spelled out, so taking an entry away without lowering 19 leaves a null pointer at
// the end, which the loops over this list would turn into a std::string.
const char* const KeywordList[19] = {"[TEST]",     "[TESTLAB]",   "[ISSUEDATE]",   "[TESTDATE]",     "[OTHER]",
                                     "[NEARFIELD]", "[MANUFAC]",  "[LUMCAT]",      "[LUMINAIRE]",    "[LAMPCAT]",
                                     "[LAMP]",     "[BALLAST]",   "[BALLASTCAT]",  "[MAINTCAT]",     "[DISTRIBUTION]",
                                     "[FLASHAREA]", "[COLORCONSTANT]", "[LAMPPOSITION]", "[MORE]"};

}  // namespace

// ---- The window ----------------------------------------------------------------------------------

frmEdit::frmEdit() {
  setWindowTitle(QStringLiteral("Edit"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  DecimalPoint = QLocale::system().decimalPoint().at(0).toLatin1();
  // toLatin1 gives 0 for a separator that Latin-1 does not have, and the point then stands in for
  // it.
  if (DecimalPoint == 0) DecimalPoint = '.';

  auto* central = new QWidget(this);
  auto* outer = new QHBoxLayout(central);
  SSTab1 = new QTabWidget(central);
  auto* tab0 = new QWidget, *tab1 = new QWidget, *tab2 = new QWidget, *tab3 = new QWidget;
  // The positions are used as numbers elsewhere: SSTab1_Click and gsbLoadWindow test for 1
  // (keywords), 2 (angles) and 3 (candela), and the help topic is chosen by the current index. A
  // tab put in between would shift them all.
  SSTab1->addTab(tab0, QStringLiteral("General Information"));
  SSTab1->addTab(tab1, QStringLiteral("Keywords"));
  SSTab1->addTab(tab2, QStringLiteral("Angles"));
  SSTab1->addTab(tab3, QStringLiteral("Candela Values"));
  buildGeneralTab(tab0);
  // The keyword tab's controls are built when the tab is first shown (ensureKeywordsTab), and so
  // are the angle grids and the candela tab's controls (ensureAnglesGrids, ensureCandelaTab); their
  // models are the window's from the start.
  keywordsTab_ = tab1;
  buildAnglesTab(tab2);
  candelaTab_ = tab3;
  makeCandelaModel();
  outer->addWidget(SSTab1, 1);

  auto* side = new QVBoxLayout;
  cmdOk = new QPushButton(QStringLiteral("OK"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"));
  cmdRefresh = new QPushButton(QStringLiteral("Refresh"));
  cmdUndo = new QPushButton(QStringLiteral("Undo Edits"));
  auto* workOnFrame = new QGroupBox(QStringLiteral("Work On"));
  auto* workOnLayout = new QVBoxLayout(workOnFrame);
  rdoOriginal = new QRadioButton(QStringLiteral("Original"));
  rdoCopy = new QRadioButton(QStringLiteral("Copy"));
  rdoOriginal->setChecked(true);
  workOn_ = new QButtonGroup(this);
  workOn_->addButton(rdoOriginal);
  workOn_->addButton(rdoCopy);
  workOnLayout->addWidget(rdoOriginal);
  workOnLayout->addWidget(rdoCopy);
  cmdHelp = new QPushButton(QStringLiteral("Help"));
  cmdAbout = new QPushButton(QStringLiteral("About..."));
  cmdPreview = new QPushButton(QStringLiteral("Edit Raw..."));
  cmdSettings = new QPushButton(QStringLiteral("Settings..."));
  for (QWidget* w : std::initializer_list<QWidget*>{cmdOk, cmdCancel, cmdRefresh, cmdUndo, workOnFrame, cmdHelp,
                                                    cmdAbout, cmdPreview, cmdSettings})
    side->addWidget(w);
  side->addStretch(1);
  // A hidden log: msbCmd appends each host command it handles.
  txtCmds = new QPlainTextEdit(central);
  txtCmds->hide();
  outer->addLayout(side);
  setCentralWidget(central);

  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
  connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
  connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
  connect(cmdSettings, &QPushButton::clicked, this, [this] { cmdSettings_Click(); });
  // Qt reports the new tab alone, but the handler needs the one being left, to close edits there.
  // previousTab_ therefore moves on after the handler has run. The connection is made after the
  // tabs are added, because adding the first one already sends this signal.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
    SSTab1_Click(previousTab_);
    previousTab_ = SSTab1->currentIndex();
  });

  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
  // Started by gfnStart for a hosted run and stopped by START; if it runs out with no record
  // loaded, the tool ends itself.
  tmrDeath.setInterval(10000);
  connect(&tmrDeath, &QTimer::timeout, this, [this] { tmrDeath_Timer(); });
  // One shot, and started again before it is due it begins its 100 ms anew, so several quick wraps
  // in the candela grid end in a single cursor move.
  tmrFlip.setInterval(100);
  tmrFlip.setSingleShot(true);
  connect(&tmrFlip, &QTimer::timeout, this, [this] { tmrFlip_Timer(); });
  ToolFrame::gsbStartPolling(tmrDataExchange, EditCore::ToolName, EditCore::Run.InstanceKey);

  // Controls answer to their form names (scripted actions find them so).
  const std::pair<QWidget*, const char*> names[] = {
      {SSTab1, "SSTab1"}, {lmpCmbVersion, "lmpCmbVersion"}, {txtNumLamps, "txtNumLamps"},
      {txtLumPerLamp, "txtLumPerLamp"}, {txtMultiplier, "txtMultiplier"}, {txtBallast, "txtBallast"},
      {txtWatt, "txtWatt"}, {lmpCmbShape, "lmpCmbShape"}, {rdoFeet, "rdoFeet"}, {rdoMeters, "rdoMeters"},
      {txtWidth, "txtWidth"}, {txtLength, "txtLength"}, {txtHeight, "txtHeight"}, {tltChkTilt, "tltChkTilt"},
      {lmpCmbLampToLuminare, "lmpCmbLampToLuminare"}, {lmpTxtNumAngles, "lmpTxtNumAngles"},
      {cmdOk, "cmdOk"}, {cmdCancel, "cmdCancel"}, {cmdRefresh, "cmdRefresh"},
      {cmdUndo, "cmdUndo"}, {rdoOriginal, "rdoOriginal"}, {rdoCopy, "rdoCopy"}, {cmdHelp, "cmdHelp"},
      {cmdAbout, "cmdAbout"}, {cmdPreview, "cmdPreview"}, {cmdSettings, "cmdSettings"}};
  // The controls of the tabs built later are not in this table, since their pointers are still
  // unset here; keyRtb, cdaGridCd and the buttons beside them are named where they are made.
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

  // This has to come after the layout is complete. The keyword and candela pages are still empty
  // now, so their later controls must make do with the room that the other tabs and the design
  // size give.
  const QSize design(platform::TwipsToPixels(10260), platform::TwipsToPixels(6900));
  // A fixed border: the design size, or what the layout needs with this desktop's fonts.
  setFixedSize(design.expandedTo(sizeHint()));
}

// Defined here, where dlgPreview and dlgSettings are complete types, because destroying the smart
// pointers that hold them needs that.
frmEdit::~frmEdit() = default;

namespace {
// The box has no parent yet; the layout it is added to provides one. The owner's eventFilter does
// the selecting when the box gets the focus.
QLineEdit* numberBox(QObject* owner) {
  auto* box = new QLineEdit;
  // GotFocus selects the whole text.
  box->installEventFilter(owner);
  return box;
}
}  // namespace

void frmEdit::buildGeneralTab(QWidget* tab) {
  auto* grid = new QGridLayout(tab);
  lmpCmbVersion = new QComboBox;
  for (const char* item : EditionItems) lmpCmbVersion->addItem(q(item));
  grid->addWidget(new QLabel(QStringLiteral("Format Version:")), 0, 0);
  grid->addWidget(lmpCmbVersion, 0, 1);
  labFile = new QLabel;
  grid->addWidget(labFile, 0, 2, 1, 2);

  auto* lamp = new QGroupBox(QStringLiteral("Lamp"));
  auto* lampLayout = new QGridLayout(lamp);
  txtNumLamps = numberBox(this), txtLumPerLamp = numberBox(this), txtMultiplier = numberBox(this);
  lampLayout->addWidget(new QLabel(QStringLiteral("Number of Lamps:")), 0, 0);
  lampLayout->addWidget(txtNumLamps, 0, 1);
  lampLayout->addWidget(new QLabel(QStringLiteral("Lumens per Lamp:")), 1, 0);
  lampLayout->addWidget(txtLumPerLamp, 1, 1);
  lampLayout->addWidget(new QLabel(QStringLiteral("Candela Multiplier:")), 2, 0);
  lampLayout->addWidget(txtMultiplier, 2, 1);
  labCandelaChange = new QLabel(QStringLiteral("Candela Values Tab Will Reflect Changes"));
  labCandelaChange->hide();
  lampLayout->addWidget(labCandelaChange, 3, 0, 1, 3);
  // The bracket beside the three lamp fields: a line out from each, one down their side, and "<".
  auto line = [](QFrame::Shape shape) {
    auto* f = new QFrame;
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Plain);
    return f;
  };
  Line1 = line(QFrame::HLine), Line2 = line(QFrame::HLine), Line3 = line(QFrame::HLine), Line4 = line(QFrame::VLine);
  Label11 = new QLabel(QStringLiteral("<"));
  lampLayout->addWidget(Line1, 0, 2);
  lampLayout->addWidget(Line2, 1, 2);
  lampLayout->addWidget(Line3, 2, 2);
  lampLayout->addWidget(Line4, 0, 3, 3, 1);
  lampLayout->addWidget(Label11, 1, 4);
  grid->addWidget(lamp, 1, 0, 1, 2);

  auto* power = new QGroupBox(QStringLiteral("Power"));
  auto* powerLayout = new QGridLayout(power);
  txtBallast = numberBox(this), txtWatt = numberBox(this);
  powerLayout->addWidget(new QLabel(QStringLiteral("Ballast Factor:")), 0, 0);
  powerLayout->addWidget(txtBallast, 0, 1);
  powerLayout->addWidget(new QLabel(QStringLiteral("Input Watts:")), 1, 0);
  powerLayout->addWidget(txtWatt, 1, 1);
  grid->addWidget(power, 2, 0, 1, 2);

  auto* dims = new QGroupBox(QStringLiteral("Luminous Dimensions"));
  auto* dimsLayout = new QGridLayout(dims);
  lmpCmbShape = new QComboBox;
  for (const char* item : ShapeItems) lmpCmbShape->addItem(q(item));
  dimsLayout->addWidget(lmpCmbShape, 0, 0, 1, 3);
  rdoFeet = new QRadioButton(QStringLiteral("Feet"));
  rdoMeters = new QRadioButton(QStringLiteral("Meters"));
  dimsLayout->addWidget(rdoFeet, 1, 0);
  dimsLayout->addWidget(rdoMeters, 1, 1);
  lmpLabWidth = new QLabel, lmpLabLength = new QLabel, lmpLabHeight = new QLabel;
  txtWidth = numberBox(this), txtLength = numberBox(this), txtHeight = numberBox(this);
  dimsLayout->addWidget(lmpLabWidth, 2, 0);
  dimsLayout->addWidget(txtWidth, 2, 1);
  dimsLayout->addWidget(lmpLabLength, 3, 0);
  dimsLayout->addWidget(txtLength, 3, 1);
  dimsLayout->addWidget(lmpLabHeight, 4, 0);
  dimsLayout->addWidget(txtHeight, 4, 1);
  lmpPicHousing = new platform::PictureBox;
  lmpPicHousing->setFixedSize(platform::TwipsToPixels(1995), platform::TwipsToPixels(1875));
  dimsLayout->addWidget(lmpPicHousing, 1, 2, 4, 1);
  grid->addWidget(dims, 1, 2, 2, 2);

  auto* tilt = new QGroupBox(QStringLiteral("Tilt"));
  auto* tiltLayout = new QGridLayout(tilt);
  tltChkTilt = new QCheckBox(QStringLiteral("Include Tilt"));
  lmpCmbLampToLuminare = new QComboBox;
  for (const char* item : LampToLuminaireItems) lmpCmbLampToLuminare->addItem(q(item));
  lmpTxtNumAngles = new QLineEdit;
  lmpGridTiltMultiplier = new platform::GridView;
  tiltModel_ = new platform::UnboundGridModel(this);
  tiltModel_->SetCaptions({QStringLiteral("Angle"), QStringLiteral("Multiplier")});
  lmpGridTiltMultiplier->setModel(tiltModel_);
  tiltLayout->addWidget(tltChkTilt, 0, 0);
  tiltLayout->addWidget(new QLabel(QStringLiteral("Lamp To Luminaire Geometry")), 1, 0);
  tiltLayout->addWidget(lmpCmbLampToLuminare, 1, 1);
  tiltLayout->addWidget(new QLabel(QStringLiteral("Number Of Angles")), 2, 0);
  tiltLayout->addWidget(lmpTxtNumAngles, 2, 1);
  tiltLayout->addWidget(lmpGridTiltMultiplier, 0, 2, 3, 1);
  grid->addWidget(tilt, 3, 0, 1, 4);

  // Grid rows count from 0 and the lists from 1, so row 0 shows entry 1. The two lists are tested
  // separately, and a cell past the end of its list stays empty.
  tiltModel_->SetFetch([](int row, int column) -> QVariant {
    const int b = row + 1;
    if (column == 0 && b <= gsgTiltAngles.Count()) return q(gfnBoxText(gsgTiltAngles(b)));
    if (column == 1 && b <= gsgTiltFactors.Count()) return q(gfnBoxText(gsgTiltFactors(b)));
    return {};
  });
  tiltModel_->SetWrite([](int row, int column, const QString& text) {
    const std::string t = FromQString(text);
    // A tilt value that is not a number is refused as the angle grids refuse one.
    if (!gfnBoxIsNumeric(t)) {
      rt::MsgBox("Not a number I know.");
      return;
    }
    rt::Array1<float>& list = column == 0 ? gsgTiltAngles : gsgTiltFactors;
    // A row past the end is dropped: with 3 entries, row 2 writes entry 3 and row 3 writes
    // nothing.
    if (row + 1 <= list.Count()) list(row + 1) = gfnBoxSingle(t);
  });

  // The two combo boxes use activated, which Qt sends for a choice by the user and not for
  // setCurrentIndex, so gsbShowBoxes can set them without starting a handler. The check box and
  // the text boxes below signal on program changes as well and therefore test filling_.
  connect(lmpCmbVersion, qOverload<int>(&QComboBox::activated), this, [this](int i) { lmpCmbVersion_Click(i); });
  connect(lmpCmbShape, qOverload<int>(&QComboBox::activated), this, [this](int i) { lmpCmbShape_Click(i); });
  connect(tltChkTilt, &QCheckBox::toggled, this, [this] {
    if (!filling_) tltChkTilt_Click();
  });
  connect(lmpTxtNumAngles, &QLineEdit::textChanged, this, [this] {
    if (!filling_) lmpTxtNumAngles_Change();
  });
  for (QLineEdit* box : {txtNumLamps, txtLumPerLamp})
    connect(box, &QLineEdit::textChanged, this, [this, box] {
      // A text that is not a number yet starts no rescaling; the next change that makes it one
      // does.
      if (!filling_ && !gbExiting && gfnBoxIsNumeric(FromQString(box->text()))) msbLampChanged(false);
    });
  // In mode 0 the multiplier is the result of the rescaling, so typing into it must not start one.
  // In the other modes a change of the multiplier is handled like a change of lamps, with the
  // argument true telling the two apart.
  connect(txtMultiplier, &QLineEdit::textChanged, this, [this] {
    if (!filling_ && !gbExiting && EditCore::LampMode != 0) msbLampChanged(true);
  });
}

// Builds the keyword page once; keyRtb being set is the sign that it has been done, and
// showKeywords and gsbTakeBoxes go by the same pointer. The keywords were loaded before this page
// existed, so showKeywords is called here to fill it, after rtbDesc and keyRtb have both been
// made, since it writes to both.
void frmEdit::ensureKeywordsTab() {
  if (keyRtb) return;
  QWidget* tab = keywordsTab_;
  auto* grid = new QGridLayout(tab);
  keyLstPos = new QListWidget;
  keyLstPos->setDragEnabled(true);
  keyLstPos->setDragDropMode(QAbstractItemView::DragOnly);
  keyLstPos->setDefaultDropAction(Qt::CopyAction);
  grid->addWidget(new QLabel(QStringLiteral("Available Keywords")), 0, 0);
  grid->addWidget(keyLstPos, 1, 0, 2, 1);
  rtbDesc = new QTextEdit;
  rtbDesc->setReadOnly(true);
  rtbDesc->setFixedHeight(QFontMetrics(font()).height() * 2);
  grid->addWidget(rtbDesc, 0, 1);
  keyRtb = new QTextEdit;
  keyRtb->setAcceptRichText(false);
  keyRtb->setLineWrapMode(QTextEdit::NoWrap);
  // Key presses arrive at the text box and drag events at its viewport, so each of the two carries
  // the filter.
  keyRtb->installEventFilter(this);
  grid->addWidget(keyRtb, 1, 1);
  auto* buttons = new QHBoxLayout;
  keyCmdLoad = new QPushButton(QStringLiteral("Load Defaults"));
  keyCmdSave = new QPushButton(QStringLiteral("Save As Defaults"));
  buttons->addWidget(keyCmdLoad);
  buttons->addWidget(keyCmdSave);
  grid->addLayout(buttons, 2, 1);
  grid->setColumnStretch(1, 1);
  connect(keyCmdLoad, &QPushButton::clicked, this, [this] { keyCmdLoad_Click(); });
  connect(keyCmdSave, &QPushButton::clicked, this, [this] { keyCmdSave_Click(); });
  // A keyword dragged from the list goes in where it is dropped on the keyword text.
  keyRtb->viewport()->installEventFilter(this);
  keyRtb->setObjectName(QStringLiteral("keyRtb"));
  keyCmdLoad->setObjectName(QStringLiteral("keyCmdLoad"));
  keyCmdSave->setObjectName(QStringLiteral("keyCmdSave"));
  for (const char* k : KeywordList) keyLstPos->addItem(q(k));
  showKeywords();
  // In the focus chain where they stood when every tab was built at the start: after the tilt grid.
  QWidget* previous = lmpGridTiltMultiplier;
  for (QWidget* w : std::initializer_list<QWidget*>{keyLstPos, rtbDesc, keyRtb, keyCmdLoad, keyCmdSave}) {
    QWidget::setTabOrder(previous, w);
    previous = w;
  }
  // Shown with the tab at once (as the candela tab's).
  for (QWidget* w : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

// Puts the list's current keyword on a line of its own. Dropped on a line, it goes in front and
// pushes that line down: with [LAMP] over a line reading [TEST] S-1234, the [LAMP] line comes
// first and the other follows unchanged. Dropped below the text, it goes into the last paragraph,
// which showKeywords leaves empty after the keyword lines.
void frmEdit::keyRtb_DragDrop(const QPoint& at) {
  QListWidgetItem* item = keyLstPos->currentItem();
  if (at.y() <= 0 || !item) return;
  QTextDocument* doc = keyRtb->document();
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(Qt::black);
  QTextCharFormat plain;
  plain.setFontWeight(QFont::Normal);
  plain.setForeground(Qt::black);
  // The line under the point; below the last line there is none.
  const double y = at.y() + keyRtb->verticalScrollBar()->value();
  // The drop point counts from the top of the visible part and the paragraphs from the top of the
  // document, hence the scroll value added above: a point at 30 in a text scrolled by 100 stands
  // at 130.
  const bool onALine = y <= doc->documentLayout()->blockBoundingRect(doc->lastBlock()).bottom();
  QTextCursor c = keyRtb->cursorForPosition(at);
  if (onALine) {
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText(item->text() + QLatin1Char(' '), bold);
    c.insertBlock(c.blockFormat(), bold);
  } else {
    c.movePosition(QTextCursor::End);
    c.insertText(item->text(), bold);
    c.insertText(QStringLiteral(" "), plain);
    c.insertBlock(c.blockFormat(), plain);
  }
  // Back to the end of the new line, so that the value typed next is plain.
  c.movePosition(QTextCursor::PreviousCharacter);
  keyRtb->setTextCursor(c);
  keyRtb->setCurrentCharFormat(plain);
}

void frmEdit::buildAnglesTab(QWidget* tab) {
  auto* grid = new QGridLayout(tab);
  Label4 = new QLabel;
  grid->addWidget(Label4, 0, 0, 1, 2);
  phoTxtVert = new QLineEdit, phoTxtHorz = new QLineEdit;
  phoTxtVert->setReadOnly(true);
  phoTxtHorz->setReadOnly(true);
  // The two grids are built when the tab is first shown (ensureAnglesGrids). Until then a bare
  // scroll area holds each one's place: a grid's size hints are a scroll area's, so the page, and
  // with it the window, asks for the room it asks for with the grids.
  for (QAbstractScrollArea*& place : anglesPlaces_) {
    place = new QAbstractScrollArea;
    place->setFocusPolicy(Qt::NoFocus);
  }
  grid->addWidget(new QLabel(QStringLiteral("Vertical Angles")), 1, 0);
  grid->addWidget(phoTxtVert, 1, 1);
  grid->addWidget(anglesPlaces_[0], 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Horizontal Angles")), 3, 0);
  grid->addWidget(phoTxtHorz, 3, 1);
  grid->addWidget(anglesPlaces_[1], 4, 0, 1, 2);

  vertModel_ = new platform::UnboundGridModel(this);
  horzModel_ = new platform::UnboundGridModel(this);
  // An angle grid is a single row in which column 0 holds angle 1. Before gbGridsLoaded is set the
  // working lists are not read at all, because a hosted window exists before its record does.
  vertModel_->SetFetch([](int, int column) -> QVariant {
    if (!gbGridsLoaded) return {};
    if (column >= glgVertCount) return QStringLiteral(" ");
    return angleText(gvVertAngles(column + 1));
  });
  vertModel_->SetWrite([](int, int column, const QString& text) {
    const std::string t = FromQString(text);
    if (!gfnBoxIsNumeric(t)) {
      rt::MsgBox("Not a number I know!");
      return;
    }
    // The new angle goes into the working list, not into record 1, so it takes effect in the
    // record through gfnSaveData.
    if (column < glgVertCount) gvVertAngles(column + 1) = WorkValue::Typed(t);
  });
  horzModel_->SetFetch([](int, int column) -> QVariant {
    if (!gbGridsLoaded || column < 0 || column >= glgHorzCount) return {};
    return angleText(gvHorzAngles(column + 1));
  });
  horzModel_->SetWrite([this](int, int column, const QString& text) {
    const std::string t = FromQString(text);
    if (!gfnBoxIsNumeric(t)) {
      rt::MsgBox("Not a number I know.");
      return;
    }
    if (column >= glgHorzCount) return;
    gvHorzAngles(column + 1) = WorkValue::Typed(t);
    // The horizontal angles are also the column captions of the candela grid, and captions are set
    // here rather than fetched cell by cell. A vertical angle needs no new layout, as the candela
    // grid fetches its column 0 from the list.
    layOutGrids();
  });
  // Both angle lists appear in the candela grid too, so a change in either makes it read its cells
  // again.
  for (platform::UnboundGridModel* m : {vertModel_, horzModel_})
    connect(m, &QAbstractItemModel::dataChanged, this, [this] {
      if (candelaModel_) candelaModel_->Refetch();
    });
}

// Swaps the two placeholders for real grids when the tab is first shown. The models have been in
// step with the data since the load, so attaching them is enough to show the angles.
void frmEdit::ensureAnglesGrids() {
  if (phoGridVert) return;
  QWidget* tab = anglesPlaces_[0]->parentWidget();
  auto* grid = static_cast<QGridLayout*>(tab->layout());
  platform::GridView* grids[2] = {};
  platform::UnboundGridModel* models[2] = {vertModel_, horzModel_};
  for (int i = 0; i < 2; ++i) {
    grids[i] = new platform::GridView(tab);
    grids[i]->setModel(models[i]);
    // replaceWidget hands back the layout item of the old widget, which the caller has to delete,
    // and leaves the old widget itself alive, so that is deleted separately.
    delete grid->replaceWidget(anglesPlaces_[i], grids[i]);
    delete anglesPlaces_[i];
    anglesPlaces_[i] = nullptr;
  }
  phoGridVert = grids[0], phoGridHorz = grids[1];
  // In the focus chain where they stood when the tab was built whole: each after its count, the
  // candela grid (when built) after the last.
  QWidget::setTabOrder(phoTxtVert, phoGridVert);
  QWidget::setTabOrder(phoTxtHorz, phoGridHorz);
  for (QWidget* w : grids) w->show();
}

void frmEdit::makeCandelaModel() {
  candelaModel_ = new platform::UnboundGridModel(this);
  // The tinted column is the one repaintHighlight last stored in candelaHighlight_. Changing
  // BlueIndex alone, as moving the mouse does, leaves the colours as they are.
  candelaModel_->SetBackground([this](int, int column) -> QVariant {
    if (column == 0) return QColor(212, 208, 200);
    return column == candelaHighlight_ ? QColor(200, 200, 255) : QColor(255, 255, 255);
  });
  // Column 0 carries the vertical angles and column n the values of horizontal angle n. The array
  // takes the horizontal index first: grid row 4, column 2 shows gvCandela(2, 5), the value at
  // vertical angle 5.
  candelaModel_->SetFetch([](int row, int column) -> QVariant {
    const int b = row + 1;
    if (!gbGridsLoaded || b < 1 || b > glgVertCount) return {};
    if (column == 0) return angleText(gvVertAngles(b));
    if (column < 0 || column > glgHorzCount) return {};
    return q(gfnCandelaText(gvCandela(column, b)));
  });
  candelaModel_->SetWrite([this](int row, int column, const QString& text) {
    if (column < 1 || column > glgHorzCount) return;
    std::string problem;
    // The title is picked by comparing the message word for word, so a change to that wording in
    // gfnWriteCandela has to be made here as well. The plot is drawn again whether or not the
    // value was taken.
    if (!gfnWriteCandela(column, row + 1, FromQString(text), problem))
      rt::MsgBox(problem, rt::vbOKOnly, problem == "Not a number I know." ? "Invalid entry" : "");
    paintCda();
  });
}

// Builds the candela page once, with cdaGridCd as the sign that it exists. The picture and the two
// angle boxes are made in the same run; paintCda and showPlaneCone test for them, as both can be
// called before this.
void frmEdit::ensureCandelaTab() {
  if (cdaGridCd) return;
  QWidget* tab = candelaTab_;
  auto* grid = new QGridLayout(tab);
  cdaGridCd = new platform::GridView;
  cdaGridCd->setObjectName(QStringLiteral("cdaGridCd"));
  cdaGridCd->setModel(candelaModel_);
  cdaGridCd->SetEditKeysToGrid(true);
  cdaGridCd->SetFrozenColumns(1);
  // Without mouse tracking the view reports the cell under the mouse only while a button is held,
  // and the plane and cone could not follow the pointer.
  cdaGridCd->setMouseTracking(true);
  cdaGridCd->installEventFilter(this);
  // Tab and Shift+Tab are handled by candelaKey through the event filter, with wrapping rules of
  // its own.
  cdaGridCd->setTabKeyNavigation(false);
  picCda = new platform::PictureBox;
  picCda->setMinimumSize(240, 240);
  cmdCopy = new QPushButton(QStringLiteral("Copy"));
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  rtbVert = new QLineEdit, rtbHorz = new QLineEdit;
  rtbVert->setReadOnly(true);
  rtbHorz->setReadOnly(true);
  rtbVert->setStyleSheet(QStringLiteral("color: blue"));
  rtbHorz->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(cdaGridCd, 0, 0, 4, 1);
  grid->addWidget(picCda, 0, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Vertical Plane Through Horizontal Angle")), 1, 1);
  grid->addWidget(rtbVert, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Horizontal Cone Through Vertical Angle")), 2, 1);
  grid->addWidget(rtbHorz, 2, 2);
  auto* hint = new QLabel(QStringLiteral("You can Copy (Ctrl+C) and Paste (Ctrl+V) tab delimited values into this screen"));
  hint->setWordWrap(true);
  grid->addWidget(hint, 3, 1);
  grid->addWidget(cmdCopy, 3, 2);
  grid->setColumnStretch(0, 1);

  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  // The cell under the mouse chooses the plane and cone; a click shows them.
  connect(cdaGridCd, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
    // Column 0 holds vertical angles and stands for no plane, so it changes nothing.
    if (index.column() < 1 || index.column() > glgHorzCount) return;
    BlueIndex = index.column();
    gsgPlaneAngle = static_cast<float>(gvHorzAngles(index.column()).Value());
    gsgConeAngle = static_cast<float>(gvVertAngles(index.row() + 1).Value());
  });
  // A cell the user presses is where the next keys go: a flip still to come moves nothing.
  connect(cdaGridCd, &QAbstractItemView::pressed, this, [this] { tmrFlip.stop(); });
  connect(cdaGridCd, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() < 1) return;
    showPlaneCone(typeC());
    repaintHighlight();
    paintCda();
  });
  connect(cdaGridCd, &QAbstractItemView::doubleClicked, this, [this] { paintCda(); });
  // An edit starting shows the plane in its two-angle form whatever the type; the highlight stays.
  connect(cdaGridCd, &platform::GridView::EditStarting, this, [this](const QModelIndex& index) {
    if (index.column() < 1) return;
    showPlaneCone(true, true);
    paintCda();
  });
  connect(cdaGridCd, &platform::GridView::EditFinished, this, [this](const QModelIndex& index) {
    if (index.column() >= 1) cdaGridCd->setColumnWidth(index.column(), candelaColumnWidth());
  });
  // The grid as the last load left it, and the controls in the focus chain where they stood when
  // every tab was built at the start: after the angle grids, before the buttons beside the tabs.
  sizeCandelaGrid();
  cdaGridCd->setCurrentIndex(candelaModel_->index(0, 1));
  // (Before the angle grids are built, after the count they follow.)
  QWidget::setTabOrder(phoGridHorz ? static_cast<QWidget*>(phoGridHorz) : phoTxtHorz, cdaGridCd);
  QWidget::setTabOrder(cdaGridCd, rtbVert);
  QWidget::setTabOrder(rtbVert, rtbHorz);
  QWidget::setTabOrder(rtbHorz, cmdCopy);
  // Shown with the tab at once: a control added to a shown page would otherwise show only after
  // the page is drawn.
  for (QWidget* w : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

void frmEdit::Form_Load() {
  if (EditCore::Run.EmbedFlag) platform::Windows::Embed(this, EditCore::Run.HostWindow);
  platform::Windows::Publish(this);
  // gbExiting silences the lamp handlers while Cancel puts the backup back; a new start has to
  // clear it.
  gbExiting = false;
}

// ---- Record into the window and back ---------------------------------------------------------

void frmEdit::gsbLoadWindow() {
  try {
    // This fills Boxes and the working arrays, and everything after it copies them to the widgets.
    // If it raises an error the boxes still show what Boxes holds, but the grids are not laid out
    // again.
    gsbLoadData();
  } catch (const rt::RuntimeError& e) {
    rt::MsgBox(std::to_string(e.number()) + " " + e.description() + " in Loading Data.");
    gsbShowBoxes();
    return;
  }
  gsbShowBoxes();
  layOutGrids();
  // A load while the candela tab is shown (Undo Edits) keeps its values shown whole.
  if (SSTab1->currentIndex() == 3 && cdaGridCd) widenCandelaColumns();
  // Back to the first horizontal angle, since the column highlighted before may not exist in the
  // record just loaded.
  BlueOldIndex = BlueIndex = 1;
  repaintHighlight();
  if (cdaGridCd) cdaGridCd->setCurrentIndex(candelaModel_->index(0, 1));
  // The plot is drawn each time its tab is shown: here only while it is shown.
  if (SSTab1->currentIndex() == 3) paintCda();
}

// Copies Boxes to the widgets; gsbTakeBoxes is the way back.
void frmEdit::gsbShowBoxes() {
  const EditBoxes& b = Boxes;
  // Setting the lamp boxes sends textChanged. Without this flag a mere load would run
  // msbLampChanged and could rescale the values just loaded, and setting the angle count would
  // resize the tilt lists.
  filling_ = true;
  lmpCmbVersion->setCurrentIndex(b.VersionIndex);
  setWindowTitle(platform::NamesToQString(b.Caption));  // "Edit: <name>"
  labFile->setText(platform::PathToQString(b.FileLabel));
  txtNumLamps->setText(q(b.NumLamps));
  txtLumPerLamp->setText(q(b.LumPerLamp));
  txtMultiplier->setText(q(b.Multiplier));
  txtBallast->setText(q(b.Ballast));
  txtWatt->setText(q(b.Watt));
  (b.Feet ? rdoFeet : rdoMeters)->setChecked(true);
  lmpCmbShape->setCurrentIndex(b.ShapeIndex);
  showShapeFields();
  lmpCmbLampToLuminare->setCurrentIndex(b.LampToLuminaire);
  tltChkTilt->setChecked(b.TiltChecked);
  for (QWidget* w : std::initializer_list<QWidget*>{lmpCmbLampToLuminare, lmpTxtNumAngles, lmpGridTiltMultiplier})
    w->setEnabled(b.TiltChecked);
  if (b.TiltChecked) lmpTxtNumAngles->setText(q(b.NumTiltAngles));
  // The row count comes from the list itself, not from the text of the count box, so the grid
  // agrees with the data it fetches.
  tiltModel_->SetSize(b.TiltChecked ? gsgTiltAngles.Count() : 0, 2);
  showKeywords();
  Label4->setText(q(b.TypeLabel));
  phoTxtVert->setText(q(b.VertCount));
  phoTxtHorz->setText(q(b.HorzCount));
  filling_ = false;
}

// Shows labels, sizes and enabled state from Boxes. Sizes typed by the user but not yet taken into
// Boxes are overwritten, so a caller that wants to keep them runs gsbTakeBoxes first.
void frmEdit::showShapeFields() {
  const EditBoxes& b = Boxes;
  lmpLabWidth->setText(q(b.Shape.WidthLabel));
  lmpLabLength->setText(q(b.Shape.LengthLabel));
  lmpLabHeight->setText(q(b.Shape.HeightLabel));
  lmpLabWidth->setEnabled(b.Shape.WidthOn), txtWidth->setEnabled(b.Shape.WidthOn);
  lmpLabLength->setEnabled(b.Shape.LengthOn), txtLength->setEnabled(b.Shape.LengthOn);
  lmpLabHeight->setEnabled(b.Shape.HeightOn), txtHeight->setEnabled(b.Shape.HeightOn);
  txtWidth->setText(q(b.Width));
  txtLength->setText(q(b.Length));
  txtHeight->setText(q(b.Height));
  drawHousing(b.ShapeIndex);
}

void frmEdit::showKeywords() {
  // Before its tab is first shown there is no keyword text: the tab's building fills it.
  if (!keyRtb) return;
  // The old state is put back at the end instead of false, because gsbShowBoxes calls this in the
  // middle of its own filling and must stay in that state.
  const bool wasFilling = filling_;
  filling_ = true;
  keyRtb->clear();
  QTextCursor c(keyRtb->document());
  // One edit: the text is laid out once at its end, not after each run.
  c.beginEditBlock();
  bool first = true;
  // Each line is one paragraph of the text: every coloured line ends with its break.
  for (const KeywordLine& line : gfnKeywordText()) {
    if (!first) c.insertBlock();
    first = false;
    for (const KeywordRun& run : line) {
      QTextCharFormat f;
      f.setForeground(platform::ColorFromRGB(run.Colour));
      f.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
      c.insertText(q(run.Text), f);
    }
  }
  // Any keyword text ends with one empty paragraph: 3 lines give 4 paragraphs. A keyword dropped
  // below the text lands there, and gsbTakeBoxes reads it back as an empty last line.
  if (!first) c.insertBlock();
  QTextCharFormat plain;
  plain.setFontWeight(QFont::Normal);
  plain.setForeground(Qt::black);
  c.setCharFormat(plain);
  c.endEditBlock();
  keyRtb->setCurrentCharFormat(plain);
  rtbDesc->clear();
  QTextCursor d(rtbDesc->document());
  d.beginEditBlock();
  for (const KeywordRun& run : gfnKeywordLegend()) {
    QTextCharFormat f;
    f.setForeground(platform::ColorFromRGB(run.Colour));
    d.insertText(q(run.Text), f);
  }
  d.endEditBlock();
  filling_ = wasFilling;
}

// Copies the widgets' texts into Boxes as they stand; whether they are valid numbers is decided
// later by gfnCheckEdits. The grids are not read here, because their models write straight into
// the working lists as each cell is committed.
void frmEdit::gsbTakeBoxes() {
  EditBoxes& b = Boxes;
  b.VersionIndex = lmpCmbVersion->currentIndex();
  b.NumLamps = FromQString(txtNumLamps->text());
  b.LumPerLamp = FromQString(txtLumPerLamp->text());
  b.Multiplier = FromQString(txtMultiplier->text());
  b.Ballast = FromQString(txtBallast->text());
  b.Watt = FromQString(txtWatt->text());
  b.Feet = rdoFeet->isChecked();
  b.ShapeIndex = lmpCmbShape->currentIndex();
  b.Width = FromQString(txtWidth->text());
  b.Length = FromQString(txtLength->text());
  b.Height = FromQString(txtHeight->text());
  b.TiltChecked = tltChkTilt->isChecked();
  b.LampToLuminaire = lmpCmbLampToLuminare->currentIndex();
  b.NumTiltAngles = FromQString(lmpTxtNumAngles->text());
  // Until the keyword tab is first shown its lines stay as the load left them.
  if (!keyRtb) return;
  b.KeywordLines.clear();
  for (QTextBlock block = keyRtb->document()->begin(); block.isValid(); block = block.next())
    b.KeywordLines.push_back(FromQString(block.text()));
}

// Gathers all edits and checks them; the callers store them with gfnSaveData only after this
// returns true. A cell still being edited has not reached its list, so the open edits are
// committed first, or the check would see the old value. When the check fails, Warn shows the list
// of problems and the caller stops.
bool frmEdit::gfnValidate() {
  lmpGridTiltMultiplier->CommitEdit();
  if (phoGridHorz) phoGridHorz->CommitEdit(), phoGridVert->CommitEdit();
  if (cdaGridCd) cdaGridCd->CommitEdit();
  gsbTakeBoxes();
  if (gfnCheckEdits(Warn.List)) return true;
  Warn.ShowModal();
  return false;
}

void frmEdit::layOutGrids() {
  vertModel_->SetSize(1, glgVertCount);
  horzModel_->SetSize(1, glgHorzCount);
  QStringList vertCaptions, horzCaptions, candelaCaptions{QStringLiteral("  ")};
  for (int i = 1; i <= glgVertCount; ++i) vertCaptions << QString::number(i);
  for (int i = 1; i <= glgHorzCount; ++i) {
    horzCaptions << QString::number(i);
    candelaCaptions << angleText(gvHorzAngles(i));
  }
  vertModel_->SetCaptions(vertCaptions);
  horzModel_->SetCaptions(horzCaptions);
  const int rows = haveRecord() ? record1().NumVertAngles : 0;
  // One column more than there are horizontal angles: 19 angles give 20 columns, the first with a
  // blank caption for the vertical angles.
  candelaModel_->SetSize(rows, glgHorzCount + 1);
  candelaModel_->SetCaptions(candelaCaptions);
  if (cdaGridCd) sizeCandelaGrid();
  // The candela columns are fitted to their texts when the candela tab is shown (each of its
  // showings widens them): reading every text of a large web here as well would only double that.
}

void frmEdit::sizeCandelaGrid() {
  cdaGridCd->setColumnWidth(0, platform::TwipsToPixels(800));
  cdaGridCd->horizontalHeader()->setDefaultSectionSize(platform::TwipsToPixels(600));
}

// ---- Handlers of the window ------------------------------------------------------------------

void frmEdit::SSTab1_Click(int previousTab) {
  // Leaving the angles tab commits a cell still open there, so that the candela tab, if it comes
  // next, shows the new angle.
  if (previousTab == 2 && phoGridHorz) {
    phoGridHorz->CommitEdit();
    phoGridVert->CommitEdit();
  }
  if (SSTab1->currentIndex() == 1) ensureKeywordsTab();
  if (SSTab1->currentIndex() == 2) ensureAnglesGrids();
  if (SSTab1->currentIndex() == 3) {
    // The order matters: paintCda returns at once without a picture to draw on, and setFocus needs
    // the grid. With the focus there, the arrow keys work in the cells straight away.
    ensureCandelaTab();
    paintCda();
    widenCandelaColumns();
    cdaGridCd->setFocus();
  }
}

void frmEdit::lmpCmbVersion_Click(int index) {
  if (index < 0 || index > 3 || !haveRecord()) return;
  glgVersion = index;
  Boxes.VersionIndex = index;
  if (record1().Keywords.Count() < 1) record1().Keywords.ReDim(1);
  record1().Keywords(1) = EditionLines[index];
}

void frmEdit::lmpCmbShape_Click(int index) {
  // Taken first, because showShapeFields writes the size boxes back from Boxes and would undo what
  // was typed into them since.
  gsbTakeBoxes();
  Boxes.ShapeIndex = index;
  const int used = gsbShowShapeFields(index);
  filling_ = true;
  showShapeFields();
  // showShapeFields has drawn the shape in Boxes; this draws again with the index that
  // gsbShowShapeFields returned as the one in use.
  drawHousing(used);
  filling_ = false;
}

void frmEdit::tltChkTilt_Click() {
  const bool on = tltChkTilt->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lmpCmbLampToLuminare, lmpTxtNumAngles, lmpGridTiltMultiplier})
    w->setEnabled(on);
  // The record holds this flag as -1 for yes and 0 for no.
  if (haveRecord()) record1().TiltInclude = on ? -1 : 0;
}

void frmEdit::lmpTxtNumAngles_Change() {
  const std::string text = FromQString(lmpTxtNumAngles->text());
  if (text.empty() || !gfnBoxIsNumeric(text)) return;
  // The range is tested on the double, before any rounding, so a huge count never reaches CInt. A
  // count of 0.4 passes the test for more than 0 and is stopped because it rounds to 0.
  const double n = gfnBoxDouble(text);
  // A count that rounds to no entry, or one no grid can hold, leaves the lists as they are.
  if (!(n > 0) || n > 32767 || rt::CInt(n) < 1) return;
  // Both lists get the same length, as a grid row shows an angle and its multiplier side by side.
  gsgTiltAngles.ReDim(rt::CInt(n));
  gsgTiltFactors.ReDim(rt::CInt(n));
  tiltModel_->SetSize(rt::CInt(n), 2);
}

// Runs after a change of lamps, lumens or multiplier and lets gfnLampChanged decide by LampMode
// what to rescale. The answer says which part of the window is out of date: the multiplier box, or
// the candela grid and plot.
void frmEdit::msbLampChanged(bool multiplierChanged) {
  if (gbExiting || !haveRecord()) return;
  // gfnLampChanged gets the address of this text and can name the stage it has reached, which the
  // message below then reports.
  std::string step = "start";
  try {
    // The calculation works from Boxes, so the text just typed has to be there before it starts.
    gsbTakeBoxes();
    switch (gfnLampChanged(multiplierChanged, EditCore::LampMode, &step)) {
      case Rescaled::Multiplier: {
        const bool wasFilling = filling_;
        filling_ = true;  // the multiplier written here starts no second rescaling
        txtMultiplier->setText(q(Boxes.Multiplier));
        filling_ = wasFilling;
        break;
      }
      case Rescaled::Candela:
        candelaModel_->Refetch();
        paintCda();
        break;
      case Rescaled::Nothing:
        break;
    }
  } catch (const rt::RuntimeError& e) {
    rt::MsgBox("Ran out of fingers and toes to count on at " + step + " : " + std::to_string(e.number()) +
               e.description());
  }
}

// Handles the events of the watched controls ahead of the controls themselves. Returning true
// keeps an event from them: this happens for drops from the keyword list and for keys that
// candelaKey has dealt with. Everything else goes on as usual.
bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
  if (keyRtb && watched == keyRtb->viewport()) {
    const QEvent::Type t = event->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
      // The drag-enter and drag-move events derive from QDropEvent, so one cast serves all three
      // types.
      auto* drag = static_cast<QDropEvent*>(event);
      // Only the keyword list's entries drop here; anything else is the text box's own.
      if (drag->source() == keyLstPos || drag->source() == keyLstPos->viewport()) {
        if (t == QEvent::Drop) keyRtb_DragDrop(drag->position().toPoint());
        drag->setDropAction(Qt::CopyAction);  // a copy: the list keeps its entry
        drag->accept();
        return true;
      }
    }
  }
  if (event->type() == QEvent::FocusIn) {
    // Delayed until the event loop runs again: on a mouse click the box sets its cursor after
    // gaining the focus, which would clear a selection made now. With the box as context the call
    // is dropped if the box is gone by then.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cdaGridCd && candelaKey(key->key(), key->modifiers())) return true;
    // This changes formats only; the key still reaches the text box, which inserts the character
    // afterwards.
    if (watched == keyRtb) keywordKey(key->key());
  }
  return QMainWindow::eventFilter(watched, event);
}

// Colours a keyword while it is typed. "[" switches to bold, "]" classifies what stands since the
// last "[" and colours it, and the next key other than an underscore goes back to plain black for
// the value.
void frmEdit::keywordKey(int key) {
  if (glgVersion == 0) return;
  if (key == Qt::Key_BracketLeft) {
    QTextCharFormat f = keyRtb->currentCharFormat();
    f.setFontWeight(QFont::Bold);
    keyRtb->setCurrentCharFormat(f);
  } else if (key == Qt::Key_BracketRight) {
    QTextCursor c = keyRtb->textCursor();
    // A paragraph break counts as one character in this text, so an offset in it is also a
    // position in the document.
    const QString before = keyRtb->toPlainText().left(c.position());
    const int open = before.lastIndexOf(QLatin1Char('['));
    if (open < 0) return;
    keywordTyping_ = true;
    // The "]" is not in the text yet, so it is added for the lookup: with "[TEST" before the
    // cursor, "[TEST]" is classified. Class 4 leaves the text as it is.
    const int cls = gfnKeywordClass(FromQString(before.mid(open) + QLatin1Char(']')));
    if (cls == 4) return;
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setForeground(platform::ColorFromRGB(gfnClassColour(cls)));
    QTextCursor sel(keyRtb->document());
    sel.setPosition(open);
    sel.setPosition(c.position(), QTextCursor::KeepAnchor);
    sel.mergeCharFormat(f);
    keyRtb->setCurrentCharFormat(f);  // the "]" typed next takes the keyword's colour
  } else if (key != Qt::Key_Underscore && keywordTyping_) {
    keywordTyping_ = false;
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setForeground(Qt::black);
    keyRtb->setCurrentCharFormat(plain);
  }
}

// Takes the keys of the candela grid and returns true for those it has handled. Copy and paste
// need Ctrl alone. For the moving keys, gfnCandelaGridKey decides which cell the plot follows,
// which key is to be carried out here, and whether the cursor is to flip to the top of a column
// afterwards.
bool frmEdit::candelaKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier && qtKey == Qt::Key_C) {
    msbCopyCandela();
    return true;
  }
  if (modifiers == Qt::ControlModifier && qtKey == Qt::Key_V) {
    msbPasteCandela();
    return true;
  }
  int key = 0;
  switch (qtKey) {
    case Qt::Key_Tab: key = TDBGridApp::KeyTab; break;
    // Qt reports Shift+Tab as a key of its own, so it is turned back into Tab with the Shift flag
    // that the lookup below reads.
    case Qt::Key_Backtab: key = TDBGridApp::KeyTab, modifiers |= Qt::ShiftModifier; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = TDBGridApp::KeyEnter; break;
    case Qt::Key_Down: key = TDBGridApp::KeyDown; break;
    case Qt::Key_Up: key = TDBGridApp::KeyUp; break;
    case Qt::Key_Right: key = TDBGridApp::KeyRight; break;
    case Qt::Key_Left: key = TDBGridApp::KeyLeft; break;
    default: return false;
  }
  // The value being typed is written to its cell before the cursor leaves it.
  cdaGridCd->CommitEdit();
  const QModelIndex current = cdaGridCd->currentIndex();
  // Rows are counted from 1 here and columns as in the grid, where 0 is the angle column. With no
  // current cell, the first candela value is assumed.
  const int row = current.isValid() ? current.row() + 1 : 1;
  const int column = current.isValid() ? current.column() : 1;
  const int wrapRow = typeC() ? 1 : glgVertCount;
  const TDBGridApp::GridKeyMove m = TDBGridApp::gfnCandelaGridKey(
      key, modifiers.testFlag(Qt::ShiftModifier), row, column, glgVertCount, glgHorzCount, wrapRow);
  if (m.Follow) msbFollowCell(m.Column, m.Row, true);
  int newRow = row, newColumn = column;
  switch (m.Key) {
    case TDBGridApp::KeyEnter:
    // The moves stop at the edges: in a grid of 19 rows, Down in row 19 stays in row 19. Left may
    // go as far as column 0.
    case TDBGridApp::KeyDown: newRow = std::min(row + 1, glgVertCount); break;
    case TDBGridApp::KeyUp: newRow = std::max(row - 1, 1); break;
    case TDBGridApp::KeyRight: newColumn = std::min(column + 1, glgHorzCount); break;
    case TDBGridApp::KeyLeft: newColumn = std::max(column - 1, 0); break;
    default: break;
  }
  cdaGridCd->setCurrentIndex(candelaModel_->index(newRow - 1, newColumn));
  // The flip goes to column BlueIndex, which msbFollowCell has set by then, once the timer runs
  // out; pressing a cell with the mouse before that cancels it.
  if (m.Flip) tmrFlip.start();
  return true;
}

// Makes the given cell's angles the current plane and cone and brings the boxes, highlight and
// plot into line. A cell outside the values, column 0 included, is ignored.
void frmEdit::msbFollowCell(int column, int row, bool reduceAlways) {
  if (column < 1 || column > glgHorzCount || row < 1 || row > glgVertCount) return;
  BlueIndex = column;
  gsgPlaneAngle = static_cast<float>(gvHorzAngles(column).Value());
  gsgConeAngle = static_cast<float>(gvVertAngles(row).Value());
  // Before paintCda, because this call may reduce gsgPlaneAngle, which the plot then uses.
  showPlaneCone(reduceAlways);
  repaintHighlight();
  paintCda();
}

void frmEdit::widenCandelaColumns() {
  if (!cdaGridCd) return;
  cdaGridCd->horizontalHeader()->setDefaultSectionSize(candelaColumnWidth());
  cdaGridCd->FitColumns(1, candelaColumnWidth());
  // Set after the calls that size the columns together, so that the angle column keeps its own
  // narrower width.
  cdaGridCd->setColumnWidth(0, platform::TwipsToPixels(800));
}

int frmEdit::candelaColumnWidth() const {
  // Room for a seven-digit value with two decimals, plus a tenth: a text 70 pixels wide gives a
  // column of 77.
  return int(1.1 * QFontMetrics(font()).horizontalAdvance(QStringLiteral("1000000.00")));
}

// Shows the current plane and cone angles in the two boxes. With reduce, a plane of 180 or more is
// folded onto its opposite half: 270 becomes 90, and a type C record shows 90-270. Other types
// show the single angle unless twoAngles asks for the pair.
void frmEdit::showPlaneCone(bool reduce, bool twoAngles) {
  // This changes the shared angle and not just the text, and does so even when the boxes do not
  // exist yet, hence its place before the test.
  if (reduce && gsgPlaneAngle >= 180) gsgPlaneAngle -= 180;
  if (!rtbVert) return;
  if (twoAngles || typeC())
    rtbVert->setText(q(gfnBoxText(gsgPlaneAngle) + "-" + gfnBoxText(gsgPlaneAngle + 180)));
  else
    rtbVert->setText(q(gfnBoxText(gsgPlaneAngle)));
  rtbHorz->setText(q(gfnBoxText(gsgConeAngle)));
}

void frmEdit::repaintHighlight() {
  // The background callback of the model compares with this copy, and Refetch makes the grid ask
  // for its colours again.
  candelaHighlight_ = BlueIndex;
  candelaModel_->Refetch();
  BlueOldIndex = BlueIndex;
}

void frmEdit::tmrFlip_Timer() {
  // A cell the user has begun typing into keeps its edit open, so that keys typed across the
  // moment the flip comes due all land in that cell.
  if (!cdaGridCd || cdaGridCd->Editing()) return;
  // The cursor continues at the top of the column it wrapped to; no keys are sent.
  cdaGridCd->setCurrentIndex(candelaModel_->index(0, BlueIndex));
}

// Draws the plot for the current plane and cone, the plane in blue and the cone in red like the
// texts of their boxes. It reads shared values, so the callers set the angles first.
void frmEdit::paintCda() {
  // Before its tab is first shown there is no plot to draw on: the showing draws it.
  if (!haveRecord() || !picCda) return;
  const bool c = typeC();
  plotCD::PlotArgs args;
  args.RingLabels = -1;
  args.MaxCandela = gdbMaxCandela;
  args.MaxVertAngle = gsgMaxVertAngle;
  args.Plane1Flag = -1;
  // For type C the plane is folded as in showPlaneCone, but just for this drawing; the shared
  // angle stays as it is.
  args.Plane1Angle = c && gsgPlaneAngle >= 180 ? gsgPlaneAngle - 180 : gsgPlaneAngle;
  args.Plane1Colour = platform::RGB(0, 0, 255);
  args.Cone1Flag = -1;
  args.Cone1Angle = gsgConeAngle;
  args.Cone1Colour = platform::RGB(255, 0, 0);
  // These flags are set for any record that is not type C, so type A is drawn in the type B manner
  // too. -1 stands for yes.
  args.TypeBConeFlag = args.TypeBPlaneFlag = args.TypeBPlotFlag = c ? 0 : -1;
  args.TypeBConeColour = c ? 0 : platform::RGB(255, 0, 0);
  args.TypeBPlaneColour = c ? 0 : platform::RGB(0, 0, 255);
  plotCD::ginPlotLineWidth = 1;
  std::string message;  // a drawing that stops keeps what it drew; the window says nothing
  plotCD::gsbPlotCandela(picCda->surface(), args, message);
  picCda->update();
}

void frmEdit::msbCopyCandela() {
  platform::Clipboard::Clear();
  platform::Clipboard::SetText(q(gfnCopyCandela()));
}

void frmEdit::msbPasteCandela() {
  std::string message;
  // A refused paste ends in its message, with the grid and the plot left as they are.
  if (!gfnPasteCandela(FromQString(platform::Clipboard::GetText()), message)) {
    rt::MsgBox(message);
    return;
  }
  candelaModel_->Refetch();
  paintCda();
}

void frmEdit::cmdCopy_Click() { msbCopyCandela(); }

// Draws a small sketch of the luminous shape: the three axes lettered L, W and H, then the shape
// in red, with thick solid and thin or dotted strokes. The index is that of the shape list; one
// without a case leaves the bare axes. The centre is at 0, 0 and y grows downwards, which is why
// arc subtracts its sines.
void frmEdit::drawHousing(int index) {
  platform::Surface& s = lmpPicHousing->surface();
  s.BackColor = platform::RGBFromColor(palette().color(QPalette::Window));
  s.Cls();
  s.Scale(-2, -2, 4, 4);
  s.DrawWidth = 1;
  s.ForeColor = 0;
  s.Line(-1.75, 0, 1.75, 0);
  s.Print(QStringLiteral("L"));
  s.Line(-1.25, 0.875, 1.25, -0.875);
  s.CurrentY -= 0.25;
  s.Print(QStringLiteral("W"));
  s.Line(0, 1.75, 0, -1.75);
  s.CurrentY = -2;
  s.Print(QStringLiteral("H"));
  const long red = platform::RGB(255, 0, 0);
  const double pi = 3.14159;
  // Part of an ellipse (centre, radius, aspect height over width) from a to b, anticlockwise.
  auto arc = [&](double cx, double cy, double r, double aspect, double a, double b, bool solid) {
    s.DrawWidth = solid ? 2 : 1;
    // The longer half axis equals the radius: with r = 1, an aspect of 0.3 gives 1 wide by 0.3
    // high, and 3.33 gives 0.3 wide by 1 high.
    const double hw = aspect < 1 ? r : r / aspect, hh = aspect < 1 ? r * aspect : r;
    // An end at or before the start means going on through the zero angle: 3 pi / 2 to pi / 2
    // becomes 3 pi / 2 to 5 pi / 2, the right half.
    if (b <= a) b += 2 * pi;
    const int steps = 48;
    for (int i = 0; i < steps; ++i) {
      if (!solid && i % 2) continue;  // dotted
      const double t0 = a + (b - a) * i / steps, t1 = a + (b - a) * (i + 1) / steps;
      s.Line(cx + hw * std::cos(t0), cy - hh * std::sin(t0), cx + hw * std::cos(t1), cy - hh * std::sin(t1), red);
    }
  };
  auto line = [&](double x1, double y1, double x2, double y2, bool solid) {
    s.DrawWidth = solid ? 2 : 1;
    s.Line(x1, y1, x2, y2, red);
  };
  switch (index) {
    // Shape 1 is a box: it draws three thin lines, then shares the top face with shape 9 and adds
    // its lower edges and corners where the index is tested. Shape 9 is that flat face alone.
    case 1:
      line(1.36, -0.42, -0.24, -0.42, false), line(-0.24, -0.42, -1.36, 0.42, false), line(-0.24, -0.42, -0.24, -0.62, false);
      [[fallthrough]];
    case 9:
      if (index == 1) line(0.24, 0.42, -1.36, 0.42, true), line(1.36, -0.42, 0.24, 0.42, true);
      line(1.36, -0.62, -0.24, -0.62, true), line(0.24, 0.22, -1.36, 0.22, true);
      line(1.36, -0.62, 0.24, 0.22, true), line(-0.24, -0.62, -1.36, 0.22, true);
      if (index == 1)
        line(1.36, -0.62, 1.36, -0.42, true), line(0.24, 0.42, 0.24, 0.22, true), line(-1.36, 0.42, -1.36, 0.22, true);
      break;
    case 2:
    case 10: arc(0, 0, 1, 0.3, 0, 2 * pi, true); break;
    case 3:
    case 4:
      arc(0, -0.7, 0.5, 0.3, pi, 2 * pi, true), arc(0, 0.7, 0.5, 0.3, 0, 2 * pi, true);
      line(-0.5, 0.7, -0.5, -0.7, true), line(0.5, 0.7, 0.5, -0.7, true);
      arc(0, -0.7, 0.5, 0.3, 0, pi, false);
      break;
    case 5:
      arc(0, 0, 1, 0.3, 0, pi, false), arc(0, 0, 1, 3.33, 3 * pi / 2, pi / 2, false);
      arc(0, 0, 1, 0.3, pi, 2 * pi, true), arc(0, 0, 1, 1, 0, 2 * pi, true), arc(0, 0, 1, 3.33, pi / 2, 3 * pi / 2, true);
      break;
    case 6: arc(0, 0, 1, 0.2, pi, 2 * pi, true), arc(0, 0, 1, 0.4, 0, 2 * pi, true), arc(0, 0, 1, 0.2, 0, pi, false); break;
    case 7:
    case 11:
      arc(-0.9, 0, 0.5, 3.3, pi / 2, 3 * pi / 2, true), arc(0.9, 0, 0.5, 3.3, 0, 2 * pi, true);
      line(-0.9, 0.54, 0.9, 0.54, true), line(-0.9, -0.54, 0.9, -0.54, true);
      arc(-0.9, 0, 0.5, 3.3, 3 * pi / 2, pi / 2, false);
      break;
    case 8:
    case 12:
      arc(0.6, -0.42, 0.5, 1, 3 * pi / 2, pi / 2, true), arc(-0.6, 0.42, 0.5, 1, 0, 2 * pi, true);
      line(-0.5, 0.92, 0.7, 0.1, true), line(-0.7, -0.1, 0.5, -0.92, true);
      arc(0.6, -0.42, 0.5, 1, pi / 2, 3 * pi / 2, false);
      break;
    case 13:
    case 14: arc(0, 0, 1, 2, 0, 2 * pi, true); break;
    default: break;
  }
  s.DrawWidth = 1;
  lmpPicHousing->update();
}

// ---- The host link -------------------------------------------------------------------------

void frmEdit::msbGetData() {
  std::string message;
  // A failed read is not reported here. msbCmd looks for the record when START comes, and
  // tmrDeath_Timer ends the tool if none has arrived by then.
  ToolFrame::gfnReadRecords(message);
}

void frmEdit::tmrDataExchange_Timer() {
  // The unloaded_ test comes first, so that a closed window takes no further command from the
  // link.
  if (!unloaded_ && ToolFrame::gfnPollInto(EditCore::ToolName, EditCore::Run.InstanceKey, EditCore::gstCommand)) msbCmd();
}

void frmEdit::msbCmd() {
  // A copy, so that the command being handled stays the same whatever happens to the shared
  // gstCommand meanwhile.
  const std::string command = EditCore::gstCommand;
  txtCmds->appendPlainText(platform::NamesToQString(command));  // a command may name a file
  try {
    const auto cmd = ToolFrame::gfnReadCommand(command, ToolFrame::UnevenCommand::Raise);
    if (cmd.LineCount < 1) return;
    const std::string& word = cmd.Word;
    if (word == "START") {
      tmrDeath.stop();
      // START can come before the record does. There are five looks with four pauses of 0.1
      // seconds between them, about 0.4 seconds in all, before the tool gives up. The window may
      // be unloaded during a pause, so that is tested after each one.
      for (int check = 1; check <= 5; ++check) {
        if (haveRecord()) {
          EditCore::gfnDoStuff(*this);
          return;
        }
        if (check < 5) ToolFrame::gsbWaitSeconds(0.1f);
        if (unloaded_) return;
      }
      rt::MsgBox("Amendor waited for data, never got it.");
      Unload();
    } else if (word == "MOVEWIN") {
      ToolFrame::gfnMoveOwnWindow(this, command, platform::TwipsToPixels(EditCore::glgStartWidth),
                                  platform::TwipsToPixels(EditCore::glgStartHeight), width(), height());
    } else if (word == "UNSAVED") {
      EditCore::gbReceivedUnsaved = true;
    } else if (word == "CLOSE") {
      Unload();
    } else if (word == "DELETEFILE") {
      // The command word has 10 characters and one separator follows, so the path begins at
      // character 12; a shorter command has none. The comparison ignores case and blanks at the
      // ends.
      const std::string path = rt::Len(command) >= 12 ? rt::Mid(command, 12) : std::string();
      if (rt::UCase(rt::Trim(path)) == rt::UCase(rt::Trim(EditCore::gstOriginalPath))) Unload();
    }
  } catch (const rt::RuntimeError&) {
    // A command that cannot be read, or a failure while carrying one out, closes the tool without
    // a message.
    Unload();
  }
}

void frmEdit::tmrDeath_Timer() {
  // The timer repeats, so it is stopped before the message below can keep the user waiting longer
  // than its interval.
  tmrDeath.stop();
  // A tool that read its record at start-up stays loaded and hidden, waiting for START.
  if (haveRecord()) return;
  rt::MsgBox("Amendor " + EditCore::Run.InstanceKey + " never received a START. Exiting.");
  Unload();
}

// Sends record 1 to the host under the given path. The path stays in the record's Filename
// afterwards, so after a copy is sent the original name is found in gstOriginalPath alone. The
// callers take a result above 0 as success, 0 as failure and a negative one as a busy mailbox.
int frmEdit::sendRecords(const std::string& verb, const std::string& path, std::string& error) {
  record1().Filename = path;
  return ToolFrame::gfnSendRecordsAndWait(1, 1, 1, EditCore::Run.HostCommandKey, "", EditCore::gfnHostCommand(verb), error);
}

// Sends a command without a record. Without a host nothing happens, and a failed send is not
// reported.
void frmEdit::post(const std::string& verb) {
  if (EditCore::Run.HostWindow == 0) return;
  std::string error;
  ToolFrame::gfnPostAndWait_Old(EditCore::Run.HostCommandKey, "", EditCore::gfnHostCommand(verb), error);
}

void frmEdit::showSaveError(int number, const std::string& description) {
  rt::MsgBox("error, could not save data. " + std::to_string(number) + ":" + description);
}

// Checks and stores the edits, then sends them. A failure at any stage leaves the window open with
// the edits in it. Without a host the edits stay in record 1 and the window just closes; with one,
// it is the host's CLOSE that unloads it.
void frmEdit::cmdOk_Click() {
  try {
    if (!gfnValidate()) return;
    if (!gfnSaveData()) return;
    if (EditCore::Run.HostWindow == 0) {
      Unload();
      return;
    }
    const bool copy = rdoCopy->isChecked();
    // The verb depends on whether a copy has been sent before, so that flag is set below only
    // after a successful send; a failed first try is then repeated as a first one.
    const std::string verb = EditCore::gfnOkVerb(copy, EditCore::gbCopySent);
    std::string error;
    const int written = sendRecords(verb, copy ? EditCore::gfnCopyName(EditCore::gstOriginalPath) : EditCore::gstOriginalPath, error);
    if (written <= 0) {
      showSaveError(written < 0 ? ToolFrame::errMailboxBusy : 0, error);
      return;
    }
    if (copy) EditCore::gbCopySent = true;
    // The host's "Close" usually arrived inside the wait: nothing more touches the window.
  } catch (const rt::RuntimeError& e) {
    showSaveError(e.number(), e.description());
  }
}

void frmEdit::cmdRefresh_Click() {
  try {
    Warn.Clear();
    if (!gfnValidate()) return;
    if (!gfnSaveData()) return;
    if (EditCore::Run.HostWindow == 0) return;
    const bool copy = rdoCopy->isChecked();
    const std::string verb = EditCore::gfnRefreshVerb(copy, EditCore::gbCopySent);
    std::string error;
    const int written = sendRecords(verb, copy ? EditCore::gfnCopyName(EditCore::gstOriginalPath) : EditCore::gstOriginalPath, error);
    if (written <= 0) {
      // The edits stay in the window, which stays open, in place of a close that loses them.
      showSaveError(written < 0 ? ToolFrame::errMailboxBusy : 0, error);
      return;
    }
    // Once the original has been refreshed the host holds changed data, so cancelFlow asks before
    // giving it up and has the old record to send back. The flag is set after success alone.
    if (copy) EditCore::gbCopySent = true;
    else gbOriginalRefreshed = true;
  } catch (const rt::RuntimeError& e) {
    showSaveError(e.number(), e.description());
  }
}

void frmEdit::cmdUndo_Click() {
  if (rt::MsgBox("Undo changes?", rt::vbYesNo, "Data has changed") != rt::vbYes) return;
  try {
    // The backup is the record as gfnDoStuff found it before the first load. After the window
    // shows it again it goes to the host as well, which may hold a refreshed version.
    gsbRestoreBackup();
    gsbLoadWindow();
    if (EditCore::Run.HostWindow == 0) return;
    std::string error;
    const int written = sendRecords("SendUpdatedData*", record1().Filename, error);
    if (written <= 0) showSaveError(written < 0 ? ToolFrame::errMailboxBusy : 0, error);
  } catch (const rt::RuntimeError& e) {
    showSaveError(e.number(), e.description());
  }
}

// Returns false only when the user answers No, and the window must then stay. If the original was
// never refreshed, the host is told to close with no question. Otherwise, with Copy chosen that
// command is still enough; with Original chosen the backup is restored, and an embedded tool sends
// it back so that the host gets the old data again.
bool frmEdit::cancelFlow() {
  if (!gbOriginalRefreshed) {
    post("CloseRemove");
    return true;
  }
  if (rt::MsgBox("Do you really want to cancel (changes and refreshes will be lost)?", rt::vbYesNo, "Edit") != rt::vbYes)
    return false;
  if (rdoCopy->isChecked()) {
    post("CloseRemove");
    return true;
  }
  // Set before the restore, so that the lamp handlers start no rescaling from here on.
  gbExiting = true;
  gsbRestoreBackup();
  if (EditCore::Run.EmbedFlag && EditCore::Run.HostWindow != 0) {
    std::string error;
    sendRecords(EditCore::gfnAsReceivedVerb("SendUpdatedDataClose"), EditCore::gstOriginalPath, error);
  } else {
    post("CloseRemove");
  }
  return true;
}

void frmEdit::cmdCancel_Click() {
  if (cancelFlow()) Unload();
}

void frmEdit::cmdPreview_Click() {
  Warn.Clear();
  // The text is composed from record 1, so the edits in the window have to be valid and stored
  // there first.
  if (!gfnValidate() || !gfnSaveData()) return;
  Preview().SetText(SaveIES::gfnBuildIESText());
  Preview().ShowModal();
}

dlgPreview& frmEdit::Preview() {
  // Made on first use and then kept. The window is its Qt parent as well; deleting it through the
  // smart pointer takes it off the parent's list, so it is not deleted twice.
  if (!preview_) preview_ = std::make_unique<dlgPreview>(*this);
  return *preview_;
}

void frmEdit::cmdSettings_Click() { Settings().ShowModal(); }

dlgSettings& frmEdit::Settings() {
  // A dialog closed by its close box is replaced by a new one. Making one has effects beyond the
  // dialog: it reads the stored settings into LampMode and sets this window's Work On buttons and
  // hints.
  if (!settings_ || settings_->Unloaded()) settings_ = std::make_unique<dlgSettings>(*this);
  return *settings_;
}

// The bracket ties the three lamp fields together when the multiplier is rescaled; the text
// announces changes on the candela tab instead. With both false, neither is seen.
void frmEdit::ShowLampHints(bool bracket, bool candelaChange) {
  for (QWidget* w : std::initializer_list<QWidget*>{Line1, Line2, Line3, Line4, Label11}) w->setVisible(bracket);
  labCandelaChange->setVisible(candelaChange);
}

void frmEdit::cmdAbout_Click() {
  ToolVersionInfo version;
  version.ProductName = QStringLiteral("Amendor");
  version.Major = 1;
  version.FileDescription = QStringLiteral("Edits one photometric file");
  frmRoadAbout about(version, platform::Windows::DialogParent(this));
  platform::Windows::KeepAboveOwner(about, this);
  about.setWindowModality(Qt::ApplicationModal);
  about.exec();
}

void frmEdit::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::EditorTab(SSTab1->currentIndex())); }

void frmEdit::keyCmdSave_Click() {
  if (rt::MsgBox("This will save keywords and values as a template", rt::vbOKCancel) != rt::vbOK) return;
  Warn.Clear();
  // The whole window has to pass the check and be stored first; if it does not, no template is
  // written.
  if (!gfnValidate() || !gfnSaveData()) return;
  std::string message;
  if (!gfnSaveDefaultKeywords(message)) rt::MsgBox(message);
}

void frmEdit::keyCmdLoad_Click() {
  try {
    // Any failure here, not just an absent template, ends in the same message, and the keyword
    // text stays as it was.
    gsbLoadDefaultKeywords();
  } catch (const std::exception&) {
    rt::MsgBox("No default keywords saved.");
    return;
  }
  showKeywords();
}

// Esc asks the host to close the tool and leaves the window open until its CLOSE arrives. Without
// a host post does nothing, so the window unloads itself.
void frmEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    post("ReturnClose");
    if (EditCore::Run.HostWindow == 0) Unload();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// The close box goes through the same questions as Cancel. When Unload closes the window,
// closingFromCode_ is already set and the event is accepted without asking.
void frmEdit::closeEvent(QCloseEvent* event) {
  if (!closingFromCode_ && !unloaded_) {
    // The close box runs the Cancel flow; No keeps the window.
    if (!cancelFlow()) {
      event->ignore();
      return;
    }
    Unload();
  }
  event->accept();
}

// Ends the tool, and a second call does nothing. The flag is set first, because the steps below
// can lead back here or into the handlers that test it. The timers stop before the dialogs go, so
// no command or cursor move is handled in between.
void frmEdit::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  tmrDataExchange.stop();
  tmrDeath.stop();
  tmrFlip.stop();
  Warn.hide();
  settings_.reset();
  preview_.reset();
  closingFromCode_ = true;
  close();
  // This has no effect before the event loop has started, which is why Main tests Unloaded before
  // it calls exec.
  QCoreApplication::exit(0);
}

// ---- Start-up ----------------------------------------------------------------------------------

namespace EditCore {

// Points to the form that is a local variable of Main and does not own it, so it is valid while
// Main runs.
frmEdit* gEditForm = nullptr;

// Turns a received record into a shown window; run for START and for the sample. The variable step
// names the stage for the message if one fails, and a failure unloads the form.
bool gfnDoStuff(frmEdit& form) {
  std::string step = "adding keys";
  try {
    if (form.keyLstPos) {
      form.keyLstPos->clear();
      for (const char* k : KeywordList) form.keyLstPos->addItem(q(k));
    }
    step = "saving copy";
    // The backup comes before the load, so that Undo Edits and Cancel go back to the record as it
    // was received.
    if (!DataOps::gfnBackupRecord()) {
      form.Unload();
      return false;
    }
    step = "loading data";
    form.gsbLoadWindow();
    step = "getting settings";
    form.Settings();  // loaded hidden: it reads the settings into its controls and Work On
    step = "saving old name";
    // Kept before the user can send anything, because sendRecords overwrites the Filename in the
    // record.
    gstOriginalPath = record1().Filename;
    step = "showing form.";
    form.show();
    // A test drives the shown window through the action script (VELDRA_ACTION_SCRIPT).
    if (platform::HasScriptedActions(platform::ActionScriptVar))
      QTimer::singleShot(0, &form, [&form] { platform::RunScriptedActions(&form, QStringLiteral("frmEdit")); });
    return true;
  } catch (const std::exception&) {
    rt::MsgBox("Error in gfnDoStuff: " + step);
    form.Unload();
    return false;
  }
}

// Prepares one of two ways to run. With a readable command line that names a host window, the
// record is read and the window stays hidden until START. Otherwise the built-in sample is loaded
// and shown at once, and the result is that of gfnDoStuff.
bool gfnStart(const std::string& commandLine, frmEdit& form) {
  gEditForm = &form;
  ToolFrame::FilesToRead = FilesToReadCount;
  HelpFile = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
  ToolFrame::HelpPath1 = HelpFile;
  ToolFrame::ToolStartArgs args;
  std::string message;
  const bool hosted = ToolFrame::gfnParseToolStartArgs(commandLine, args, message) && args.HostWindow != 0;
  if (!hosted) {
    // Cleared before Form_Load, which reads EmbedFlag and HostWindow; parsing may have failed
    // halfway.
    Run.HostWindow = 0;
    Run.EmbedFlag = false;
    Run.InstanceKey.clear();
    dummyPlug::gsbLoadDummy();
    form.Form_Load();
    return gfnDoStuff(form);
  }
  ToolFrame::gsbTakeStartArgs(args, Run);
  DataOps::gbGridsLoaded = false;
  form.Form_Load();
  form.setWindowTitle(QStringLiteral("Edit"));
  form.tmrDeath.start();
  // The size before the host moves anything, kept in twips; MOVEWIN turns it back into pixels.
  glgStartWidth = platform::PixelsToTwips(form.width());
  glgStartHeight = platform::PixelsToTwips(form.height());
  gbCopySent = false;
  gbReceivedUnsaved = false;
  form.SSTab1->setCurrentIndex(0);
  form.msbGetData();
  return true;
}

// A QApplication must exist before this is called, because the form is a widget made here. The
// form lives on this stack frame, so it outlasts the event loop.
int Main(int argc, char** argv) {
  rt::SetAppTitle(ToolName);
  platform::InstallMsgBox();
  try {
    frmEdit form;
    // A start that failed or already unloaded the form must not reach exec: the request to exit
    // has passed, and the loop would wait for another.
    if (!gfnStart(ToolFrame::gfnCommandLineText(argc, argv), form) || form.Unloaded()) return 0;
    return QApplication::exec();
  } catch (const std::exception& e) {
    // Any failure, a store's among them, ends in the message rather than an abort.
    rt::MsgBox("Died in sub Main. reason: #" + std::to_string(rt::errorNumberOf(e)) + " Msg:" + rt::errorTextOf(e));
    return 1;
  }
}

}  // namespace EditCore
