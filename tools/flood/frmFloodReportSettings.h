#pragma once
// frmFloodReportSettings: the floodlight tool's modal settings dialog ("Settings"). Ok takes the
// controls into memory and writes all three groups of section Arealux; Cancel and the close box
// put every setting back as it was when the dialog opened (the settings snapshot, which also undoes
// the fractions it showed as 1) and write nothing; Reset Defaults shows the defaults without saving
// them. Fractions and the static value are shown in the regional format and read back with its
// separator as well as ".". Controls carry their names, so that the action script can drive it.
#include <array>

#include "platform/FormWidgets.h"
#include "reportkit/SettingsDialog.h"
#include "reportkit/SettingsSnapshot.h"
#include "tools/flood/FloodReportSettings.h"

class frmFloodReportSettings : public ReportFrame::ReportSettingsDialog {
  Q_OBJECT
 public:
  explicit frmFloodReportSettings(QWidget* parent = nullptr);

  void Form_Load();
  void msbSetSettings() override;
  // The report-section boxes and the copy buttons' box with their settings.
  CheckKeys checkKeys() const;
  void cmdOk_Click();

  QCheckBox *chkLumArray, *chkIsoCD;
  QSpinBox* spnIsoLineWeight;
  QCheckBox *chkHorAxis, *chkVertAxis;
  QLabel *shpHorAxis, *shpVertAxis;
  QRadioButton *optPolar, *optCartesian;
  QCheckBox *chk10PMaxCd, *chk50PMaxCd;
  std::array<QCheckBox*, 8> chkIsoVal{};
  std::array<QLineEdit*, 8> txtIsoVal{};
  std::array<QLabel*, 10> shpIso{};

 private:
  ReportFrame::SettingsSnapshot<ReportFrame::ReportSettingsValues> snapshot_;
};
