#pragma once
// frmTemplate, the layout template tool's window on the report-tool frame: the "Specifications"
// tab (general setup with units and scale, the nine isoline rows, the luminaire setup with the
// arrangement list, the boxes, the symbol and the luminaire grid), the "Output Related" tab (banner,
// luminaire image, descriptive line, description, layout data), the template frame with its
// picture (normal and enlarged), the six copy buttons and the buttons of the frame.
//
// START runs msbInitTemplate (keyword list, settings, arrangement list, symbol) and msbLoadTemplate
// (boxes from the settings and the file, calculation when the scale is in range, texts, drawing);
// every edit starts the 500 ms automatic update, whose refresh sequence takes the luminaire list
// from the grid, places the symbols, copies the isoline rows, calculates and draws. A load or a
// refresh that an error ends says so, and the last template stays on show.
#include <QTimer>

#include <array>
#include <functional>
#include <string>

#include "platform/FormWidgets.h"
#include "reportkit/ReportToolFrame.h"
#include "reportkit/ReportWindowParts.h"

class frmTemplateSymbolsNormal;

class frmTemplate : public frmReportTool {
  Q_OBJECT
 public:
  frmTemplate();
  ~frmTemplate() override;

  // The frame's hooks.
  void InitTool() override;
  void InitReport() override { msbInitTemplate(); }
  void LoadReport() override;
  void ShowPrintDialog() override;

  // Window flags (-1 set, 0 clear).
  int InitialisingFlag = 0, TemplateLoadingFlag = 0, SuppressChangeFlag = 0, DescTypingFlag = 0;
  int LocationsFromArrangement = 0, DescNeedsRebuild = 0;
  int CopyTarget = 0;

  void msbInitTemplate();
  void msbLoadTemplate();
  void msbSetIsoPlotMetrics();
  // The refresh sequence into target (picIsoCD or picEnlarge); false when an error ended it.
  bool msbRefresh(platform::PictureBox* target);
  void msbDraw(platform::PictureBox* target);
  void msbUpdateSpecifications();
  void msbUpdateTemplateDesc();
  void msbRebuildDescription();
  void msbUnitCaptions();
  void msbArrangementLoad();
  void msbUpdateLumList();
  void msbArrToGrid();
  void msbGridToCalcLumList();
  void msbSymbolLoad();
  void msbLoadDefinedSymbol(platform::PictureBox* picture);
  void StartAutoUpdate();

  // Event handlers.
  void cmdReplot_Click();
  // Below the smallest scale the window draws: shows the changed notice and says so (true).
  bool msbRefuseSmallScale();
  void tmrAutoUpdate_Timer();
  void cmdEnlarge_Click();
  void cmdReduce_Click();
  // Defined beside the DXF dialog.
  void cmdDXF_Click();
  void cmdClearValues_Click();
  void picIso_Click(int index);
  void cmdCopy_Click(int index) override;
  bool CopyButtonsDisabled() const override;
  void msbCopy();
  void cbxArrangement_Click();
  void txtNumberLocations_Change();
  void txtMH_Change();
  void txtArmLength_Change();
  void txtOffset_Change();
  void txtLumens_Change();
  void txtLLF_Change();
  void txtScale_Change();
  void optFt_Click();
  void optMeters_Click();
  void optFc_Click();
  void optLux_Click();
  void chkIsoVal_Click(int index);
  void txtIsoVal_Change(int index);
  void txtDesc_Change();
  void chkTemplateDesc_Click();
  void txtTemplateDesc_Change();
  void txtSymbolSize_Change();
  void txtSymbolLineWidth_Change();
  void cmdOptimize_Click();
  void cmdSaveArrangement_Click();
  void picSymbol_Click();
  // The settings dialog; after its Ok the symbol, the symbol spinners and the template anew.
  void cmdSettings_Click() override;
  // The symbol picker, made at its first use and kept (hidden) until the window goes.
  frmTemplateSymbolsNormal& SymbolPicker();
  // The grid's edit of a cell (row, column from 0): the checks, the stored cell, the notice, the
  // end of the edit; false when the cell is not taken ("#").
  bool TDBGrid1_CellEdited(int row, int column, const QString& text);

  // Writes a box as the program does: its change handler runs at once.
  static void SetBoxText(QLineEdit* box, const QString& text);
  // A Single's text in the desktop's number format, and a box's leading number in it.
  static QString BoxText(float value);
  static double BoxValue(const QLineEdit* box);

  // Controls (sstIndoor, its pages and the luminaire grid TDBGrid1 with its model are the frame's).
  QLineEdit *txtLumens = nullptr, *txtLLF = nullptr, *txtScale = nullptr;
  QLabel* labUnits = nullptr;
  QRadioButton *optFt = nullptr, *optMeters = nullptr, *optFc = nullptr, *optLux = nullptr;
  QGroupBox* fraReport2 = nullptr;
  std::array<QCheckBox*, 9> chkIsoVal{};
  std::array<QLineEdit*, 9> txtIsoVal{};
  std::array<QLabel*, 9> shpIso{};
  QPushButton* cmdClearValues = nullptr;
  QComboBox* cbxArrangement = nullptr;
  QLabel *labNumberLocations = nullptr, *labMH = nullptr, *labArmLength = nullptr, *labOffset = nullptr;
  QLineEdit *txtNumberLocations = nullptr, *txtMH = nullptr, *txtArmLength = nullptr, *txtOffset = nullptr;
  QGroupBox* fraSymbol = nullptr;
  platform::PictureBox* picSymbol = nullptr;
  QLineEdit *txtSymbolSize = nullptr, *txtSymbolLineWidth = nullptr;
  QSpinBox *spnSymbolSize = nullptr, *spnSymbolLineWidth = nullptr;
  QPushButton *cmdOptimize = nullptr, *cmdSaveArrangement = nullptr;
  QCheckBox* chkTemplateDesc = nullptr;
  QLineEdit* txtTemplateDesc = nullptr;
  QPlainTextEdit* txtDesc = nullptr;
  QGroupBox *fraNormal = nullptr, *fraEnlarge = nullptr;
  platform::PictureBox *picIsoCD = nullptr, *picEnlarge = nullptr;
  QLabel* labPlotChanged = nullptr;
  QLabel* imgSideB1 = nullptr;
  QPushButton *cmdReplot = nullptr, *cmdEnlarge = nullptr, *cmdDXF = nullptr, *cmdReduce = nullptr;
  QTimer tmrAutoUpdate;
  // The notice of the last copy, shown for one second.
  ReportFrame::CopyNotice Copied;
  // How many refreshes ran (for tests of the automatic update).
  int Refreshes = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReportFrame::SelectAllOnFocus* selectAll_;
  frmTemplateSymbolsNormal* symbolPicker_ = nullptr;
  void buildSpecificationsTab(QWidget* tab);
  void buildOutputTab(QWidget* tab);
  void buildTemplateFrames(QWidget* central);
  void fillSwatch(int index, long colour);
  long swatchColour(int index) const;
  void enableBox(QLabel* label, QLineEdit* box, bool on);
  bool guarded(const char* where, const std::function<void()>& work);
};
