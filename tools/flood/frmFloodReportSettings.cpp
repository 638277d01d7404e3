/*
 * Builds the floodlight settings dialog in code and moves its values between the controls and the
 * shared FloodReportSettings. The constructor lays out the widgets and ends with Form_Load, which
 * saves the snapshot and has msbSetSettings fill the controls. From then on edits, colours
 * included, stay in the controls until cmdOk_Click copies them into the settings and has them
 * saved. Filling and taking use the same key helpers but list most controls separately, so a new
 * control needs a line on both sides.
 */
#include "tools/flood/frmFloodReportSettings.h"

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

using FloodReportMod::FloodReportSettings;

namespace {

QString local(double v, bool single) { return platform::ToQString(ReportSupport::gfnRegionalNumberText(v, single)); }
// The leading number of a box's text in the regional format (its separator or "."), 0 when it
// does not begin with one.
double leading(const QLineEdit* box) { return ReportSupport::gfnValRegional(platform::FromQString(box->text())); }
// Turns a zero-based index into a one-based settings key: isoKey("IsoVal", 0) gives IsoVal1 and
// index 7 gives IsoVal8. Changing the offset would detach values already stored under these names.
std::string isoKey(const char* what, int k) { return what + std::to_string(k + 1); }
// Follows the order of shpIso: 0 to 7 are the level colours IsoColor1 to IsoColor8, 8 is the 10 %
// line, and whatever is left counts as the 50 % line, so k must stay within 0 to 9.
std::string swatchKey(int k) {
  return k < 8 ? isoKey("IsoColor", k) : k == 8 ? std::string("10PMaxCdColor") : std::string("50PMaxCdColor");
}

}  // namespace

