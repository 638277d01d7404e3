/*
 * Builds the interior report window and connects its controls to the settings, the calculation and
 * the writers of the boxes. InitTool loads the settings, msbInitNewPhotoData prepares a new
 * record, and msbLoadReport calculates and then fills the tabs that the settings include. On the
 * polar tab a user's change goes into IndoorReportSettings in memory and the graph is redrawn from
 * there; only the save button stores it. mLoadingPolarTab is -1 while the program itself fills
 * that tab, so that the control handlers do not take its changes for the user's.
 */
#include "tools/interior/frmIndoorReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/PolarSettings.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/interior/IndoorLog.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"
#include "tools/interior/IndoorReportTexts.h"
#include "tools/interior/frmIndoorPrintDetails.h"
#include "tools/interior/frmIndoorReportSettings.h"

using namespace IndoorReportMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

// The positions matter: tabPages and SetTabVisible use them as indexes, 0 for Summary up to 4 for
// Polar Curves.
const char* const kTabNames[5] = {"Summary", "Candela Array", "Zonal Lumens", "CU Table", "Polar Curves"};

template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QString local(double v, bool single) { return platform::ToQString(ReportSupport::gfnRegionalNumberText(v, single)); }

// The horizontal angle half a turn away, kept below 360: 45 gives 225, 270 gives 90, and both 180
// and 360 stay in range as 0 and 180.
double opposite(double angle) { return angle + 180 >= 360 ? angle + 180 - 360 : angle + 180; }

// Row 0 is the curve through the maximum candela and rows 1 to 3 are the chosen ones, so VertPlane
// gives VertPlaneMaxCd for row 0 and VertPlaneRange2 for row 2. The results must match the keys
// built in makeDefs.
std::string rowKey(const char* family, int row) {
  return row == 0 ? std::string(family) + "MaxCd" : std::string(family) + "Range" + std::to_string(row);
}

}  // namespace

