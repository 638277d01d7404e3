#include "tools/road/frmRoadReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <memory>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "platform/GridView.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadGraphFont.h"
#include "tools/road/RoadIsoPlot.h"
#include "tools/road/RoadLCSGraph.h"
#include "tools/road/RoadPolarCurves.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"
#include "tools/road/RoadReportTexts.h"
#include "tools/road/RoadCUGraph.h"
#include "tools/road/frmRoadPrintDetails.h"
#include "tools/road/frmRoadReportSettings.h"

using namespace RoadReportMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

const char* const kTabNames[6] = {"Summary", "Candela Array", "CU Graph", "Polar Curves", "Isolines", "LCS Graph"};

// A colour swatch (shape) of a tab; a click on it picks its colour.
QLabel* swatch(QWidget* parent, const QString& name, int left, int top, std::function<void()> click) {
  return ReportFrame::gfnSwatch(parent, name, left, top, std::move(click));
}

void fill(QLabel* shape, long colour) { ReportFrame::gsbFillSwatch(shape, colour); }

long colourOf(const QLabel* shape) { return ReportFrame::gfnSwatchColor(shape); }

using ReportFrame::SelectAllOnFocus;

// The numeric value at the start of a text box's text (0 when there is none).
double numberIn(const QLineEdit* box) { return rt::Val(platform::FromQString(box->text())); }

// The point number text of a value: "." always, a 0 before the point below 1.
QString pointText(double v, bool single) {
  return platform::ToQString(ReportSupport::gfnLocalNumberText(v, single, "."));
}

// The LCS table of the widest figures, the calculation's own left as they were.
void writeLCSSpecimen(platform::RichTextBox& box) {
  const Roadway::Figures figures = gFigures;
  const int available = gLCSAvailable;
  gLCSAvailable = -1;
  gFigures.PctLampAvailable = true;
  gFigures.ZoneLumens.fill(1234567.8f);
  gFigures.PctLamp.fill(100);
  gFigures.PctLuminaire.fill(100);
  gFigures.ZoneTotal = 12345678.9f;
  gFigures.RatingTitle = "BUG Rating";
  gFigures.Rating = "B5-U5-G5";
  gsbWriteLCSTable(box);
  gFigures = figures;
  gLCSAvailable = available;
}

}  // namespace

RoadPlots gfnRoadPlots() {
  RoadPlots p;
  p.DrawCUGraph = [](platform::PictureBox* box) {
    std::string error;  // a failed plot stays as far as it was drawn
    gsbDrawCUGraph(nullptr, box, 0, 0, 0, 0, 0, 0, 0, gGraphFont, error);
  };
  p.DrawPolarCurves = [](platform::PictureBox* box, double extent) { gsbDrawPolarTab(*box, extent); };
  p.DrawIsoPlot = [](platform::PictureBox* box) {
    std::string error;  // a failed plot stays as far as it was drawn
    gsbDrawIsoPlot(nullptr, *box, 0, 0, 0, 0, 0, gGraphFont, error);
  };
  p.DrawLCSGraph = [](platform::PictureBox* box) {
    std::string error;
    gsbDrawLCSGraph(nullptr, *box, 0, 0, 0, 0, 0, gGraphFont.FaceName, int(RoadReportSettings.Num("LCSScalingOpt")),
                    int(RoadReportSettings.Num("LCSPlotType")), gfnLCSZoneColours(), error);
  };
  return p;
}

RoadPlots frmRoadReport::Plots = gfnRoadPlots();

