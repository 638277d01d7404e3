#pragma once
// frmTemplateDXF, "Save Template To DXF File": the file-name box with "Browse...", Ok, Cancel and
// Help. It reads the colour table when it loads; Ok writes the template's last calculation as a
// DXF drawing under the name typed with its extension made ".dxf", after a test that the folder
// takes a file. Either failure says so ("DXF Template") and keeps the dialog open; a colour table
// that is missing or short fails the writing with its reason, and nothing is written.
#include <QDialog>

#include <string>

#include "exchange/HelpTopics.h"
#include "tools/template/TemplateDXF.h"

class QLineEdit;
class QPushButton;

class frmTemplateDXF : public QDialog {
  Q_OBJECT
 public:
  inline static constexpr long HelpTopic = HelpTopics::TemplateDxf;
  inline static constexpr const char* MessageTitle = "DXF Template";

  explicit frmTemplateDXF(QWidget* parent = nullptr);

  void msbLoadColorMap();
  void cmdBrowse_Click();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  // Shows the dialog modally; while a test's action script is in use its next line answers it.
  void ShowModal();

  QLineEdit* txtDXFFilename = nullptr;
  QPushButton *cmdBrowse = nullptr, *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
  // The colour table read at load, and why it could not be read (empty when it was).
  TemplateMod::ColorMap ColorMap;
  std::string ColorMapError;
};