frmIndoorReport::frmIndoorReport() {
  setObjectName(QStringLiteral("frmIndoorReport"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  CreateTabs(central, twips(60, 60, 9255, 7500), {std::begin(kTabNames), std::end(kTabNames)});

  // Summary tab.
  QWidget* summary = tabPages[0];
  CreateSummaryPane(summary, "No Banner Found, Click Here To Load",
                    "No Luminaire Image Found (File Not Loaded From Catalyx), Click Here To Load An Image", 4845);
  rtbLumData = named(new platform::RichTextBox(summary), QStringLiteral("rtbLumData"));
  rtbLumData->setGeometry(twips(5160, 3120, 3615, 2400));
  CreateCopyButton(3, summary, 8805, 5292);
  // The characteristics and the luminance table whole, the table at luminances of seven digits.
  FitSummaryTexts(gsbWriteCharacteristics, rtbLumData, 3, [](platform::RichTextBox& b) {
    // gsbWriteLuminanceData reads the global table, so the sample values have to be put there for
    // the measurement. The real contents are kept aside and restored afterwards, and ReDim gives
    // the table its 3 planes by 5 angles even if no calculation has sized it yet.
    const rt::Array2<float> computed = LuminanceTable;
    LuminanceTable.ReDim(3, 5);
    for (int plane = 1; plane <= 3; ++plane)
      for (int angle = 1; angle <= 5; ++angle) LuminanceTable(plane, angle) = 123456.7f;
    gsbWriteLuminanceData(b);
    LuminanceTable = computed;
  });

  // Candela Array tab.
  QWidget* candela = tabPages[1];
  (new QLabel(QStringLiteral("Vertical Angles"), candela))->setGeometry(twips(120, 240, 852, 432));
  auto* horizontal = new QLabel(QStringLiteral("Horizontal Angles"), candela);
  horizontal->setGeometry(twips(960, 420, 6852, 192));
  horizontal->setAlignment(Qt::AlignCenter);
  CreateCandelaGrid(candela, twips(120, 720, 8655, 6000), twips(3120, 120, 4692, 240));
  CreateCopyButton(5, candela, 8805, 6492);

  // Zonal Lumens tab.
  rtbZonalLum1 = named(new platform::RichTextBox(tabPages[2]), QStringLiteral("rtbZonalLum1"));
  rtbZonalLum1->setGeometry(twips(120, 120, 4545, 6330));
  CreateCopyButton(6, tabPages[2], 4680, 6492);
  rtbZonalLum2 = named(new platform::RichTextBox(tabPages[2]), QStringLiteral("rtbZonalLum2"));
  rtbZonalLum2->setGeometry(twips(5010, 120, 4035, 6330));
  CreateCopyButton(7, tabPages[2], 8805, 6492);

  // CU Table tab.
  rtbCUTable = named(new platform::RichTextBox(tabPages[3]), QStringLiteral("rtbCUTable"));
  rtbCUTable->setGeometry(twips(120, 120, 8655, 6600));
  CreateCopyButton(8, tabPages[3], 8805, 6492);

  // Polar Curves tab.
  QWidget* polar = tabPages[4];
  auto* fraPlanes = new QGroupBox(QStringLiteral("Vertical Plane Through Horizontal Angles:"), polar);
  fraPlanes->setGeometry(twips(60, 60, 4170, 2100));
  auto* fraCones = new QGroupBox(QStringLiteral("Horizontal Cone Through Vertical Angle:"), polar);
  fraCones->setGeometry(twips(60, 2220, 4170, 2100));
  // Row 0's check box carries its caption on a line of its own, its boxes under it.
  for (int i = 0; i < 4; ++i) {
    // The rows stand at 600, 960, 1320 and 1680 twips.
    const int top = i == 0 ? 600 : 600 + i * 360;
    const size_t k = size_t(i);
    chkHorAngles[k] = named(new QCheckBox(fraPlanes), QStringLiteral("chkHorAngles%1").arg(i));
    chkHorAngles[k]->setGeometry(twips(120, top, 255, 255));
    txtHorAngle[k] = named(new QLineEdit(fraPlanes), QStringLiteral("txtHorAngle%1").arg(i));
    txtHorAngle[k]->setGeometry(twips(420, top, 735, 285));
    txtHorAngle2[k] = named(new QLineEdit(fraPlanes), QStringLiteral("txtHorAngle2%1").arg(i));
    txtHorAngle2[k]->setGeometry(twips(1200, top, 735, 285));
    // The second box only displays the opposite half of the plane, worked out from the first box,
    // so the user cannot type in it.
    ReportFrame::gsbLockBox(txtHorAngle2[k]);
    shpHorAngle[k] = ReportFrame::gfnSwatch(fraPlanes, QStringLiteral("shpHorAngle%1").arg(i), 1980, top, [this, i] { picHorAngle_Click(i); });
    chkVertAngles[k] = named(new QCheckBox(fraCones), QStringLiteral("chkVertAngles%1").arg(i));
    chkVertAngles[k]->setGeometry(twips(120, top, 255, 255));
    txtVertAngle[k] = named(new QLineEdit(fraCones), QStringLiteral("txtVertAngle%1").arg(i));
    txtVertAngle[k]->setGeometry(twips(420, top, 735, 285));
    shpVertAngle[k] = ReportFrame::gfnSwatch(fraCones, QStringLiteral("shpVertAngle%1").arg(i), 1980, top, [this, i] { picVertAngle_Click(i); });
    // The toggled and textChanged signals are also sent when the program sets a box, which is why
    // the handlers test mLoadingPolarTab. The lambdas capture i by value because the loop variable
    // is gone when they run.
    connect(chkHorAngles[k], &QCheckBox::toggled, this, [this, i] { chkHorAngles_Click(i); });
    connect(chkVertAngles[k], &QCheckBox::toggled, this, [this, i] { chkVertAngles_Click(i); });
    connect(txtHorAngle[k], &QLineEdit::textChanged, this, [this, i] { txtHorAngle_Change(i); });
    connect(txtVertAngle[k], &QLineEdit::textChanged, this, [this, i] { txtVertAngle_Change(i); });
  }
  // The caption needs more width than the small box has, so row 0's check boxes are widened and
  // moved up to 300, above the angle boxes at 600.
  for (QCheckBox* row0 : {chkHorAngles[0], chkVertAngles[0]}) {
    row0->setText(QStringLiteral("(Through Max. Cd.)"));
    row0->setGeometry(twips(120, 300, 2700, 255));
  }
  // The rows through the maximum take their angle from the file.
  ReportFrame::gsbLockBox(txtHorAngle[0]);
  ReportFrame::gsbLockBox(txtVertAngle[0]);
  auto* fraScaling = new QGroupBox(QStringLiteral("Scaling"), polar);
  fraScaling->setGeometry(twips(60, 4380, 4170, 2100));
  txtMaxCd = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCd"));
  txtMaxCd->setGeometry(twips(120, 360, 1200, 285));
  platform::HoldCharacters(*txtMaxCd, 10);
  (new QLabel(QStringLiteral("Horizontal Angle"), fraScaling))->setGeometry(twips(1500, 120, 1440, 200));
  txtMaxCdHorAngle = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCdHorAngle"));
  txtMaxCdHorAngle->setGeometry(twips(1500, 360, 735, 285));
  (new QLabel(QStringLiteral("Vertical Angle "), fraScaling))->setGeometry(twips(1500, 720, 1440, 200));
  txtMaxCdVertAngle = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCdVertAngle"));
  txtMaxCdVertAngle->setGeometry(twips(1500, 930, 735, 285));
  // These three show values of the record and are not input.
  for (QLineEdit* e : {txtMaxCd, txtMaxCdHorAngle, txtMaxCdVertAngle}) ReportFrame::gsbLockBox(e);
  optPlotExtentsMaxCd = named(new QRadioButton(QStringLiteral("Use Maximum Candela"), fraScaling),
                              QStringLiteral("optPlotExtentsMaxCd"));
  optPlotExtentsMaxCd->setGeometry(twips(120, 1290, 2400, 285));
  optPlotExtentsStatic = named(new QRadioButton(QStringLiteral("Set Plot Extents"), fraScaling),
                               QStringLiteral("optPlotExtentsStatic"));
  optPlotExtentsStatic->setGeometry(twips(120, 1650, 1800, 285));
  txtPlotExtents = named(new QLineEdit(fraScaling), QStringLiteral("txtPlotExtents"));
  txtPlotExtents->setGeometry(twips(1980, 1650, 900, 285));
  // Unlike toggled, clicked is sent for the user's action and not for setChecked, so choosing an
  // option in fillPolarTab does not write the setting.
  connect(optPlotExtentsMaxCd, &QRadioButton::clicked, this, [this] { optPlotExtentsMaxCd_Click(); });
  connect(optPlotExtentsStatic, &QRadioButton::clicked, this, [this] { optPlotExtentsStatic_Click(); });
  connect(txtPlotExtents, &QLineEdit::textChanged, this, [this] { txtPlotExtents_Change(); });
  cmdSaveSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), polar),
                          QStringLiteral("cmdSaveSettings"));
  cmdSaveSettings->setGeometry(twips(60, 6540, 4170, 375));
  connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { cmdSaveSettings_Click(); });
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  // Only the boxes that accept typing get the filter; the locked ones of row 0 are left out.
  for (QLineEdit* box : {txtHorAngle[1], txtHorAngle[2], txtHorAngle[3], txtVertAngle[1], txtVertAngle[2],
                         txtVertAngle[3], txtPlotExtents})
    box->installEventFilter(selectAll);
  picPhotoMore = named(new platform::PictureBox(polar), QStringLiteral("picPhotoMore"));
  picPhotoMore->setGeometry(twips(4320, 120, 4560, 4560));
  CreateCopyButton(9, polar, 8805, 6492);
  ReportFrame::gsbFrameTabPage(polar, QStringLiteral("Polar Curve Display"));

  // The frame's buttons, in a column at the right.
  CreateFrameButtons(central, ButtonColumn(9435, 420, 420, 1272, 312));
  EscapeCloses = true;
  // The controls stand at fixed positions without a layout, so the window is not allowed to change
  // size.
  setFixedSize(platform::TwipsToPixels(10830), platform::TwipsToPixels(7680));
}

