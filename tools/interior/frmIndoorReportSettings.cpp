/*
 * Builds the interior settings dialog in code and moves values between its controls and the shared
 * IndoorReportSettings. The constructor creates the controls, then Form_Load takes the snapshot
 * and fills them through msbSetSettings; cmdOk_Click runs the same steps the other way and hands
 * the saving to the base dialog. Both directions use checkKeys for the plain check boxes and
 * rowKey for the curve rows, so a value is stored under the key it was read from.
 */
#include "tools/interior/frmIndoorReportSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "exchange/HelpTopics.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"

using IndoorReportMod::IndoorReportSettings;

namespace {

QString local(double v, bool single) { return platform::ToQString(ReportSupport::gfnRegionalNumberText(v, single)); }
// The leading number of a box's text in the regional format, 0 when it does not begin with one.
double leading(const QLineEdit* box) { return ReportSupport::gfnValRegional(platform::FromQString(box->text())); }

// Forms the settings key of one curve row. Row 0 is the curve through maximum candela: "VertPlane"
// gives "VertPlaneMaxCd", while row 2 gives "VertPlaneRange2". The bare key holds the check mark;
// callers append "Color", and for rows 1 to 3 also "Angle".
std::string rowKey(const char* family, int row) {
  return row == 0 ? std::string(family) + "MaxCd" : std::string(family) + "Range" + std::to_string(row);
}

}  // namespace

