#pragma once
// The TM14 header dialog: the seven descriptive lines, the input volt-amps, the design attitude,
// the glare shape and the three luminous areas that a record lacks for CIBSE TM14. OK stores the
// answers in the record being saved as keyword lines and hands the eight header lines over in
// RtnStr.
#include <functional>
#include <string>

#include "tools/save/HeaderDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmTM14 : public Stashor::HeaderDialog {
  Q_OBJECT
 public:
  explicit frmTM14(QWidget* parent = nullptr);
  static frmTM14& Instance();
  // Test hook: when set, the writer calls it in place of the modal showing; it answers by
  // setting fields and calling cmdOK_Click or cmdCancel_Click (doing neither counts as Cancel).
  static std::function<void(frmTM14&)> ShowHook;

  // Empties every field and the file box and selects no glare shape, so that nothing of an
  // earlier file stays; the writer then fills what the record supplies.
  void ClearFields();
  void ShowModal();
  const std::string& RtnStr() const { return rtnStr_; }

  void cmdOK_Click();
  void cmdHelp_Click();
  void msbSetKeyword(const std::string& keyword, const std::string& text);
  void msbSetKeywordAfter(const std::string& anchor, const std::string& keyword, const std::string& text);

  QLineEdit *txtTEST, *txtLUMCAT, *txtLUMINAIRE, *txtLAMP, *txtMORE, *txtOTHER1, *txtOTHER2;
  QLineEdit *txtVA, *txtDA, *txtBase, *txtSide, *txtEnd;
  QLabel* imgAttitude;  // the small picture of the design attitude
  QComboBox* Combo1;
  QPlainTextEdit* Text1;
  QPushButton *cmdOK, *cmdCancel, *cmdHelp;

 private:
  std::string rtnStr_;
};