frmIndoorReport::~frmIndoorReport() = default;

void frmIndoorReport::InitTool() {
  // The page routines are shared by several reports and take their title from this global, so it
  // has to be set whenever this tool starts.
  ReportPages::gReportTitle = ReportPages::InteriorTitle;
  sstIndoor->setCurrentIndex(0);
  ToolFrame::gsbLogLine("Set defaults");
  // The defaults come first because loading replaces only the keys it finds stored; without this
  // step a missing key would keep whatever value was in memory.
  gsbDefaultSettings();
  ToolFrame::gsbLogLine("Reg get settings");
  gsbLoadSettings();
  ReportFrame::gBannerFilename = gBannerFilenameSetting;
}

void frmIndoorReport::ShowSettingsDialog() { ShowToolDialog<frmIndoorReportSettings>("frmIndoorReportSettings"); }

void frmIndoorReport::ShowPrintDialog() {
  // The banner is passed before the picture, in the order of the dialog's constructor.
  ShowToolDialog<frmIndoorPrintDetails>("frmIndoorPrintDetails", LEAD2, LEAD1);
}

void frmIndoorReport::msbInitNewPhotoData() {
  // Cleared for each new record, or the conversion note of the previous one would appear in this
  // report.
  ConvertedFromTypeB = 0;
  // Finds the maximum candela and its angles, which row 0 of both polar groups and the plot's
  // scale rely on.
  gsbFindMaxCandela();
}