frmRoadReport::frmRoadReport() {
  setObjectName(QStringLiteral("frmRoadReport"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  CreateTabs(central, twips(60, 60, 9255, 7500), {std::begin(kTabNames), std::end(kTabNames)});
  QWidget* summary = tabPages[0];

  // Each copy button stands under the bottom-right corner of the box it copies, the box shortened
  // to give it room.
  auto copyUnder = [this](int index, QWidget* box) {
    QPushButton* b = CreateCopyButton(index, box->parentWidget(), 0, 0);
    const QSize need = b->sizeHint();
    box->resize(box->width(), box->height() - need.height() - 2);
    b->setGeometry(box->geometry().right() + 1 - need.width(), box->geometry().bottom() + 3, need.width(), need.height());
  };

  auto* fraDesc = new QGroupBox(summary);
  fraDesc->setObjectName(QStringLiteral("fraDesc"));
  fraDesc->setGeometry(twips(120, 300, 6435, 2925));
  rtbDesc = new platform::RichTextBox(fraDesc);
  rtbDesc->setObjectName(QStringLiteral("rtbDesc"));
  rtbDesc->setGeometry(twips(120, 240, 6195, 2595));

  auto* fraChars = new QGroupBox(summary);
  fraChars->setObjectName(QStringLiteral("fraChars"));
  fraChars->setGeometry(twips(120, 3240, 8895, 3795));
  rtbChars = new platform::RichTextBox(fraChars);
  rtbChars->setObjectName(QStringLiteral("rtbChars"));
  rtbChars->setGeometry(twips(120, 240, 4335, 3435));
  rtbChars2 = new platform::RichTextBox(fraChars);
  rtbChars2->setObjectName(QStringLiteral("rtbChars2"));
  rtbChars2->setGeometry(twips(4560, 240, 4215, 3435));

  // The design's boxes are too small for this desktop's fonts: each grows to show the widest
  // figures whole (the description its file name; its keyword lines wrap and scroll), the boxes
  // beside and below it move to make room, the copy buttons below them.
  {
    const PhotometricRecord specimen = ReportFrame::gfnSummarySpecimen();
    const int copyHeight =
        std::unique_ptr<QPushButton>(ReportFrame::gfnCopyButton(nullptr, 0, 0, 0, [] {}))->sizeHint().height() + 2;
    const int gap = platform::TwipsToPixels(105), edge = platform::TwipsToPixels(120);
    const QSize desc = ReportFrame::gfnTextBoxNeed(*rtbDesc, [&](platform::RichTextBox& b) { gsbWriteDescription(b, specimen); });
    rtbDesc->resize(std::max(rtbDesc->width(), desc.width()), rtbDesc->height());
    rtbDesc->SetWrapLongLines(true);
    fraDesc->resize(rtbDesc->geometry().right() + 1 + edge, fraDesc->height());
    const QSize chars = ReportFrame::gfnTextBoxNeed(*rtbChars, [&](platform::RichTextBox& b) { gsbWriteCharacteristics(b, specimen); });
    const QSize lcs = ReportFrame::gfnTextBoxNeed(*rtbChars2, writeLCSSpecimen);
    const int tall = std::max({rtbChars->height(), chars.height() + copyHeight, lcs.height() + copyHeight});
    rtbChars->resize(std::max(rtbChars->width(), chars.width()), tall);
    rtbChars2->setGeometry(rtbChars->geometry().right() + 1 + gap, rtbChars2->y(),
                           std::max(rtbChars2->width(), lcs.width()), tall);
    fraChars->resize(std::max(fraChars->width(), rtbChars2->geometry().right() + 1 + edge),
                     rtbChars2->geometry().bottom() + 1 + edge);
  }
  copyUnder(0, rtbDesc);
  copyUnder(2, rtbChars);
  copyUnder(9, rtbChars2);

  auto* fraTool = new QGroupBox(summary);
  fraTool->setObjectName(QStringLiteral("fraTool"));
  fraTool->setGeometry(twips(6660, 300, 2355, 2925));
  fraTool->move(fraDesc->geometry().right() + 1 + platform::TwipsToPixels(105), fraTool->y());
  fraChars->resize(std::max(fraChars->width(), fraTool->geometry().right() + 1 - fraChars->x()), fraChars->height());
  CreatePicturePane(fraTool, {{120, 240, 2115, 360}, {120, 720, 2115, 2115}, {60, 0, 1905, 375}, {60, 60, 1935, 1095},
                              "No Banner Found, Click Here To Add",
                              "No Luminaire Image Found (File Not Loaded From Catalyx), Click Here To Add"});
  // The frame has no room beside the banner and the picture: each is narrowed to give its copy
  // button room at its right, level with the banner's top and the picture's bottom.
  auto copyBeside = [this](int index, QWidget* box, bool atBottom) {
    QPushButton* b = CreateCopyButton(index, box->parentWidget(), 0, 0);
    const QSize need = b->sizeHint();
    box->resize(box->width() - need.width() - 2, box->height());
    const QRect r = box->geometry();
    b->setGeometry(r.right() + 3, atBottom ? r.bottom() + 1 - need.height() : r.top(), need.width(), need.height());
  };
  copyBeside(4, LEAD2, false);
  copyBeside(1, LEAD1, true);

  auto named = [](auto* w, const QString& name) {
    w->setObjectName(name);
    return w;
  };
  // CU Graph tab.
  auto* fraCU = new QGroupBox(tabPages[2]);
  fraCU->setGeometry(twips(120, 300, 4815, 6735));
  picCUGraph = named(new platform::PictureBox(fraCU), QStringLiteral("picCUGraph"));
  picCUGraph->setGeometry(twips(120, 240, 4575, 6375));
  copyUnder(3, picCUGraph);
  auto* fraFlux = new QGroupBox(tabPages[2]);
  fraFlux->setGeometry(twips(5040, 300, 3975, 6735));
  rtbCUTable = named(new platform::RichTextBox(fraFlux), QStringLiteral("rtbCUTable"));
  rtbCUTable->setGeometry(twips(120, 180, 3735, 6435));
  copyUnder(8, rtbCUTable);

  // Candela Array tab.
  auto* fraCandela = new QGroupBox(QStringLiteral("Candela Array"), tabPages[1]);
  fraCandela->setGeometry(twips(120, 300, 8895, 6735));
  (new QLabel(QStringLiteral("Vertical Angles"), fraCandela))->setGeometry(twips(180, 240, 852, 432));
  auto* horizontal = new QLabel(QStringLiteral("Horizontal Angles"), fraCandela);
  horizontal->setGeometry(twips(960, 420, 6852, 192));
  horizontal->setAlignment(Qt::AlignCenter);
  CreateCandelaGrid(fraCandela, twips(120, 720, 8655, 5895), twips(3120, 180, 4692, 192));
  copyUnder(5, TDBGrid1);

  // Polar Curves tab: the two curve frames and "Scaling" on the left, the plot on the right.
  QWidget* polar = tabPages[3];
  auto caption = [](const char* text, QWidget* parent, int left, int top, int width) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(twips(left, top, width, 255));
    return l;
  };
  auto* fraPlanes = new QGroupBox(QStringLiteral("Vertical Plane Through Horizontal Angles:"), polar);
  fraPlanes->setGeometry(twips(120, 60, 4260, 1980));
  auto* fraCones = new QGroupBox(QStringLiteral("Horizontal Cone Through Vertical Angle:"), polar);
  fraCones->setGeometry(twips(120, 2100, 4260, 1980));
  caption("Angles", fraPlanes, 420, 300, 1600);
  caption("Color", fraPlanes, 1830, 300, 600);
  caption("Angle", fraCones, 420, 300, 735);
  caption("Color", fraCones, 1830, 300, 600);
  for (int i = 0; i < 4; ++i) {
    const int top = 600 + i * 330;
    chkHorAngles[size_t(i)] = named(new QCheckBox(fraPlanes), QStringLiteral("chkHorAngles%1").arg(i));
    chkHorAngles[size_t(i)]->setGeometry(twips(120, top, 255, 255));
    txtHorAngle[size_t(i)] = named(new QLineEdit(fraPlanes), QStringLiteral("txtHorAngle%1").arg(i));
    txtHorAngle[size_t(i)]->setGeometry(twips(420, top, 600, 285));
    caption("-", fraPlanes, 1060, top, 90);
    txtHorAngle2[size_t(i)] = named(new QLineEdit(fraPlanes), QStringLiteral("txtHorAngle2%1").arg(i));
    txtHorAngle2[size_t(i)]->setGeometry(twips(1170, top, 600, 285));
    shpHorAngle[size_t(i)] =
        swatch(fraPlanes, QStringLiteral("shpHorAngle%1").arg(i), 1830, top, [this, i] { picHorAngle_Click(i); });
    chkVertAngles[size_t(i)] = named(new QCheckBox(fraCones), QStringLiteral("chkVertAngles%1").arg(i));
    chkVertAngles[size_t(i)]->setGeometry(twips(120, top, 255, 255));
    txtVertAngle[size_t(i)] = named(new QLineEdit(fraCones), QStringLiteral("txtVertAngle%1").arg(i));
    txtVertAngle[size_t(i)]->setGeometry(twips(420, top, 600, 285));
    shpVertAngle[size_t(i)] =
        swatch(fraCones, QStringLiteral("shpVertAngle%1").arg(i), 1830, top, [this, i] { picVertAngle_Click(i); });
    connect(chkHorAngles[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkHorAngles_Click(i); });
    connect(chkVertAngles[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkVertAngles_Click(i); });
    connect(txtHorAngle[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtHorAngle_Change(i); });
    connect(txtVertAngle[size_t(i)], &QLineEdit::textChanged, this, [this, i] { txtVertAngle_Change(i); });
  }
  caption("(Through Max. Cd.)", fraPlanes, 2370, 600, 1800);
  caption("(Through Max. Cd.)", fraCones, 2370, 600, 1800);
  // The rows through the maximum take their angle from the file; the opposite angles follow.
  for (QLineEdit* locked : {txtHorAngle[0], txtVertAngle[0], txtHorAngle2[0], txtHorAngle2[1], txtHorAngle2[2], txtHorAngle2[3]})
    ReportFrame::gsbLockBox(locked);
  auto* fraScaling = new QGroupBox(QStringLiteral("Scaling"), polar);
  fraScaling->setGeometry(twips(120, 4140, 4260, 1800));
  optPlotExtentsMaxCd = named(new QRadioButton(QStringLiteral("Use Maximum Candela"), fraScaling),
                              QStringLiteral("optPlotExtentsMaxCd"));
  optPlotExtentsMaxCd->setGeometry(twips(120, 300, 2400, 285));
  txtMaxCd = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCd"));
  txtMaxCd->setGeometry(twips(2700, 300, 1200, 285));
  caption("Horizontal Angle", fraScaling, 420, 660, 1800);
  txtMaxCdHorAngle = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCdHorAngle"));
  txtMaxCdHorAngle->setGeometry(twips(2700, 660, 735, 285));
  caption("Vertical Angle ", fraScaling, 420, 990, 1800);
  txtMaxCdVertAngle = named(new QLineEdit(fraScaling), QStringLiteral("txtMaxCdVertAngle"));
  txtMaxCdVertAngle->setGeometry(twips(2700, 990, 735, 285));
  for (QLineEdit* locked : {txtMaxCd, txtMaxCdHorAngle, txtMaxCdVertAngle}) ReportFrame::gsbLockBox(locked);
  optPlotExtentsStatic = named(new QRadioButton(QStringLiteral("Set Plot Extents"), fraScaling),
                               QStringLiteral("optPlotExtentsStatic"));
  optPlotExtentsStatic->setGeometry(twips(120, 1380, 2400, 285));
  txtPlotExtents = named(new QLineEdit(fraScaling), QStringLiteral("txtPlotExtents"));
  txtPlotExtents->setGeometry(twips(2700, 1380, 1200, 285));
  cmdSaveSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), polar),
                          QStringLiteral("cmdSaveSettings"));
  cmdSaveSettings->setGeometry(twips(120, 6060, 2800, 375));
  connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { cmdSaveSettings_Click(); });
  connect(optPlotExtentsMaxCd, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optPlotExtentsMaxCd_Click();
  });
  connect(optPlotExtentsStatic, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optPlotExtentsStatic_Click();
  });
  connect(txtPlotExtents, &QLineEdit::textChanged, this, [this] { txtPlotExtents_Change(); });
  picPhotoMore = named(new platform::PictureBox(polar), QStringLiteral("picPhotoMore"));
  picPhotoMore->setGeometry(twips(4440, 120, 4755, 4755));
  CreateCopyButton(7, polar, 4440 + 4755 - 330, 120 + 4755 + 60);

  // Isolines tab: the iso-value table, the trace and the point, the basis and the buttons on the
  // left, the plot on the right.
  QWidget* isoTab = tabPages[4];
  fraReport2 = new QGroupBox(QStringLiteral("Iso-Illuminance Values (fc)"), isoTab);
  fraReport2->setGeometry(twips(120, 60, 2900, 4380));
  caption("Value", fraReport2, 420, 300, 900);
  caption("Color", fraReport2, 1380, 300, 600);
  for (int n = 0; n < 9; ++n) {
    const int top = 600 + n * 420;
    chkIsoVal[size_t(n)] = named(new QCheckBox(fraReport2), QStringLiteral("chkIsoVal%1").arg(n));
    chkIsoVal[size_t(n)]->setGeometry(twips(120, top, 255, 255));
    txtIsoVal[size_t(n)] = named(new QLineEdit(fraReport2), QStringLiteral("txtIsoVal%1").arg(n));
    txtIsoVal[size_t(n)]->setGeometry(twips(420, top, 900, 285));
    shpIso[size_t(n)] = swatch(fraReport2, QStringLiteral("shpIso%1").arg(n), 1380, top, [this, n] { picIso_Click(n); });
    connect(chkIsoVal[size_t(n)], &QCheckBox::toggled, this, [this, n] { chkIsoVal_Click(n); });
    connect(txtIsoVal[size_t(n)], &QLineEdit::textChanged, this, [this, n] { txtIsoVal_Change(n); });
  }
  caption("Color", isoTab, 2220, 4500, 600);
  chkHalfMaxCd = named(new QCheckBox(QStringLiteral("1/2 Max. Candela"), isoTab), QStringLiteral("chkHalfMaxCd"));
  chkHalfMaxCd->setGeometry(twips(120, 4800, 2000, 285));
  shpIso[9] = swatch(isoTab, QStringLiteral("shpIso9"), 2220, 4800, [this] { picIso_Click(9); });
  chkMaxCdPt = named(new QCheckBox(QStringLiteral("Max. Candela Pt."), isoTab), QStringLiteral("chkMaxCdPt"));
  chkMaxCdPt->setGeometry(twips(120, 5130, 2000, 285));
  shpIso[10] = swatch(isoTab, QStringLiteral("shpIso10"), 2220, 5130, [this] { picIso_Click(10); });
  connect(chkHalfMaxCd, &QCheckBox::toggled, this, [this] { chkHalfMaxCd_Click(); });
  connect(chkMaxCdPt, &QCheckBox::toggled, this, [this] { chkMaxCdPt_Click(); });
  labReport2 = named(new QLabel(QStringLiteral("Mounting Basis (Ft)"), isoTab), QStringLiteral("labReport2"));
  labReport2->setGeometry(twips(120, 5490, 1440, 285));
  txtMHBasis = named(new QLineEdit(isoTab), QStringLiteral("txtMHBasis"));
  txtMHBasis->setGeometry(twips(1920, 5490, 900, 285));
  connect(txtMHBasis, &QLineEdit::textChanged, this, [this] { txtMHBasis_Change(); });
  cmdClearValues = named(new QPushButton(QStringLiteral("Clear Values"), isoTab), QStringLiteral("cmdClearValues"));
  cmdClearValues->setGeometry(twips(120, 5880, 1380, 375));
  connect(cmdClearValues, &QPushButton::clicked, this, [this] { cmdClearValues_Click(); });
  cmdReplot = named(new QPushButton(QStringLiteral("Replot"), isoTab), QStringLiteral("cmdReplot"));
  cmdReplot->setGeometry(twips(1560, 5880, 1380, 375));
  connect(cmdReplot, &QPushButton::clicked, this, [this] { cmdReplot_Click(); });
  cmdSaveIsoSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), isoTab),
                             QStringLiteral("cmdSaveIsoSettings"));
  cmdSaveIsoSettings->setGeometry(twips(120, 6330, 2800, 375));
  connect(cmdSaveIsoSettings, &QPushButton::clicked, this, [this] { cmdSaveIsoSettings_Click(); });
  picIsoCD = named(new platform::PictureBox(isoTab), QStringLiteral("picIsoCD"));
  picIsoCD->setGeometry(twips(3120, 120, 5955, 5955));
  labPlotChanged = named(new QLabel(QStringLiteral("Plot Specification Has Changed - Select Replot To Refresh"), picIsoCD),
                         QStringLiteral("labPlotChanged"));
  labPlotChanged->setGeometry(0, picIsoCD->height() / 2 - 10, picIsoCD->width(), 20);
  labPlotChanged->setAlignment(Qt::AlignCenter);
  labPlotChanged->setStyleSheet(QStringLiteral("color: red"));
  labPlotChanged->hide();
  CreateCopyButton(6, isoTab, 3120 + 5955 - 330, 120 + 5955 + 60);

  // LCS Graph tab: the zones with their colours, the scaling basis and the display type on the
  // left; the graph with its lines below it on the right.
  QWidget* lcsTab = tabPages[5];
  struct ZoneRow { const char* caption; int frame; };
  static const ZoneRow zoneRows[10] = {{"Low (0-30)", 0},  {"Medium (30-60)", 0}, {"High (60-80)", 0},
                                       {"Very High (80-90)", 0}, {"Low (0-30)", 1},  {"Medium (30-60)", 1},
                                       {"High (60-80)", 1}, {"Very High (80-90)", 1}, {"Low (90-100)", 2},
                                       {"High (100-180)", 2}};
  QGroupBox* zoneFrames[3] = {new QGroupBox(QStringLiteral("Front"), lcsTab), new QGroupBox(QStringLiteral("Back"), lcsTab),
                              new QGroupBox(QStringLiteral("Uplight (Front + Back)"), lcsTab)};
  zoneFrames[0]->setGeometry(twips(120, 60, 2900, 1440));
  zoneFrames[1]->setGeometry(twips(120, 1500, 2900, 1440));
  zoneFrames[2]->setGeometry(twips(120, 2940, 2900, 900));
  int rowInFrame[3] = {0, 0, 0};
  for (int z = 0; z < 10; ++z) {
    QGroupBox* frame = zoneFrames[zoneRows[z].frame];
    const int top = 300 + 270 * rowInFrame[zoneRows[z].frame]++;
    caption(zoneRows[z].caption, frame, 120, top, 1800);
    shpLCS[size_t(z)] = swatch(frame, QStringLiteral("shpLCS%1").arg(z), 2160, top, [this, z] { picLCSColor_Click(z); });
  }
  const char* scaling[3] = {"Maximum LCS Value", "Total Lumens", "Lumens:"};
  auto* scalingBox = new QGroupBox(QStringLiteral("Scaling Basis"), lcsTab);
  scalingBox->setGeometry(twips(120, 3900, 2900, 1260));
  for (int k = 0; k < 3; ++k) {
    optLCSScaling[size_t(k)] = named(new QRadioButton(QString::fromLatin1(scaling[k]), scalingBox),
                                     QStringLiteral("optLCSScaling%1").arg(k));
    optLCSScaling[size_t(k)]->setGeometry(twips(120, 270 + k * 300, k == 2 ? 1740 : 2700, 285));
    connect(optLCSScaling[size_t(k)], &QRadioButton::toggled, this, [this, k](bool on) {
      if (on) optLCSScaling_Click(k);
    });
  }
  txtLCSScalingValue = named(new QLineEdit(scalingBox), QStringLiteral("txtLCSScalingValue"));
  txtLCSScalingValue->setGeometry(twips(1920, 870, 900, 285));
  txtLCSScalingValue->setMaxLength(7);
  connect(txtLCSScalingValue, &QLineEdit::textChanged, this, [this] { txtLCSScalingValue_Change(); });
  auto* displayBox = new QGroupBox(QStringLiteral("Display Type"), lcsTab);
  displayBox->setGeometry(twips(120, 5220, 2900, 1260));
  optLCSPlotptLamp = named(new QRadioButton(QStringLiteral("% Lamp Lumens"), displayBox), QStringLiteral("optLCSPlotptLamp"));
  optLCSPlotptLamp->setGeometry(twips(120, 270, 2400, 285));
  optLCSPlotptLum = named(new QRadioButton(QStringLiteral("% Luminaire Lumens"), displayBox), QStringLiteral("optLCSPlotptLum"));
  optLCSPlotptLum->setGeometry(twips(120, 570, 2400, 285));
  optLCSPlotLumens = named(new QRadioButton(QStringLiteral("Luminaire Lumens"), displayBox), QStringLiteral("optLCSPlotLumens"));
  optLCSPlotLumens->setGeometry(twips(120, 870, 2400, 285));
  connect(optLCSPlotptLamp, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optLCSPlotptLamp_Click();
  });
  connect(optLCSPlotptLum, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optLCSPlotptLum_Click();
  });
  connect(optLCSPlotLumens, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optLCSPlotLumens_Click();
  });
  cmdSaveLCSSettings = named(new QPushButton(QStringLiteral("Save Settings As Defaults"), lcsTab),
                             QStringLiteral("cmdSaveLCSSettings"));
  cmdSaveLCSSettings->setGeometry(twips(120, 6540, 2800, 375));
  connect(cmdSaveLCSSettings, &QPushButton::clicked, this, [this] { cmdSaveLCSSettings_Click(); });
  picLCS = named(new platform::PictureBox(lcsTab), QStringLiteral("picLCS"));
  picLCS->setGeometry(twips(3240, 120, 5415, 5415));
  labLCS = named(new QLabel(lcsTab), QStringLiteral("labLCS"));
  labLCS->setGeometry(twips(3240, 5580, 2700, 255));
  labLCSRating = named(new QLabel(lcsTab), QStringLiteral("labLCSRating"));
  labLCSRating->setGeometry(twips(5955, 5580, 2700, 255));
  labLCSRating->setAlignment(Qt::AlignRight);
  std::array<QLabel**, 3> lines{&labLCS1, &labLCS2, &labLCS3};
  for (int k = 0; k < 3; ++k) {
    *lines[size_t(k)] = named(new QLabel(lcsTab), QStringLiteral("labLCS%1").arg(k + 1));
    (*lines[size_t(k)])->setGeometry(twips(3240, 5850 + k * 270, 5415, 255));
  }
  tmrLCSScaleChanged.setInterval(500);
  connect(&tmrLCSScaleChanged, &QTimer::timeout, this, [this] { tmrLCSScaleChanged_Timer(); });
  auto* selectAll = new SelectAllOnFocus(this);
  for (QLineEdit* box : txtIsoVal) box->installEventFilter(selectAll);
  for (QLineEdit* box : {txtMHBasis, txtLCSScalingValue, txtPlotExtents}) box->installEventFilter(selectAll);
  CreateCopyButton(10, lcsTab, 3240 + 5415 - 330, 6660);
  ReportFrame::gsbFrameTabPage(polar, QStringLiteral("Polar Curve Display"));
  ReportFrame::gsbFrameTabPage(isoTab, QStringLiteral("Plot Display"));
  ReportFrame::gsbFrameTabPage(lcsTab, QStringLiteral("Luminaire Classification System (LCS) Graph"));

  // The frame's buttons in a row under the tabs: Help and About... at the left.
  CreateFrameButtons(central, {QRect(8100, 7680, 1215, 375), QRect(6780, 7680, 1215, 375), QRect(60, 7680, 1215, 375),
                               QRect(5460, 7680, 1215, 375), QRect(1380, 7680, 1215, 375)});
  resize(platform::TwipsToPixels(9435), platform::TwipsToPixels(8250));
}

