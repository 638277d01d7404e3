/*
 * Runs the template tool's window: it builds the controls, moves values between them and
 * TemplateSettings and the shared Current... variables, and keeps the drawing up to date. An edit
 * is stored by its change handler, which restarts a short timer; when that runs out, msbRefresh
 * carries the grid through placement, calculation and texts to the picture. msbLoadTemplate goes
 * the other way and fills the controls, which runs the same handlers. Flags holding -1 for set and
 * 0 for clear keep these two directions from disturbing each other or overwriting a line being
 * typed.
 */
#include "tools/template/frmTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "platform/ImageControl.h"
#include "platform/KnownFolders.h"
#include "platform/LargeBlocks.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "platform/ScriptedActions.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/RTBModule.h"
#include "reportkit/TDBGridBind.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateDrawing.h"
#include "tools/template/TemplatePages.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"
#include "tools/template/TemplateTexts.h"
#include "tools/template/TemplateOptimize.h"
#include "tools/template/frmTemplateOptimizeMH.h"
#include "tools/template/frmTemplateSaveLayout.h"
#include "tools/template/frmTemplateSettings.h"
#include "tools/template/frmTemplateSymbolsNormal.h"

using namespace TemplateMod;

namespace {

// Positions in this window are given in twips, 15 to a pixel: a width of 6495 becomes 433 pixels.
QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// The parent given to the constructor owns the widget, here and in box, so nothing in this window
// deletes these pointers.
QLabel* label(QWidget* parent, const char* text, int left, int top, int width, int height = 255) {
  auto* l = new QLabel(QString::fromLatin1(text), parent);
  l->setGeometry(twips(left, top, width, height));
  return l;
}

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width) {
  auto* b = named(new QLineEdit(parent), name);
  b->setGeometry(twips(left, top, width, 285));
  return b;
}

// Makes an empty first record when there is none, so that handlers may use the reference before a
// file is loaded. An existing record is left alone.
PhotometricRecord& workingRecord() {
  if (ReportSupport::WorkingRecords.Count() < 1) ReportSupport::WorkingRecords.ReDim(1);
  return ReportSupport::WorkingRecords(1);
}

// Reads the units at the moment of the call, so the same number can be in range in feet and out of
// range in meters.
bool scaleInRange(float scale) { return gfnScaleDrawable(TemplateSettings.InputUnits, scale); }

}  // namespace

// ---- numbers in boxes ----------------------------------------------------------------------------

QString frmTemplate::BoxText(float value) { return platform::ToQString(gfnRegionalText(value)); }

double frmTemplate::BoxValue(const QLineEdit* box) { return gfnRegionalValue(platform::FromQString(box->text())); }

void frmTemplate::SetBoxText(QLineEdit* box, const QString& text) {
  // A box written with the text it holds already still runs its handler, as the program expects.
  if (box->text() == text) emit box->textChanged(text);
  else box->setText(text);
}

// ---- the window -----------------------------------------------------------------------------------

