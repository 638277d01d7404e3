#pragma once
// The EULUMDAT header dialog: the descriptive texts, the luminous area and C-plane heights in
// millimetres and the lamp colour data that the EULUMDAT writer needs. OK writes every box back
// into the record being saved as a keyword line and sets gDialogCancelled to false.
#include <functional>

#include "tools/save/HeaderDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmEULUMDAT : public Stashor::HeaderDialog {
  Q_OBJECT
 public:
  explicit frmEULUMDAT(QWidget* parent = nullptr);

  // The one dialog of the saving tool's run.
  static frmEULUMDAT& Instance();
  // Test hook: when set, the writer calls it in place of the modal showing; it answers the
  // dialog by setting boxes and calling cmdOK_Click or cmdCancel_Click (a hook that does neither
  // counts as Cancel).
  static std::function<void(frmEULUMDAT&)> ShowHook;

  // Puts every box back to its first text, lists the current record's keyword lines in txtFoo
  // and takes the record's file path as caption, so that nothing of an earlier file stays.
  void PrepareForRecord();
  // Appends each keyword line of the current record, with CR LF, to txtFoo.
  void CatFile();
  // Modal showing (or the hook); returns when OK or Cancel has hidden the dialog.
  void ShowModal();

  void cmdOK_Click();
  void cmdHelp_Click();

  QLineEdit *txtManufac, *txtTest, *txtLuminaire, *txtLumcat, *txtLamp, *txtIssue;
  QLineEdit *txtLength, *txtWidth, *txtC0, *txtC90, *txtC180, *txtC270;
  QLineEdit *txtTemp, *txtCri;
  QPlainTextEdit* txtFoo;
  QPushButton *cmdOK, *cmdCancel, *cmdHelp;
};
