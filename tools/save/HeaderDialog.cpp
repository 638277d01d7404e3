#include "tools/save/HeaderDialog.h"

#include <QCloseEvent>
#include <QLineEdit>

#include "platform/QtText.h"
#include "tools/save/HeaderDialogPlacement.h"
#include "tools/save/WriterShim.h"

namespace Stashor {

void HeaderDialog::ShowText(QLineEdit* box, const std::string& bytes) {
  given_[box] = bytes;
  box->setText(platform::HeaderToQString(bytes));
}

std::string HeaderDialog::BoxText(const QLineEdit* box) const {
  const auto it = given_.find(box);
  if (it != given_.end() && box->text() == platform::HeaderToQString(it->second)) return it->second;
  return platform::HeaderFromQString(box->text());
}

HeaderDialog::HeaderDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool);
}

void HeaderDialog::ShowModalOrHook(const std::function<void()>& hook) {
  gDialogCancelled = true;
  if (hook) {
    hook();
    return;
  }
  if (!placed_) {
    gsbPlaceOverHost(*this);
    placed_ = true;
  }
  exec();
}

void HeaderDialog::Answered() {
  gDialogCancelled = false;
  hide();
  if (isModal()) done(QDialog::Accepted);
}

void HeaderDialog::cmdCancel_Click() {
  gDialogCancelled = true;
  hide();
  if (isModal()) done(QDialog::Rejected);
}

void HeaderDialog::closeEvent(QCloseEvent* e) {
  cmdCancel_Click();
  placed_ = false;
  e->accept();
}

void HeaderDialog::reject() { cmdCancel_Click(); }

}  // namespace Stashor