void frmIndoorReport::msbLoadReport() {
  const auto& s = IndoorReportSettings;
  PhotometricRecord& r = gfnWorkingRecord();
  // The pointer object is held in a named variable so that it lives until the function returns; as
  // an unnamed temporary it would end on this line.
  const WaitPointer pointer = BeginReportBuild(r);
  msbCopyButtonDisplay();
  ToolFrame::gsbLogLine("Send data to DLL");
  // The total lumens must be complete before the calculation, which takes them as the lamp lumens
  // for absolute photometry.
  ReportSupport::gsbCompleteTotalLumens(r);
  ToolFrame::gsbLogLine("Calc Report");
  // Everything below shows results of this call, so no tab may be filled before it.
  CalcIndoorReport();
  ToolFrame::gsbLogLine("Calc done");

  // A section that is switched off is hidden and its writer skipped, so its box may still hold the
  // text of an earlier record.
  SetTabVisible(0, s.Bool("InclSummary"));
  if (s.Bool("InclSummary")) {
    gsbWriteDescription(*rtbDesc, r);
    // The fitting must come before the writing, because the writers derive their tab stops from
    // the width the boxes have at that moment.
    FitSummaryToShown(gsbWriteCharacteristics, gsbWriteLuminanceData);
    gsbWriteCharacteristics(*rtbChars);
    gsbWriteLuminanceData(*rtbLumData);
    ShowPictures(s.Bool("InclBanner"));
  }
  SetTabVisible(3, s.Bool("InclCUTable"));
  if (s.Bool("InclCUTable")) gsbWriteCUTable(*rtbCUTable);
  SetTabVisible(2, s.Bool("InclZonal"));
  if (s.Bool("InclZonal")) {
    // Both zone tables take their stops from the characteristics box, which is why the summary is
    // handled first. The width is turned from pixels into twips at 15 per pixel.
    gsbWriteZonalLumens(*rtbZonalLum1, rtbChars->width() * 15.0);
    gsbWriteTenDegreeZones(*rtbZonalLum2, rtbChars->width() * 15.0);
  }
  SetTabVisible(1, s.Bool("InclCandela"));
  // The numbers of decimals are results of the calculation, chosen for this record.
  if (s.Bool("InclCandela")) FillCandelaGrid(r, HorAngleDecimals, VertAngleDecimals, CandelaDecimals);
  SetTabVisible(4, s.Bool("InclPolar"));
  if (s.Bool("InclPolar")) fillPolarTab();
}

void frmIndoorReport::fillPolarTab() {
  const auto& s = IndoorReportSettings;
  const PhotometricRecord& r = gfnWorkingRecord();
  // Setting the boxes below fires their change signals. With the flag up the handlers return at
  // once; otherwise each change would be written back to the settings and would redraw the graph
  // while half the tab still showed old values.
  mLoadingPolarTab = -1;
  for (int i = 0; i < 4; ++i) {
    const size_t k = size_t(i);
    const std::string plane = rowKey("VertPlane", i), cone = rowKey("HorPlane", i);
    // Row 0 has no stored angle and takes the one of the maximum from the record; the other rows
    // take theirs from the settings. The same holds for the cones.
    const double planeAngle = i == 0 ? double(r.MaxCandelaHorAngle) : s.Num(plane + "Angle");
    const double coneAngle = i == 0 ? double(r.MaxCandelaVertAngle) : s.Num(cone + "Angle");
    chkHorAngles[k]->setChecked(s.Bool(plane));
    txtHorAngle[k]->setText(local(planeAngle, true));
    txtHorAngle2[k]->setText(local(opposite(planeAngle), true));
    ReportFrame::gsbFillSwatch(shpHorAngle[k], s.Color(plane + "Color"));
    chkVertAngles[k]->setChecked(s.Bool(cone));
    txtVertAngle[k]->setText(local(coneAngle, true));
    ReportFrame::gsbFillSwatch(shpVertAngle[k], s.Color(cone + "Color"));
  }
  txtMaxCd->setText(local(r.MaxCandela, false));
  txtMaxCdHorAngle->setText(local(r.MaxCandelaHorAngle, true));
  txtMaxCdVertAngle->setText(local(r.MaxCandelaVertAngle, true));
  // A fixed extent counts only when it is switched on and greater than 0. Otherwise the maximum
  // candela option is shown, and the stored settings stay as they are.
  if (s.Bool("PlotExtentsStatic") && s.Num("PlotExtentsStaticValue") > 0) {
    txtPlotExtents->setText(local(s.Num("PlotExtentsStaticValue"), false));
    optPlotExtentsStatic->setChecked(true);
  } else {
    optPlotExtentsMaxCd->setChecked(true);
  }
  // The flag is lowered before the single redraw, so from here on the user's changes are acted on
  // again.
  mLoadingPolarTab = 0;
  msbRedrawPolar();
}

