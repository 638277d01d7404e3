/*
 * Builds the floodlight report window and moves data between its controls, the settings in memory
 * and the calculated results. InitTool loads the settings; msbLoadReport then runs the calculation
 * and fills the tabs whose sections are switched on. A change to an axial control is stored and
 * drawn at once, while one to an isocandela control is stored and waits for cmdReplot_Click.
 * Filling a tab sets off the same events as the user does, so the axial fill is guarded by
 * mLoading and the isocandela fill puts the settings back from a copy.
 */
#include "tools/flood/frmFloodReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/FormSize.h"
#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "runtime/MessageHook.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/PolarSettings.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/RTBModule.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/TDBGridApp.h"
#include "runtime/Convert.h"
#include "tools/flood/FloodIsoChart.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"
#include "tools/flood/frmFloodPrintDetails.h"
#include "tools/flood/frmFloodReportSettings.h"

using namespace FloodReportMod;

namespace {

// Layout numbers in this window are twips, 1440 to the inch; at 15 twips a pixel a left of 60
// becomes 4 pixels.
QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

// The order is that of tabPages, whose indexes 0 to 4 are written out as plain numbers in the
// constructor, msbLoadReport and sstIndoor_Click; a new tab in the middle would shift them all.
const char* const kTabNames[5] = {"Summary", "Candela Array", "Lumen Array", "Axial Display", "Isocandela"};
const std::string kCrLf = "\r\n";

// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QString q(const std::string& s) { return platform::ToQString(s); }

// Turns the pixel width back into twips at 15 a pixel: 241 pixels give 3615. The text writers
// place their tab stops as fractions of this width.
double widthOf(const platform::RichTextBox& box) { return box.width() * 15.0; }

// Controls count from 0 and setting keys from 1: isoKey("IsoOn", 0) is "IsoOn1".
std::string isoKey(const char* what, int k) { return what + std::to_string(k + 1); }

// The swatch colour keys: entries 0..7, then the 10 % and 50 % lines.
std::string swatchKey(int k) {
  // Swatch 3 gives "IsoColor4" and swatch 8 the 10 % key; every index above 8 ends at the 50 %
  // key, so a further swatch needs a case of its own here.
  return k < 8 ? isoKey("IsoColor", k) : k == 8 ? std::string("10PMaxCdColor") : std::string("50PMaxCdColor");
}

platform::UnboundGridModel* unboundModel(platform::GridView* grid, std::vector<std::vector<std::string>>& cells,
                                         int& cols, int& rows) {
  auto* model = new platform::UnboundGridModel(grid);
  // The model keeps references, not copies: the three variables must outlive it, and a change to
  // them shows at the next fetch without the model being told. That is why fillLumenTab assigns
  // them before it calls SetSize.
  model->SetFetch([&cells, &cols, &rows](int row, int column) {
    const auto cell = TDBGridApp::gfnFetchCell(cells, cols, rows, TDBGridApp::gfnBookmarkFromRow(row), column);
    // A cell that gfnFetchCell does not find becomes an empty QVariant, which Qt shows as a blank
    // cell.
    return cell ? QVariant(platform::ToQString(*cell)) : QVariant();
  });
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return model;
}

}  // namespace