frmRoadReport::~frmRoadReport() = default;

void frmRoadReport::InitTool() {
  sstIndoor->setCurrentIndex(0);
  gsbDefaultSettings();
  gsbLoadSettings();
  ReportFrame::gBannerFilename = gBannerFilenameSetting;
  if (!(RoadReportSettings.Num("LCSScalingValue") > 0)) RoadReportSettings.Set("LCSScalingValue", 1000);
  txtLCSScalingValue->setText(pointText(RoadReportSettings.Num("LCSScalingValue"), true));
  mLoadingPolarTab = -1;
}

void frmRoadReport::ShowSettingsDialog() { ShowToolDialog<frmRoadReportSettings>("frmRoadReportSettings"); }

void frmRoadReport::ShowPrintDialog() { ShowToolDialog<frmRoadPrintDetails>("frmRoadPrintDetails", LEAD2, LEAD1); }

void frmRoadReport::msbInitNewPhotoData() {
  gConvertedFromTypeB = 0;
  gsbFindRoadMaxCandela(gfnWorkingRecord());
}

void frmRoadReport::msbLoadReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  const WaitPointer pointer = BeginReportBuild(r);

  ReportSupport::gsbCompleteTotalLumens(r);
  msbCopyButtonDisplay();
  // The figures come from the file alone; the isolines also from the settings.
  if (SettingsReload() && figuresOfRecord_) {
    gsbCalcIsolines();
  } else {
    figuresOfRecord_ = candelaOfRecord_ = false;
    CalcRoadReport();
    figuresOfRecord_ = true;
  }

  const bool summary = RoadReportSettings.Bool("InclSummary");
  SetTabVisible(0, summary);
  if (summary) {
    gsbWriteDescription(*rtbDesc, r);
    gsbWriteCharacteristics(*rtbChars, r);
    gsbWriteLCSTable(*rtbChars2);
    ShowPictures(RoadReportSettings.Bool("InclBanner"));
  }
  msbFillPlotTabs();
}

