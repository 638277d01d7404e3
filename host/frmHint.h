#pragma once
// "Hint": the always-on-top window that shows one numbered hint, with the box by which the user
// switches that hint off for good.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

class frmHint : public QDialog {
  Q_OBJECT
 public:
  explicit frmHint(QWidget* parent = nullptr);

  QGroupBox* fraHint;
  QPlainTextEdit* txtHint;
  QCheckBox* chkHint;
  QPushButton* cmdOk;

  // Puts a hint text (Windows-1252 bytes, CR LF line ends) into txtHint.
  void SetHintText(const std::string& text);

  void Form_Load();
  void cmdOk_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Esc: "Close" is the cancel button

 private:
  // Writes the hint off when chkHint is ticked, with the one-time reminder.
  void msbStoreChoice();
  bool unloading_ = false;
};