// Creates the controls and connects their signals; the settings reach the controls later, in the
// fill methods. CreateTabs has to come first because it supplies the pages that the other controls
// are placed on.
frmFloodReport::frmFloodReport() {
  setObjectName(QStringLiteral("frmFloodReport"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  CreateTabs(central, twips(60, 60, 9255, 7500), {kTabNames, kTabNames + 5});

  // Summary tab.
  QWidget* summary = tabPages[0];
  CreateSummaryPane(summary, "No Banner Found, Click Here To Add",
                    "No Luminaire Image Found (File Not Loaded From Catalyx), Click Here To Add", 4830);
  rtbAxialCd = named(new platform::RichTextBox(summary), QStringLiteral("rtbAxialCd"));
  rtbAxialCd->setGeometry(twips(5160, 3120, 3615, 3780));
  CreateCopyButton(8, summary, 8805, 6672);
  // Every characteristic in view (the axial table beside them scrolls).
  FitSummaryTexts([](platform::RichTextBox& b) { writeCharacteristics(b); }, rtbAxialCd, 8);

  // Candela Array tab.
  QWidget* candela = tabPages[1];
  auto* vertical = new QLabel(QStringLiteral("Vertical Angles"), candela);
  vertical->setGeometry(twips(120, 240, 852, 432));
  vertical->setWordWrap(true);
  auto* horizontal = new QLabel(QStringLiteral("Horizontal Angles"), candela);
  horizontal->setGeometry(twips(960, 480, 6852, 192));
  horizontal->setAlignment(Qt::AlignCenter);
  (new QLabel(QStringLiteral("* Indicates Values Inside Field Edge"), candela))->setGeometry(twips(5400, 6780, 3300, 240));
  labMaxCd = named(new QLabel(candela), QStringLiteral("labMaxCd"));
  labMaxCd->setGeometry(twips(1080, 60, 3700, 200));
  labBeamEdge = named(new QLabel(candela), QStringLiteral("labBeamEdge"));
  labBeamEdge->setGeometry(twips(1080, 270, 3960, 200));
  labFieldEdge = named(new QLabel(candela), QStringLiteral("labFieldEdge"));
  labFieldEdge->setGeometry(twips(5100, 270, 3660, 200));
  CreateCandelaGrid(candela, twips(120, 720, 8655, 6000), twips(4800, 60, 3900, 200));
  CreateCopyButton(5, candela, 8805, 6492);
  ReportFrame::gsbFrameTabPage(candela, QStringLiteral("Candela Array"));

  // Lumen Array tab.
  QWidget* lumen = tabPages[2];
  (new QLabel(QStringLiteral("Average Of Right And Left Sides"), lumen))->setGeometry(twips(120, 60, 3300, 200));
  (new QLabel(QStringLiteral("* Indicates Values Inside Field Edge"), lumen))->setGeometry(twips(5400, 6780, 3300, 240));
  labLumensTotal = named(new QLabel(lumen), QStringLiteral("labLumensTotal"));
  labLumensTotal->setGeometry(twips(120, 280, 8600, 200));
  labLumensField = named(new QLabel(lumen), QStringLiteral("labLumensField"));
  labLumensField->setGeometry(twips(120, 500, 8600, 200));
  TDBGrid2 = named(new platform::GridView(lumen), QStringLiteral("TDBGrid2"));
  TDBGrid2->setGeometry(twips(120, 720, 8655, 6000));
  // Arguments run cells, columns, rows, and the last two are both int references, so swapping them
  // would still compile.
  TDBGrid2Model = unboundModel(TDBGrid2, gLumenCells, gLumenCols, gLumenRows);
  CreateCopyButton(3, lumen, 8805, 6492);
  ReportFrame::gsbFrameTabPage(lumen, QStringLiteral("Lumen Array"));

  // Axial Display tab.
  QWidget* axial = tabPages[3];
  auto* fraAxis = new QGroupBox(QStringLiteral("Axis"), axial);
  fraAxis->setGeometry(twips(60, 60, 3000, 1200));
  (new QLabel(QStringLiteral("Color"), fraAxis))->setGeometry(twips(1980, 180, 600, 200));
  chkHorAxis = named(new QCheckBox(QStringLiteral("Horizontal"), fraAxis), QStringLiteral("chkHorAxis"));
  chkHorAxis->setGeometry(twips(120, 420, 1700, 255));
  chkVertAxis = named(new QCheckBox(QStringLiteral("Vertical"), fraAxis), QStringLiteral("chkVertAxis"));
  chkVertAxis->setGeometry(twips(120, 780, 1700, 255));
  shpHorAxis = ReportFrame::gfnSwatch(fraAxis, QStringLiteral("shpHorAxis"), 1980, 420, [this] { picHorAxis_Click(); });
  shpVertAxis = ReportFrame::gfnSwatch(fraAxis, QStringLiteral("shpVertAxis"), 1980, 780, [this] { picVertAxis_Click(); });
  // QCheckBox::toggled also fires when code changes the box, so setChecked in fillAxialTab reaches
  // these handlers; mLoading is what stops them there.
  connect(chkHorAxis, &QCheckBox::toggled, this, [this] { chkHorAxis_Click(); });
  connect(chkVertAxis, &QCheckBox::toggled, this, [this] { chkVertAxis_Click(); });
  auto* fraType = new QGroupBox(QStringLiteral("Display Type"), axial);
  fraType->setGeometry(twips(60, 1320, 3000, 1000));
  optPolar = named(new QRadioButton(QStringLiteral("Polar"), fraType), QStringLiteral("optPolar"));
  optPolar->setGeometry(twips(120, 300, 1500, 255));
  optCartesian = named(new QRadioButton(QStringLiteral("Cartesian"), fraType), QStringLiteral("optCartesian"));
  optCartesian->setGeometry(twips(120, 620, 1500, 255));
  // Switching between the two options fires toggled twice, once for the button going off and once
  // for the one going on. Acting on the latter alone gives one store and one redraw per switch.
  connect(optPolar, &QRadioButton::toggled, this, [this](bool on) { if (on) optPolar_Click(); });
  connect(optCartesian, &QRadioButton::toggled, this, [this](bool on) { if (on) optCartesian_Click(); });
  // Each box stands under its option: beside it, it does not fit the frame with this desktop's fonts.
  auto* fraScaling = new QGroupBox(QStringLiteral("Scaling"), axial);
  fraScaling->setGeometry(twips(60, 2400, 3000, 1680));
  optPlotExtentsMaxCd = named(new QRadioButton(QStringLiteral("Use Maximum Candela"), fraScaling),
                              QStringLiteral("optPlotExtentsMaxCd"));
  optPlotExtentsMaxCd->setGeometry(twips(120, 300, 1800, 285));
  txtMaxCd = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCd"));
  txtMaxCd->setGeometry(twips(420, 600, 900, 285));
  txtMaxCd->setReadOnly(true);
  platform::HoldCharacters(*txtMaxCd, 10);  // "2170232.5"
  optPlotExtentsStatic = named(new QRadioButton(QStringLiteral("Set Plot Extents"), fraScaling),
                               QStringLiteral("optPlotExtentsStatic"));
  optPlotExtentsStatic->setGeometry(twips(120, 960, 1800, 285));
  txtPlotExtents = named(new QLineEdit(fraScaling), QStringLiteral("txtPlotExtents"));
  txtPlotExtents->setGeometry(twips(420, 1260, 900, 285));
  // Unlike toggled, clicked does not fire for setChecked, so these two handlers run for the user's
  // choice and not for the fill.
  connect(optPlotExtentsMaxCd, &QRadioButton::clicked, this, [this] { optPlotExtentsMaxCd_Click(); });
  connect(optPlotExtentsStatic, &QRadioButton::clicked, this, [this] { optPlotExtentsStatic_Click(); });
  // textChanged fires for setText as well as for typing, so this handler depends on mLoading
  // during the fill.
  connect(txtPlotExtents, &QLineEdit::textChanged, this, [this] { txtPlotExtents_Change(); });
  cmdSaveSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), axial), QStringLiteral("cmdSaveSettings"));
  cmdSaveSettings->setGeometry(twips(60, 4200, 3000, 375));
  connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { cmdSaveSettings_Click(); });
  picPhotoMore = named(new platform::PictureBox(axial), QStringLiteral("picPhotoMore"));
  picPhotoMore->setGeometry(twips(3180, 120, 5700, 5700));
  CreateCopyButton(7, axial, 8805, 6492);
  ReportFrame::gsbFrameTabPage(axial, QStringLiteral("Axial Candela Display"));

  // Isocandela tab; the display frame's rows lie below its "Color" heading at this desktop's fonts.
  QWidget* iso = tabPages[4];
  auto* fraIso = new QGroupBox(QStringLiteral("Isocandela Display"), iso);
  fraIso->setGeometry(twips(60, 60, 4600, 1240));
  (new QLabel(QStringLiteral("Color"), fraIso))->setGeometry(twips(1700, 200, 600, 200));
  chk10PMaxCd = named(new QCheckBox(QStringLiteral("10% Max. "), fraIso), QStringLiteral("chk10PMaxCd"));
  chk10PMaxCd->setGeometry(twips(120, 480, 1400, 255));
  chk50PMaxCd = named(new QCheckBox(QStringLiteral("50% Max. "), fraIso), QStringLiteral("chk50PMaxCd"));
  chk50PMaxCd->setGeometry(twips(120, 840, 1400, 255));
  // Indexes 8 and 9 follow the eight value swatches, so that swatchKey and picIso_Click can treat
  // all ten alike.
  shpIso[8] = ReportFrame::gfnSwatch(fraIso, QStringLiteral("shpIso8"), 1700, 480, [this] { picIso_Click(8); });
  shpIso[9] = ReportFrame::gfnSwatch(fraIso, QStringLiteral("shpIso9"), 1700, 840, [this] { picIso_Click(9); });
  lab10PercentCd = named(new QLabel(fraIso), QStringLiteral("lab10PercentCd"));
  lab10PercentCd->setGeometry(twips(2400, 480, 2100, 255));
  lab50PercentCd = named(new QLabel(fraIso), QStringLiteral("lab50PercentCd"));
  lab50PercentCd->setGeometry(twips(2400, 840, 2100, 255));
  connect(chk10PMaxCd, &QCheckBox::toggled, this, [this] { chk10PMaxCd_Click(); });
  connect(chk50PMaxCd, &QCheckBox::toggled, this, [this] { chk50PMaxCd_Click(); });
  auto* fraValues = new QGroupBox(QStringLiteral("Isocandela Values (Cd)"), iso);
  fraValues->setGeometry(twips(60, 1360, 4600, 2640));
  // Two columns of four values stand side by side, 2280 twips apart; this pass gives each its
  // headings.
  for (int side = 0; side < 2; ++side) {
    (new QLabel(QStringLiteral("% Of Max. Cd."), fraValues))->setGeometry(twips(120 + side * 2280, 200, 1300, 200));
    (new QLabel(QStringLiteral("Color"), fraValues))->setGeometry(twips(1500 + side * 2280, 200, 600, 200));
  }
  for (int k = 0; k < 8; ++k) {
    // k runs down the left column and then the right: k = 5 gives left = 1 * 2280 and top = 480 +
    // 1 * 400 = 880, the second row on the right.
    const int left = (k / 4) * 2280, top = 480 + (k % 4) * 400;
    chkIsoVal[size_t(k)] = named(new QCheckBox(fraValues), QStringLiteral("chkIsoVal%1").arg(k));
    chkIsoVal[size_t(k)]->setGeometry(twips(120 + left, top, 255, 255));
    txtIsoVal[size_t(k)] = named(new QLineEdit(fraValues), QStringLiteral("txtIsoVal%1").arg(k));
    txtIsoVal[size_t(k)]->setGeometry(twips(420 + left, top, 900, 285));
    // k is captured by value, so each handler keeps its own index after the loop has moved on.
    shpIso[size_t(k)] = ReportFrame::gfnSwatch(fraValues, QStringLiteral("shpIso%1").arg(k), 1500 + left, top,
                                               [this, k] { picIso_Click(k); });
    connect(chkIsoVal[size_t(k)], &QCheckBox::toggled, this, [this, k] { chkIsoVal_Click(k); });
    connect(txtIsoVal[size_t(k)], &QLineEdit::textChanged, this, [this, k] { txtIsoVal_Change(k); });
  }
  // One filter object serves the eight value boxes and the plot extent box; the window is its
  // parent and deletes it.
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  for (QLineEdit* box : txtIsoVal) box->installEventFilter(selectAll);
  txtPlotExtents->installEventFilter(selectAll);
  cmdClearValues = named(new QPushButton(QStringLiteral("Clear Values"), fraValues), QStringLiteral("cmdClearValues"));
  cmdClearValues->setGeometry(twips(1500, 2160, 1600, 330));
  connect(cmdClearValues, &QPushButton::clicked, this, [this] { cmdClearValues_Click(); });
  labMaxCdIso = named(new QLabel(iso), QStringLiteral("labMaxCdIso"));
  labMaxCdIso->setGeometry(twips(60, 4080, 4600, 240));
  cmdReplot = named(new QPushButton(QStringLiteral("Replot"), iso), QStringLiteral("cmdReplot"));
  cmdReplot->setGeometry(twips(60, 4420, 1900, 375));
  connect(cmdReplot, &QPushButton::clicked, this, [this] { cmdReplot_Click(); });
  cmdSaveIsoSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), iso),
                             QStringLiteral("cmdSaveIsoSettings"));
  cmdSaveIsoSettings->setGeometry(twips(2040, 4420, 2620, 375));
  connect(cmdSaveIsoSettings, &QPushButton::clicked, this, [this] { cmdSaveIsoSettings_Click(); });
  picIsoCD = named(new platform::PictureBox(iso), QStringLiteral("picIsoCD"));
  picIsoCD->setGeometry(twips(4740, 120, 4050, 5895));
  // The notice is a child of the chart and so lies over the drawing, moving and hiding with it.
  labPlotChanged = named(new QLabel(QStringLiteral("Plot Specification Has Changed - Select Replot To Refresh"), picIsoCD),
                         QStringLiteral("labPlotChanged"));
  labPlotChanged->setGeometry(twips(120, 2700, 3810, 480));
  labPlotChanged->setWordWrap(true);
  labPlotChanged->setAlignment(Qt::AlignCenter);
  labPlotChanged->setStyleSheet(QStringLiteral("color: red"));
  labPlotChanged->hide();
  CreateCopyButton(6, iso, 8805, 6492);

  CreateFrameButtons(central, ButtonColumn(9435, 420, 420, 1272, 312));
  EscapeCloses = true;
  // The controls stand at absolute positions with no layout to move them, hence the fixed window
  // size.
  setFixedSize(platform::TwipsToPixels(10830), platform::TwipsToPixels(7680));
}