frmTemplate::frmTemplate() : selectAll_(new ReportFrame::SelectAllOnFocus(this)) {
  // Each refresh takes and frees megabytes (the grid's points, the luminaires' shared sights).
  platform::KeepLargeBlocks();
  setObjectName(QStringLiteral("frmTemplate"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  CreateTabs(central, twips(60, 60, 6495, 7155), {"Specifications", "Output Related"});
  buildSpecificationsTab(tabPages[0]);
  buildOutputTab(tabPages[1]);
  buildTemplateFrames(central);

  CreateFrameButtons(central, ButtonColumn(9360, 60, 360, 1272, 312));
  cmdClose->setShortcut(QKeySequence(Qt::Key_Escape));
  imgSideB1 = named(new QLabel(central), QStringLiteral("imgSideB1"));
  imgSideB1->setGeometry(twips(6660, 60, 2595, 870));
  imgSideB1->setScaledContents(true);

  // Single-shot: one run of edits leads to one recalculation, and the timer then rests until
  // StartAutoUpdate is called again.
  tmrAutoUpdate.setInterval(500);
  tmrAutoUpdate.setSingleShot(true);
  connect(&tmrAutoUpdate, &QTimer::timeout, this, [this] { tmrAutoUpdate_Timer(); });
  RaiseOnStart = true;
  // Fixed: the user cannot resize it (its start grows it to what this desktop's fonts need).
  setFixedSize(platform::TwipsToPixels(10725), platform::TwipsToPixels(7305));
}

frmTemplate::~frmTemplate() = default;

void frmTemplate::buildSpecificationsTab(QWidget* tab) {
  // General Setup.
  auto* general = new QGroupBox(QStringLiteral("General Setup"), tab);
  general->setGeometry(twips(120, 120, 3210, 2400));
  label(general, "Lumens Per Lamp", 120, 300, 1740);
  txtLumens = box(general, QStringLiteral("txtLumens"), 1860, 270, 1020);
  label(general, "Light Loss Factor", 120, 660, 1740);
  txtLLF = box(general, QStringLiteral("txtLLF"), 1860, 630, 1020);
  labUnits = named(label(general, "Scale (or Ratio)", 120, 1020, 1740), QStringLiteral("labUnits"));
  txtScale = box(general, QStringLiteral("txtScale"), 1860, 990, 1020);
  // Each pair of radio buttons has a group box of its own, because Qt makes buttons with the same
  // parent exclude one another. In one box, choosing Lux would clear Feet.
  auto* input = new QGroupBox(QStringLiteral("Input Units"), general);
  input->setGeometry(twips(120, 1380, 1320, 900));
  optFt = named(new QRadioButton(QStringLiteral("Feet"), input), QStringLiteral("optFt"));
  optFt->setGeometry(twips(120, 270, 1100, 255));
  optMeters = named(new QRadioButton(QStringLiteral("Meters"), input), QStringLiteral("optMeters"));
  optMeters->setGeometry(twips(120, 570, 1100, 255));
  auto* output = new QGroupBox(QStringLiteral("Output Units"), general);
  output->setGeometry(twips(1560, 1380, 1380, 900));
  optFc = named(new QRadioButton(QStringLiteral("Fc"), output), QStringLiteral("optFc"));
  optFc->setGeometry(twips(120, 270, 1100, 255));
  optLux = named(new QRadioButton(QStringLiteral("Lux"), output), QStringLiteral("optLux"));
  optLux->setGeometry(twips(120, 570, 1100, 255));
  connect(txtLumens, &QLineEdit::textChanged, this, [this] { txtLumens_Change(); });
  connect(txtLLF, &QLineEdit::textChanged, this, [this] { txtLLF_Change(); });
  connect(txtScale, &QLineEdit::textChanged, this, [this] { txtScale_Change(); });
  // Clicks of the user only: the program sets the options without running their handlers.
  connect(optFt, &QRadioButton::clicked, this, [this] { optFt_Click(); });
  connect(optMeters, &QRadioButton::clicked, this, [this] { optMeters_Click(); });
  connect(optFc, &QRadioButton::clicked, this, [this] { optFc_Click(); });
  connect(optLux, &QRadioButton::clicked, this, [this] { optLux_Click(); });

  // Template Isolines: rows 0..4 left, 5..8 right.
  fraReport2 = named(new QGroupBox(QStringLiteral("Template Isolines"), tab), QStringLiteral("fraReport2"));
  fraReport2->setGeometry(twips(3345, 120, 3075, 2400));
  for (int column = 0; column < 2; ++column) {
    label(fraReport2, "Value", 420 + column * 1440, 240, 700);
    label(fraReport2, "Color", 1080 + column * 1440, 240, 500);
  }
  // Row k of the controls belongs to entry k + 1 of the settings' isoline arrays. Rows 5 to 8
  // start a second column: k = 6 gives column 1, row 1, so left is 1560 and top is 810.
  for (int k = 0; k < 9; ++k) {
    const int column = k < 5 ? 0 : 1, row = k < 5 ? k : k - 5;
    const int left = 120 + column * 1440, top = 480 + row * 330;
    chkIsoVal[size_t(k)] = named(new QCheckBox(fraReport2), QStringLiteral("chkIsoVal%1").arg(k));
    chkIsoVal[size_t(k)]->setGeometry(twips(left, top, 255, 255));
    txtIsoVal[size_t(k)] = box(fraReport2, QStringLiteral("txtIsoVal%1").arg(k), left + 300, top - 15, 600);
    // The swatch ends where the right column's check box begins.
    shpIso[size_t(k)] = ReportFrame::gfnSwatch(fraReport2, QStringLiteral("picIso%1").arg(k), left + 945, top,
                                               [this, k] { picIso_Click(k); });
    // toggled also fires when the program changes the box, unlike the radio buttons' clicked.
    // Loading a template and Clear Values rely on that to run chkIsoVal_Click.
    connect(chkIsoVal[size_t(k)], &QCheckBox::toggled, this, [this, k] { chkIsoVal_Click(k); });
    connect(txtIsoVal[size_t(k)], &QLineEdit::textChanged, this, [this, k] { txtIsoVal_Change(k); });
    txtIsoVal[size_t(k)]->installEventFilter(selectAll_);
  }
  cmdClearValues = named(new QPushButton(QStringLiteral("Clear Values"), fraReport2), QStringLiteral("cmdClearValues"));
  cmdClearValues->setGeometry(twips(1620, 1800, 1380, 330));
  connect(cmdClearValues, &QPushButton::clicked, this, [this] { cmdClearValues_Click(); });

  // Luminaire Setup.
  auto* setup = new QGroupBox(QStringLiteral("Luminaire Setup"), tab);
  setup->setGeometry(twips(120, 2580, 6255, 1860));
  label(setup, "Arrangement", 120, 300, 1200);
  cbxArrangement = named(new QComboBox(setup), QStringLiteral("cbxArrangement"));
  cbxArrangement->setGeometry(twips(1380, 270, 2700, 315));
  // This signal also comes from changes the program makes, so msbArrangementLoad blocks it while
  // it refills the list.
  connect(cbxArrangement, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cbxArrangement_Click(); });
  labNumberLocations = label(setup, "Number of Locations", 60, 700, 1980);
  txtNumberLocations = box(setup, QStringLiteral("txtNumberLocations"), 2040, 670, 900);
  labMH = label(setup, "Mounting Height", 120, 1030, 1800);
  txtMH = box(setup, QStringLiteral("txtMH"), 2040, 1000, 900);
  labArmLength = label(setup, "Arm Length", 120, 1360, 1800);
  txtArmLength = box(setup, QStringLiteral("txtArmLength"), 2040, 1330, 900);
  labOffset = label(setup, "Offset", 3060, 1360, 600);
  txtOffset = box(setup, QStringLiteral("txtOffset"), 3660, 1330, 420);
  // Written before the handler is connected, so that building the window does not start building
  // locations.
  txtNumberLocations->setText(QStringLiteral("1"));
  connect(txtNumberLocations, &QLineEdit::textChanged, this, [this] { txtNumberLocations_Change(); });
  connect(txtMH, &QLineEdit::textChanged, this, [this] { txtMH_Change(); });
  connect(txtArmLength, &QLineEdit::textChanged, this, [this] { txtArmLength_Change(); });
  connect(txtOffset, &QLineEdit::textChanged, this, [this] { txtOffset_Change(); });
  for (QLineEdit* b : {txtLumens, txtLLF, txtScale, txtNumberLocations, txtMH, txtArmLength, txtOffset})
    b->installEventFilter(selectAll_);

  fraSymbol = named(new QGroupBox(QStringLiteral("Symbol"), setup), QStringLiteral("fraSymbol"));
  fraSymbol->setGeometry(twips(4200, 200, 1935, 1560));
  picSymbol = named(new platform::PictureBox(fraSymbol), QStringLiteral("picSymbol"));
  picSymbol->setGeometry(twips(120, 270, 1000, 1000));
  picSymbol->installEventFilter(this);
  label(fraSymbol, "Size", 1180, 270, 600);
  // The box is read-only and takes its number from the spinner beside it, which limits the size to
  // 1..50 and the weight below to 1..10.
  txtSymbolSize = box(fraSymbol, QStringLiteral("txtSymbolSize"), 1180, 510, 420);
  txtSymbolSize->setReadOnly(true);
  spnSymbolSize = named(new QSpinBox(fraSymbol), QStringLiteral("spnSymbolSize"));
  spnSymbolSize->setGeometry(twips(1600, 510, 255, 285));
  spnSymbolSize->setRange(1, 50);
  spnSymbolSize->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  label(fraSymbol, "Weight", 1180, 870, 700);
  txtSymbolLineWidth = box(fraSymbol, QStringLiteral("txtSymbolLineWidth"), 1180, 1110, 420);
  txtSymbolLineWidth->setReadOnly(true);
  spnSymbolLineWidth = named(new QSpinBox(fraSymbol), QStringLiteral("spnSymbolLineWidth"));
  spnSymbolLineWidth->setGeometry(twips(1600, 1110, 255, 285));
  spnSymbolLineWidth->setRange(1, 10);
  // The spinner only writes the box; the box's own change handler does the work. SetBoxText makes
  // that handler run even when the number is the same.
  connect(spnSymbolSize, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { SetBoxText(txtSymbolSize, QString::number(v)); });
  connect(spnSymbolLineWidth, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { SetBoxText(txtSymbolLineWidth, QString::number(v)); });
  connect(txtSymbolSize, &QLineEdit::textChanged, this, [this] { txtSymbolSize_Change(); });
  connect(txtSymbolLineWidth, &QLineEdit::textChanged, this, [this] { txtSymbolLineWidth_Change(); });

  // Luminaire Layout: the grid over LayoutGridCells.
  auto* layout = new QGroupBox(QStringLiteral("Luminaire Layout (Apply Modifications to Setup Below)"), tab);
  layout->setGeometry(twips(120, 4500, 6255, 1920));
  TDBGrid1 = named(new platform::GridView(layout), QStringLiteral("TDBGrid1"));
  TDBGrid1->setGeometry(twips(120, 270, 6015, 1530));
  TDBGrid1Model = new platform::UnboundGridModel(TDBGrid1);
  TDBGrid1Model->SetCaptions({"#", "X", "Y", "Z", "Orient", "Tilt", "Roll", "Spin"});
  // The cell store's row handlers (rows appended and deleted, the last one kept), with the
  // template's own checks of a typed cell.
  TDBGrid::gsbBindModel(*TDBGrid1Model, LayoutGridCells, {});
  // Column 0 takes the button colour to look like a heading: it holds the row numbers, and
  // TDBGrid1_CellEdited refuses edits there.
  TDBGrid1Model->SetBackground([this](int, int column) -> QVariant {
    if (column == 0) return palette().color(QPalette::Button);
    return {};
  });
  TDBGrid1Model->SetWriteRequest(
      [this](int row, int column, const QString& text) { return TDBGrid1_CellEdited(row, column, text); });
  TDBGrid1->setModel(TDBGrid1Model);
  TDBGrid1->SetFrozenColumns(0);

  cmdOptimize = named(new QPushButton(QStringLiteral("Optimize MH..."), tab), QStringLiteral("cmdOptimize"));
  cmdOptimize->setGeometry(twips(120, 6480, 1800, 330));
  cmdSaveArrangement = named(new QPushButton(QStringLiteral("Save Layout..."), tab), QStringLiteral("cmdSaveArrangement"));
  cmdSaveArrangement->setGeometry(twips(2040, 6480, 1800, 330));
  connect(cmdOptimize, &QPushButton::clicked, this, [this] { cmdOptimize_Click(); });
  connect(cmdSaveArrangement, &QPushButton::clicked, this, [this] { cmdSaveArrangement_Click(); });
}

void frmTemplate::buildOutputTab(QWidget* tab) {
  auto* fraTool = named(new QGroupBox(tab), QStringLiteral("fraTool0"));
  fraTool->setGeometry(twips(120, 120, 6255, 2520));
  CreatePicturePane(fraTool, {{120, 240, 3552, 696}, {4560, 240, 1350, 1350}, {60, 0, 3400, 600}, {30, 30, 1290, 1290},
                              "No Banner Found, Click Here To Add",
                              "No Luminaire Image Found (File Not Loaded From Catalyx), Click Here To Add"});
  chkTemplateDesc = named(new QCheckBox(QStringLiteral("Template Descriptive Line:"), fraTool), QStringLiteral("chkTemplateDesc"));
  chkTemplateDesc->setGeometry(twips(120, 1740, 3000, 285));
  txtTemplateDesc = box(fraTool, QStringLiteral("txtTemplateDesc"), 120, 2070, 6015);
  // The limit holds for text set by the program too: a generated line is cut at 128 characters.
  txtTemplateDesc->setMaxLength(128);
  txtTemplateDesc->installEventFilter(selectAll_);
  // A second filter on the same box. Qt asks the one installed last first, so the form notes
  // typing before the select-all filter sees the event.
  txtTemplateDesc->installEventFilter(this);
  connect(chkTemplateDesc, &QCheckBox::toggled, this, [this] { chkTemplateDesc_Click(); });
  connect(txtTemplateDesc, &QLineEdit::textChanged, this, [this] { txtTemplateDesc_Change(); });

  auto* fraDesc = new QGroupBox(QStringLiteral("Description (Only First 8 Lines Are Printed)"), tab);
  fraDesc->setGeometry(twips(120, 2700, 6255, 2220));
  txtDesc = named(new QPlainTextEdit(fraDesc), QStringLiteral("txtDesc"));
  txtDesc->setGeometry(twips(120, 270, 6015, 1440));
  // The box does not wrap by itself: the line ends put in by txtDesc_Change are the ones that
  // count. The font must stay the same as the one measured there.
  txtDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(10.5);
  txtDesc->setFont(arial);
  connect(txtDesc, &QPlainTextEdit::textChanged, this, [this] { txtDesc_Change(); });
  label(fraDesc, "Description can be edited. Line length is determined by Template Size (see Settings).", 120, 1740,
        5700, 330)
      ->setWordWrap(true);

  auto* fraChars = new QGroupBox(QStringLiteral("Specifications"), tab);
  fraChars->setGeometry(twips(120, 4980, 6255, 1800));
  rtbChars = named(new platform::RichTextBox(fraChars), QStringLiteral("rtbChars"));
  rtbChars->setGeometry(twips(120, 270, 5700, 1410));
  rtbChars->setReadOnly(true);

  // The first argument is the button's index as cmdCopy_Click receives it. It is not the
  // CopyTarget: the table in cmdCopy_Click translates one into the other. Buttons 3 and 5 are made
  // in buildTemplateFrames.
  CreateCopyButton(0, fraDesc, 6255 - 300, 1800);
  CreateCopyButton(1, fraTool, 5940, 1362);
  CreateCopyButton(2, fraChars, 5880, 1452);
  CreateCopyButton(4, fraTool, 3720, 708);
}

void frmTemplate::buildTemplateFrames(QWidget* central) {
  fraNormal = named(new QGroupBox(QStringLiteral("Template"), central), QStringLiteral("fraNormal"));
  fraNormal->setGeometry(twips(6660, 2040, 3972, 4905));
  picIsoCD = named(new platform::PictureBox(fraNormal), QStringLiteral("picIsoCD"));
  picIsoCD->setGeometry(twips(120, 240, 3732, 3732));
  // A child of the normal picture, so the notice lies over the outdated drawing and disappears
  // with it when the enlarged view is shown.
  labPlotChanged = named(new QLabel(QStringLiteral("Template Specification Has Changed - Select Replot To Refresh"), picIsoCD),
                         QStringLiteral("labPlotChanged"));
  labPlotChanged->setGeometry(twips(120, 1560, 3492, 600));
  labPlotChanged->setAlignment(Qt::AlignCenter);
  labPlotChanged->setWordWrap(true);
  labPlotChanged->setStyleSheet(QStringLiteral("color: red;"));
  labPlotChanged->hide();
  auto button = [this](QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* b = named(new QPushButton(QString::fromLatin1(text), parent), QString::fromLatin1(name));
    b->setGeometry(twips(left, top, 1100, 330));
    return b;
  };
  cmdReplot = button(fraNormal, "cmdReplot", "Replot", 120, 4080);
  cmdEnlarge = button(fraNormal, "cmdEnlarge", "Enlarge", 1350, 4080);
  cmdDXF = button(fraNormal, "cmdDXF", "DXF...", 2580, 4080);
  connect(cmdDXF, &QPushButton::clicked, this, [this] { cmdDXF_Click(); });
  connect(cmdReplot, &QPushButton::clicked, this, [this] { cmdReplot_Click(); });
  connect(cmdEnlarge, &QPushButton::clicked, this, [this] { cmdEnlarge_Click(); });

  // Covers the area of the tabs, so it starts hidden; cmdEnlarge_Click and cmdReduce_Click swap it
  // with the tabs and the small frame.
  fraEnlarge = named(new QGroupBox(QStringLiteral("Template"), central), QStringLiteral("fraEnlarge"));
  fraEnlarge->setGeometry(twips(60, 60, 6675, 7215));
  picEnlarge = named(new platform::PictureBox(fraEnlarge), QStringLiteral("picEnlarge"));
  picEnlarge->setGeometry(twips(120, 240, 6435, 6435));
  cmdReduce = button(fraEnlarge, "cmdReduce", "Reduce", 120, 6780);
  connect(cmdReduce, &QPushButton::clicked, this, [this] { cmdReduce_Click(); });
  fraEnlarge->hide();

  CreateCopyButton(3, fraEnlarge, 6675 - 348, 6830);
  // Under the buttons: beside them it does not fit the frame with this desktop's style.
  CreateCopyButton(5, fraNormal, 3972 - 390, 4455);
}

bool frmTemplate::eventFilter(QObject* watched, QEvent* event) {
  // picSymbol's click opens the symbol picker.
  if (watched == picSymbol && event->type() == QEvent::MouseButtonRelease) {
    picSymbol_Click();
    return true;
  }
  // While DescTypingFlag is -1, neither a load nor a refresh replaces the descriptive line. The
  // first key press sets it and leaving the box clears it. The event still goes on, so the key
  // reaches the box.
  if (watched == txtTemplateDesc && event->type() == QEvent::KeyPress) DescTypingFlag = -1;
  if (watched == txtTemplateDesc && event->type() == QEvent::FocusOut) DescTypingFlag = 0;
  return frmReportTool::eventFilter(watched, event);
}

// Runs work and reports whether it got through. An exception derived from std::exception ends work
// at the failing step and is shown to the user; steps already done keep their effect. The wait
// cursor is taken off before the message, so that it does not stay over the box.
bool frmTemplate::guarded(const char* where, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    // The step says what went wrong; the template on show stays as it was.
    ++FailedLoads;
    QGuiApplication::restoreOverrideCursor();
    rt::MsgBox(rt::diedInSubText(where, e), rt::vbExclamation, ReportFrame::Tool.ToolName);
    return false;
  }
}

