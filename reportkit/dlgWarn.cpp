/*
 * Shows the collected warnings in a fixed modal dialog, or hands them to ShowHook when one is set.
 * ShowModal refills the text box from List on each call, so lines added since the last showing
 * appear.
 */
#include "reportkit/dlgWarn.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/DialogGeometry.h"

std::function<void(const std::vector<std::string>& lines)> dlgWarn::ShowHook;

dlgWarn::dlgWarn(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("  Data incomplete!"));
  // A fixed border; a dialog of its owner's, so not in the task bar.
  platform::MakeFixedDialog(this, 7290, 2640);
  auto* layout = new QVBoxLayout(this);
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  layout->addWidget(Text1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  platform::FitFixedDialog(this);
}

void dlgWarn::ShowModal() {
  if (ShowHook) {
    ShowHook(List.Lines());
    return;
  }
  Text1->setPlainText(platform::ToQString(List.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  platform::CentreOnScreen(this);
  exec();
}

// Hiding a modal dialog ends the exec() loop, which lets ShowModal return; List is untouched.
void dlgWarn::OKButton_Click() { hide(); }