void frmRoadReport::msbFillPlotTabs() {
  const auto& s = RoadReportSettings;
  PhotometricRecord& r = gfnWorkingRecord();

  SetTabVisible(2, s.Bool("InclZonal"));
  if (s.Bool("InclZonal")) {
    if (Plots.DrawCUGraph) Plots.DrawCUGraph(picCUGraph);
    gsbWriteFluxTable(*rtbCUTable, r);
  }

  SetTabVisible(1, s.Bool("InclCandela"));
  if (s.Bool("InclCandela") && !(SettingsReload() && candelaOfRecord_)) {
    FillCandelaGrid(r, gHorAngleDecimals, gVertAngleDecimals, gCandelaDecimals);
    candelaOfRecord_ = true;
  }

  SetTabVisible(3, s.Bool("InclPolar"));
  if (s.Bool("InclPolar")) {
    mLoadingPolarTab = -1;
    for (const auto& [family, checks, texts, shapes, maxAngle] :
         {std::tuple{std::string("VertPlane"), &chkHorAngles, &txtHorAngle, &shpHorAngle, double(r.MaxCandelaHorAngle)},
          std::tuple{std::string("HorPlane"), &chkVertAngles, &txtVertAngle, &shpVertAngle, double(r.MaxCandelaVertAngle)}}) {
      for (int i = 0; i < 4; ++i) {
        const std::string k = i == 0 ? family + "MaxCd" : family + "Range" + std::to_string(i);
        const double angle = i == 0 ? maxAngle : s.Num(k + "Angle");
        (*checks)[size_t(i)]->setChecked(s.Bool(k));
        (*texts)[size_t(i)]->setText(pointText(angle, true));
        fill((*shapes)[size_t(i)], s.Color(k + "Color"));
        if (family == "VertPlane") {
          const double opposite = angle + 180 >= 360 ? angle + 180 - 360 : angle + 180;
          txtHorAngle2[size_t(i)]->setText(pointText(opposite, true));
        }
      }
    }
    txtMaxCd->setText(pointText(r.MaxCandela, false));
    txtMaxCdHorAngle->setText(pointText(r.MaxCandelaHorAngle, true));
    txtMaxCdVertAngle->setText(pointText(r.MaxCandelaVertAngle, true));
    const bool useStatic = s.Num("PlotExtentsStaticValue") > 0 && s.Bool("PlotExtentsStatic");
    PlotExtent = r.MaxCandela;
    optPlotExtentsMaxCd->setChecked(true);
    if (useStatic) {
      PlotExtent = s.Num("PlotExtentsStaticValue");
      txtPlotExtents->setText(pointText(PlotExtent, false));
      optPlotExtentsStatic->setChecked(true);
    }
    mLoadingPolarTab = 0;
    if (Plots.DrawPolarCurves) Plots.DrawPolarCurves(picPhotoMore, PlotExtent);
  }

  SetTabVisible(4, s.Bool("InclIsoCd"));
  if (s.Bool("InclIsoCd")) {
    fraReport2->setTitle(s.Num("IsoValueUnits") != 0 ? QStringLiteral("Iso-Values (lux)") : QStringLiteral("Iso-Values (fc)"));
    labReport2->setText(s.Num("MHBasisUnits") != 0 ? QStringLiteral("MH Basis (M)") : QStringLiteral("MH Basis (Ft)"));
    chkHalfMaxCd->setChecked(s.Bool("HalfMaxCD"));
    fill(shpIso[9], s.Color("HalfMaxCDColor"));
    chkMaxCdPt->setChecked(s.Bool("MaxCdPt"));
    fill(shpIso[10], s.Color("MaxCdPtColor"));
    for (int n = 0; n < 9; ++n) {
      const std::string k = std::to_string(n + 1);
      chkIsoVal[size_t(n)]->setChecked(s.Bool("IsoOn" + k));
      txtIsoVal[size_t(n)]->setText(pointText(s.Num("IsoVal" + k), true));
      fill(shpIso[size_t(n)], s.Color("IsoColor" + k));
    }
    txtMHBasis->setText(pointText(s.Num("MHBasis"), true));
    labPlotChanged->hide();
    if (Plots.DrawIsoPlot) Plots.DrawIsoPlot(picIsoCD);
  }

  const bool lcs = s.Bool("InclLCS") && gLCSAvailable == -1;
  SetTabVisible(5, lcs);
  if (lcs) {
    if (Plots.DrawLCSGraph) Plots.DrawLCSGraph(picLCS);
    const LCSChart::ZoneColors colours = gfnLCSZoneColours();
    for (int z = 0; z < 10; ++z) fill(shpLCS[size_t(z)], colours[size_t(z)]);
    // The scaling value is shown before the options are selected: their handlers read it back.
    txtLCSScalingValue->setText(pointText(s.Num("LCSScalingValue"), true));
    const int scalingOpt = int(s.Num("LCSScalingOpt"));
    for (QRadioButton* o : optLCSScaling) o->setAutoExclusive(false);
    for (int k = 0; k < 3; ++k) optLCSScaling[size_t(k)]->setChecked(k == scalingOpt);
    for (QRadioButton* o : optLCSScaling) o->setAutoExclusive(true);
    const int plotType = int(s.Num("LCSPlotType"));
    QRadioButton* display[3] = {optLCSPlotptLamp, optLCSPlotptLum, optLCSPlotLumens};
    for (QRadioButton* o : display) o->setAutoExclusive(false);
    for (int k = 0; k < 3; ++k) display[k]->setChecked(k == plotType);
    for (QRadioButton* o : display) o->setAutoExclusive(true);
    msbLCSSetDisplayOptions();
    msbLCSSetLabels();
  }
}

