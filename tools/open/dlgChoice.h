#pragma once
// dlgChoice, the Repair Console: the findings of a file with the choices Automatic, Manual,
// Cancel and OK, enabled by the file's open result, and the Ignore Warnings check box.
#include <QDialog>

#include <string>

#include "platform/FormWidgets.h"

class dlgChoice : public QDialog {
  Q_OBJECT
 public:
  explicit dlgChoice(QWidget* parent = nullptr);

  // Enables the buttons and sets the status text for an open result, the caption and the check
  // box (without writing the setting).
  void Prepare(int openResult, const std::string& caption, bool ignoreWarnings);
  // Shows the console modally and returns the choice (modOpen::ConsoleChoice).
  int Hang();

  void Form_Load();
  // Escape: as the close box.
  void reject() override;
  void cmdHelp_Click();
  void chkIgnoreWarn_Click();

  QPushButton* cmdAuto = nullptr;
  QPushButton* cmdManual = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdHelp = nullptr;
  QCheckBox* chkIgnoreWarn = nullptr;
  QLabel* labStatus = nullptr;
  QGroupBox* fraStatus = nullptr;
  QListWidget* lstChoice = nullptr;

  // The host caption the console centres itself on.
  std::string HostCaption = "VeldraDesk";

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void choose(int choice);
  int choice_ = 2;
  bool loaded_ = false;
};
