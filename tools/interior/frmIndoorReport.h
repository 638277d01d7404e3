#pragma once
// frmIndoorReport, the interior report window on the report-tool frame: five tabs (Summary with
// the description, characteristics and luminance boxes, the banner and the luminaire image; the
// candela grid; the zonal lumen tables; the CU table; the polar curves with their controls), the
// ten copy buttons with their one-second notice, and the frame's buttons in a column at the right.
#include <QLabel>

#include <array>

#include "platform/FormWidgets.h"
#include "platform/ImageControl.h"
#include "platform/RichText.h"
#include "platform/Surface.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/ReportWindowParts.h"

class frmIndoorReport : public frmReportTool {
  Q_OBJECT
 public:
  frmIndoorReport();
  ~frmIndoorReport() override;

  // The frame's hooks.
  void InitTool() override;
  void ShowSettingsDialog() override;
  void ShowPrintDialog() override;

  void msbInitNewPhotoData() override;
  void msbLoadReport() override;
  void cmdCopy_Click(int index) override;
  bool CopyButtonsDisabled() const override;
  void msbCopy();
  // The polar plot with the settings as they stand (every display handler redraws through it).
  void msbRedrawPolar();

  // Polar Curves tab handlers.
  void chkHorAngles_Click(int index);
  void chkVertAngles_Click(int index);
  void txtHorAngle_Change(int index);
  void txtVertAngle_Change(int index);
  void picHorAngle_Click(int index);
  void picVertAngle_Click(int index);
  void optPlotExtentsMaxCd_Click();
  void optPlotExtentsStatic_Click();
  void txtPlotExtents_Change();
  void cmdSaveSettings_Click();
  void sstIndoor_Click() override;

  // The tabs (the frame's sstIndoor): 0 Summary, 1 Candela Array, 2 Zonal Lumens, 3 CU Table,
  // 4 Polar Curves; the Candela Array tab's grid is the frame's.
  platform::RichTextBox* rtbLumData = nullptr;
  ReportFrame::CopyNotice Copied;
  int mCopySource = 0;
  // CU Table and Zonal Lumens tabs.
  platform::RichTextBox *rtbCUTable = nullptr, *rtbZonalLum1 = nullptr, *rtbZonalLum2 = nullptr;
  // Polar Curves tab.
  std::array<QCheckBox*, 4> chkHorAngles{}, chkVertAngles{};
  std::array<QLineEdit*, 4> txtHorAngle{}, txtHorAngle2{}, txtVertAngle{};
  std::array<QLabel*, 4> shpHorAngle{}, shpVertAngle{};
  QLineEdit *txtMaxCd = nullptr, *txtMaxCdHorAngle = nullptr, *txtMaxCdVertAngle = nullptr, *txtPlotExtents = nullptr;
  QRadioButton *optPlotExtentsMaxCd = nullptr, *optPlotExtentsStatic = nullptr;
  platform::PictureBox* picPhotoMore = nullptr;
  QPushButton* cmdSaveSettings = nullptr;
  int PolarRedraws = 0;  // how often the plot was drawn

 private:
  void fillPolarTab();
  void angleChanged(bool horizontal, int index);
  void drawPolar(double extent);
};
