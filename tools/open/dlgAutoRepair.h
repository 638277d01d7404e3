#pragma once
// dlgAutoRepair, the Automatic Repair dialog: one repair at a time, its title, a suggested value
// that the user may edit, its diagnosis and its help topic.
#include <QDialog>

#include <string>

#include "platform/FormWidgets.h"

class dlgAutoRepair : public QDialog {
  Q_OBJECT
 public:
  explicit dlgAutoRepair(QWidget* parent = nullptr);

  // Shows one repair modally and returns txtSol's text as the dialog left it ("Cancelled" after
  // Cancel); modOpen::gfnAutoRepair turns that mark into the cancel of the automatic pass.
  std::string Ask(const std::string& title, const std::string& suggestion, const std::string& diagnosis,
                  int helpTopic, const std::string& path);

  void Form_Load();
  // Escape: as the close box.
  void reject() override;
  void cmdChange_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  // The user closes the dialog from its close box: true when it may close (Yes: cancelled).
  bool Form_QueryUnload();

  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txtError = nullptr;
  QLineEdit* txtSol = nullptr;
  QPlainTextEdit* txtNote = nullptr;
  QPushButton* cmdChange = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  long glgHelp = 0;

  std::string HostCaption = "VeldraDesk";

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool loaded_ = false;
};
