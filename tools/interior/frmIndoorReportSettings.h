#pragma once
// frmIndoorReportSettings: the interior tool's modal settings dialog ("Settings"). Ok takes the
// controls into memory and writes section Roomlux; Cancel and the close box put every setting back
// as it was when the dialog opened (the settings snapshot) and write nothing; Reset Defaults shows
// the defaults without saving them. Angles and the static value are shown in the regional format
// and read back with its separator as well as ".". Controls carry their names (chkSummary,
// txtHorAngle1 ...), so that the action script can drive the dialog.
#include <array>

#include "platform/FormWidgets.h"
#include "reportkit/SettingsDialog.h"
#include "reportkit/SettingsSnapshot.h"
#include "tools/interior/IndoorReportSettings.h"

class frmIndoorReportSettings : public ReportFrame::ReportSettingsDialog {
  Q_OBJECT
 public:
  explicit frmIndoorReportSettings(QWidget* parent = nullptr);

  void Form_Load();
  void msbSetSettings() override;
  // The report-section boxes and the copy buttons' box with their settings.
  CheckKeys checkKeys() const;
  void cmdOk_Click();

  // A colour swatch: a button filled with its colour; a click opens the colour dialog.
  QCheckBox *chkZonal, *chkCUTable;
  std::array<QCheckBox*, 4> chkHorAngles{}, chkVertAngles{};
  std::array<QLineEdit*, 4> txtHorAngle{}, txtVertAngle{};  // 1..3 used
  std::array<Swatch, 4> picHorAngle{}, picVertAngle{};

 private:
  ReportFrame::SettingsSnapshot<ReportFrame::ReportSettingsValues> snapshot_;
};
