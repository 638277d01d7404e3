#pragma once
// The Edit Settings dialog: what a change of lamps, lumens per lamp or multiplier does to the
// photometric data (cmbCandela, in force the moment it is chosen) and whether editing starts on the
// original file or on a copy. OK stores both for the next start; OK and Cancel only hide the
// dialog, the close box unloads it.
#include <QDialog>

#include "platform/FormWidgets.h"

class frmEdit;

class dlgSettings : public QDialog {
  Q_OBJECT
 public:
  explicit dlgSettings(frmEdit& form);

  // Fills the dialog from the store (EditCore::gsbLoadSettings) and sets the Work On option of
  // the dialog and of the editing form.
  void Form_Load();
  // Shows the editing form's hints beside its lamp fields for the selected item.
  void cmbCandela_Click();
  void OKButton_Click();
  void CancelButton_Click();
  void cmdHelp_Click();
  // Shown modally, or answered from the message-box script when one is in use.
  void ShowModal();
  // True once the close box has unloaded the dialog.
  bool Unloaded() const { return unloaded_; }

  QGroupBox* Frame1;
  QLabel* labChange;
  QComboBox* cmbCandela;
  QGroupBox* fraWorkOn;
  QRadioButton *rdoOriginal, *rdoCopy;
  QPushButton *OKButton, *CancelButton, *cmdHelp;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  frmEdit& form_;
  bool unloaded_ = false;
};
