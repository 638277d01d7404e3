// The Repair Console.
#include "tools/open/dlgChoice.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"
#include "platform/ScriptedActions.h"
#include "tools/open/modOpen.h"

namespace {

// One row holds what a single open result allows. statusOf fills it by position, so the order
// automatic, manual, cancel, ok, text must match the braces there; swapping two flags would still
// compile and enable the wrong button.
struct StatusRow {
  bool automatic, manual, cancel, ok;
  const char* text;
};

// Chooses the enabled buttons and the sentence for an open result. For WarningsOnly the Cancel
// button is off, yet Escape and the close box still end in ChooseCancel. A result with no case of
// its own gets an empty sentence and only Cancel, so such a file can be refused but not accepted.
// The texts are literals, so the pointer stays valid after the row is copied.
StatusRow statusOf(int openResult) {
  switch (openResult) {
    case modOpen::AutoFixable:
      return {true, true, true, false, "Open has encountered errors, but they can be automatically fixed."};
    case modOpen::NotFixable:
      return {false, true, true, false, "Open has encountered errors that it cannot automatically fix."};
    case modOpen::WarningsOnly:
      return {false, true, false, true, "Open has some warnings about the descriptive keywords in this file."};
    case modOpen::Encrypted:
      return {false, false, true, false, "Open cannot decrypt encrypted files."};
    default:
      return {false, false, true, false, ""};
  }
}

}  // namespace