void frmRoadReport::cmdSaveSettings_Click() {
  auto& s = RoadReportSettings;
  for (const auto& [family, checks, texts, shapes] :
       {std::tuple{std::string("VertPlane"), &chkHorAngles, &txtHorAngle, &shpHorAngle},
        std::tuple{std::string("HorPlane"), &chkVertAngles, &txtVertAngle, &shpVertAngle}}) {
    s.SetBool(family + "MaxCd", (*checks)[0]->isChecked());
    s.Set(family + "MaxCdColor", platform::LongFromColor((*shapes)[0]->palette().color(QPalette::Window)));
    for (int n = 1; n <= 3; ++n) {
      const std::string k = family + "Range" + std::to_string(n);
      s.SetBool(k, (*checks)[size_t(n)]->isChecked());
      s.Set(k + "Angle", rt::Val(platform::FromQString((*texts)[size_t(n)]->text())));
      s.Set(k + "Color", platform::LongFromColor((*shapes)[size_t(n)]->palette().color(QPalette::Window)));
    }
  }
  if (optPlotExtentsStatic->isChecked()) {
    s.SetBool("PlotExtentsStatic", true);
    s.Set("PlotExtentsStaticValue", rt::Val(platform::FromQString(txtPlotExtents->text())));
  } else {
    s.SetBool("PlotExtentsStatic", false);
  }
  gsbSaveSettings(false, true, false, false);
}

