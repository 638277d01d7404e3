#pragma once
// frmTemplateOptimizeMH ("Optimize MH"): the isoline value and the height step of the
// mounting-height search, "Optimize Now" running it on the template's record, and the height found
// ("N.A." when none), with the height being measured shown while the search runs. Ok hands a
// positive height back in OptimizedMH; Cancel and the close box set gDialogCancelled. The step
// typed here is not saved.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmTemplateOptimizeMH : public QDialog {
  Q_OBJECT
 public:
  explicit frmTemplateOptimizeMH(QWidget* parent = nullptr);

  void Form_Load();
  void cmdCalculate_Click();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  void ShowModal();

  QLineEdit *txtIsoLine = nullptr, *txtMHIncr = nullptr, *txtOptimizedMH = nullptr;
  QLabel* labTrying = nullptr;  // "Trying <height>" while the search runs, hidden otherwise
  QPushButton *cmdCalculate = nullptr, *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  // The close box and Esc cancel.
  void reject() override;
};
