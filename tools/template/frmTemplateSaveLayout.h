#pragma once
// frmTemplateSaveLayout ("Save Layout As Arrangement"): stores LuminaireList as the user
// arrangement "User_<name>.arr" in UserArrangementsFolder, one luminaire a line (X, Y, Z as
// Doubles, the four angles as Singles, each number in the suite's Str form with one blank after
// it), written whole or not at all. A name that would leave the folder ("\", "/", "..") is refused
// like a name the file system refuses; Cancel and the close box set gDialogCancelled.
#include <QDialog>

#include <string>

#include "tools/template/TemplateArrangements.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace TemplateMod {
// The file's text for a list of locations: " 10 , 2 , 25 , 90 , 0 , 0 , 0 " and CR LF a luminaire.
std::string gfnArrangementText(const rt::Array1<LuminaireLocation>& list);
}  // namespace TemplateMod

class frmTemplateSaveLayout : public QDialog {
  Q_OBJECT
 public:
  explicit frmTemplateSaveLayout(QWidget* parent = nullptr);

  void Form_Load();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  // Shows the dialog modally (the action script answers it in tests).
  void ShowModal();

  QListWidget* filUserDefined = nullptr;
  QLineEdit* txtFileName = nullptr;
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  // The close box and Esc cancel.
  void reject() override;
};
