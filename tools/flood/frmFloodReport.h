#pragma once
// frmFloodReport, the floodlight report window on the report-tool frame: five tabs (Summary with
// the description, characteristics and axial candela boxes, the banner and the luminaire image;
// the candela grid; the lumen grid; the axial candela display; the isocandela chart with its
// levels), the nine copy buttons with their one-second notice, and the frame's buttons.
#include <QLabel>
#include <QTabWidget>

#include <array>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"
#include "platform/ImageControl.h"
#include "platform/RichText.h"
#include "platform/Surface.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/ReportWindowParts.h"

class frmFloodReport : public frmReportTool {
  Q_OBJECT
 public:
  frmFloodReport();
  ~frmFloodReport() override;

  void InitTool() override;
  void ShowPrintDialog() override;
  void ShowSettingsDialog() override;

  void msbInitNewPhotoData() override;
  void msbLoadReport() override;
  void cmdCopy_Click(int index) override;
  bool CopyButtonsDisabled() const override;
  void msbCopy();
  void msbRedrawAxial();
  void msbSetIsoPlotMetrics();

  // Axial Display handlers.
  void chkHorAxis_Click();
  void chkVertAxis_Click();
  void optPolar_Click();
  void optCartesian_Click();
  void picHorAxis_Click();
  void picVertAxis_Click();
  void optPlotExtentsMaxCd_Click();
  void optPlotExtentsStatic_Click();
  void txtPlotExtents_Change();
  void cmdSaveSettings_Click();
  // Isocandela handlers (k = 0..7 the levels; swatches 8 and 9 the 10 % and 50 % lines).
  void chkIsoVal_Click(int k);
  void txtIsoVal_Change(int k);
  void picIso_Click(int k);
  void chk10PMaxCd_Click();
  void chk50PMaxCd_Click();
  void cmdClearValues_Click();
  void cmdReplot_Click();
  void cmdSaveIsoSettings_Click();
  void sstIndoor_Click() override;

  platform::RichTextBox* rtbAxialCd = nullptr;
  ReportFrame::CopyNotice Copied;
  int mCopySource = 0;
  // Candela Array tab.
  QLabel *labMaxCd = nullptr, *labBeamEdge = nullptr, *labFieldEdge = nullptr;
  // Lumen Array tab.
  QLabel *labLumensTotal = nullptr, *labLumensField = nullptr;
  platform::GridView* TDBGrid2 = nullptr;
  platform::UnboundGridModel* TDBGrid2Model = nullptr;
  std::vector<std::vector<std::string>> gLumenCells;
  int gLumenCols = 0, gLumenRows = 0;
  int LumenColumnCount = 0;
  int LumenGridRebuilds = 0;  // how often the lumen grid's columns were built
  // Axial Display tab.
  QCheckBox *chkHorAxis = nullptr, *chkVertAxis = nullptr;
  QLabel *shpHorAxis = nullptr, *shpVertAxis = nullptr;
  QRadioButton *optPolar = nullptr, *optCartesian = nullptr;
  QRadioButton *optPlotExtentsMaxCd = nullptr, *optPlotExtentsStatic = nullptr;
  QLineEdit *txtMaxCd = nullptr, *txtPlotExtents = nullptr;
  platform::PictureBox* picPhotoMore = nullptr;
  QPushButton* cmdSaveSettings = nullptr;
  int AxialRedraws = 0;
  // Isocandela tab.
  QCheckBox *chk10PMaxCd = nullptr, *chk50PMaxCd = nullptr;
  std::array<QCheckBox*, 8> chkIsoVal{};
  std::array<QLineEdit*, 8> txtIsoVal{};
  std::array<QLabel*, 10> shpIso{};
  QLabel *lab10PercentCd = nullptr, *lab50PercentCd = nullptr, *labMaxCdIso = nullptr, *labPlotChanged = nullptr;
  QPushButton *cmdClearValues = nullptr, *cmdReplot = nullptr, *cmdSaveIsoSettings = nullptr;
  platform::PictureBox* picIsoCD = nullptr;
  int IsoRedraws = 0;

 private:
  void fillSummary();
  // The Summary's characteristics into box.
  static void writeCharacteristics(platform::RichTextBox& box);
  // The Summary's axial candela table into box.
  static void writeAxialCandela(platform::RichTextBox& box);
  void fillLumenTab();
  void fitLumenColumns(const std::vector<std::string>& captions);
  void fillCandelaTab();
  void fillAxialTab();
  void fillIsoTab();
  void drawAxial(double extent);
  void drawIso();
  void plotChanged();
  bool mLoading = true;
};