void frmRoadReport::cmdSaveIsoSettings_Click() { gsbSaveSettings(false, false, true, false); }

void frmRoadReport::cmdSaveLCSSettings_Click() { gsbSaveSettings(false, false, false, true); }

bool frmRoadReport::CopyButtonsDisabled() const { return RoadReportSettings.Bool("DisableCopyButtons"); }

void frmRoadReport::sstIndoor_Click() {
  if (sstIndoor->currentWidget() == tabPages[1]) TDBGrid1->setFocus();
}

void frmRoadReport::cmdCopy_Click(int index) {
  static const int source[11] = {0, 3, 1, 7, 4, 5, 6, 2, 8, 9, 10};
  mCopySource = source[index];
  msbCopy();
}

void frmRoadReport::msbCopy() {
  using namespace ReportFrame;
  gsbCopyFrom({gfnCopyOf(rtbDesc), gfnCopyOf(rtbChars), gfnCopyOf(picPhotoMore), gfnCopyOf(LEAD1), gfnCopyOf(LEAD2),
               [] { return gfnCopyCandelaTable(gfnWorkingRecord()); }, gfnCopyOf(picIsoCD), gfnCopyOf(picCUGraph),
               gfnCopyOf(rtbCUTable), gfnCopyOf(rtbChars2), gfnCopyOf(picLCS)},
              mCopySource, Copied);
}