frmFloodReport::~frmFloodReport() = default;

// Defaults go in first so that a key missing from the store still has a value. mLoading is left
// set on purpose: the axial handlers stay quiet until fillAxialTab has filled their controls and
// clears it.
void frmFloodReport::InitTool() {
  ReportPages::gReportTitle = ReportPages::FloodTitle;
  sstIndoor->setCurrentIndex(0);
  gsbDefaultSettings();
  gsbLoadSettings();
  // Copied after the load, because gsbLoadSettings is what fills gBannerFilenameSetting.
  ReportFrame::gBannerFilename = gBannerFilenameSetting;
  mLoading = true;
}

void frmFloodReport::ShowSettingsDialog() { ShowToolDialog<frmFloodReportSettings>("frmFloodReportSettings"); }

void frmFloodReport::ShowPrintDialog() {
  // The order is banner, picture, axial chart, isocandela chart; LEAD2 and LEAD1 are not in number
  // order, and the dialog passes them on to the summary page in the order given here.
  ShowToolDialog<frmFloodPrintDetails>("frmFloodPrintDetails", LEAD2, LEAD1, picPhotoMore, picIsoCD);
}

void frmFloodReport::msbInitNewPhotoData() {
  // Both marks return to false before the search for the maximum, so nothing about an earlier
  // conversion is carried over to the new data.
  ConvertedFromTypeC = ConvertedToStandardArray = false;
  gsbFindMaxCandela();
}

