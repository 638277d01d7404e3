#include "tools/road/frmRoadReportSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "exchange/HelpTopics.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/LCSRating.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"

using RoadReportMod::RoadReportSettings;

namespace {

QString number(double v) { return platform::ToQString(rt::CStr(float(v))); }
// The leading decimal number of a box's text, 0 when it does not begin with one.
double leading(const QLineEdit* box) { return rt::Val(platform::FromQString(box->text())); }

}  // namespace

frmRoadReportSettings::frmRoadReportSettings(QWidget* parent)
    : ReportSettingsDialog(parent, [this] { snapshot_.Restore(); }, [] { RoadReportMod::gsbDefaultSettings(); }, HelpTopics::RoadSettings),
      snapshot_(RoadReportSettings) {
  setWindowTitle(QStringLiteral("Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto edit = [&](const QString& name) { return named(new QLineEdit, name); };
  auto option = [&](const char* name, const char* text) { return named(new QRadioButton(QString::fromLatin1(text)), QString::fromLatin1(name)); };

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  auto* general = new QGroupBox(QStringLiteral("General"));
  auto* gl = new QVBoxLayout(general);
  gl->addWidget(chkDisableCopyButtons = check("chkDisableCopyButtons", "Disable Copy Buttons"));
  left->addWidget(general);
  auto* setup = new QGroupBox(QStringLiteral("Report Setup"));
  auto* sl = new QGridLayout(setup);
  sl->addWidget(chkSummary = check("chkSummary", "Summary"), 0, 0);
  sl->addWidget(chkBanner = check("chkBanner", "Banner"), 0, 1);
  sl->addWidget(chkCandela = check("chkCandela", "Candela Array"), 1, 0);
  sl->addWidget(chkZonal = check("chkZonal", "CU Graph And Zonal Lumens"), 2, 0, 1, 2);
  sstSettings = named(new QTabWidget, QStringLiteral("sstSettings"));
  sl->addWidget(sstSettings, 3, 0, 1, 2);
  left->addWidget(setup);
  connect(chkSummary, &QCheckBox::clicked, this, [this] { chkSummary_Click(); });

  // Polar Curves
  auto* polar = new QWidget;
  auto* pl = new QGridLayout(polar);
  pl->addWidget(chkPolar = check("chkPolar", "Polar Curves"), 0, 0);
  pl->addWidget(new QLabel(QStringLiteral("Line Weight")), 0, 1);
  pl->addWidget(spnPolarLineWeight = named(new QSpinBox, QStringLiteral("txtPolarLineWeight")), 0, 2);
  int row = 1;
  for (const auto& [family, checks, texts, swatches, maxText, rowText] :
       {std::tuple{"Hor", &chkHorAngles, &txtHorAngle, &picHorAngle, "Vertical Plane Through Maximum Candela",
                   "Vertical Plane #%1: Horizontal Angle"},
        std::tuple{"Vert", &chkVertAngles, &txtVertAngle, &picVertAngle, "Horizontal Cone Through Maximum Candela",
                   "Horizontal Cone #%1: Vertical Angle"}}) {
    for (int n = 0; n <= 3; ++n) {
      const QString text = n == 0 ? QString::fromLatin1(maxText) : QString::fromLatin1(rowText).arg(n);
      (*checks)[size_t(n)] = named(new QCheckBox(text), QStringLiteral("chk%1Angles%2").arg(QLatin1String(family)).arg(n));
      pl->addWidget((*checks)[size_t(n)], row, 0);
      if (n > 0) pl->addWidget((*texts)[size_t(n)] = edit(QStringLiteral("txt%1Angle%2").arg(QLatin1String(family)).arg(n)), row, 1);
      pl->addWidget(swatch((*swatches)[size_t(n)], QStringLiteral("pic%1Angle%2").arg(QLatin1String(family)).arg(n)), row, 2);
      ++row;
    }
  }
  pl->addWidget(new QLabel(QStringLiteral("Plot Extents:")), row, 0);
  pl->addWidget(optPlotMaxCd = option("optPlotMaxCd", "Max. Candela"), ++row, 0);
  pl->addWidget(optPlotStatic = option("optPlotStatic", "Static - Value ="), ++row, 0);
  pl->addWidget(txtPlotStaticValue = edit(QStringLiteral("txtPlotStaticValue")), row, 1);
  pl->addWidget(chkSeparatePlots = check("chkSeparatePlots", "Print Curves On Individual Pages"), ++row, 0);
  sstSettings->addTab(polar, QStringLiteral("Polar Curves"));

  // Isolines
  auto* iso = new QWidget;
  auto* il = new QGridLayout(iso);
  il->addWidget(chkIsoCD = check("chkIsoCD", "Isolines"), 0, 0);
  il->addWidget(chkHalfMaxCd = check("chkHalfMaxCd", "1/2 Max. Candela"), 1, 0);
  il->addWidget(swatch(picIso[9], QStringLiteral("picIso9")), 1, 2);
  il->addWidget(chkMaxCdPt = check("chkMaxCdPt", "Max. Candela Pt."), 2, 0);
  il->addWidget(swatch(picIso[10], QStringLiteral("picIso10")), 2, 2);
  auto* mh = new QGroupBox(QStringLiteral("Mounting Height Basis"));
  auto* ml = new QHBoxLayout(mh);
  ml->addWidget(txtMHBasis = edit(QStringLiteral("txtMHBasis")));
  ml->addWidget(optFt = option("optFt", "Ft"));
  ml->addWidget(optM = option("optM", "M"));
  il->addWidget(mh, 3, 0, 1, 3);
  il->addWidget(new QLabel(QStringLiteral("Iso-Illuminance Values:")), 4, 0);
  il->addWidget(new QLabel(QStringLiteral("Line Weight")), 4, 1);
  il->addWidget(spnIsoLineWeight = named(new QSpinBox, QStringLiteral("txtIsoLineWeight")), 4, 2);
  auto* units = new QWidget;
  auto* ul = new QHBoxLayout(units);
  ul->addWidget(optFc = option("optFc", "Fc"));
  ul->addWidget(optLux = option("optLux", "Lux"));
  il->addWidget(units, 5, 0, 1, 3);
  for (int n = 0; n < 9; ++n) {
    il->addWidget(chkIsoVal[size_t(n)] = named(new QCheckBox, QStringLiteral("chkIsoVal%1").arg(n)), 6 + n, 0);
    il->addWidget(txtIsoVal[size_t(n)] = edit(QStringLiteral("txtIsoVal%1").arg(n)), 6 + n, 1);
    il->addWidget(swatch(picIso[size_t(n)], QStringLiteral("picIso%1").arg(n)), 6 + n, 2);
  }
  sstSettings->addTab(iso, QStringLiteral("Isolines"));

  // LCS Graph
  auto* lcs = new QWidget;
  auto* ll = new QGridLayout(lcs);
  ll->addWidget(chkLCS = check("chkLCS", "LCS Graph"), 0, 0);
  const char* rows[10] = {"Low (0-30)", "Medium (30-60)", "High (60-80)", "Very High (80-90)", "Low (0-30)",
                          "Medium (30-60)", "High (60-80)", "Very High (80-90)", "Low (90-100)", "High (100-180)"};
  const char* frames[3] = {"Front", "Back", "Uplight (Front + Back)"};
  for (int f = 0; f < 3; ++f) {
    auto* box = new QGroupBox(QString::fromLatin1(frames[f]));
    auto* bl = new QGridLayout(box);
    const int first = f * 4, count = f < 2 ? 4 : 2;
    for (int k = first; k < first + count; ++k) {
      bl->addWidget(new QLabel(QString::fromLatin1(rows[k])), k - first, 0);
      bl->addWidget(swatch(picLCSColor[size_t(k)], QStringLiteral("picLCSColor%1").arg(k)), k - first, 1);
    }
    ll->addWidget(box, 1 + f, 0);
  }
  auto* scaling = new QGroupBox(QStringLiteral("Scaling Basis"));
  auto* scl = new QGridLayout(scaling);
  const char* scalingTexts[3] = {"Maximum LCS Value", "Total Lumens", "Lumens:"};
  for (int k = 0; k < 3; ++k) {
    scl->addWidget(optLCSScaling[size_t(k)] = named(new QRadioButton(QString::fromLatin1(scalingTexts[k])),
                                                     QStringLiteral("optLCSScaling%1").arg(k)),
                   k, 0);
    connect(optLCSScaling[size_t(k)], &QRadioButton::clicked, this, [this] { msbLCSSetDisplayOptions(); });
  }
  scl->addWidget(txtLCSScalingValue = edit(QStringLiteral("txtLCSScalingValue")), 2, 1);
  ll->addWidget(scaling, 1, 1);
  auto* display = new QGroupBox(QStringLiteral("Display Type"));
  auto* dl = new QVBoxLayout(display);
  dl->addWidget(optLCSPlotptLamp = option("optLCSPlotptLamp", "% Lamp Lumens"));
  dl->addWidget(optLCSPlotptLum = option("optLCSPlotptLum", "% Luminaire Lumens"));
  dl->addWidget(optLCSPlotLumens = option("optLCSPlotLumens", "Luminaire Lumens"));
  ll->addWidget(display, 2, 1);
  sstSettings->addTab(lcs, QStringLiteral("LCS Graph"));

  // The line weights are stepped by their spinners only: the box takes no typing and shows it
  // with the button face.
  for (QSpinBox* s : {spnPolarLineWeight, spnIsoLineWeight}) {
    s->setRange(1, 10);
    QLineEdit* box = s->findChild<QLineEdit*>();
    box->setReadOnly(true);
    QPalette face = s->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    s->setPalette(face);
    box->setPalette(face);
  }
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  for (QLineEdit* box : {txtHorAngle[1], txtHorAngle[2], txtHorAngle[3], txtVertAngle[1], txtVertAngle[2],
                         txtVertAngle[3], txtMHBasis, txtPlotStaticValue, txtLCSScalingValue})
    box->installEventFilter(selectAll);
  for (QLineEdit* box : txtIsoVal) box->installEventFilter(selectAll);

  gsbAddButtonColumn(top, [this] { cmdOk_Click(); });
  Form_Load();
}

void frmRoadReportSettings::Form_Load() {
  sstSettings->setCurrentIndex(0);
  snapshot_.Save();
  optLCSScaling[0]->setChecked(true);
  optLCSPlotptLamp->setChecked(true);
  msbSetSettings();
}

ReportFrame::SettingsDialog::CheckKeys frmRoadReportSettings::checkKeys() const {
  return {
      {chkDisableCopyButtons, "DisableCopyButtons"}, {chkSummary, "InclSummary"}, {chkBanner, "InclBanner"},
      {chkCandela, "InclCandela"}, {chkZonal, "InclZonal"}, {chkPolar, "InclPolar"}, {chkIsoCD, "InclIsoCd"},
      {chkLCS, "InclLCS"}};
}

void frmRoadReportSettings::msbSetSettings() {
  const auto& s = RoadReportSettings;
  gsbShowChecks(checkKeys(), s);
  chkBanner->setEnabled(s.Bool("InclSummary"));
  spnIsoLineWeight->setValue(int(s.Num("IsoLineWeight")));
  spnPolarLineWeight->setValue(int(s.Num("PolarLineWeight")));
  for (const auto& [family, checks, texts, swatches] :
       {std::tuple{std::string("VertPlane"), &chkHorAngles, &txtHorAngle, &picHorAngle},
        std::tuple{std::string("HorPlane"), &chkVertAngles, &txtVertAngle, &picVertAngle}}) {
    (*checks)[0]->setChecked(s.Bool(family + "MaxCd"));
    (*swatches)[0].Set(s.Color(family + "MaxCdColor"));
    for (int n = 1; n <= 3; ++n) {
      const std::string k = family + "Range" + std::to_string(n);
      (*checks)[size_t(n)]->setChecked(s.Bool(k));
      (*texts)[size_t(n)]->setText(number(s.Num(k + "Angle")));
      (*swatches)[size_t(n)].Set(s.Color(k + "Color"));
    }
  }
  (s.Bool("PlotExtentsStatic") ? optPlotStatic : optPlotMaxCd)->setChecked(true);
  txtPlotStaticValue->setText(platform::ToQString(rt::CStr(s.Num("PlotExtentsStaticValue"))));
  chkSeparatePlots->setChecked(s.Bool("SeparatePlots"));
  chkHalfMaxCd->setChecked(s.Bool("HalfMaxCD"));
  picIso[9].Set(s.Color("HalfMaxCDColor"));
  chkMaxCdPt->setChecked(s.Bool("MaxCdPt"));
  picIso[10].Set(s.Color("MaxCdPtColor"));
  txtMHBasis->setText(number(s.Num("MHBasis")));
  (s.Num("MHBasisUnits") != 0 ? optM : optFt)->setChecked(true);
  (s.Num("IsoValueUnits") != 0 ? optLux : optFc)->setChecked(true);
  for (int n = 0; n < 9; ++n) {
    const std::string k = std::to_string(n + 1);
    chkIsoVal[size_t(n)]->setChecked(s.Bool("IsoOn" + k));
    txtIsoVal[size_t(n)]->setText(number(s.Num("IsoVal" + k)));
    picIso[size_t(n)].Set(s.Color("IsoColor" + k));
  }
  for (int z = 0; z < 10; ++z)
    picLCSColor[size_t(z)].Set(s.Color(std::string("LCS") + LCSRating::ZoneNames[size_t(z)] + "Color"));
  const int scalingOpt = int(s.Num("LCSScalingOpt"));
  if (scalingOpt >= 0 && scalingOpt <= 2) optLCSScaling[size_t(scalingOpt)]->setChecked(true);
  msbLCSSetDisplayOptions();
  txtLCSScalingValue->setText(number(s.Num("LCSScalingValue")));
  const int plotType = int(s.Num("LCSPlotType"));
  if (plotType == 0) optLCSPlotptLamp->setChecked(true);
  if (plotType == 1) optLCSPlotptLum->setChecked(true);
  if (plotType == 2) optLCSPlotLumens->setChecked(true);
}

void frmRoadReportSettings::msbLCSSetDisplayOptions() {
  const bool lumens = optLCSScaling[2]->isChecked();
  optLCSPlotptLamp->setEnabled(!lumens);
  optLCSPlotptLum->setEnabled(!lumens);
  optLCSPlotLumens->setEnabled(true);
  if (lumens) optLCSPlotLumens->setChecked(true);
}

void frmRoadReportSettings::cmdOk_Click() {
  auto& s = RoadReportSettings;
  gsbTakeChecks(checkKeys(), s);
  s.Set("IsoLineWeight", spnIsoLineWeight->value());
  s.Set("PolarLineWeight", spnPolarLineWeight->value());
  for (const auto& [family, checks, texts, swatches] :
       {std::tuple{std::string("VertPlane"), &chkHorAngles, &txtHorAngle, &picHorAngle},
        std::tuple{std::string("HorPlane"), &chkVertAngles, &txtVertAngle, &picVertAngle}}) {
    s.SetBool(family + "MaxCd", (*checks)[0]->isChecked());
    s.Set(family + "MaxCdColor", (*swatches)[0].color);
    for (int n = 1; n <= 3; ++n) {
      const std::string k = family + "Range" + std::to_string(n);
      s.SetBool(k, (*checks)[size_t(n)]->isChecked());
      s.Set(k + "Angle", leading((*texts)[size_t(n)]));
      s.Set(k + "Color", (*swatches)[size_t(n)].color);
    }
  }
  gsbTakePlotExtents(s, optPlotStatic->isChecked(), txtPlotStaticValue);
  s.SetBool("SeparatePlots", chkSeparatePlots->isChecked());
  s.SetBool("HalfMaxCD", chkHalfMaxCd->isChecked());
  s.Set("HalfMaxCDColor", picIso[9].color);
  s.SetBool("MaxCdPt", chkMaxCdPt->isChecked());
  s.Set("MaxCdPtColor", picIso[10].color);
  s.Set("IsoValueUnits", optFc->isChecked() ? 0 : 1);
  s.Set("MHBasisUnits", optFt->isChecked() ? 0 : 2);
  for (int n = 0; n < 9; ++n) {
    const std::string k = std::to_string(n + 1);
    s.SetBool("IsoOn" + k, chkIsoVal[size_t(n)]->isChecked());
    s.Set("IsoVal" + k, leading(txtIsoVal[size_t(n)]));
    s.Set("IsoColor" + k, picIso[size_t(n)].color);
  }
  const double mh = leading(txtMHBasis);
  s.Set("MHBasis", mh > 0 ? mh : 10);
  for (int z = 0; z < 10; ++z)
    s.Set(std::string("LCS") + LCSRating::ZoneNames[size_t(z)] + "Color", picLCSColor[size_t(z)].color);
  s.Set("LCSScalingOpt", optLCSScaling[0]->isChecked() ? 0 : optLCSScaling[1]->isChecked() ? 1 : 2);
  s.Set("LCSScalingValue", leading(txtLCSScalingValue));
  s.Set("LCSPlotType", optLCSPlotptLamp->isChecked() ? 0 : optLCSPlotptLum->isChecked() ? 1 : 2);
  gsbFinishOk([] { RoadReportMod::gsbSaveSettings(true, true, true, true); });
}