// The restore callback reaches snapshot_, a member constructed after the base class, so the
// callback may run only once that member exists. The snapshot is given the settings here;
// Form_Load does the saving.
frmFloodReportSettings::frmFloodReportSettings(QWidget* parent)
    : ReportSettingsDialog(parent, [this] { snapshot_.Restore(); }, [] { FloodReportMod::gsbDefaultSettings(); }, HelpTopics::FloodSettings),
      snapshot_(FloodReportSettings) {
  setObjectName(QStringLiteral("frmFloodReportSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // A swatch opens the colour dialog with its colour; the setting changes only at Ok.
  auto swatch = [&](QWidget* parent, const QString& name) {
    return ReportFrame::gfnSwatch(parent, name, 0, 0, [this, name] {
      // The label is looked up by name at click time, because its pointer is not yet known while
      // this handler is being made. Swatch names must therefore be unique within the dialog.
      QLabel* s = findChild<QLabel*>(name);
      long c = ReportFrame::gfnSwatchColor(s);
      ReportSupport::gfnPickColor(this, c);
      ReportFrame::gsbFillSwatch(s, c);
    });
  };
  auto weight = [&](const char* name) {
    auto* spin = named(new QSpinBox, QString::fromLatin1(name));
    spin->setRange(0, 10);
    spin->setSingleStep(1);
    // The box takes no typing: only the spinner moves it.
    if (auto* box = spin->findChild<QLineEdit*>()) box->setReadOnly(true);
    return spin;
  };

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  auto* general = named(new QGroupBox(QStringLiteral("General")), QStringLiteral("fraSettings1"));
  (new QVBoxLayout(general))->addWidget(chkDisableCopyButtons = check("chkDisableCopyButtons", "Disable Copy Buttons"));
  left->addWidget(general);

  auto* setup = named(new QGroupBox(QStringLiteral("Report Setup")), QStringLiteral("fraSettings0"));
  auto* sl = new QGridLayout(setup);
  sl->addWidget(chkSummary = check("chkSummary", "Summary"), 0, 0);
  sl->addWidget(chkBanner = check("chkBanner", "Banner"), 0, 1);
  sl->addWidget(chkCandela = check("chkCandela", "Candela Array"), 1, 0);
  sl->addWidget(chkLumArray = check("chkLumArray", "Lumen Array"), 2, 0);

  auto* axial = named(new QGroupBox, QStringLiteral("fraSettings3"));
  auto* al = new QGridLayout(axial);
  // The counter moves on only with the last widget of a row, so the widgets before it share its
  // number. One added after the increment would land a row lower.
  int row = 0;
  al->addWidget(chkPolar = check("chkPolar", "Axial Candela Display"), row, 0);
  al->addWidget(new QLabel(QStringLiteral("Line Weight")), row, 1);
  al->addWidget(spnPolarLineWeight = weight("spnPolarLineWeight"), row++, 2);
  al->addWidget(chkHorAxis = check("chkHorAxis", "Horizontal"), row, 0);
  al->addWidget(shpHorAxis = swatch(axial, QStringLiteral("picHorAxis")), row++, 2);
  al->addWidget(chkVertAxis = check("chkVertAxis", "Vertical"), row, 0);
  al->addWidget(shpVertAxis = swatch(axial, QStringLiteral("picVertAxis")), row++, 2);
  auto* type = named(new QGroupBox(QStringLiteral("Display Type")), QStringLiteral("fraSettings4"));
  auto* tl = new QHBoxLayout(type);
  tl->addWidget(optPolar = named(new QRadioButton(QStringLiteral("Polar")), QStringLiteral("optPolar")));
  tl->addWidget(optCartesian = named(new QRadioButton(QStringLiteral("Cartesian")), QStringLiteral("optCartesian")));
  al->addWidget(type, row++, 0, 1, 3);
  al->addWidget(new QLabel(QStringLiteral("Plot Extents:")), row++, 0);
  auto* extents = new QWidget;  // its own group of options, apart from Polar and Cartesian
  auto* el = new QGridLayout(extents);
  el->setContentsMargins(0, 0, 0, 0);
  el->addWidget(optPlotMaxCd = named(new QRadioButton(QStringLiteral("Max. Candela")), QStringLiteral("optPlotMaxCd")), 0, 0);
  el->addWidget(optPlotStatic = named(new QRadioButton(QStringLiteral("Static - Value =")), QStringLiteral("optPlotStatic")), 1, 0);
  el->addWidget(txtPlotStaticValue = named(new QLineEdit, QStringLiteral("txtPlotStaticValue")), 1, 1);
  al->addWidget(extents, row++, 0, 1, 3);
  al->addWidget(chkSeparatePlots = check("chkSeparatePlots", "Print Curves On Individual Pages"), row++, 0, 1, 3);
  sl->addWidget(axial, 3, 0, 1, 2);

  auto* iso = named(new QGroupBox, QStringLiteral("fraSettings2"));
  auto* il = new QGridLayout(iso);
  row = 0;
  il->addWidget(chkIsoCD = check("chkIsoCD", "Isocandela"), row, 0);
  il->addWidget(new QLabel(QStringLiteral("Line Weight")), row, 1);
  il->addWidget(spnIsoLineWeight = weight("spnIsoLineWeight"), row++, 2);
  il->addWidget(chk10PMaxCd = check("chk10PMaxCd", "10% Max. Candela"), row, 0);
  // Slots 8 and 9 of shpIso belong to the 10 % and 50 % lines, as swatchKey expects; the level
  // swatches take 0 to 7.
  il->addWidget(shpIso[8] = swatch(iso, QStringLiteral("picIso8")), row++, 2);
  il->addWidget(chk50PMaxCd = check("chk50PMaxCd", "50% Max. Candela"), row, 0);
  il->addWidget(shpIso[9] = swatch(iso, QStringLiteral("picIso9")), row++, 2);
  il->addWidget(new QLabel(QStringLiteral("Isocandela Values (Cd):")), row, 0);
  il->addWidget(new QLabel(QStringLiteral("% Of Max. Cd.")), row, 1);
  il->addWidget(new QLabel(QStringLiteral("Color")), row++, 2);
  // One filter object serves the eight fraction boxes and the static value. installEventFilter
  // takes no ownership, so the dialog is made its parent and deletes it.
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  // The counter enters at 4, after the title row, the two percentage rows and the headings, so
  // level k sits in grid row 4 + k.
  for (int k = 0; k < 8; ++k, ++row) {
    il->addWidget(chkIsoVal[size_t(k)] = named(new QCheckBox, QStringLiteral("chkIsoVal%1").arg(k)), row, 0);
    il->addWidget(txtIsoVal[size_t(k)] = named(new QLineEdit, QStringLiteral("txtIsoVal%1").arg(k)), row, 1);
    il->addWidget(shpIso[size_t(k)] = swatch(iso, QStringLiteral("picIso%1").arg(k)), row, 2);
    txtIsoVal[size_t(k)]->installEventFilter(selectAll);
  }
  txtPlotStaticValue->installEventFilter(selectAll);
  sl->addWidget(iso, 0, 2, 4, 1);
  left->addWidget(setup);
  // Connected before Form_Load, so a change of the Summary box during the first fill already runs
  // the handler.
  connect(chkSummary, &QCheckBox::toggled, this, [this] { chkSummary_Click(); });

  gsbAddButtonColumn(top, [this] { cmdOk_Click(); });
  // Comes last because filling dereferences the controls made above.
  Form_Load();
}

void frmFloodReportSettings::Form_Load() {
  // Saved before the fill, because msbSetSettings can overwrite fractions in the settings and
  // Cancel has to bring the earlier ones back.
  snapshot_.Save();
  msbSetSettings();
}

// Serves both the fill and Ok, so a box listed here is covered in both directions; the remaining
// check boxes are handled one by one in each.
ReportFrame::SettingsDialog::CheckKeys frmFloodReportSettings::checkKeys() const {
  return {
      {chkDisableCopyButtons, "DisableCopyButtons"}, {chkSummary, "InclSummary"}, {chkBanner, "InclBanner"},
      {chkCandela, "InclCandela"}, {chkLumArray, "InclLumArray"}, {chkPolar, "InclPolar"},
      {chkIsoCD, "InclIsoCd"}};
}

void frmFloodReportSettings::msbSetSettings() {
  auto& s = FloodReportSettings;
  gsbShowChecks(checkKeys(), s);
  // The toggled signal is sent only when a state changes, so the fill may never run the Summary
  // handler; the Banner box is enabled or disabled here for that case.
  chkBanner->setEnabled(s.Bool("InclSummary"));
  // int() cuts off a fraction, and the spin box clamps to its range: a stored 12 shows as 10, and
  // Ok then stores 10.
  spnPolarLineWeight->setValue(int(s.Num("PolarLineWeight")));
  spnIsoLineWeight->setValue(int(s.Num("IsoLineWeight")));
  chkHorAxis->setChecked(s.Bool("HorTypeB"));
  ReportFrame::gsbFillSwatch(shpHorAxis, s.Color("HorTypeBColor"));
  chkVertAxis->setChecked(s.Bool("VertTypeB"));
  ReportFrame::gsbFillSwatch(shpVertAxis, s.Color("VertTypeBColor"));
  (s.Bool("PolarTypeB") ? optPolar : optCartesian)->setChecked(true);
  (s.Bool("PlotExtentsStatic") ? optPlotStatic : optPlotMaxCd)->setChecked(true);
  txtPlotStaticValue->setText(local(s.Num("PlotExtentsStaticValue"), false));
  chkSeparatePlots->setChecked(s.Bool("SeparatePlots"));
  chk10PMaxCd->setChecked(s.Bool("10PMaxCd"));
  chk50PMaxCd->setChecked(s.Bool("50PMaxCd"));
  for (int k = 0; k < 10; ++k) ReportFrame::gsbFillSwatch(shpIso[size_t(k)], s.Color(swatchKey(k)));
  for (int k = 0; k < 8; ++k) {
    chkIsoVal[size_t(k)]->setChecked(s.Bool(isoKey("IsoOn", k)));
    const std::string key = isoKey("IsoVal", k);
    // A fraction must lie above 0 and not exceed 1; otherwise it becomes 1 in the settings as well
    // as in the box. So 0.25 stays, while 0 and 1.5 turn into 1. The negated test also catches a
    // value that is not a number.
    if (!(s.Num(key) > 0) || s.Num(key) > 1) s.Set(key, 1);
    txtIsoVal[size_t(k)]->setText(local(s.Num(key), true));
  }
}

void frmFloodReportSettings::cmdOk_Click() {
  auto& s = FloodReportSettings;
  gsbTakeChecks(checkKeys(), s);
  s.Set("PolarLineWeight", spnPolarLineWeight->value());
  s.SetBool("HorTypeB", chkHorAxis->isChecked());
  s.Set("HorTypeBColor", double(ReportFrame::gfnSwatchColor(shpHorAxis)));
  s.SetBool("VertTypeB", chkVertAxis->isChecked());
  s.Set("VertTypeBColor", double(ReportFrame::gfnSwatchColor(shpVertAxis)));
  s.SetBool("PolarTypeB", optPolar->isChecked());
  gsbTakePlotExtents(s, optPlotStatic->isChecked(), txtPlotStaticValue);
  s.SetBool("SeparatePlots", chkSeparatePlots->isChecked());
  s.Set("IsoLineWeight", spnIsoLineWeight->value());
  s.SetBool("10PMaxCd", chk10PMaxCd->isChecked());
  s.SetBool("50PMaxCd", chk50PMaxCd->isChecked());
  // Colours are read back from the swatches, the only place a newly picked colour is held until
  // now.
  for (int k = 0; k < 10; ++k) s.Set(swatchKey(k), double(ReportFrame::gfnSwatchColor(shpIso[size_t(k)])));
  for (int k = 0; k < 8; ++k) {
    s.SetBool(isoKey("IsoOn", k), chkIsoVal[size_t(k)]->isChecked());
    s.Set(isoKey("IsoVal", k), leading(txtIsoVal[size_t(k)]));
  }
  // Runs after the last Set, so that the save sees every value taken above.
  gsbFinishOk([] { FloodReportMod::gsbSaveSettings(true, true, true); });
}
