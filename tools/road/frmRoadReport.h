#pragma once
// frmRoadReport, the roadway report window on the report-tool frame: six tabs, the Summary tab
// with its description, characteristics and LCS table boxes, the banner and the luminaire image,
// the copy buttons with their one-second notice, and the buttons of the frame.
//
// The Candela Array, CU Graph, Polar Curves, Isolines and LCS Graph tabs are shown or hidden by
// their settings at every load; their plots and tables are drawn by the roadway plot routines
// (msbFillPlotTabs is where the load hands over to them).
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ImageControl.h"
#include "platform/RichText.h"
#include "reportkit/ReportToolFrame.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class GridView;
class UnboundGridModel;
}  // namespace platform

// The plots of the CU Graph, Polar Curves, Isolines and LCS Graph tabs, drawn on their picture boxes
// in screen mode by the roadway plot routines; the load calls each after filling its tab's
// controls. Empty: nothing is drawn.
struct RoadPlots {
  std::function<void(QWidget* picCUGraph)> DrawCUGraph;
  std::function<void(QWidget* picPhotoMore, double extent)> DrawPolarCurves;
  std::function<void(QWidget* picIsoCD)> DrawIsoPlot;
  std::function<void(QWidget* picLCS)> DrawLCSGraph;
};

class frmRoadReport : public frmReportTool {
  Q_OBJECT
 public:
  frmRoadReport();
  ~frmRoadReport() override;

  // The frame's hooks.
  void InitTool() override;
  void LoadReport() override;
  void LoadBanner() override { msbLoadBanner(); }
  void LoadImage() override { msbLoadImage(); }
  void ShowSettingsDialog() override;

  void msbInitNewPhotoData();
  void msbLoadReport();
  void msbLoadBanner();
  void msbLoadImage();
  // Hands over to the plot and table routines of the other tabs.
  void msbFillPlotTabs();
  void msbCopyButtonDisplay();
  void cmdCopy_Click(int index);
  void msbCopy();
  void tmrCopied_Timer();

  QTabWidget* sstIndoor = nullptr;
  platform::RichTextBox* rtbDesc = nullptr;
  platform::RichTextBox* rtbChars = nullptr;
  platform::RichTextBox* rtbChars2 = nullptr;
  platform::ImageControl* LEAD1 = nullptr;  // luminaire image
  platform::ImageControl* LEAD2 = nullptr;  // banner
  QLabel* labNoBanner = nullptr;
  QLabel* labNoImage = nullptr;
  std::array<QPushButton*, 11> cmdCopy{};
  QPushButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdHelp = nullptr, *cmdAbout = nullptr,
              *cmdSettings = nullptr;
  QTimer tmrCopied;
  // The notice of the last copy (frmImageTextCopied), shown for one second.
  QWidget* frmImageTextCopied = nullptr;
  QLabel* labCopied = nullptr;
  int mCopySource = 0;
  // CU Graph tab.
  QWidget* picCUGraph = nullptr;
  platform::RichTextBox* rtbCUTable = nullptr;
  // Candela Array tab: the grid reads gCandelaCells through its fetch.
  QLabel* labCdMultFactor = nullptr;
  platform::GridView* TDBGrid1 = nullptr;
  platform::UnboundGridModel* TDBGrid1Model = nullptr;
  std::vector<std::vector<std::string>> gCandelaCells;
  int gCandelaCols = 0, gCandelaRows = 0;
  int GridColumnCount = 0;  // the grid's columns as last built
  int GridRebuilds = 0;     // how often the columns were built (a reload of the same file keeps them)
  // Polar Curves tab.
  std::array<QCheckBox*, 4> chkHorAngles{}, chkVertAngles{};
  std::array<QLineEdit*, 4> txtHorAngle{}, txtHorAngle2{}, txtVertAngle{};
  std::array<QLabel*, 4> shpHorAngle{}, shpVertAngle{};
  QLineEdit *txtMaxCd = nullptr, *txtMaxCdHorAngle = nullptr, *txtMaxCdVertAngle = nullptr, *txtPlotExtents = nullptr;
  QRadioButton *optPlotExtentsMaxCd = nullptr, *optPlotExtentsStatic = nullptr;
  QWidget* picPhotoMore = nullptr;
  QPushButton* cmdSaveSettings = nullptr;
  double PlotExtent = 0;  // the extent the last fill plotted to
  // Isolines tab.
  QGroupBox* fraReport2 = nullptr;
  QLabel* labReport2 = nullptr;
  QCheckBox *chkHalfMaxCd = nullptr, *chkMaxCdPt = nullptr;
  std::array<QCheckBox*, 9> chkIsoVal{};
  std::array<QLineEdit*, 9> txtIsoVal{};
  std::array<QLabel*, 11> shpIso{};
  QLineEdit* txtMHBasis = nullptr;
  QLabel* labPlotChanged = nullptr;
  QWidget* picIsoCD = nullptr;
  QPushButton* cmdSaveIsoSettings = nullptr;
  // LCS Graph tab.
  std::array<QLabel*, 10> shpLCS{};
  std::array<QRadioButton*, 3> optLCSScaling{};
  QRadioButton *optLCSPlotptLamp = nullptr, *optLCSPlotptLum = nullptr, *optLCSPlotLumens = nullptr;
  QLineEdit* txtLCSScalingValue = nullptr;
  QWidget* picLCS = nullptr;
  QPushButton* cmdSaveLCSSettings = nullptr;
  static RoadPlots Plots;

  void cmdSaveSettings_Click();
  void cmdSaveIsoSettings_Click();
  void cmdSaveLCSSettings_Click();

  // The tabs of sstIndoor by their index 0..5 (hidden tabs are taken out of the widget).
  std::array<QWidget*, 6> tabPages{};

  // Shows or hides tab i.
  void SetTabVisible(int index, bool visible);
  bool TabVisible(int index) const;

 private:
  bool loadImageInto(platform::ImageControl* control, const std::string& file, QLabel* placeholder, QPushButton* copy);
};