// Calculates first and fills afterwards, since the fills read the working record and the results
// that CalcFloodReport leaves behind. A section that is switched off has its tab hidden and is not
// filled, so its controls keep what they held before.
void frmFloodReport::msbLoadReport() {
  const auto& s = FloodReportSettings;
  PhotometricRecord& r = gfnWorkingRecord();
  // The object needs a name to live until the method returns; as an unnamed temporary it would be
  // destroyed at the end of this line.
  const WaitPointer pointer = BeginReportBuild(r);
  CalcFloodReport();
  // The calculation's last step: the warning comes before any tab shows the results it warns of.
  if (TotallyIndirect) rt::MsgBox(kIndirectWarning, rt::vbExclamation | rt::vbSystemModal, "Flood Report");
  msbCopyButtonDisplay();
  // Works on the record the fills read through gfnWorkingRecord, so it has to come before them.
  ReportSupport::gsbCompleteTotalLumens(r);

  SetTabVisible(0, s.Bool("InclSummary"));
  if (s.Bool("InclSummary")) fillSummary();
  SetTabVisible(2, s.Bool("InclLumArray"));
  if (s.Bool("InclLumArray")) fillLumenTab();
  SetTabVisible(1, s.Bool("InclCandela"));
  if (s.Bool("InclCandela")) fillCandelaTab();
  SetTabVisible(3, s.Bool("InclPolar"));
  if (s.Bool("InclPolar")) fillAxialTab();
  SetTabVisible(4, s.Bool("InclIsoCd"));
  if (s.Bool("InclIsoCd")) fillIsoTab();
}