// The extent is worked out anew from the settings and the record at every redraw, so a change to
// either shows without further steps.
void frmIndoorReport::msbRedrawPolar() { drawPolar(ReportSupport::gfnPolarExtent(IndoorReportSettings, gfnWorkingRecord())); }

// The extent is a parameter so that txtPlotExtents_Change can show a value that the selected
// option would not use. Each call adds one to PolarRedraws.
void frmIndoorReport::drawPolar(double extent) {
  // The plot's labels take the plotter's default face.
  ReportSupport::gsbDrawPolarTab(IndoorReportSettings, *picPhotoMore, extent, ReportSupport::ReportFont{});
  picPhotoMore->update();
  ++PolarRedraws;
}

void frmIndoorReport::chkHorAngles_Click(int index) {
  if (mLoadingPolarTab == -1) return;
  // The setting is stored before the redraw because the graph is drawn from the settings and not
  // from the controls. The other handlers of this tab keep the same order.
  IndoorReportSettings.SetBool(rowKey("VertPlane", index), chkHorAngles[size_t(index)]->isChecked());
  msbRedrawPolar();
}

void frmIndoorReport::chkVertAngles_Click(int index) {
  if (mLoadingPolarTab == -1) return;
  IndoorReportSettings.SetBool(rowKey("HorPlane", index), chkVertAngles[size_t(index)]->isChecked());
  msbRedrawPolar();
}

// Serves the angle boxes of both groups. Typing calls it at every keystroke, so it has to cope
// with unfinished numbers.
void frmIndoorReport::angleChanged(bool horizontal, int index) {
  if (mLoadingPolarTab == -1) return;
  QLineEdit* box = (horizontal ? txtHorAngle : txtVertAngle)[size_t(index)];
  // The box shows the regional format: its own separator reads as the point.
  const float angle = float(ReportSupport::gfnValRegional(platform::FromQString(box->text())));
  // An angle outside 0 to 360 is neither stored nor drawn, so the graph keeps the last accepted
  // one. While 3600 is being typed, 3, 36 and 360 are each accepted and the final 0 changes
  // nothing.
  if (angle < 0 || angle > 360) return;
  // An entry of 300 shows 120 beside it. The second box has no change handler, so setting it does
  // not lead back here.
  if (horizontal) txtHorAngle2[size_t(index)]->setText(local(opposite(angle), true));
  // Row 0 is skipped because the settings table holds no Angle key for the curve through the
  // maximum.
  if (index > 0) IndoorReportSettings.Set(rowKey(horizontal ? "VertPlane" : "HorPlane", index) + "Angle", angle);
  msbRedrawPolar();
}

void frmIndoorReport::txtHorAngle_Change(int index) { angleChanged(true, index); }

void frmIndoorReport::txtVertAngle_Change(int index) { angleChanged(false, index); }

void frmIndoorReport::picHorAngle_Click(int index) {
  if (mLoadingPolarTab == -1) return;
  long colour = ReportFrame::gfnSwatchColor(shpHorAngle[size_t(index)]);
  // The variable starts with the swatch's present colour and is passed by reference to be changed.
  // The result is not tested: if the colour comes back unchanged, the same one is stored and drawn
  // again.
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpHorAngle[size_t(index)], colour);
  IndoorReportSettings.Set(rowKey("VertPlane", index) + "Color", double(colour));
  msbRedrawPolar();
}

void frmIndoorReport::picVertAngle_Click(int index) {
  if (mLoadingPolarTab == -1) return;
  long colour = ReportFrame::gfnSwatchColor(shpVertAngle[size_t(index)]);
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpVertAngle[size_t(index)], colour);
  // Works like picHorAngle_Click, but the cones' colours are kept under the HorPlane keys.
  IndoorReportSettings.Set(rowKey("HorPlane", index) + "Color", double(colour));
  msbRedrawPolar();
}