// ---- Polar Curves tab: the rows of "Vertical Plane Through Horizontal Angles:" drive the VertPlane
// settings, those of "Horizontal Cone Through Vertical Angle:" the HorPlane settings. -----------------

namespace {
std::string polarKey(const char* family, int index) {
  return index == 0 ? std::string(family) + "MaxCd" : std::string(family) + "Range" + std::to_string(index);
}
}  // namespace

void frmRoadReport::msbRedrawPolar(double extent) {
  if (mLoadingPolarTab == -1 || !Plots.DrawPolarCurves) return;
  Plots.DrawPolarCurves(picPhotoMore, extent < 0 ? gfnPolarExtent() : extent);
}

void frmRoadReport::chkHorAngles_Click(int index) {
  RoadReportSettings.SetBool(polarKey("VertPlane", index), chkHorAngles[size_t(index)]->isChecked());
  msbRedrawPolar();
}

void frmRoadReport::chkVertAngles_Click(int index) {
  RoadReportSettings.SetBool(polarKey("HorPlane", index), chkVertAngles[size_t(index)]->isChecked());
  msbRedrawPolar();
}

void frmRoadReport::picHorAngle_Click(int index) {
  long colour = colourOf(shpHorAngle[size_t(index)]);
  ReportSupport::gfnPickColor(this, colour);
  fill(shpHorAngle[size_t(index)], colour);
  RoadReportSettings.Set(polarKey("VertPlane", index) + "Color", double(colour));
  msbRedrawPolar();
}

void frmRoadReport::picVertAngle_Click(int index) {
  long colour = colourOf(shpVertAngle[size_t(index)]);
  ReportSupport::gfnPickColor(this, colour);
  fill(shpVertAngle[size_t(index)], colour);
  RoadReportSettings.Set(polarKey("HorPlane", index) + "Color", double(colour));
  msbRedrawPolar();
}

void frmRoadReport::txtHorAngle_Change(int index) {
  const float angle = float(numberIn(txtHorAngle[size_t(index)]));
  if (angle < 0 || angle > 360) return;  // refused: nothing changes
  const float opposite = angle + 180 >= 360 ? angle + 180 - 360 : angle + 180;
  txtHorAngle2[size_t(index)]->setText(pointText(opposite, true));
  if (index > 0) RoadReportSettings.Set(polarKey("VertPlane", index) + "Angle", angle);
  msbRedrawPolar();
}

void frmRoadReport::txtVertAngle_Change(int index) {
  const float angle = float(numberIn(txtVertAngle[size_t(index)]));
  if (angle < 0 || angle > 360) return;
  if (index > 0) RoadReportSettings.Set(polarKey("HorPlane", index) + "Angle", angle);
  msbRedrawPolar();
}

void frmRoadReport::optPlotExtentsMaxCd_Click() {
  // The report load selecting the option leaves the setting as it found it.
  if (mLoadingPolarTab != -1) RoadReportSettings.SetBool("PlotExtentsStatic", false);
  msbRedrawPolar();
}

void frmRoadReport::optPlotExtentsStatic_Click() {
  RoadReportSettings.SetBool("PlotExtentsStatic", true);
  msbRedrawPolar();
}

void frmRoadReport::txtPlotExtents_Change() {
  const double value = numberIn(txtPlotExtents);
  RoadReportSettings.Set("PlotExtentsStaticValue", value);
  // The typed value is the extent, whichever option is selected.
  msbRedrawPolar(value > 0 ? value : gfnWorkingRecord().MaxCandela);
}

// ---- Isolines tab: every change shows labPlotChanged; Replot computes and draws anew. -------------

void frmRoadReport::chkHalfMaxCd_Click() {
  RoadReportSettings.SetBool("HalfMaxCD", chkHalfMaxCd->isChecked());
  labPlotChanged->show();
}

