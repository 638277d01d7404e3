#pragma once
// frmRoadReportSettings: the modal dialog that edits all 82 roadway settings at once. Ok takes the
// controls into memory and writes the four save groups; Cancel and the close box put every setting
// back as it was when the dialog opened and write nothing; Reset Defaults shows the defaults
// without saving them. Controls carry their names (chkSummary, txtMHBasis, picIso3 ...), so that
// the action script can drive the dialog.
#include <array>

#include "platform/FormWidgets.h"
#include "reportkit/SettingsDialog.h"
#include "reportkit/SettingsSnapshot.h"
#include "tools/road/RoadReportSettings.h"

class frmRoadReportSettings : public ReportFrame::ReportSettingsDialog {
  Q_OBJECT
 public:
  explicit frmRoadReportSettings(QWidget* parent = nullptr);

  void Form_Load();
  void msbSetSettings() override;
  // The report-section boxes and the copy buttons' box with their settings.
  CheckKeys checkKeys() const;
  void msbLCSSetDisplayOptions();
  void cmdOk_Click();

  // A colour swatch: a button filled with its colour; a click opens the colour dialog.
  QTabWidget* sstSettings = nullptr;
  QCheckBox *chkZonal, *chkIsoCD, *chkLCS;
  QSpinBox* spnIsoLineWeight;
  std::array<QCheckBox*, 4> chkHorAngles{}, chkVertAngles{};
  std::array<QLineEdit*, 4> txtHorAngle{}, txtVertAngle{};  // 1..3 used
  std::array<Swatch, 4> picHorAngle{}, picVertAngle{};
  QCheckBox *chkHalfMaxCd, *chkMaxCdPt;
  QLineEdit* txtMHBasis;
  QRadioButton *optFt, *optM, *optFc, *optLux;
  std::array<QCheckBox*, 9> chkIsoVal{};
  std::array<QLineEdit*, 9> txtIsoVal{};
  std::array<Swatch, 11> picIso{};  // 0..8 the iso rows, 9 half maximum, 10 maximum point
  std::array<Swatch, 10> picLCSColor{};
  std::array<QRadioButton*, 3> optLCSScaling{};
  QLineEdit* txtLCSScalingValue;
  QRadioButton *optLCSPlotptLamp, *optLCSPlotptLum, *optLCSPlotLumens;

 private:
  ReportFrame::SettingsSnapshot<RoadReportMod::RoadReportSettingsValues> snapshot_;
};