// ---- start-up and load --------------------------------------------------------------------------

void frmTemplate::InitTool() {
  // toLatin1 gives 0 for a character outside Latin-1; such a separator, or an empty one, becomes a
  // point.
  const QString point = QLocale::system().decimalPoint();
  gDecimalPoint = point.isEmpty() || point.at(0).toLatin1() == 0 ? '.' : point.at(0).toLatin1();
  // Stopped first: an update still waiting would otherwise run on the lists emptied below.
  tmrAutoUpdate.stop();
  // Three flags at once: the locations come from an arrangement, the description must be built at
  // the next load, and the start-up is under way, during which the unit buttons ask no conversion
  // question.
  LocationsFromArrangement = DescNeedsRebuild = InitialisingFlag = -1;
  sstIndoor->setCurrentIndex(0);
  ArrangementLocations.ReDim(0);
  LuminaireList.ReDim(0);
  SymbolSegments.ReDim(0);
  SymbolOutline.ReDim(0);
  ReportPages::gsbSetTemplatePageLayout(TemplateSettings.PlotSize);
  SymbolsFolder = platform::KnownFolders::ProgramResource("Symbols");
  const std::string problem = gfnMakeArrangementFolders();
  // A folder that cannot be made leaves the factory arrangements; the tool goes on.
  if (!problem.empty())
    rt::MsgBox("The folder for your own arrangements could not be made (" + problem +
                   "). Only the factory arrangements are offered.",
               rt::vbExclamation, ReportFrame::Tool.ToolName);
}