void frmFloodReport::writeCharacteristics(platform::RichTextBox& box) {
  // The one stop, at 0.625 of the box's width, lines up the values. It is worked out anew on each
  // call, so the same writer suits boxes of different widths.
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(widthOf(box), {0.625}));
  int span = 0;
  // Counting up before use makes the heading span 1, the number handed to gsbStyleSpan at the end.
  // Text put before the heading would take that style instead.
  RTBModule::gsbAppendSpan(box, ++span, "Characteristics" + kCrLf, 0);
  const auto rows = gfnCharacteristicRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    RTBModule::gsbAppendSpan(box, ++span, rows[i].Label, 0);
    // Each value but the last ends its line; a break after the last one would leave an empty line
    // at the bottom of the box.
    RTBModule::gsbAppendSpan(box, ++span, rows[i].Value + (i + 1 < rows.size() ? kCrLf : ""), 1);
  }
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void frmFloodReport::writeAxialCandela(platform::RichTextBox& box) {
  // Three stops separate four columns: in a box 3615 twips wide, fractions 0.2, 0.45 and 0.65 lie
  // at 723, about 1627 and about 2350 twips.
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(widthOf(box), {0.2, 0.45, 0.65}));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Axial Candela" + kCrLf, 0);
  RTBModule::gsbAppendSpan(box, ++span, "DEG.", 0);
  RTBModule::gsbAppendSpan(box, ++span, "HOR.", 1);
  RTBModule::gsbAppendSpan(box, ++span, "DEG.", 1);
  RTBModule::gsbAppendSpan(box, ++span, "VERT." + kCrLf, 1);
  // A row holds an angle and candela for the horizontal axis and then the same pair for the
  // vertical one, in the order of the headings above.
  for (const auto& row : gfnAxialRows()) {
    RTBModule::gsbAppendSpan(box, ++span, row[0], 0);
    RTBModule::gsbAppendSpan(box, ++span, row[1], 1);
    RTBModule::gsbAppendSpan(box, ++span, row[2], 1);
    RTBModule::gsbAppendSpan(box, ++span, row[3] + kCrLf, 1);
  }
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void frmFloodReport::fillSummary() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // Works on a copy because gsbSplitPath changes the string it is given; the record keeps its full
  // path, and the description gets name and extension without the folder.
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  RTBModule::gsbWriteDescription(*rtbDesc, RTBModule::gfnTabStops(widthOf(*rtbDesc), {0.25}), name + extension,
                                 DescriptionLines, gfnNotes());

  // The fit comes before the final writing: the writers take their tab stops from the box's width,
  // so text written earlier could have its columns in the wrong place.
  FitSummaryToShown(writeCharacteristics, writeAxialCandela);
  writeCharacteristics(*rtbChars);
  writeAxialCandela(*rtbAxialCd);

  ShowPictures(FloodReportSettings.Bool("InclBanner"));
}

void frmFloodReport::fillLumenTab() {
  const auto labels = gfnLumenLabels();
  labLumensTotal->setText(q(labels[0]));
  labLumensField->setText(q(labels[1]));
  const LumenCells t = gfnLumenCells();
  // The grid's fetch function reads these shared values, so all three change together before the
  // model is given its new size.
  gLumenCells = t.Cells;
  gLumenCols = t.Columns;
  gLumenRows = t.Rows;
  // Captions and the frozen angle column are set again just when the number of columns differs or
  // mDataChanged is -1, the true value used here. Otherwise they still hold, and the new size is
  // enough.
  if (LumenColumnCount != gLumenCols || mDataChanged == -1) {
    QStringList captions;
    for (const std::string& c : t.Captions) captions << q(c);
    TDBGrid2Model->SetCaptions(captions);
    TDBGrid2Model->SetSize(gLumenRows, gLumenCols);
    TDBGrid2->SetFrozenColumns(1);
    LumenColumnCount = gLumenCols;
    ++LumenGridRebuilds;
  } else {
    TDBGrid2Model->SetSize(gLumenRows, gLumenCols);
  }
  // Runs in both cases, as new cell texts can be longer even when the columns stay the same.
  fitLumenColumns(t.Captions);
}

