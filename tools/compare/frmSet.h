#pragma once
// frmSet, the comparison tool's report setup dialog: the template that the main window shows, the
// template being edited (ticked report items of a category's source list, in report order, moved up
// and down), stored under a name, the factory templates restored by Reset, the lumen normalisation
// switched on or off, and the estimated printed size. Built afresh at each opening and shown
// modally over the main window; only NormalizeChanged lives on between openings.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/FormWidgets.h"

class frmCmp;

namespace Compare {

// Set by a user change of the normalisation row once the dialog is loaded; never cleared while
// the tool runs.
extern bool NormalizeChanged;

// The pages a print of the report takes with the print dialog's defaults: the value table of
// these items as it prints on the current paper (with the banner's room when the banner is
// included), and one page for each plot listed for printing; at least 1.
int gfnSetupPageEstimate(const std::vector<int>& items, const std::vector<std::string>& plots);

// Shows the dialog modally over the main window (Compare::gShowReportSetup).
void gsbShowReportSetup(QWidget* owner);

}  // namespace Compare

class frmSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmSet(frmCmp& main);

  // ---- controls ----
  QGroupBox* Frame3;
  QComboBox* cmbSourceCatagory;
  QListWidget* lstSource;
  QGroupBox* Frame4;
  QComboBox* cmbReports;
  QPushButton* cmdSaveReport;
  QPushButton* cmdMoveUp;
  QListWidget* lstReport;
  QPushButton* cmdMoveDown;
  QPushButton* Command1;  // OK
  QPushButton* cmdCancel;
  QPushButton* Command3;  // Help
  QPushButton* cmdApply;
  QPushButton* cmdReset;
  QLabel* labSize;
  QLabel* labWorking;  // in labSize's place while the values are worked out again
  QGroupBox* Frame2;
  QCheckBox* chkNormalize;
  QLabel* labPTB;
  QLineEdit* txtNormalize;
  QLabel* labLumens;

  bool Loaded = false;
  bool Moving = false;

  // ---- the dialog's steps ----
  void Form_Load();
  void cmbReports_Click(int index);
  void cmbSourceCatagory_Click();
  void msbLoadReportItems();
  void msbFillReportNames(bool alsoMain);
  void msbFillSourceList();
  void msbSetSourceCheck(int code, bool state);
  bool mfnInReportList(int code) const;
  // Stores the template list under the name box's text; false when the user kept a default
  // report from being overwritten.
  bool msbSaveReport();
  // The user's tick or untick of a source or template entry (row, 0-based).
  void lstSource_ItemCheck(int row, bool checked);
  void lstReport_ItemCheck(int row, bool checked);
  void cmdMoveUp_Click();
  void cmdMoveDown_Click();
  // A key released in the template list: 107 (keypad plus) moves up, 109 (keypad minus) down.
  void lstReport_KeyUp(int keyCode);
  // Applies the normalisation row; false when the target was refused.
  bool gfnNormalizeStep();
  void Command1_Click();
  void cmdCancel_Click();
  void cmdApply_Click();
  void cmdReset_Click();
  void Command3_Click();
  // Closes without any question (the program's own close).
  void Unload();

  // The codes of the template list, top to bottom.
  std::vector<int> ReportCodes() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void appendReportEntry(const std::string& label, int code);
  void changed();  // Save enabled, page estimate updated
  void msbShowEstimate();
  void exchange(int p, int q);
  void finishClose();
  frmCmp& main_;
  int filling_ = 0;  // check changes made by the dialog itself are not the user's
  bool asking_ = true;
  bool finished_ = false;
};