void frmTemplate::msbInitTemplate() {
  InitialisingFlag = -1;
  // The defaults go in before the stored settings, which are then laid over them. The checks and
  // controls below read the result, so they have to follow both.
  gsbReadKeywordList(platform::KnownFolders::ProgramResource("Keywords.txt"));
  gsbDefaultSettings(true, true, true);
  gsbLoadSettings();
  // A scale kept from the other units (the feet's 10 read as a ratio of 1:10, say) would start a
  // template that nothing draws: it starts from the usual scale of these units.
  if (TemplateSettings.Scale < gfnSmallestScale(TemplateSettings.InputUnits))
    TemplateSettings.Scale = gfnUsualScale(TemplateSettings.InputUnits);
  ReportFrame::gBannerFilename = TemplateSettings.BannerFilename;
  msbUnitCaptions();
  msbArrangementLoad();
  msbSymbolLoad();
  // The spinners write their value into the boxes beside them, also when it does not change.
  spnSymbolSize->setValue(int(std::lround(TemplateSettings.SymbolScaleX)));
  SetBoxText(txtSymbolSize, QString::number(spnSymbolSize->value()));
  spnSymbolLineWidth->setValue(TemplateSettings.SymbolLineWidth);
  SetBoxText(txtSymbolLineWidth, QString::number(spnSymbolLineWidth->value()));
  InitialisingFlag = 0;
}

void frmTemplate::LoadReport() {
  if (mDataChanged == -1) {
    // A replaced file brings its own lamp lumens.
    CurrentLumensPerLamp = 0;
    mDataChanged = 0;
  }
  msbLoadTemplate();
  // Tests drive the shown template through the action script (none is in use otherwise).
  platform::RunScriptedActions(this, QStringLiteral("frmTemplate"));
}

void frmTemplate::msbUnitCaptions() {
  // 0 stands for feet and for footcandles, and other values for meters and lux. Checking a button
  // here emits toggled but not clicked, so the conversion questions are not asked.
  const bool metres = TemplateSettings.InputUnits != 0, lux = TemplateSettings.OutputUnits != 0;
  labUnits->setText(metres ? QStringLiteral("Metric Ratio") : QStringLiteral("Scale"));
  (metres ? optMeters : optFt)->setChecked(true);
  fraReport2->setTitle(lux ? QStringLiteral("Template Isoline Values (Lux)") : QStringLiteral("Template Isoline Values (Fc)"));
  (lux ? optLux : optFc)->setChecked(true);
}

void frmTemplate::msbLoadTemplate() {
  // Fills the window from the record and the settings. Writing the boxes runs their change
  // handlers, which store the same values again and start the timer, so a full refresh follows
  // shortly after this load.
  PhotometricRecord& r = workingRecord();
  const WaitPointer pointer = BeginReportBuild(r);
  TemplateLoadingFlag = -1;
  // A destructor clears the flags on each way out, also when a step throws. Left set,
  // TemplateLoadingFlag would make txtScale_Change save the settings during a later edit.
  struct Restore {
    frmTemplate* form;
    ~Restore() {
      form->TemplateLoadingFlag = 0;
      form->InitialisingFlag = 0;
    }
  } restore{this};
  const TemplateSettingsValues& s = TemplateSettings;
  // The file's lumens are in place before the calculation and the layout data lines, so that a
  // first load never shows lamp lumens of 0 until the automatic update.
  gsbCompleteTotalLumens(r);
  // Written as "not above 0" so that NaN is caught along with 0 and negative values. A record with
  // absolute photometry brings -1 here, which leads to the disabled "N.A." box below.
  if (!(CurrentLumensPerLamp > 0)) CurrentLumensPerLamp = r.LumensPerLamp;
  if (scaleInRange(s.Scale)) guarded("gsbCalcTemplate", [&] { gsbCalcTemplate(r); });
  msbCopyButtonDisplay();
  chkTemplateDesc->setChecked(s.TemplateDesc);
  if (DescTypingFlag != -1)
    txtTemplateDesc->setText(platform::NamesToQString(gfnTemplateDesc(platform::NamesFromQString(txtTemplateDesc->text()), r.Filename)));
  // Built only when asked for, so that a load after the Settings dialog does not by itself throw
  // away a description the user has edited.
  if (DescNeedsRebuild == -1) {
    msbRebuildDescription();
    DescNeedsRebuild = 0;
  }
  msbUpdateSpecifications();
  ShowPictures(s.InclBanner);
  if (CurrentLumensPerLamp != -1) {
    txtLumens->setEnabled(true);
    SetBoxText(txtLumens, BoxText(CurrentLumensPerLamp));
  } else {
    SetBoxText(txtLumens, QStringLiteral("N.A."));
    txtLumens->setEnabled(false);
  }
  // Copied before a box is written: the handlers that run in between set these variables and
  // rebuild locations, and must not change what the next box shows.
  const float mh = CurrentMH, arm = CurrentArmLength, offset = CurrentOffset;
  SetBoxText(txtLLF, BoxText(s.LLF));
  SetBoxText(txtScale, BoxText(TemplateSettings.Scale));
  SetBoxText(txtMH, BoxText(mh));
  SetBoxText(txtArmLength, BoxText(arm));
  SetBoxText(txtOffset, BoxText(offset));
  msbUnitCaptions();
  const QString caption = s.GridIncr != 0 ? (s.GridLines != 0 ? QStringLiteral("Template (Tick Marks Per MH)")
                                                               : QStringLiteral("Template (Grid Lines Per MH)"))
                                          : (s.GridLines != 0 ? QStringLiteral("Template (Tick Marks Per Scale)")
                                                               : QStringLiteral("Template (Grid Lines Per Scale)"));
  fraNormal->setTitle(caption);
  fraEnlarge->setTitle(caption);
  // A copy for the same reason: chkIsoVal_Click and txtIsoVal_Change write to TemplateSettings
  // while this loop runs. Reading from the copy shows the values as they were when the loop began.
  const TemplateSettingsValues iso = TemplateSettings;
  for (int k = 1; k <= 9; ++k) {
    chkIsoVal[size_t(k - 1)]->setChecked(iso.IsoOn[size_t(k)]);
    SetBoxText(txtIsoVal[size_t(k - 1)], BoxText(iso.IsoVal[size_t(k)]));
    fillSwatch(k - 1, iso.IsoColor[size_t(k)]);
  }
  // Comes after the boxes, so that nothing their handlers do leaves the notice over the drawing
  // made next.
  labPlotChanged->hide();
  msbDraw(fraEnlarge->isVisible() ? picEnlarge : picIsoCD);
}

