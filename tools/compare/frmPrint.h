#pragma once
// frmPrint, the comparison tool's "Print Details" dialog: the number of copies with its spinner,
// "Custom Banner" (stored as "IncludeBanner") with "Select Banner...", the two kinds of pages
// ("Comparison Values", "Polar Curves"), the progress bar and the current printer. "Print" prints
// each copy as a document of its own: the value table on landscape pages, then a portrait page
// per included plot, numbered from 1. Cancel hides the dialog, which keeps its state; a run,
// finished or not, unloads it.
//
// A copy that fails is abandoned whole (KillDoc) and the run stops with the "Print Error" box;
// the copies already ended stay printed.
#include <QDialog>

#include "platform/FormWidgets.h"

class frmCmp;

class frmPrint : public QDialog {
  Q_OBJECT
 public:
  // The dialog of the run over the comparison window, loaded at its first opening.
  static frmPrint& Instance(frmCmp* owner);
  static bool Exists();
  static void Unload();
  // Opens the dialog modally (or answers it from the action script).
  static void Open(frmCmp* owner);
  // The largest number of copies a run prints.
  static constexpr int MaxCopies = 16383;

  QGroupBox* Frame1;
  QLabel* Label1;
  QLineEdit* Text1;
  QScrollBar* VScroll1;
  QGroupBox* Frame2;
  QCheckBox* chkBan;
  QPushButton* Command1;
  QCheckBox* chkCmp;
  QCheckBox* chkPolarPrint;
  QProgressBar* ProgressBar1;
  QPushButton *OKButton, *CancelButton, *cmdHelp, *cmdSetup;
  QLabel* Label2;

  void Form_Load();
  void chkBan_Click();
  void Command1_Click();
  void cmdSetup_Click();
  void cmdHelp_Click();
  void VScroll1_Change();
  void CancelButton_Click();
  void OKButton_Click();
  // The printed copies of a run: one document each. Throws what ended a copy.
  void PrintCopies(int copies);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  explicit frmPrint(frmCmp* owner);
  void unload();
  static QString currentPrinter();
  frmCmp* owner_;
  bool unloaded_ = false;
};
