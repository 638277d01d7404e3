#pragma once
// frmTemplateSettings ("Settings"): every template setting on three tabs ("General Settings",
// "Setup And Isolines", "Output Related"), the group resets, the arrangement and keyword lists,
// the symbol preview with the picker, and the quarter-step label size. Ok checks the optimiser
// step, the scale and the light loss factor (in that order), takes every control into the
// settings, marks the description for a rebuild when a description control changed, and saves;
// Cancel and the close box put every setting back as it was at opening (resets included) together
// with the current symbol and its outline. Numbers are shown and read in the desktop's format.
#include <array>
#include <string>

#include "platform/FormWidgets.h"
#include "reportkit/SettingsDialog.h"
#include "reportkit/SettingsSnapshot.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"

class frmTemplate;
class frmTemplateSettings : public ReportFrame::SettingsDialog {
  Q_OBJECT
 public:
  explicit frmTemplateSettings(frmTemplate* form);

  void Form_Load();
  void msbSetSettings();
  void msbArrangementLoad();
  void msbLoadDefinedSymbol(platform::PictureBox* picture);
  void cmdOk_Click();
  void cmdResetGeneral_Click();
  void cmdResetSetup_Click();
  void cmdResetOutput_Click();
  void cmdRestore_Click();
  void cmdHelp_Click();
  void cmdClearValues_Click();
  void picIso_Click(int index);
  void picSymbol_Click();
  void spnIsoLabelSize_Click();

  QTabWidget* sstSettings = nullptr;
  // General Settings.
  QCheckBox* chkDisableCopyButtons = nullptr;
  QRadioButton *optGridResNormal = nullptr, *optGridResHigh = nullptr;
  QLineEdit *txtMHIncr = nullptr, *txtScale = nullptr, *txtLLF = nullptr;
  QLabel* labScale = nullptr;
  QRadioButton *opt7x7 = nullptr, *opt10x10 = nullptr, *opt16x16 = nullptr;
  QRadioButton *optGridPerScale = nullptr, *optGridPerMH = nullptr, *optLines = nullptr, *optTicks = nullptr;
  QPushButton* cmdResetGeneral = nullptr;
  // Setup And Isolines.
  QComboBox* cbxArrangement = nullptr;
  QLineEdit *txtInitMH = nullptr, *txtInitArmLength = nullptr, *txtInitOffset = nullptr;
  std::array<QLabel*, 4> labUnits{};
  QGroupBox* fraSymbol = nullptr;
  platform::PictureBox* picSymbol = nullptr;
  QLineEdit *txtSymbolSize = nullptr, *txtSymbolLineWidth = nullptr;
  QSpinBox *spnSymbolSize = nullptr, *spnSymbolLineWidth = nullptr;
  QGroupBox* fraIsolines = nullptr;
  QLineEdit* txtIsoLineWeight = nullptr;
  QSpinBox* spnIsoLineWeight = nullptr;
  QCheckBox* chkIsoLabels = nullptr;
  QLineEdit *txtIsoLabelIncr = nullptr, *txtIsoLabelSize = nullptr;
  QSpinBox* spnIsoLabelSize = nullptr;
  std::array<QCheckBox*, 9> chkIsoVal{};
  std::array<QLineEdit*, 9> txtIsoVal{};
  std::array<QLabel*, 9> shpIso{};
  QPushButton *cmdClearValues = nullptr, *cmdResetSetup = nullptr;
  // Output Related.
  QCheckBox *chkBanner = nullptr, *chkTemplateDesc = nullptr, *chkInclEchoPage = nullptr;
  QCheckBox* chkDescByKeyword = nullptr;
  QRadioButton *optDescOnly = nullptr, *optKeywordDesc = nullptr;
  std::array<QCheckBox*, 8> chkLine{};
  std::array<QComboBox*, 8> cbxKeyword{};
  QPushButton* cmdResetOutput = nullptr;

  // The symbol shown in the dialog, which Ok commits.
  std::string mSymbolFilename;
  float mSymbolScaleX = 0, mSymbolScaleY = 0, mSymbolScaleZ = 0;
  long mSymbolHousingColor = 0;
  int mSymbolType = 0;
  bool mDescChanged = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmTemplate* form_;
  ReportFrame::SettingsSnapshot<TemplateMod::TemplateSettingsValues> snapshot_;
  TemplateMod::CurrentSymbol symbolAtOpening_;
};
