#pragma once
// frmRoadReport, the roadway report window on the report-tool frame: six tabs, the Summary tab
// with its description, characteristics and LCS table boxes, the banner and the luminaire image,
// the copy buttons with their one-second notice, and the buttons of the frame.
//
// The Candela Array, CU Graph, Polar Curves, Isolines and LCS Graph tabs are shown or hidden by
// their settings at every load; their plots and tables are drawn by the roadway plot routines
// (msbFillPlotTabs is where the load hands over to them). The handlers of the polar, isoline and
// LCS tabs change the settings in memory at once; the polar and LCS tabs redraw at every change
// (the LCS scaling value 500 ms after it was first typed), the isoline tab shows that its plot
// has changed until Replot computes and draws it anew.
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"
#include "platform/ImageControl.h"
#include "platform/RichText.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/ReportWindowParts.h"

// The plots of the CU Graph, Polar Curves, Isolines and LCS Graph tabs, drawn on their picture boxes
// in screen mode; the load calls each after filling its tab's controls, and the tabs' handlers
// redraw through them. The polar, isoline and LCS plots are the roadway plot routines; an empty
// hook draws nothing (tests put their own in).
struct RoadPlots {
  std::function<void(platform::PictureBox* picCUGraph)> DrawCUGraph;
  std::function<void(platform::PictureBox* picPhotoMore, double extent)> DrawPolarCurves;
  std::function<void(platform::PictureBox* picIsoCD)> DrawIsoPlot;
  std::function<void(platform::PictureBox* picLCS)> DrawLCSGraph;
};
// The hooks with the roadway plot routines in place.
RoadPlots gfnRoadPlots();

class frmRoadReport : public frmReportTool {
  Q_OBJECT
 public:
  frmRoadReport();
  ~frmRoadReport() override;

  // The frame's hooks.
  void InitTool() override;
  void ShowSettingsDialog() override;
  void ShowPrintDialog() override;

  void msbInitNewPhotoData() override;
  void msbLoadReport() override;
  // Hands over to the plot and table routines of the other tabs.
  void msbFillPlotTabs();
  void cmdCopy_Click(int index) override;
  bool CopyButtonsDisabled() const override;
  void sstIndoor_Click() override;
  void msbCopy();

  platform::RichTextBox* rtbChars2 = nullptr;
  // The notice of the last copy (frmImageTextCopied), shown for one second.
  ReportFrame::CopyNotice Copied;
  int mCopySource = 0;
  // CU Graph tab.
  platform::PictureBox* picCUGraph = nullptr;
  platform::RichTextBox* rtbCUTable = nullptr;
  // Polar Curves tab.
  std::array<QCheckBox*, 4> chkHorAngles{}, chkVertAngles{};
  std::array<QLineEdit*, 4> txtHorAngle{}, txtHorAngle2{}, txtVertAngle{};
  std::array<QLabel*, 4> shpHorAngle{}, shpVertAngle{};  // the swatches; a click picks the colour
  QLineEdit *txtMaxCd = nullptr, *txtMaxCdHorAngle = nullptr, *txtMaxCdVertAngle = nullptr, *txtPlotExtents = nullptr;
  QRadioButton *optPlotExtentsMaxCd = nullptr, *optPlotExtentsStatic = nullptr;
  platform::PictureBox* picPhotoMore = nullptr;
  QPushButton* cmdSaveSettings = nullptr;
  double PlotExtent = 0;  // the extent the last fill plotted to
  void chkHorAngles_Click(int index);
  void chkVertAngles_Click(int index);
  void picHorAngle_Click(int index);
  void picVertAngle_Click(int index);
  void txtHorAngle_Change(int index);
  void txtVertAngle_Change(int index);
  void optPlotExtentsMaxCd_Click();
  void optPlotExtentsStatic_Click();
  void txtPlotExtents_Change();
  // Redraws the polar plot from the settings (the extent by the settings' rule unless given).
  void msbRedrawPolar(double extent = -1);
  // Isolines tab.
  QGroupBox* fraReport2 = nullptr;
  QLabel* labReport2 = nullptr;
  QCheckBox *chkHalfMaxCd = nullptr, *chkMaxCdPt = nullptr;
  std::array<QCheckBox*, 9> chkIsoVal{};
  std::array<QLineEdit*, 9> txtIsoVal{};
  std::array<QLabel*, 11> shpIso{};  // rows 0..8, the trace 9, the point 10
  QLineEdit* txtMHBasis = nullptr;
  QLabel* labPlotChanged = nullptr;  // on picIsoCD
  platform::PictureBox* picIsoCD = nullptr;
  QPushButton *cmdSaveIsoSettings = nullptr, *cmdClearValues = nullptr, *cmdReplot = nullptr;
  void chkHalfMaxCd_Click();
  void chkMaxCdPt_Click();
  void chkIsoVal_Click(int index);
  void txtIsoVal_Change(int index);
  void txtMHBasis_Change();
  void picIso_Click(int index);
  void cmdClearValues_Click();
  void cmdReplot_Click();
  void msbSetIsoPlotMetrics();
  // LCS Graph tab.
  std::array<QLabel*, 10> shpLCS{};
  std::array<QRadioButton*, 3> optLCSScaling{};
  QRadioButton *optLCSPlotptLamp = nullptr, *optLCSPlotptLum = nullptr, *optLCSPlotLumens = nullptr;
  QLineEdit* txtLCSScalingValue = nullptr;
  platform::PictureBox* picLCS = nullptr;
  QLabel *labLCS = nullptr, *labLCSRating = nullptr, *labLCS1 = nullptr, *labLCS2 = nullptr, *labLCS3 = nullptr;
  QPushButton* cmdSaveLCSSettings = nullptr;
  QTimer tmrLCSScaleChanged;  // 500 ms after the first change of the scaling value
  void optLCSPlotptLamp_Click();
  void optLCSPlotptLum_Click();
  void optLCSPlotLumens_Click();
  void optLCSScaling_Click(int index);
  void txtLCSScalingValue_Change();
  void tmrLCSScaleChanged_Timer();
  void picLCSColor_Click(int index);
  void msbLCSSetLabels();
  void msbLCSSetDisplayOptions();
  // The graph with the current settings, then its labels.
  void msbRedrawLCS();
  static RoadPlots Plots;

  void cmdSaveSettings_Click();
  void cmdSaveIsoSettings_Click();
  void cmdSaveLCSSettings_Click();

 private:
  // Whether the roadway figures and the candela table are those of the working record, so that
  // the rebuild after the settings dialog's Ok redoes only what the settings change.
  bool figuresOfRecord_ = false, candelaOfRecord_ = false;
};
