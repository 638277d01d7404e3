#include "reportkit/dlgWarn.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/QtText.h"
#include "platform/Units.h"

std::function<void(const std::vector<std::string>& lines)> dlgWarn::ShowHook;

dlgWarn::dlgWarn(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("  Data incomplete!"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  layout->addWidget(Text1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  resize(platform::TwipsToPixels(7290), platform::TwipsToPixels(2640));
}

void dlgWarn::ShowModal() {
  if (ShowHook) {
    ShowHook(List.Lines());
    return;
  }
  Text1->setPlainText(platform::ToQString(List.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  exec();
}

void dlgWarn::OKButton_Click() { hide(); }
