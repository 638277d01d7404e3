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

#include "platform/ImageControl.h"
#include "platform/RichText.h"
#include "reportkit/ReportToolFrame.h"

class QPushButton;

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
  // The tabs of sstIndoor by their index 0..5 (hidden tabs are taken out of the widget).
  std::array<QWidget*, 6> tabPages{};

  // Shows or hides tab i.
  void SetTabVisible(int index, bool visible);
  bool TabVisible(int index) const;

 private:
  bool loadImageInto(platform::ImageControl* control, const std::string& file, QLabel* placeholder, QPushButton* copy);
};
