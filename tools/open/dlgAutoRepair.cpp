// The Automatic Repair dialog.
#include "tools/open/dlgAutoRepair.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "exchange/ToolFrameTools.h"
#include "platform/QtText.h"
#include "platform/FormSize.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "platform/ScriptedActions.h"

namespace {

QRect twips(int left, int top, int width, int height) {
  return {platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
          platform::TwipsToPixels(height)};
}

}  // namespace

dlgAutoRepair::dlgAutoRepair(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Automatic Repair"));
  // A tool window: no button in the task bar.
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Frame1 = new QGroupBox(this);
  Frame1->setGeometry(twips(60, 0, 6795, 2655));
  Label1 = new QLabel(QStringLiteral("Error"), Frame1);
  Label1->setGeometry(twips(120, 240, 585, 210));
  txtError = new QLineEdit(Frame1);
  txtError->setGeometry(twips(1260, 240, 5370, 288));
  txtError->setReadOnly(true);
  txtError->setBackgroundRole(QPalette::Button);
  Label3 = new QLabel(QStringLiteral("Change To"), Frame1);
  Label3->setGeometry(twips(120, 600, 1095, 210));
  QFont bold = Label3->font();
  bold.setBold(true);
  Label3->setFont(bold);
  txtSol = new QLineEdit(Frame1);
  txtSol->setGeometry(twips(1260, 600, 5370, 288));
  Label2 = new QLabel(QStringLiteral("Diagnosis"), Frame1);
  Label2->setGeometry(twips(120, 960, 1140, 195));
  txtNote = new QPlainTextEdit(Frame1);
  txtNote->setGeometry(twips(1260, 960, 5385, 1575));
  txtNote->setReadOnly(true);
  txtNote->setBackgroundRole(QPalette::Button);
  cmdChange = new QPushButton(QStringLiteral("Change"), this);
  cmdChange->setGeometry(twips(7020, 60, 1275, 312));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setGeometry(twips(7020, 480, 1275, 312));
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdHelp->setGeometry(twips(7020, 1065, 1272, 312));
  cmdChange->setDefault(true);
  connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  platform::StartAtDesignSize(*this, 8385, 2730, true);
}

std::string dlgAutoRepair::Ask(const std::string& title, const std::string& suggestion,
                               const std::string& diagnosis, int helpTopic, const std::string& path) {
  txtError->setText(platform::ToQString(title));
  txtSol->setText(platform::ToQString(suggestion));
  txtNote->setPlainText(platform::ToQString(diagnosis));
  std::string name = path, folder, extension;
  VeldraMain::gsbSplitPath(name, folder, extension);
  setWindowTitle(QStringLiteral("Automatic Repair: ") + platform::PathToQString(name + extension));
  glgHelp = helpTopic;
  if (!loaded_) Form_Load();
  const std::optional<platform::ScriptedActions> press = platform::TakeScriptedActions(
      platform::MsgBoxScriptVar, platform::MsgBoxLogVar, QJsonObject{{"form", "dlgAutoRepair"}, {"title", windowTitle()}, {"error", txtError->text()},
                                                   {"suggestion", txtSol->text()}, {"diagnosis", txtNote->toPlainText()},
                                                   {"help", int(glgHelp)}});
  if (press) {
    if (press->text) txtSol->setText(*press->text);
    // Change keeps the answer; anything else (Cancel, no answer left) cancels.
    if (press->press.compare(QStringLiteral("Change"), Qt::CaseInsensitive) != 0) cmdCancel_Click();
  } else {
    setWindowModality(Qt::ApplicationModal);
    exec();
  }
  return platform::FromQString(txtSol->text());
}

void dlgAutoRepair::Form_Load() {
  loaded_ = true;
  const QRect host = platform::Windows::Rect(platform::Windows::FindByCaption(platform::ToQString(HostCaption)));
  if (!host.isEmpty())
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(QPoint(host.left() + host.width() / 2 - width() / 2, host.top() + host.height() / 2 - height() / 2),
                            frameGeometry().size()));
  platform::Windows::SetTopmost(this, true);
}

void dlgAutoRepair::cmdChange_Click() {
  hide();
  done(QDialog::Accepted);
}

void dlgAutoRepair::cmdCancel_Click() {
  txtSol->setText(QStringLiteral("Cancelled"));
  hide();
  done(QDialog::Rejected);
}

void dlgAutoRepair::cmdHelp_Click() { ToolFrame::gsbShowHelp(glgHelp); }

bool dlgAutoRepair::Form_QueryUnload() {
  if (rt::MsgBox("This will cancel opening the file, are you sure?", rt::vbYesNo, "Cancel AutoRepair") != rt::vbYes)
    return false;
  cmdCancel_Click();
  return true;
}

void dlgAutoRepair::closeEvent(QCloseEvent* event) {
  // The close box asks; the program ending hides the dialog without a close and is not asked.
  event->ignore();
  if (isVisible() && !QCoreApplication::closingDown()) Form_QueryUnload();
}

void dlgAutoRepair::reject() {
  // Escape counts as the close box.
  if (isVisible()) Form_QueryUnload();
}
