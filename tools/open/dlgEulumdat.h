#pragma once
// "EULUMDAT Lamping Options": the lamp sets of an EULUMDAT file, one of which the user may pick.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"

class dlgEulumdat : public QDialog {
  Q_OBJECT
 public:
  explicit dlgEulumdat(QWidget* parent = nullptr);

  // Shows the dialog modally; the list index (0-based) of the selected lamp set, -1 for none.
  int Hang();

  QGroupBox* fraVLD;
  QListWidget* lstChoice;
  QLabel* labVLD1;
  QLabel* labVLD2;
  QLabel* Label1;
  QPushButton* OKButton;
  QPushButton* cmdHelp;
  QLabel* imgVeldra;

  // The lamping handler of modOpen: fills a dialog with the caption, label and items and hangs it.
  static int Ask(const std::string& caption, const std::string& label, const std::vector<std::string>& items);
  // Makes Ask the reader's lamping handler.
  static void Install();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void OKButton_Click();
  void lstChoice_DblClick(QListWidgetItem* item);
  bool loaded_ = false;
};