// The zones' columns are as wide as column 0 (the vertical angles), the columns between them
// (captioned with the zones' bounding angles) two thirds of it; no column narrower than its texts.
void frmFloodReport::fitLumenColumns(const std::vector<std::string>& captions) {
  // Finds the longest text of a column, caption included, in characters and turns it into a width.
  // A column without a caption starts from 0, and rows too short to have the column are passed
  // over.
  auto need = [this, &captions](int column) {
    size_t widest = size_t(column) < captions.size() ? captions[size_t(column)].size() : 0;
    for (const auto& row : gLumenCells)
      if (size_t(column) < row.size()) widest = std::max(widest, row[size_t(column)].size());
    return TDBGrid2->WidthForCharacters(int(widest));
  };
  // Column 0 never goes below the header's default width, even when its texts are short.
  const int first = std::max(TDBGrid2->horizontalHeader()->defaultSectionSize(), need(0));
  int zones = first;
  // Zone columns are the even ones from 2 on. They share one width, that of the neediest among
  // them, so one long value widens them all.
  for (int c = 2; c < gLumenCols; c += 2) zones = std::max(zones, need(c));
  for (int c = 0; c < gLumenCols; ++c) {
    // With first = 90 and short texts, column 0 and the even columns get 90 and the odd ones 90 *
    // 2 / 3 = 60; an odd column whose text needs 70 gets 70.
    const int width = c == 0 ? first : c % 2 == 0 ? zones : std::max(first * 2 / 3, need(c));
    if (TDBGrid2->columnWidth(c) != width) TDBGrid2->setColumnWidth(c, width);
  }
}

void frmFloodReport::fillCandelaTab() {
  // The lines arrive in a fixed order: maximum candela, beam edge, field edge.
  const auto edges = gfnCandelaEdgeLines();
  labMaxCd->setText(q(edges[0]));
  labBeamEdge->setText(q(edges[1]));
  labFieldEdge->setText(q(edges[2]));
  FillCandelaGrid(gfnWorkingRecord(), HorAngleDecimals, gfnCandelaGridCells());
}

void frmFloodReport::fillAxialTab() {
  const auto& s = FloodReportSettings;
  const PhotometricRecord& r = gfnWorkingRecord();
  // Without this mark the first setChecked that changes a box would store a setting and redraw the
  // chart while the other controls still show old values.
  mLoading = true;
  chkHorAxis->setChecked(s.Bool("HorTypeB"));
  chkVertAxis->setChecked(s.Bool("VertTypeB"));
  ReportFrame::gsbFillSwatch(shpHorAxis, s.Color("HorTypeBColor"));
  ReportFrame::gsbFillSwatch(shpVertAxis, s.Color("VertTypeBColor"));
  (s.Bool("PolarTypeB") ? optPolar : optCartesian)->setChecked(true);
  txtMaxCd->setText(q(ReportSupport::gfnRegionalNumberText(r.MaxCandela, true)));
  // A stored extent counts only when it is above zero. With the static option on and a value of 0,
  // the maximum candela option is shown instead, and the stored setting stays as it was.
  if (s.Bool("PlotExtentsStatic") && s.Num("PlotExtentsStaticValue") > 0) {
    txtPlotExtents->setText(q(ReportSupport::gfnLocalNumberText(s.Num("PlotExtentsStaticValue"), false, ".")));
    optPlotExtentsStatic->setChecked(true);
  } else {
    optPlotExtentsMaxCd->setChecked(true);
  }
  // From here on a change to a control is the user's and is stored; the single redraw below stands
  // for all the changes made above.
  mLoading = false;
  msbRedrawAxial();
}

void frmFloodReport::fillIsoTab() {
  const auto& s = FloodReportSettings;
  // The lines' levels are shares of the beam axis's candela, the maximum unless that lies above the
  // horizontal.
  const double m = BeamAxisCandela;
  chk10PMaxCd->setChecked(s.Bool("10PMaxCd"));
  chk50PMaxCd->setChecked(s.Bool("50PMaxCd"));
  // With 20000 Cd on the beam axis the two labels show 2000 and 10000.
  lab10PercentCd->setText(q("(" + rt::CStrSingle(m * 0.1) + " Cd)"));
  lab50PercentCd->setText(q("(" + rt::CStrSingle(m * 0.5) + " Cd)"));
  labMaxCdIso->setText(q(gfnReferenceLine()));
  // The boxes' events store what they are given: the values are set back after the fill.
  const ReportFrame::ReportSettingsValues kept = s;
  for (int k = 0; k < 8; ++k) {
    chkIsoVal[size_t(k)]->setChecked(kept.Bool(isoKey("IsoOn", k)));
    txtIsoVal[size_t(k)]->setText(q(ReportSupport::gfnLocalNumberText(kept.Num(isoKey("IsoVal", k)), true, ".")));
  }
  // The swatches are filled from the copy too, so their colours do not depend on what the events
  // stored.
  for (int k = 0; k < 10; ++k) ReportFrame::gsbFillSwatch(shpIso[size_t(k)], kept.Color(swatchKey(k)));
  FloodReportSettings = kept;
  // Comes after the fill because the boxes' events call plotChanged and would bring the notice up
  // again.
  labPlotChanged->hide();
  drawIso();
}

// Draws without calculating. Callers need current isocandela results first: cmdReplot_Click calls
// gsbCalcIsocandela, and fillIsoTab runs after CalcFloodReport.
void frmFloodReport::drawIso() {
  std::string error;
  gsbDrawIsocandela(nullptr, *picIsoCD, 0, 0, 0, 0, 0, ReportSupport::ReportFont{}, error);
  picIsoCD->update();
  ++IsoRedraws;
}

// The notice stays up until cmdReplot_Click or the next fillIsoTab hides it.
void frmFloodReport::plotChanged() { labPlotChanged->show(); }