void frmIndoorReport::optPlotExtentsMaxCd_Click() {
  if (mLoadingPolarTab == -1) return;
  // Only the switch changes; the fixed extent keeps its value, so it is there again when the user
  // goes back to it.
  IndoorReportSettings.SetBool("PlotExtentsStatic", false);
  msbRedrawPolar();
}

void frmIndoorReport::optPlotExtentsStatic_Click() {
  if (mLoadingPolarTab == -1) return;
  IndoorReportSettings.SetBool("PlotExtentsStatic", true);
  msbRedrawPolar();
}

void frmIndoorReport::txtPlotExtents_Change() {
  if (mLoadingPolarTab == -1) return;
  const double value = ReportSupport::gfnValRegional(platform::FromQString(txtPlotExtents->text()));
  // Stored whatever it is, even 0. fillPolarTab ignores a value that is not positive, and the
  // drawing below falls back to the maximum candela in the same way.
  IndoorReportSettings.Set("PlotExtentsStaticValue", value);
  // The value plots at once whichever option is selected; a later redraw applies the option again.
  drawPolar(value > 0 ? value : gfnWorkingRecord().MaxCandela);
}

void frmIndoorReport::cmdSaveSettings_Click() {
  auto& s = IndoorReportSettings;
  for (int i = 0; i < 4; ++i) {
    const size_t k = size_t(i);
    // One pass handles a plane row and the cone row of the same number, as the two differ only in
    // key family and controls.
    for (const auto& [family, check, text, shape] :
         {std::tuple{"VertPlane", chkHorAngles[k], txtHorAngle[k], shpHorAngle[k]},
          std::tuple{"HorPlane", chkVertAngles[k], txtVertAngle[k], shpVertAngle[k]}}) {
      const std::string key = rowKey(family, i);
      // The values are read from the controls again, so what is saved is what the tab shows, even
      // where no handler has run.
      s.SetBool(key, check->isChecked());
      if (i > 0) s.Set(key + "Angle", ReportSupport::gfnValRegional(platform::FromQString(text->text())));
      s.Set(key + "Color", double(ReportFrame::gfnSwatchColor(shape)));
    }
  }
  if (optPlotExtentsStatic->isChecked()) {
    s.SetBool("PlotExtentsStatic", true);
    s.Set("PlotExtentsStaticValue", ReportSupport::gfnValRegional(platform::FromQString(txtPlotExtents->text())));
  } else {
    // The extent typed in the box is not taken over in this case; the value already in the
    // settings is the one that gets saved.
    s.SetBool("PlotExtentsStatic", false);
  }
  gsbSaveSettings();
}

void frmIndoorReport::sstIndoor_Click() {
  // The grid gets the keyboard focus as soon as its tab is chosen. Comparing the page itself
  // rather than its index keeps the test right if the index of a tab changes.
  if (sstIndoor->currentWidget() == tabPages[1]) TDBGrid1->setFocus();
}

bool frmIndoorReport::CopyButtonsDisabled() const { return IndoorReportSettings.Bool("DisableCopyButtons"); }

void frmIndoorReport::cmdCopy_Click(int index) {
  // Maps a copy button's index to a place in msbCopy's list. Button 6, under the first zonal box,
  // gives 4, which is rtbZonalLum1; button 5, beside the candela grid, gives 9, the candela table.
  static const int selection[10] = {0, 7, 1, 2, 8, 9, 4, 5, 3, 6};
  mCopySource = selection[index];
  msbCopy();
}

void frmIndoorReport::msbCopy() {
  using namespace ReportFrame;
  // The order of this list is what the numbers in cmdCopy_Click refer to, so an entry may be moved
  // only together with that table. The candela table is last and is made from the working record,
  // not from the grid on the screen.
  gsbCopyFrom({gfnCopyOf(rtbDesc), gfnCopyOf(rtbChars), gfnCopyOf(rtbLumData), gfnCopyOf(rtbCUTable),
               gfnCopyOf(rtbZonalLum1), gfnCopyOf(rtbZonalLum2), gfnCopyOf(picPhotoMore), gfnCopyOf(LEAD1),
               gfnCopyOf(LEAD2), [] { return gfnCopyCandelaTable(gfnWorkingRecord()); }},
              mCopySource, Copied);
}
