#pragma once
// What the saving tool's header dialogs share: a tool window with a title bar and no close box
// of its own, shown modal over the host or answered by a test's hook in its place, and one Cancel
// for the Cancel button, Esc and a close from the window's system menu. The save counts as
// cancelled (gDialogCancelled) until OK has stored the answers.
#include <QDialog>
#include <functional>

class QCloseEvent;

namespace Stashor {

class HeaderDialog : public QDialog {
  Q_OBJECT
 public:
  // Nothing is stored; the modal showing ends.
  void cmdCancel_Click();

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
};

}  // namespace Stashor
