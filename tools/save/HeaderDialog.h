#pragma once
// What the saving tool's header dialogs share: a tool window with a title bar and no close box
// of its own, shown modal over the host or answered by a test's hook in its place, and one Cancel
// for the Cancel button, Esc and a close from the window's system menu. The save counts as
// cancelled (gDialogCancelled) until OK has stored the answers.
#include <QDialog>
#include <functional>
#include <map>
#include <string>

class QCloseEvent;
class QLineEdit;

namespace Stashor {

class HeaderDialog : public QDialog {
  Q_OBJECT
 public:
  // Nothing is stored; the modal showing ends.
  void cmdCancel_Click();

  // A text of the file into a box, shown as the file's own texts are (platform::HeaderToQString).
  // BoxText gives back the bytes the box was given while it still shows them, so that a text the
  // user leaves as it was keeps its bytes; else what the box holds (platform::HeaderFromQString).
  void ShowText(QLineEdit* box, const std::string& bytes);
  std::string BoxText(const QLineEdit* box) const;

 protected:
  explicit HeaderDialog(QWidget* parent);
  // Shows the dialog modal until OK or Cancel hides it: centred on the host when first shown, and
  // again after a close from its system menu. A hook, when given, is called in place of the
  // showing; it answers through cmdOK_Click or cmdCancel_Click (a hook that does neither counts as
  // Cancel).
  void ShowModalOrHook(const std::function<void()>& hook);
  // OK's end, once the answers are stored: the save goes on, and the modal showing ends.
  void Answered();

  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  bool placed_ = false;  // centred on the host since the window was loaded
  std::map<const QLineEdit*, std::string> given_;
};

}  // namespace Stashor