// Takes the extent from gfnAxialExtent; txtPlotExtents_Change goes to drawAxial directly with the
// number just typed.
void frmFloodReport::msbRedrawAxial() { drawAxial(gfnAxialExtent()); }

void frmFloodReport::drawAxial(double extent) {
  const auto& s = FloodReportSettings;
  const PhotometricRecord& r = gfnWorkingRecord();
  // The line weight travels through a shared variable and not through the call, so it has to be
  // set before the curves are drawn.
  ReportSupport::PolarLineWeight = int(s.Num("PolarLineWeight"));
  ReportSupport::PolarFamilies f;
  // The curve flags are numbers, -1 for on and 0 for off, so the settings' bool values are
  // translated one by one.
  f.HorTypeB = s.Bool("HorTypeB") ? -1 : 0;
  f.VertTypeB = s.Bool("VertTypeB") ? -1 : 0;
  f.PolarTypeB = s.Bool("PolarTypeB") ? -1 : 0;
  f.HorTypeBColor = s.Color("HorTypeBColor");
  f.VertTypeBColor = s.Color("VertTypeBColor");
  std::string error;
  ReportSupport::gsbDrawPolarCurves(nullptr, *picPhotoMore, -1, -1, 0, 0, 0, 0, 0, extent, r.MaxCandelaHorAngle,
                                    r.MaxCandelaVertAngle, ReportSupport::ReportFont{}, f, error);
  picPhotoMore->update();
  ++AxialRedraws;
}

void frmFloodReport::chkHorAxis_Click() {
  // The axial handlers all begin with this test, which makes them do nothing before and during the
  // fill.
  if (mLoading) return;
  FloodReportSettings.SetBool("HorTypeB", chkHorAxis->isChecked());
  msbRedrawAxial();
}

void frmFloodReport::chkVertAxis_Click() {
  if (mLoading) return;
  FloodReportSettings.SetBool("VertTypeB", chkVertAxis->isChecked());
  msbRedrawAxial();
}

void frmFloodReport::optPolar_Click() {
  if (mLoading) return;
  FloodReportSettings.SetBool("PolarTypeB", true);
  msbRedrawAxial();
}

void frmFloodReport::optCartesian_Click() {
  if (mLoading) return;
  FloodReportSettings.SetBool("PolarTypeB", false);
  msbRedrawAxial();
}

void frmFloodReport::picHorAxis_Click() {
  if (mLoading) return;
  long colour = ReportFrame::gfnSwatchColor(shpHorAxis);
  // The picker puts its choice into colour, which starts as the swatch's present one. Swatch,
  // setting and chart are then updated without a test for change, unlike in picIso_Click.
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpHorAxis, colour);
  FloodReportSettings.Set("HorTypeBColor", double(colour));
  msbRedrawAxial();
}

void frmFloodReport::picVertAxis_Click() {
  if (mLoading) return;
  long colour = ReportFrame::gfnSwatchColor(shpVertAxis);
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpVertAxis, colour);
  FloodReportSettings.Set("VertTypeBColor", double(colour));
  msbRedrawAxial();
}

// Changes the choice alone; the typed extent stays stored for a return to the static option.
void frmFloodReport::optPlotExtentsMaxCd_Click() {
  if (mLoading) return;
  FloodReportSettings.SetBool("PlotExtentsStatic", false);
  msbRedrawAxial();
}

void frmFloodReport::optPlotExtentsStatic_Click() {
  if (mLoading) return;
  FloodReportSettings.SetBool("PlotExtentsStatic", true);
  msbRedrawAxial();
}

void frmFloodReport::txtPlotExtents_Change() {
  if (mLoading) return;
  const double value = rt::Val(platform::FromQString(txtPlotExtents->text()));
  FloodReportSettings.Set("PlotExtentsStaticValue", value);
  // While the user types, the text may for a moment not give a usable number. A value of 500 draws
  // to 500; zero or less draws to the maximum candela, though the setting stores the value as
  // typed.
  drawAxial(value > 0 ? value : gfnWorkingRecord().MaxCandela);
}

// Reads the controls once more before writing, so what is saved matches what is on screen.
// PolarLineWeight has no control on this tab and goes out with the value it has in memory, being
// in the same save group.
void frmFloodReport::cmdSaveSettings_Click() {
  auto& s = FloodReportSettings;
  s.SetBool("HorTypeB", chkHorAxis->isChecked());
  s.Set("HorTypeBColor", double(ReportFrame::gfnSwatchColor(shpHorAxis)));
  s.SetBool("VertTypeB", chkVertAxis->isChecked());
  s.Set("VertTypeBColor", double(ReportFrame::gfnSwatchColor(shpVertAxis)));
  s.SetBool("PolarTypeB", optPolar->isChecked());
  // The typed extent is stored only with its option chosen; otherwise the value already in memory
  // stays.
  if (optPlotExtentsStatic->isChecked()) {
    s.SetBool("PlotExtentsStatic", true);
    s.Set("PlotExtentsStaticValue", rt::Val(platform::FromQString(txtPlotExtents->text())));
  } else {
    s.SetBool("PlotExtentsStatic", false);
  }
  // The flags stand for sections, axial and isocandela, so this writes the axial group alone.
  gsbSaveSettings(false, true, false);
}