void frmTemplate::msbRebuildDescription() {
  txtDesc->clear();
  txtDesc->setPlainText(platform::ToQString(gfnKeywordDescription(workingRecord().Keywords)));
}

void frmTemplate::fillSwatch(int index, long colour) { ReportFrame::gsbFillSwatch(shpIso[size_t(index)], colour); }

long frmTemplate::swatchColour(int index) const { return ReportFrame::gfnSwatchColor(shpIso[size_t(index)]); }

// ---- refresh -----------------------------------------------------------------------------------

void frmTemplate::msbSetIsoPlotMetrics() {
  // Brings the isoline controls back into the settings, the reverse of the loop in
  // msbLoadTemplate: row 0 goes to entry 1 and row 8 to entry 9. The captions are set here too,
  // since the unit buttons change only the setting and leave the titles to the next refresh.
  const bool metres = TemplateSettings.InputUnits != 0, lux = TemplateSettings.OutputUnits != 0;
  labUnits->setText(metres ? QStringLiteral("Metric Ratio") : QStringLiteral("Scale"));
  fraReport2->setTitle(lux ? QStringLiteral("Template Isoline Values (Lux)") : QStringLiteral("Template Isoline Values (Fc)"));
  for (int k = 1; k <= 9; ++k) {
    TemplateSettings.IsoOn[size_t(k)] = chkIsoVal[size_t(k - 1)]->isChecked();
    TemplateSettings.IsoVal[size_t(k)] = float(BoxValue(txtIsoVal[size_t(k - 1)]));
    TemplateSettings.IsoColor[size_t(k)] = swatchColour(k - 1);
  }
}

// The order matters. The grid becomes LuminaireList first, because placement and the texts read
// that list. The calculation follows the isoline values, the specification lines follow the
// calculation whose maximum they state, and the drawing comes last. Arms are placed only while the
// locations come from an arrangement. False means that a step failed and the ones after it did not
// run.
bool frmTemplate::msbRefresh(platform::PictureBox* target) {
  ++Refreshes;
  labPlotChanged->hide();
  return guarded("msbRefresh", [&] {
    msbGridToCalcLumList();
    gsbPlaceSymbols(LocationsFromArrangement == -1);
    msbSetIsoPlotMetrics();
    msbUpdateTemplateDesc();
    gsbCalcTemplate(workingRecord());
    msbUpdateSpecifications();
    msbDraw(target);
  });
}

void frmTemplate::msbDraw(platform::PictureBox* target) {
  std::string error;
  gsbDrawTemplate(nullptr, *target, 0, 0, 0, 0, 0, "", error);
  target->update();
}

// Starting a running timer begins its 500 ms again: edits at 0, 300 and 600 ms give one refresh at
// about 1100 ms.
void frmTemplate::StartAutoUpdate() { tmrAutoUpdate.start(); }

// Returns true when the scale was refused and the caller must stop. It is for actions the user
// asks for, Replot and Print; the timer shows the notice without a message box, so typing a scale
// is not interrupted.
bool frmTemplate::msbRefuseSmallScale() {
  const int units = TemplateSettings.InputUnits;
  if (TemplateSettings.Scale >= gfnSmallestScale(units)) return false;
  labPlotChanged->show();
  if (units != 0)
    rt::MsgBox("Invalid Metric Ratio, must be >=" + rt::Str(gfnSmallestScale(units)) + ". Please change.", rt::vbOKOnly,
               "Invalid Metric Ratio");
  else
    rt::MsgBox("Invalid scale, must be >=" + rt::Str(gfnSmallestScale(units)) + ". Please change.", rt::vbOKOnly,
               "Invalid Scale");
  return true;
}

void frmTemplate::cmdReplot_Click() {
  if (!msbRefuseSmallScale()) msbRefresh(picIsoCD);
}

void frmTemplate::tmrAutoUpdate_Timer() {
  // Stopped here as well because ShowPrintDialog calls this directly while the timer is still
  // running; the same update would otherwise run a second time.
  tmrAutoUpdate.stop();
  if (!scaleInRange(TemplateSettings.Scale)) {
    labPlotChanged->show();
    return;
  }
  msbRefresh(picIsoCD);
}

void frmTemplate::cmdEnlarge_Click() {
  sstIndoor->hide();
  fraNormal->hide();
  // y() is in pixels and twips() expects twips, hence the factor 15: the picture keeps its height
  // on the window while its left edge and size change.
  imgSideB1->setGeometry(twips(6840, imgSideB1->y() * 15, 1575, 520));
  fraEnlarge->show();
  fraEnlarge->raise();
  // A full refresh and not just a drawing, so that the enlarged picture also includes edits whose
  // update is still waiting.
  msbRefresh(picEnlarge);
}

void frmTemplate::cmdReduce_Click() {
  sstIndoor->show();
  fraNormal->show();
  imgSideB1->setGeometry(twips(6660, imgSideB1->y() * 15, 2592, 864));
  fraEnlarge->hide();
  msbRefresh(picIsoCD);
}

void frmTemplate::msbUpdateSpecifications() {
  // The Offset box is enabled exactly when the chosen arrangement uses an offset, as
  // cbxArrangement_Click sets it, so its state tells whether the line may mention one.
  const std::vector<std::string> lines =
      gfnSpecificationLines(workingRecord(), CurrentArrangement, LocationsFromArrangement == -1, txtOffset->isEnabled());
  if (lines.empty()) return;
  rt::Array1<int> stops(1);
  stops(1) = 0;
  RTBModule::gsbResetText(*rtbChars, stops);
  std::string text;
  for (const std::string& l : lines) text += l + ReportFrame::gCrLf;
  RTBModule::gsbAppendSpan(*rtbChars, 0, text, 0);
  // Right-aligned paragraphs indented 50 twips from the box's left edge: the lines reach the right
  // edge, and a line that wraps keeps that room on the left.
  QTextCursor c(rtbChars->document());
  c.select(QTextCursor::Document);
  QTextBlockFormat f;
  f.setAlignment(Qt::AlignRight);
  f.setLeftMargin(50.0 / platform::kTwipsPerPixel);
  c.mergeBlockFormat(f);
}

// ---- descriptions -----------------------------------------------------------------------------------

void frmTemplate::msbUpdateTemplateDesc() {
  // The flag keeps txtTemplateDesc_Change from starting the timer. Without it, a refresh that
  // changes the line would call for another refresh.
  SuppressChangeFlag = -1;
  if (DescTypingFlag != -1)
    txtTemplateDesc->setText(
        platform::NamesToQString(gfnTemplateDesc(platform::NamesFromQString(txtTemplateDesc->text()), workingRecord().Filename)));
  SuppressChangeFlag = 0;
}