dlgChoice::dlgChoice(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Repair Console For <filename>"));
  // A tool window: no button in the task bar.
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The button is taken as a reference to the member pointer, so each call sets cmdAuto,
  // cmdManual, cmdCancel or cmdOK itself. The connections further down use these pointers and
  // therefore have to follow the calls.
  auto addChoice = [&](QPushButton*& button, const char* caption, const char* label, int row) {
    button = new QPushButton(QString::fromLatin1(caption), this);
    auto* l = new QLabel(QString::fromLatin1(label), this);
    l->setWordWrap(true);
    grid->addWidget(button, row, 0);
    grid->addWidget(l, row, 1);
  };
  addChoice(cmdAuto, "Automatic", "Let Veldra step through fixes for your approval", 0);
  addChoice(cmdManual, "Manual", "Edit the raw file yourself before opening it", 1);
  addChoice(cmdCancel, "Cancel",
            "Do not open this file. (We suggest you contact the manufacturer for a correct file)", 2);
  addChoice(cmdOK, "OK", "Acknowledge warnings. Keywords can be fixed with Edit Tool after opening", 3);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  chkIgnoreWarn = new QCheckBox(QStringLiteral("Ignore Warnings"), this);
  grid->addWidget(cmdHelp, 4, 0);
  grid->addWidget(chkIgnoreWarn, 4, 1);
  layout->addLayout(grid);
  fraStatus = new QGroupBox(QStringLiteral("File status:"), this);
  auto* frame = new QVBoxLayout(fraStatus);
  labStatus = new QLabel(fraStatus);
  labStatus->setWordWrap(true);
  lstChoice = new QListWidget(fraStatus);
  frame->addWidget(labStatus);
  frame->addWidget(lstChoice);
  layout->addWidget(fraStatus);

  connect(cmdAuto, &QPushButton::clicked, this, [this] { choose(modOpen::ChooseAutomatic); });
  connect(cmdManual, &QPushButton::clicked, this, [this] { choose(modOpen::ChooseManual); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { choose(modOpen::ChooseCancel); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { choose(modOpen::ChooseOK); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  // clicked, not toggled: only the user's click writes the setting.
  connect(chkIgnoreWarn, &QCheckBox::clicked, this, [this] { chkIgnoreWarn_Click(); });
  platform::StartAtDesignSize(*this, 9000, 6000, false);
}

// Call this before Hang: a scripted run reports the title, the status sentence and the enabled
// buttons just as they are set here. The findings in lstChoice are not touched, so the caller
// fills that list itself.
void dlgChoice::Prepare(int openResult, const std::string& caption, bool ignoreWarnings) {
  const StatusRow row = statusOf(openResult);
  cmdAuto->setEnabled(row.automatic);
  cmdManual->setEnabled(row.manual);
  cmdCancel->setEnabled(row.cancel);
  cmdOK->setEnabled(row.ok);
  labStatus->setText(QString::fromLatin1(row.text));
  setWindowTitle(platform::NamesToQString(caption));  // "Repair Console: <name>"
  chkIgnoreWarn->setChecked(ignoreWarnings);
  // The status wraps onto as many lines as it needs: the window grows to hold them.
  layout()->activate();
  // Only ever grows the window. If the layout needs 430 pixels at the present width and the window
  // is 400 high, it becomes 430; if it needs 300, it stays at 400. The layout is activated first
  // so that the new status text counts in the measure.
  if (layout()->hasHeightForWidth()) resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
}

// Runs at the first Hang only, so the position is worked out once, from the size the dialog has by
// then. With a host at left 100 and 1000 wide and a dialog 600 wide, left becomes 100 + 500 - 300
// = 300. An empty host rectangle leaves the dialog where it is.
void dlgChoice::Form_Load() {
  loaded_ = true;
  const QRect host = platform::Windows::Rect(platform::Windows::FindByCaption(platform::ToQString(HostCaption)));
  if (!host.isEmpty())
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(QPoint(host.left() + host.width() / 2 - width() / 2, host.top() + host.height() / 2 - height() / 2),
                            frameGeometry().size()));
  platform::Windows::SetTopmost(this, true);
}

int dlgChoice::Hang() {
  if (!loaded_) Form_Load();
  // Cancel is the answer until choose stores another, so a console closed by any route other than
  // a choice button refuses the file.
  choice_ = modOpen::ChooseCancel;
  QJsonArray findings;
  for (int i = 0; i < lstChoice->count(); ++i) findings.append(lstChoice->item(i)->text());
  QStringList enabled;
  for (QPushButton* b : {cmdAuto, cmdManual, cmdCancel, cmdOK})
    if (b->isEnabled()) enabled << b->text();
  // A value means that a script answers in place of the user, and the dialog is then never shown.
  // The script is handed the enabled captions and the findings along with the request.
  const std::optional<platform::ScriptedActions> press = platform::TakeScriptedActions(
      platform::MsgBoxScriptVar, platform::MsgBoxLogVar, QJsonObject{{"form", "dlgChoice"}, {"title", windowTitle()}, {"prompt", labStatus->text()},
                                               {"buttons", QJsonArray::fromStringList(enabled)},
                                               {"findings", findings}});
  if (press) {
    // A scripted press of a button that is not enabled, or no answer left, closes the console.
    for (QPushButton* b : {cmdAuto, cmdManual, cmdCancel, cmdOK})
      if (b->isEnabled() && press->press.compare(b->text(), Qt::CaseInsensitive) == 0) b->click();
    // click() runs the connected lambda before it returns, so choice_ already holds the pressed
    // button's code here. Help is not among the buttons tried, so a script cannot press it.
    return choice_;
  }
  setWindowModality(Qt::ApplicationModal);
  exec();
  return choice_;
}

// The choice is stored before the dialog closes because Hang reads it as soon as exec returns.
// done does not pass through reject, which would put Cancel back.
void dlgChoice::choose(int choice) {
  choice_ = choice;
  hide();
  done(QDialog::Accepted);
}

void dlgChoice::closeEvent(QCloseEvent* event) {
  choice_ = modOpen::ChooseCancel;
  QDialog::closeEvent(event);
}

void dlgChoice::reject() {
  choice_ = modOpen::ChooseCancel;
  QDialog::reject();
}

void dlgChoice::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::RepairConsole); }

void dlgChoice::chkIgnoreWarn_Click() {
  // A click made by code while the console is not on screen changes no setting.
  if (!isVisible()) return;
  if (chkIgnoreWarn->isChecked()) {
    // Written at once, as text, and independent of how the console is left: a later Cancel does
    // not undo it.
    platform::SaveSetting("VeldraDesk", "Unfurlor", "IgnoreWarnings", "True");
    rt::MsgBox("Warnings can be turned back on from Tools->Global System Settings Menu", rt::vbOKOnly,
               "Ignoring Warnings.");
  } else {
    platform::SaveSetting("VeldraDesk", "Unfurlor", "IgnoreWarnings", "False");
  }
}
