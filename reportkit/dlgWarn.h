#pragma once
// The warning dialog of the editing tool and the new-file wizard: caption "  Data incomplete!",
// the list in the text box Text1 (one problem a line) and the button OK, which hides the dialog
// and keeps the list until the next Clear. Fixed at 7290 x 2640 twips (or what its text box and
// button need), centred on the screen each time it shows; its owner is its parent, so it does not
// show in the task bar.
#include <QDialog>
#include <functional>

#include "reportkit/WarnList.h"

class QPlainTextEdit;
class QPushButton;

class dlgWarn : public QDialog {
  Q_OBJECT
 public:
  explicit dlgWarn(QWidget* parent = nullptr);

  // The list the checks fill; the text box shows it when the dialog is shown.
  WarnList List;
  void Add(const std::string& text) { List.Add(text); }
  void Clear() { List.Clear(); }
  bool Clean() const { return List.Clean(); }

  // Shows the list modally and returns when the user has pressed OK. While ShowHook is set (tests,
  // scripted runs) the hook gets the lines in place of the window.
  void ShowModal();
  static std::function<void(const std::vector<std::string>& lines)> ShowHook;

  void OKButton_Click();

  QPlainTextEdit* Text1;
  QPushButton* OKButton;
};