void frmTemplate::txtDesc_Change() {
  // setPlainText below emits textChanged again and so calls this handler from within itself; the
  // flag turns that inner call away.
  static bool wrapping = false;
  if (wrapping) return;
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(10.5);
  const QFontMetricsF metrics(arial);
  // Widths in twips, 15 to a pixel.
  auto width = [&](const std::string& text) { return metrics.horizontalAdvance(platform::ToQString(text)) * 15; };
  std::string text = platform::FromQString(txtDesc->toPlainText());
  // The box holds LF line ends; the wrap works on the CR LF pairs the texts carry.
  text = rt::Replace(text, "\n", "\r\n");
  int caret = txtDesc->textCursor().position();
  if (!gfnWrapDescription(text, gfnWrapWidth(TemplateSettings.PlotSize), width, caret)) return;
  wrapping = true;
  txtDesc->setPlainText(platform::ToQString(rt::Replace(text, "\r\n", "\n")));
  // setPlainText puts the cursor at the start, so the caret is set again, held within the new text
  // because Qt ignores a position beyond its end. A caret of 0 is there already.
  if (caret > 0) {
    QTextCursor c = txtDesc->textCursor();
    c.setPosition(std::min(caret, int(txtDesc->toPlainText().size())));
    txtDesc->setTextCursor(c);
  }
  wrapping = false;
}

void frmTemplate::chkTemplateDesc_Click() {
  TemplateSettings.TemplateDesc = chkTemplateDesc->isChecked();
  StartAutoUpdate();
}

void frmTemplate::txtTemplateDesc_Change() {
  // The line begins with the file's name: every letter of it is kept.
  TemplateDescText = platform::NamesFromQString(txtTemplateDesc->text());
  if (SuppressChangeFlag != -1) StartAutoUpdate();
}

// ---- arrangements and the grid ----------------------------------------------------------------------

void frmTemplate::msbArrangementLoad() {
  // A current name that is no longer in the list, such as that of a removed layout, gives way to
  // the first name; with no names it becomes empty and the handler below does not run.
  const std::vector<std::string> names = gfnArrangementNames();
  bool found = false;
  for (const std::string& n : names) found = found || n == CurrentArrangement;
  if (!found) CurrentArrangement = names.empty() ? std::string() : names.front();
  // Clearing the list and adding its first entry both change the current index. Blocked, these
  // changes do not read arrangement files on the way to the right entry.
  const QSignalBlocker block(cbxArrangement);
  cbxArrangement->clear();
  // Each entry shows an arrangement file's name as written and keeps its bytes, by which it is read.
  for (const std::string& n : names) cbxArrangement->addItem(platform::PathToQString(n), QByteArray::fromStdString(n));
  int index = -1;
  for (int i = 0; i < int(names.size()); ++i)
    if (names[size_t(i)] == CurrentArrangement) {
      index = i;
      break;
    }
  cbxArrangement->setCurrentIndex(index);
  // Called directly, so that the arrangement is read once even when the index is the same as
  // before, as after saving a layout under the current name.
  if (index >= 0) {
    cbxArrangement->blockSignals(false);
    cbxArrangement_Click();
  }
}

void frmTemplate::enableBox(QLabel* label, QLineEdit* box, bool on) {
  label->setEnabled(on);
  box->setEnabled(on);
}

void frmTemplate::cbxArrangement_Click() {
  if (cbxArrangement->currentIndex() < 0) return;
  // While this is set, the arm and offset handlers note their values but build no locations:
  // gsbArrangementLocations is called once here, with the initial arm length and offset already in
  // place.
  SuppressChangeFlag = -1;
  CurrentArrangement = cbxArrangement->currentData().toByteArray().toStdString();
  LocationCount = rt::CInt(BoxValue(txtNumberLocations));
  try {
    gsbReadArrangement(CurrentArrangement);
  } catch (const std::exception& e) {
    // A file that cannot be read gives no locations, and says which file and why.
    rt::MsgBox("The arrangement file " + gfnArrangementPath(CurrentArrangement) + " could not be read: " +
                   rt::errorTextOf(e),
               rt::vbExclamation, ReportFrame::Tool.ToolName);
  }
  CurrentArmLength = TemplateSettings.InitArmLength;
  CurrentOffset = TemplateSettings.InitOffset;
  gsbArrangementLocations(true, false, false, false);
  enableBox(labNumberLocations, txtNumberLocations, SpecifyArrangement);
  enableBox(labMH, txtMH, !UserArrangement);
  enableBox(labArmLength, txtArmLength, ArmUsed);
  SetBoxText(txtArmLength, ArmUsed ? BoxText(TemplateSettings.InitArmLength) : QStringLiteral("0"));
  enableBox(labOffset, txtOffset, OffsetUsed);
  SetBoxText(txtOffset, OffsetUsed ? BoxText(TemplateSettings.InitOffset) : QStringLiteral("0"));
  // Must come after the two boxes, because their handlers set this flag to -1 even while changes
  // are suppressed. A user arrangement has its own coordinates, so it ends with 0 and gets no
  // arms.
  LocationsFromArrangement = UserArrangement ? 0 : -1;
  // Cleared before msbUpdateLumList, which starts the timer only when changes are not suppressed.
  SuppressChangeFlag = 0;
  msbUpdateLumList();
}

void frmTemplate::msbUpdateLumList() {
  msbArrToGrid();
  if (SuppressChangeFlag != -1) StartAutoUpdate();
}

void frmTemplate::msbArrToGrid() {
  gsbLocationsToGrid();
  TDBGrid1Model->SetSize(LayoutGridCells.Rows, LayoutGridColumns);
  // The "#" column is half as wide as the other seven, so the width is shared by 7.5 columns;
  // adding 0.5 before Int rounds to the nearest. A grid of 6015 twips gives (6015 - 580) / 7.5 =
  // 724.7, so w is 725 and the first column 362.
  const int w = int(rt::Int((platform::PixelsToTwips(TDBGrid1->width()) - 580) / 7.5 + 0.5));
  TDBGrid1->setColumnWidth(0, platform::TwipsToPixels(w / 2));
  for (int c = 1; c < LayoutGridColumns; ++c) TDBGrid1->setColumnWidth(c, platform::TwipsToPixels(w));
}

void frmTemplate::msbGridToCalcLumList() {
  // Ends an edit still open in a cell first, so that a value just typed is in the store before the
  // list is made from it.
  TDBGrid1->CommitEdit();
  gsbGridToLuminaireList();
}

bool frmTemplate::TDBGrid1_CellEdited(int row, int column, const QString& text) {
  if (column == 0) return false;  // the "#" column is not edited
  const std::string typed = platform::FromQString(text);
  const TDBGrid::Bookmark mark = TDBGridApp::gfnBookmarkFromRow(row);
  // Only a number is judged here, but the text is stored as typed. A refused value is replaced by
  // 0, and the edit still counts as handled.
  if (!gfnCellAccepted(column, rt::Val(typed))) {
    rt::MsgBox(TiltLimitMessage, rt::vbExclamation, ReportFrame::Tool.ToolName);
    TDBGrid::gfnStoreCell(LayoutGridCells, mark, column, 0.0);
  } else {
    TDBGrid::gfnStoreCell(LayoutGridCells, mark, column, typed);
  }
  labPlotChanged->show();
  // Typing an X takes the layout away from its arrangement: the next refresh places no arms and
  // the specifications drop the arm line. An edit of the mounting height, arm length or offset
  // ties it to the arrangement again.
  if (column == 1) LocationsFromArrangement = 0;
  StartAutoUpdate();
  return true;
}

// ---- boxes ---------------------------------------------------------------------------------------

void frmTemplate::txtNumberLocations_Change() {
  LocationCount = rt::CInt(std::clamp(BoxValue(txtNumberLocations), -1e9, 1e9));
  // 0 or a negative number counts as one location. The box keeps what was typed, so the user can
  // go on typing in it.
  if (LocationCount <= 0) {
    LocationCount = 1;
  } else if (LocationCount > MaxLocations) {
    rt::MsgBox("Maximum number of locations allowed is (" + rt::Str(MaxLocations) + ").",
               rt::vbExclamation + rt::vbSystemModal, "Specify Number Of Locations");
    SetBoxText(txtNumberLocations, QStringLiteral("50"));
    return;  // the handler has run again on "50" and built its locations
  }
  // The four switches tell what has changed: going by the callers, the arrangement itself, the
  // number of locations, the arm length or offset, and the mounting height.
  gsbArrangementLocations(false, true, false, false);
  msbUpdateLumList();
}

