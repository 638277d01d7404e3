#include "tools/edit/dlgPreview.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/DialogGeometry.h"
#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tools/edit/SaveIES.h"
#include "tools/edit/frmEdit.h"

namespace {
int tw(int twips) { return platform::TwipsToPixels(twips); }
}  // namespace

dlgPreview::dlgPreview(frmEdit& form) : QDialog(&form), form_(form) {
  setWindowTitle(QStringLiteral("Edit Raw file (Experts Only!)"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("dlgPreview"));
  txtPreview = new QPlainTextEdit(this);
  txtPreview->setObjectName(QStringLiteral("txtPreview"));
  txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtPreview->setGeometry(tw(120), tw(60), tw(8835), tw(7455));
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(tw(9120), tw(60), tw(1272), tw(312));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(tw(9120), tw(480), tw(1272), tw(312));
  platform::StartAtDesignSize(*this, 10455, 7635, true);
  platform::CentreOnScreen(this);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void dlgPreview::SetText(const std::string& text) {
  QString shown = platform::ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txtPreview->setPlainText(shown);
}

std::string dlgPreview::Text() const {
  // The box gives back LF line ends; the parser reads lines up to CR.
  QString text = txtPreview->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return platform::FromQString(text);
}

void dlgPreview::OKButton_Click() {
  const std::string text = Text();
  // Read over a copy of the record: what the text does not name stays as the record has it, and
  // a text that is no longer a file leaves the record untouched.
  auto& records = VeldraMain::ScratchRecords;
  PhotometricRecord parsed = records.Count() >= 1 ? records(1) : PhotometricRecord{};
  if (!gfnParseIES(parsed, text, text.size())) {
    rt::MsgBox("This is no longer a valid file.");
    return;
  }
  // The text as composed holds the record as it stands: taking it back would only round values.
  if (text != SaveIES::gfnComposedText()) {
    records(1) = std::move(parsed);
    form_.gsbLoadWindow();
  }
  answered_ = true;
  hide();
  done(QDialog::Accepted);
}

void dlgPreview::cmdCancel_Click() {
  answered_ = true;
  hide();
  done(QDialog::Rejected);
}

void dlgPreview::reject() { cmdCancel_Click(); }

void dlgPreview::ShowModal() {
  for (;;) {
    const auto actions = platform::TakeScriptedActions(
        platform::MsgBoxScriptVar, platform::MsgBoxLogVar,
        QJsonObject{{"form", "dlgPreview"}, {"title", windowTitle()}, {"text", txtPreview->toPlainText()}});
    if (!actions) {
      setWindowModality(Qt::ApplicationModal);
      exec();
      return;
    }
    if (actions->text) {
      QString text = *actions->text;
      text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
      txtPreview->setPlainText(text);
    }
    answered_ = false;
    // A used-up script or a press of no button leaves the dialog as Cancel does.
    if (!platform::ApplyScriptedActions(this, *actions) && !answered_) cmdCancel_Click();
    if (answered_) return;
  }
}