void frmRoadReport::chkMaxCdPt_Click() {
  RoadReportSettings.SetBool("MaxCdPt", chkMaxCdPt->isChecked());
  labPlotChanged->show();
}

void frmRoadReport::chkIsoVal_Click(int index) {
  labPlotChanged->show();
  RoadReportSettings.SetBool("IsoOn" + std::to_string(index + 1), chkIsoVal[size_t(index)]->isChecked());
}

void frmRoadReport::txtIsoVal_Change(int index) {
  labPlotChanged->show();
  RoadReportSettings.Set("IsoVal" + std::to_string(index + 1), numberIn(txtIsoVal[size_t(index)]));
}

void frmRoadReport::txtMHBasis_Change() {
  labPlotChanged->show();
  RoadReportSettings.Set("MHBasis", numberIn(txtMHBasis));
}

void frmRoadReport::picIso_Click(int index) {
  const long old = colourOf(shpIso[size_t(index)]);
  long colour = old;
  ReportSupport::gfnPickColor(this, colour);
  if (colour == old) return;
  fill(shpIso[size_t(index)], colour);
  labPlotChanged->show();
  const std::string key = index < 9 ? "IsoColor" + std::to_string(index + 1) : index == 9 ? "HalfMaxCDColor" : "MaxCdPtColor";
  RoadReportSettings.Set(key, double(colour));
}

void frmRoadReport::cmdClearValues_Click() {
  for (int i = 0; i < 9; ++i) {
    chkIsoVal[size_t(i)]->setChecked(false);
    txtIsoVal[size_t(i)]->clear();
  }
  labPlotChanged->show();
}

void frmRoadReport::msbSetIsoPlotMetrics() {
  auto& s = RoadReportSettings;
  s.SetBool("HalfMaxCD", chkHalfMaxCd->isChecked());
  s.SetBool("MaxCdPt", chkMaxCdPt->isChecked());
  s.Set("HalfMaxCDColor", double(colourOf(shpIso[9])));
  s.Set("MaxCdPtColor", double(colourOf(shpIso[10])));
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i + 1);
    s.SetBool("IsoOn" + n, chkIsoVal[size_t(i)]->isChecked());
    s.Set("IsoVal" + n, numberIn(txtIsoVal[size_t(i)]));
    s.Set("IsoColor" + n, double(colourOf(shpIso[size_t(i)])));
  }
  const double basis = numberIn(txtMHBasis);
  s.Set("MHBasis", basis > 0 ? basis : 10);  // the box keeps what was typed
}

void frmRoadReport::cmdReplot_Click() {
  labPlotChanged->hide();
  msbSetIsoPlotMetrics();
  try {
    gsbCalcIsolines();
  } catch (const rt::RuntimeError& e) {
    // The plot keeps the last isolines; the user learns why they were not computed anew.
    platform::MsgBox(QStringLiteral("The isolines could not be computed: ") + platform::ToQString(e.description()),
                     48 + 4096, platform::ToQString(ReportFrame::Tool.Caption), this);
    return;
  }
  if (Plots.DrawIsoPlot) Plots.DrawIsoPlot(picIsoCD);
}

// ---- LCS Graph tab ------------------------------------------------------------------------------------

void frmRoadReport::msbRedrawLCS() {
  if (Plots.DrawLCSGraph) Plots.DrawLCSGraph(picLCS);
  msbLCSSetLabels();
}

void frmRoadReport::msbLCSSetLabels() {
  std::array<std::string, 4> texts;
  if (gfnLCSLabelTexts(int(RoadReportSettings.Num("LCSPlotType")), texts)) {
    QLabel* labels[4] = {labLCS, labLCS1, labLCS2, labLCS3};
    for (int k = 0; k < 4; ++k) labels[k]->setText(platform::ToQString(texts[size_t(k)]));
  }
  labLCSRating->setText(platform::ToQString(gfnLCSRatingLine()));
}

void frmRoadReport::msbLCSSetDisplayOptions() {
  if (optLCSScaling[2]->isChecked()) {
    optLCSPlotptLamp->setEnabled(false);
    optLCSPlotptLum->setEnabled(false);
    optLCSPlotLumens->setEnabled(true);
    optLCSPlotLumens->setChecked(true);  // runs its handler when it was not selected yet
  } else {
    for (QRadioButton* o : {optLCSPlotptLamp, optLCSPlotptLum, optLCSPlotLumens}) o->setEnabled(true);
  }
}

void frmRoadReport::optLCSPlotptLamp_Click() {
  RoadReportSettings.Set("LCSPlotType", 0);
  msbRedrawLCS();
}

void frmRoadReport::optLCSPlotptLum_Click() {
  RoadReportSettings.Set("LCSPlotType", 1);
  msbRedrawLCS();
}

void frmRoadReport::optLCSPlotLumens_Click() {
  RoadReportSettings.Set("LCSPlotType", 2);
  msbRedrawLCS();
}

void frmRoadReport::optLCSScaling_Click(int index) {
  msbLCSSetDisplayOptions();
  RoadReportSettings.Set("LCSScalingOpt", index);
  RoadReportSettings.Set("LCSScalingValue", numberIn(txtLCSScalingValue));
  msbRedrawLCS();
}

void frmRoadReport::txtLCSScalingValue_Change() {
  // Only "Lumens:" reads the value; the first change starts the wait, later ones leave it running.
  if (optLCSScaling[2]->isChecked() && !tmrLCSScaleChanged.isActive()) tmrLCSScaleChanged.start();
}

void frmRoadReport::tmrLCSScaleChanged_Timer() {
  tmrLCSScaleChanged.stop();
  RoadReportSettings.Set("LCSScalingValue", numberIn(txtLCSScalingValue));
  msbRedrawLCS();
}

void frmRoadReport::picLCSColor_Click(int index) {
  long colour = colourOf(shpLCS[size_t(index)]);
  ReportSupport::gfnPickColor(this, colour);
  fill(shpLCS[size_t(index)], colour);
  RoadReportSettings.Set(std::string("LCS") + LCSRating::ZoneNames[size_t(index)] + "Color", double(colour));
  msbRedrawLCS();
}