void frmFloodReport::chkIsoVal_Click(int k) {
  // Stores the change but does not draw: the lines must be calculated again first, which waits for
  // Replot.
  FloodReportSettings.SetBool(isoKey("IsoOn", k), chkIsoVal[size_t(k)]->isChecked());
  plotChanged();
}

void frmFloodReport::txtIsoVal_Change(int k) {
  FloodReportSettings.Set(isoKey("IsoVal", k), rt::Val(platform::FromQString(txtIsoVal[size_t(k)]->text())));
  plotChanged();
}

void frmFloodReport::picIso_Click(int k) {
  long colour = ReportFrame::gfnSwatchColor(shpIso[size_t(k)]);
  const long before = colour;
  ReportSupport::gfnPickColor(this, colour);
  // An unchanged colour ends here, so opening the picker and keeping the old colour does not bring
  // up the notice.
  if (colour == before) return;
  ReportFrame::gsbFillSwatch(shpIso[size_t(k)], colour);
  // swatchKey covers the eight values and both percentage lines, so one handler serves all ten
  // swatches.
  FloodReportSettings.Set(swatchKey(k), double(colour));
  plotChanged();
}

void frmFloodReport::chk10PMaxCd_Click() {
  FloodReportSettings.SetBool("10PMaxCd", chk10PMaxCd->isChecked());
  plotChanged();
}

void frmFloodReport::chk50PMaxCd_Click() {
  FloodReportSettings.SetBool("50PMaxCd", chk50PMaxCd->isChecked());
  plotChanged();
}

void frmFloodReport::cmdClearValues_Click() {
  // Each box that really changes fires its own event, and that stores the cleared state; no
  // separate write is needed here.
  for (int k = 0; k < 8; ++k) {
    chkIsoVal[size_t(k)]->setChecked(false);
    txtIsoVal[size_t(k)]->clear();
  }
  // Shows the notice even when the boxes were already clear and no event fired.
  plotChanged();
}

// Takes every isocandela setting from the controls, ten colours and eight pairs of switch and
// value, so that the new plot rests on what the tab shows. After a fill the settings hold the
// stored values again, which may differ slightly from the displayed text.
void frmFloodReport::msbSetIsoPlotMetrics() {
  auto& s = FloodReportSettings;
  s.SetBool("10PMaxCd", chk10PMaxCd->isChecked());
  s.SetBool("50PMaxCd", chk50PMaxCd->isChecked());
  for (int k = 0; k < 10; ++k) s.Set(swatchKey(k), double(ReportFrame::gfnSwatchColor(shpIso[size_t(k)])));
  for (int k = 0; k < 8; ++k) {
    s.SetBool(isoKey("IsoOn", k), chkIsoVal[size_t(k)]->isChecked());
    s.Set(isoKey("IsoVal", k), rt::Val(platform::FromQString(txtIsoVal[size_t(k)]->text())));
  }
}

// The order matters: the settings are taken from the controls, the lines calculated, and the
// result drawn. Storing them this way does not go through the events, so the notice hidden at the
// start stays hidden.
void frmFloodReport::cmdReplot_Click() {
  labPlotChanged->hide();
  msbSetIsoPlotMetrics();
  gsbCalcIsocandela();
  drawIso();
}

// Writes the isocandela group straight from memory, without reading the controls as
// cmdSaveSettings_Click does, because each event on this tab has already stored its change.
void frmFloodReport::cmdSaveIsoSettings_Click() { gsbSaveSettings(false, false, true); }

void frmFloodReport::sstIndoor_Click() {
  // Compares the page itself and not a tab number, so the test does not depend on how hidden tabs
  // are counted. Focus on the grid lets the keyboard move through it at once.
  if (sstIndoor->currentWidget() == tabPages[1]) TDBGrid1->setFocus();
  if (sstIndoor->currentWidget() == tabPages[2]) TDBGrid2->setFocus();
}

bool frmFloodReport::CopyButtonsDisabled() const { return FloodReportSettings.Bool("DisableCopyButtons"); }

void frmFloodReport::cmdCopy_Click(int index) {
  // Button numbers differ from the positions in msbCopy's list: button 7 on the axial tab gives 2,
  // the axial chart, and button 3 on the lumen tab gives 7, the lumen text. index has to lie
  // between 0 and 8.
  static const int selection[9] = {0, 3, 1, 7, 4, 5, 6, 2, 8};
  mCopySource = selection[index];
  msbCopy();
}

void frmFloodReport::msbCopy() {
  using namespace ReportFrame;
  // The position in this list is the source number that cmdCopy_Click picks, so entries cannot be
  // reordered without changing its table. Both grids are copied as tabbed text, built by a
  // function when it is called and not while the list is put together.
  gsbCopyFrom({gfnCopyOf(rtbDesc), gfnCopyOf(rtbChars), gfnCopyOf(picPhotoMore), gfnCopyOf(LEAD1), gfnCopyOf(LEAD2),
               [] { return gfnCopyTabText(gfnCandelaCopyText()); }, gfnCopyOf(picIsoCD),
               [] { return gfnCopyTabText(gfnLumenCopyText()); }, gfnCopyOf(rtbAxialCd)},
              mCopySource, Copied);
}
