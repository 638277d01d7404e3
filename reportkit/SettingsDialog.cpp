#include "reportkit/SettingsDialog.h"

#include <QPushButton>

#include <utility>

#include "reportkit/ReportSupport.h"

namespace ReportFrame {

SettingsDialog::SettingsDialog(QWidget* parent, std::function<void()> restore)
    : QDialog(parent), restore_(std::move(restore)) {}

void SettingsDialog::gsbWireOkCancel(QPushButton* ok, QPushButton* cancel, std::function<void()> okClick) {
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [click = std::move(okClick)] { click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void SettingsDialog::gsbFinishOk(const std::function<void()>& save) {
  ReportSupport::gDialogCancelled = 0;
  save();
  closingByCode_ = true;
  accept();
}

void SettingsDialog::cmdCancel_Click() {
  restore_();
  ReportSupport::gDialogCancelled = -1;
  closingByCode_ = true;
  QDialog::reject();
}

void SettingsDialog::reject() {
  if (closingByCode_) {
    QDialog::reject();
    return;
  }
  cmdCancel_Click();
}

}  // namespace ReportFrame