void frmTemplate::txtMH_Change() {
  CurrentMH = float(BoxValue(txtMH));
  LocationsFromArrangement = -1;
  gsbArrangementLocations(false, false, false, true);
  msbUpdateLumList();
}

void frmTemplate::txtArmLength_Change() {
  CurrentArmLength = float(BoxValue(txtArmLength));
  LocationsFromArrangement = -1;
  // Reached from cbxArrangement_Click, which has built the locations already. The length above is
  // noted in any case, 0 for an arrangement without an arm.
  if (SuppressChangeFlag == -1) return;
  gsbArrangementLocations(false, false, true, false);
  msbUpdateLumList();
}

void frmTemplate::txtOffset_Change() {
  CurrentOffset = float(BoxValue(txtOffset));
  LocationsFromArrangement = -1;
  if (SuppressChangeFlag == -1) return;
  gsbArrangementLocations(false, false, true, false);
  msbUpdateLumList();
}

void frmTemplate::txtLumens_Change() {
  CurrentLumensPerLamp = float(BoxValue(txtLumens));
  // Without a usable number the record's own lumens apply again, including the -1 of absolute
  // photometry.
  if (!(CurrentLumensPerLamp > 0)) CurrentLumensPerLamp = workingRecord().LumensPerLamp;
  StartAutoUpdate();
}

void frmTemplate::txtLLF_Change() {
  TemplateSettings.LLF = float(BoxValue(txtLLF));
  // A factor that is not above 0 counts as 1, which leaves the light unreduced; the box is not
  // rewritten.
  if (!(TemplateSettings.LLF > 0)) TemplateSettings.LLF = 1;
  StartAutoUpdate();
}

void frmTemplate::txtScale_Change() {
  TemplateSettingsValues& s = TemplateSettings;
  s.Scale = float(BoxValue(txtScale));
  const bool metres = s.InputUnits != 0;
  // Nothing usable typed means the usual scale. A scale that is merely too small is kept without a
  // message here, as it may be half typed; the timer, Replot and Print check for it.
  if (!(s.Scale > 0)) s.Scale = gfnUsualScale(s.InputUnits);
  const float largest = gfnLargestScale(s.InputUnits), reset = gfnUsualScale(s.InputUnits);
  if (s.Scale > largest) {
    rt::MsgBox(std::string(metres ? "Sorry, the largest ratio you can enter with Input Units = Meters is"
                                  : "Sorry, the largest scale you can enter with Input Units = Feet is") +
                   rt::Str(largest) + ". Scale will be reset.",
               rt::vbExclamation + rt::vbSystemModal, "Template Scale");
    // This runs the handler once more with the usual scale, which passes the check, so the message
    // appears once.
    SetBoxText(txtScale, BoxText(reset));
    if (TemplateLoadingFlag == -1) {
      // A stored scale out of range is put right in the store too.
      s.Scale = reset;
      gsbSaveSettings();
    }
  }
  StartAutoUpdate();
}

void frmTemplate::optMeters_Click() {
  if (TemplateSettings.InputUnits != 0) return;
  // Answering No changes the unit and keeps the numbers: a height of 30 feet becomes 30 meters.
  // Answering Yes converts them, so the luminaires stay where they are.
  if (InitialisingFlag != -1 &&
      rt::MsgBox("Do you also want to convert input related data to meters? Includes current: Scale, Mounting Height, "
                 "Arm Length and Offset. Does not include data in Luminaire Layout if a User Arrangement is currently "
                 "selected.",
                 rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal, "Convert Units") == rt::vbYes) {
    // Set before the boxes are written, because txtScale_Change checks the converted scale against
    // the limits of the units in force. In the old units a valid ratio could be refused and reset.
    TemplateSettings.InputUnits = 2;
    TemplateSettings.Scale = gfnConvertedScale(TemplateSettings.Scale, true);
    SetBoxText(txtScale, BoxText(TemplateSettings.Scale));
    SetBoxText(txtMH, BoxText(gfnConvertedLength(CurrentMH, true)));
    SetBoxText(txtArmLength, BoxText(gfnConvertedLength(CurrentArmLength, true)));
    SetBoxText(txtOffset, BoxText(gfnConvertedLength(CurrentOffset, true)));
  }
  TemplateSettings.InputUnits = 2;
  StartAutoUpdate();
}

void frmTemplate::optFt_Click() {
  if (TemplateSettings.InputUnits == 0) return;
  if (InitialisingFlag != -1 &&
      rt::MsgBox("Do you also want to convert input related data to feet? Includes current: Scale, Mounting Height, "
                 "Arm Length and Offset. Does not include data in Luminaire Layout if a User Arrangement is currently "
                 "selected.",
                 rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal, "Convert Units") == rt::vbYes) {
    // As for meters, the units change before the converted scale reaches its box and is checked
    // there.
    TemplateSettings.InputUnits = 0;
    TemplateSettings.Scale = gfnConvertedScale(TemplateSettings.Scale, false);
    SetBoxText(txtScale, BoxText(TemplateSettings.Scale));
    SetBoxText(txtMH, BoxText(gfnConvertedLength(CurrentMH, false)));
    SetBoxText(txtArmLength, BoxText(gfnConvertedLength(CurrentArmLength, false)));
    SetBoxText(txtOffset, BoxText(gfnConvertedLength(CurrentOffset, false)));
  }
  TemplateSettings.InputUnits = 0;
  StartAutoUpdate();
}

void frmTemplate::optLux_Click() {
  if (TemplateSettings.OutputUnits != 0) return;
  if (InitialisingFlag != -1 &&
      rt::MsgBox("Do you also want to convert current isoline values to lux?",
                 rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal, "Convert Units") == rt::vbYes)
    for (int n = 1; n <= 9; ++n) {
      TemplateSettings.IsoVal[size_t(n)] = gfnConvertedIlluminance(TemplateSettings.IsoVal[size_t(n)], true);
      // The box's handler stores the value once more from the text, so the setting ends up with
      // what the box shows.
      SetBoxText(txtIsoVal[size_t(n - 1)], BoxText(TemplateSettings.IsoVal[size_t(n)]));
    }
  TemplateSettings.OutputUnits = 1;
  StartAutoUpdate();
}

void frmTemplate::optFc_Click() {
  if (TemplateSettings.OutputUnits == 0) return;
  // The question concerns the isoline numbers only. With No, they stay as typed and are read as
  // footcandles from now on.
  if (InitialisingFlag != -1 &&
      rt::MsgBox("Do you also want to convert current isoline values to footcandles?",
                 rt::vbYesNo + rt::vbExclamation + rt::vbSystemModal, "Convert Units") == rt::vbYes)
    for (int n = 1; n <= 9; ++n) {
      TemplateSettings.IsoVal[size_t(n)] = gfnConvertedIlluminance(TemplateSettings.IsoVal[size_t(n)], false);
      SetBoxText(txtIsoVal[size_t(n - 1)], BoxText(TemplateSettings.IsoVal[size_t(n)]));
    }
  TemplateSettings.OutputUnits = 0;
  StartAutoUpdate();
}

void frmTemplate::chkIsoVal_Click(int index) {
  TemplateSettings.IsoOn[size_t(index + 1)] = chkIsoVal[size_t(index)]->isChecked();
  StartAutoUpdate();
}

void frmTemplate::txtIsoVal_Change(int index) {
  TemplateSettings.IsoVal[size_t(index + 1)] = float(BoxValue(txtIsoVal[size_t(index)]));
  StartAutoUpdate();
}

