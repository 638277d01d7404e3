#pragma once
// The IES header dialog: the keyword lines that an IES LM-63-2002 file must hold ([TEST],
// [TESTLAB], [MANUFAC], [ISSUEDATE]) and that a record being given that format line lacks. It
// shows a box for each one missing; OK adds them to the record being saved as keyword lines.
#include <functional>
#include <string>
#include <vector>

#include "tools/save/HeaderDialog.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class frmIESLabels : public Stashor::HeaderDialog {
  Q_OBJECT
 public:
  explicit frmIESLabels(QWidget* parent = nullptr);
  static frmIESLabels& Instance();
  // Test hook: when set, the writer calls it in place of the modal showing; it answers by
  // typing into the boxes and calling cmdOK_Click or cmdCancel_Click (neither counts as Cancel).
  static std::function<void(frmIESLabels&)> ShowHook;

  // The keywords of the four that the current record has no line for, in the order above.
  static std::vector<std::string> MissingKeywords();
  // Shows a box for each missing keyword, empty, and takes the record's file path as caption.
  void PrepareForRecord(const std::vector<std::string>& missing);
  void ShowModal();

  void cmdOK_Click();

  // One box per required keyword, [TEST], [TESTLAB], [MANUFAC], [ISSUEDATE]; those the record
  // has are hidden.
  QLineEdit *txtTest, *txtTestLab, *txtManufac, *txtIssueDate;
  QPushButton *cmdOK, *cmdCancel;

 private:
  struct Row {
    const char* keyword;
    QLabel* label;
    QLineEdit* box;
  };
  std::vector<Row> rows_;
};