// The base gets a callback that uses snapshot_, a member built only after the base, so the base
// must not run it during its own construction.
frmIndoorReportSettings::frmIndoorReportSettings(QWidget* parent)
    : ReportSettingsDialog(parent, [this] { snapshot_.Restore(); }, [] { IndoorReportMod::gsbDefaultSettings(); }, HelpTopics::InteriorSettings),
      snapshot_(IndoorReportSettings) {
  setObjectName(QStringLiteral("frmIndoorReportSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  auto* general = named(new QGroupBox(QStringLiteral("General")), QStringLiteral("fraSettings1"));
  auto* gl = new QVBoxLayout(general);
  gl->addWidget(chkDisableCopyButtons = check("chkDisableCopyButtons", "Disable Copy Buttons"));
  left->addWidget(general);
  auto* setup = named(new QGroupBox(QStringLiteral("Report Setup")), QStringLiteral("fraSettings0"));
  auto* sl = new QGridLayout(setup);
  // One counter places the whole grid: it is raised only by the last control of a line, so Summary
  // and Banner share row 0, and Polar Curves shares row 4 with its line weight.
  int row = 0;
  sl->addWidget(chkSummary = check("chkSummary", "Summary"), row, 0);
  sl->addWidget(chkBanner = check("chkBanner", "Banner"), row++, 1);
  sl->addWidget(chkCandela = check("chkCandela", "Candela Array"), row++, 0);
  sl->addWidget(chkZonal = check("chkZonal", "Zonal Lumens"), row++, 0);
  sl->addWidget(chkCUTable = check("chkCUTable", "CU Table"), row++, 0);
  sl->addWidget(chkPolar = check("chkPolar", "Polar Curves"), row, 0);
  sl->addWidget(named(new QLabel(QStringLiteral("Line Weight")), QStringLiteral("labTool")), row, 1);
  spnPolarLineWeight = named(new QSpinBox, QStringLiteral("spnPolarLineWeight"));
  spnPolarLineWeight->setRange(0, 10);
  spnPolarLineWeight->setSingleStep(1);
  // The box takes no typing: only the spinner moves it.
  if (auto* box = spnPolarLineWeight->findChild<QLineEdit*>()) box->setReadOnly(true);
  sl->addWidget(spnPolarLineWeight, row++, 2);
  sl->addWidget(named(new QLabel(QStringLiteral("Color")), QStringLiteral("labSettings")), row++, 2);
  // One pass per curve family, with pointers to the member arrays so that the new controls land in
  // the members. The control names follow the angle that is typed and the captions follow the
  // plane or cone it selects.
  for (const auto& [family, caption, checks, texts, swatches] :
       {std::tuple{"HorAngles", "Vertical Plane", &chkHorAngles, &txtHorAngle, &picHorAngle},
        std::tuple{"VertAngles", "Horizontal Cone", &chkVertAngles, &txtVertAngle, &picVertAngle}}) {
    const QString f = QString::fromLatin1(family);
    const QString what = QString::fromLatin1(caption);
    const QString angleWord = f == QLatin1String("HorAngles") ? QStringLiteral("Horizontal Angle") : QStringLiteral("Vertical Angle");
    for (int n = 0; n < 4; ++n) {
      const QString text = n == 0 ? what + QStringLiteral(" Through Maximum Candela")
                                  : what + QStringLiteral(" #%1: ").arg(n) + angleWord;
      (*checks)[size_t(n)] = named(new QCheckBox(text), QStringLiteral("chk%1%2").arg(f).arg(n));
      sl->addWidget((*checks)[size_t(n)], row, 0);
      // Row 0 has no angle to type, so element 0 of both text arrays stays null and must be
      // skipped wherever the boxes are used.
      if (n > 0) {
        (*texts)[size_t(n)] = named(new QLineEdit, QStringLiteral("txt%1%2").arg(f.left(f.size() - 1)).arg(n));
        sl->addWidget((*texts)[size_t(n)], row, 1);
      }
      // Dropping the plural s gives picHorAngle0 or txtHorAngle1, while the check boxes keep it,
      // as in chkHorAngles0.
      sl->addWidget(swatch((*swatches)[size_t(n)], QStringLiteral("pic%1%2").arg(f.left(f.size() - 1)).arg(n)), row++, 2);
    }
  }
  sl->addWidget(named(new QLabel(QStringLiteral("Plot Extents:")), QStringLiteral("Label1")), row++, 0);
  // Both radio buttons end up as children of the same group box, which makes Qt clear one when the
  // other is checked.
  sl->addWidget(optPlotMaxCd = named(new QRadioButton(QStringLiteral("Max. Candela")), QStringLiteral("optPlotMaxCd")), row++, 0);
  sl->addWidget(optPlotStatic = named(new QRadioButton(QStringLiteral("Static - Value =")), QStringLiteral("optPlotStatic")), row, 0);
  sl->addWidget(txtPlotStaticValue = named(new QLineEdit, QStringLiteral("txtPlotStaticValue")), row++, 1);
  sl->addWidget(chkSeparatePlots = check("chkSeparatePlots", "Print Curves On Individual Pages"), row++, 0, 1, 3);
  left->addWidget(setup);
  connect(chkSummary, &QCheckBox::toggled, this, [this] { chkSummary_Click(); });
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  for (QLineEdit* box : {txtHorAngle[1], txtHorAngle[2], txtHorAngle[3], txtVertAngle[1], txtVertAngle[2],
                         txtVertAngle[3], txtPlotStaticValue})
    box->installEventFilter(selectAll);

  // Form_Load has to come last, because it writes to every control made above.
  gsbAddButtonColumn(top, [this] { cmdOk_Click(); });
  Form_Load();
}

void frmIndoorReportSettings::Form_Load() {
  // The snapshot is taken while the settings still hold the values that Cancel must bring back,
  // before anything in the dialog can change them.
  snapshot_.Save();
  msbSetSettings();
}

// Pairs each plain check box with its key for loading and storing alike, so a box added here is
// handled in both directions. The pointers are copied at the call, so the boxes must exist by
// then.
ReportFrame::SettingsDialog::CheckKeys frmIndoorReportSettings::checkKeys() const {
  return {
      {chkDisableCopyButtons, "DisableCopyButtons"}, {chkSummary, "InclSummary"}, {chkBanner, "InclBanner"},
      {chkCandela, "InclCandela"}, {chkZonal, "InclZonal"}, {chkCUTable, "InclCUTable"}, {chkPolar, "InclPolar"}};
}

// Only reads the settings, so it can be run again whenever they have changed underneath the
// controls.
void frmIndoorReportSettings::msbSetSettings() {
  const auto& s = IndoorReportSettings;
  gsbShowChecks(checkKeys(), s);
  // Set directly, since toggled fires only on a change: a Summary box that is already clear sends
  // no signal when the setting is off too.
  chkBanner->setEnabled(s.Bool("InclSummary"));
  // The spin box clamps to 0 to 10, so a stored 15 shows as 10, and Ok then stores 10.
  spnPolarLineWeight->setValue(int(s.Num("PolarLineWeight")));
  // Horizontal angle boxes belong to the VertPlane keys and vertical angle boxes to HorPlane,
  // because a vertical plane is fixed by its horizontal angle. cmdOk_Click must keep the same
  // pairing.
  for (const auto& [family, checks, texts, swatches] :
       {std::tuple{"VertPlane", &chkHorAngles, &txtHorAngle, &picHorAngle},
        std::tuple{"HorPlane", &chkVertAngles, &txtVertAngle, &picVertAngle}}) {
    for (int n = 0; n < 4; ++n) {
      const std::string k = rowKey(family, n);
      (*checks)[size_t(n)]->setChecked(s.Bool(k));
      (*swatches)[size_t(n)].Set(s.Color(k + "Color"));
      if (n > 0) (*texts)[size_t(n)]->setText(local(s.Num(k + "Angle"), true));
    }
  }
  (s.Bool("PlotExtentsStatic") ? optPlotStatic : optPlotMaxCd)->setChecked(true);
  txtPlotStaticValue->setText(local(s.Num("PlotExtentsStaticValue"), false));
  chkSeparatePlots->setChecked(s.Bool("SeparatePlots"));
}

// Everything is put into IndoorReportSettings first, because the save callback at the end takes no
// values and relies on what is in memory.
void frmIndoorReportSettings::cmdOk_Click() {
  auto& s = IndoorReportSettings;
  gsbTakeChecks(checkKeys(), s);
  s.Set("PolarLineWeight", spnPolarLineWeight->value());
  for (const auto& [family, checks, texts, swatches] :
       {std::tuple{"VertPlane", &chkHorAngles, &txtHorAngle, &picHorAngle},
        std::tuple{"HorPlane", &chkVertAngles, &txtVertAngle, &picVertAngle}}) {
    for (int n = 0; n < 4; ++n) {
      const std::string k = rowKey(family, n);
      s.SetBool(k, (*checks)[size_t(n)]->isChecked());
      // Typed angles are not checked against a range here. "22.5 deg" is stored as 22.5, and an
      // empty box as 0.
      if (n > 0) s.Set(k + "Angle", leading((*texts)[size_t(n)]));
      s.Set(k + "Color", (*swatches)[size_t(n)].color);
    }
  }
  gsbTakePlotExtents(s, optPlotStatic->isChecked(), txtPlotStaticValue);
  s.SetBool("SeparatePlots", chkSeparatePlots->isChecked());
  gsbFinishOk([] { IndoorReportMod::gsbSaveSettings(); });
}