void frmTemplate::cmdClearValues_Click() {
  // The handlers of both controls carry each change into the settings, and the colours stay. The
  // many timer starts still lead to a single refresh.
  for (int k = 0; k < 9; ++k) {
    chkIsoVal[size_t(k)]->setChecked(false);
    txtIsoVal[size_t(k)]->clear();
  }
  StartAutoUpdate();
}

void frmTemplate::picIso_Click(int index) {
  long colour = swatchColour(index);
  const long before = colour;
  ReportSupport::gfnPickColor(this, colour);
  // The colour is compared, not the picker's result: a cancelled dialog and the same colour picked
  // again both end here without a refresh.
  if (colour == before) return;
  fillSwatch(index, colour);
  TemplateSettings.IsoColor[size_t(index + 1)] = colour;
  StartAutoUpdate();
}

// ---- symbols ------------------------------------------------------------------------------------

void frmTemplate::msbSymbolLoad() {
  // The settings must reach the Cur... variables first, since gsbLoadSymbol takes type, scales and
  // colour from them.
  gsbSymbolFromSettings();
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
  msbLoadDefinedSymbol(picSymbol);
}

void frmTemplate::msbLoadDefinedSymbol(platform::PictureBox* picture) {
  gsbDrawSymbolPreview(picture->surface());
  picture->update();
  fraSymbol->setTitle(QStringLiteral("Symbol: ") + platform::PathToQString(CurSymbolName));
  // The choice goes back into the settings here, whichever way it was made. A caller that has
  // changed the settings must therefore bring the Cur... variables up to date first, or the old
  // values overwrite the new.
  gsbSymbolToSettings();
}

frmTemplateSymbolsNormal& frmTemplate::SymbolPicker() {
  // Made at the first use and then used again for later showings.
  if (!symbolPicker_) symbolPicker_ = new frmTemplateSymbolsNormal(this);
  return *symbolPicker_;
}

void frmTemplate::picSymbol_Click() {
  // The picker starts from the choice in the settings. If it is cancelled (gDialogCancelled is
  // -1), neither the preview nor the settings are touched here.
  gsbSymbolFromSettings();
  SymbolPicker().ShowModal();
  if (ReportSupport::gDialogCancelled == -1) return;
  msbLoadDefinedSymbol(picSymbol);
  StartAutoUpdate();
}

void frmTemplate::cmdSettings_Click() {
  {
    frmTemplateSettings dlg(this);
    dlg.ShowModal("frmTemplateSettings");
  }
  if (ReportSupport::gDialogCancelled == -1) return;
  // The new scales have to be copied before msbLoadDefinedSymbol, whose gsbSymbolToSettings would
  // otherwise write the previous ones over what the user has just entered.
  CurSymbolScaleX = TemplateSettings.SymbolScaleX;
  CurSymbolScaleY = TemplateSettings.SymbolScaleY;
  CurSymbolScaleZ = TemplateSettings.SymbolScaleZ;
  msbLoadDefinedSymbol(picSymbol);
  spnSymbolSize->setValue(int(std::lround(TemplateSettings.SymbolScaleX)));
  spnSymbolLineWidth->setValue(TemplateSettings.SymbolLineWidth);
  msbLoadTemplate();
}

void frmTemplate::txtSymbolSize_Change() {
  const float size = float(BoxValue(txtSymbolSize));
  // One size serves all three directions. The symbol is then read again, because the scales are
  // applied while its file is parsed and not to the outline in memory.
  TemplateSettings.SymbolScaleX = TemplateSettings.SymbolScaleY = TemplateSettings.SymbolScaleZ = size;
  CurSymbolScaleX = CurSymbolScaleY = CurSymbolScaleZ = size;
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
  StartAutoUpdate();
}

void frmTemplate::txtSymbolLineWidth_Change() {
  // The new width shows once the timer's refresh has run gsbPlaceSymbols, which writes it into the
  // segments.
  TemplateSettings.SymbolLineWidth = rt::CInt(BoxValue(txtSymbolLineWidth));
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
  StartAutoUpdate();
}

// ---- the mounting-height search and the saved layout --------------------------------------------

void frmTemplate::cmdOptimize_Click() {
  // The first checked isoline, in row order, gives the value to search with. With none checked,
  // OptimizeIsoValue keeps what it had.
  for (int k = 0; k < 9; ++k)
    if (chkIsoVal[size_t(k)]->isChecked()) {
      OptimizeIsoValue = float(BoxValue(txtIsoVal[size_t(k)]));
      break;
    }
  // Only a height found in this showing is taken: an earlier search's result does not come back.
  OptimizedMH = 0;
  frmTemplateOptimizeMH dlg(this);
  dlg.ShowModal();
  // Writing the height into its box is enough: txtMH_Change builds the locations with it and
  // starts the update.
  if (ReportSupport::gDialogCancelled != -1 && OptimizedMH > 0) SetBoxText(txtMH, BoxText(OptimizedMH));
}

void frmTemplate::cmdSaveArrangement_Click() {
  frmTemplateSaveLayout dlg(this);
  dlg.ShowModal();
  // The list is read again so that a newly saved layout appears in it, and the current arrangement
  // is selected and loaded once more.
  if (ReportSupport::gDialogCancelled != -1) msbArrangementLoad();
}

// ---- copies and printing ------------------------------------------------------------------------------

bool frmTemplate::CopyButtonsDisabled() const { return TemplateSettings.DisableCopyButtons; }

void frmTemplate::cmdCopy_Click(int index) {
  // Position is the button, value the CopyTarget: button 1 copies target 2, the picture in LEAD1,
  // and button 3 copies target 5, the enlarged template.
  static const int target[6] = {0, 2, 1, 5, 3, 4};
  CopyTarget = target[index];
  msbCopy();
}

void frmTemplate::msbCopy() {
  QString message;
  switch (CopyTarget) {
    case 0:
      // The description as plain text.
      txtDesc->setFocus();
      txtDesc->selectAll();
      platform::Clipboard::Clear();
      platform::Clipboard::SetText(txtDesc->toPlainText());
      message = QStringLiteral("Text Copied To Clipboard");
      break;
    case 1: message = ReportFrame::gfnCopyRichText(rtbChars); break;
    case 2: message = ReportFrame::gfnCopyImage(LEAD1); break;
    case 3: message = ReportFrame::gfnCopyImage(LEAD2); break;
    case 4: message = ReportFrame::gfnCopyPicture(picIsoCD); break;
    case 5: message = ReportFrame::gfnCopyPicture(picEnlarge); break;
    default: return;
  }
  // An empty message means there is nothing to report, so no notice is shown.
  if (!message.isEmpty()) Copied.Show(message);
}

void frmTemplate::ShowPrintDialog() {
  // A load or an edit of the last 500 ms has its recalculation still to come: it runs now, so that
  // nothing printed dates from before it.
  if (tmrAutoUpdate.isActive()) tmrAutoUpdate_Timer();
  // A template that was not calculated at the scale shown would print as an empty frame stating a
  // maximum of 0: it is not printed, and the user learns why.
  if (msbRefuseSmallScale()) return;
  if (!TemplateCalculated) {
    const std::string scale = TemplateSettings.InputUnits != 0 ? "Metric Ratio" : "Scale";
    rt::MsgBox("No template can be calculated at this " + scale +
                   " and Mounting Height: the paper holds less than one grid step. Please change the " + scale +
                   " or the Mounting Height.",
               rt::vbExclamation + rt::vbOKOnly, "Print");
    return;
  }
  // Reached only with a calculated template at an accepted scale; the dialog lives for this one
  // showing.
  frmTemplatePrintDetails dlg(this);
  dlg.ShowModal(QStringLiteral("frmTemplatePrintDetails"));
}
