/*
 * Puts two preferences on a small fixed-size dialog: what a change of lamp values does to the
 * photometric data, and whether work starts on the original or a copy. The constructor builds and
 * connects the controls and ends by loading the stored settings, so a new dialog agrees with the
 * store before it is shown. Loading also sets the editing window's Work On buttons and lamp hints,
 * so that window's controls must exist first. The lamp choice goes into EditCore::LampMode as soon
 * as it is made, while the Work On choice reaches EditCore on OK, just before both are saved.
 */
#include "tools/edit/dlgSettings.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/FormSize.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "tools/edit/EditCore.h"
#include "tools/edit/frmEdit.h"

namespace {
int tw(int twips) { return platform::TwipsToPixels(twips); }
}  // namespace

dlgSettings::dlgSettings(frmEdit& form) : QDialog(&form), form_(form) {
  setWindowTitle(QStringLiteral("Edit Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("dlgSettings"));
  Frame1 = new QGroupBox(QStringLiteral("Lamp modifications"), this);
  Frame1->setGeometry(tw(60), tw(0), tw(2955), tw(1095));
  labChange = new QLabel(QStringLiteral("Changing Lamp / Lumen Values:"), Frame1);
  labChange->setGeometry(tw(120), tw(300), tw(2655), tw(255));
  cmbCandela = new QComboBox(Frame1);
  cmbCandela->setGeometry(tw(120), tw(600), tw(2355), tw(315));
  fraWorkOn = new QGroupBox(QStringLiteral("When Starting, Work On"), this);
  fraWorkOn->setGeometry(tw(60), tw(1140), tw(2955), tw(855));
  rdoOriginal = new QRadioButton(QStringLiteral("Original"), fraWorkOn);
  rdoOriginal->setGeometry(tw(420), tw(240), tw(1095), tw(255));
  rdoCopy = new QRadioButton(QStringLiteral("Copy"), fraWorkOn);
  rdoCopy->setGeometry(tw(420), tw(540), tw(975), tw(195));
  // Neither option is set until the store names one; the group lets both be clear.
  auto* group = new QButtonGroup(this);
  group->addButton(rdoOriginal);
  group->addButton(rdoCopy);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(tw(3180), tw(60), tw(1215), tw(315));
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(tw(3180), tw(480), tw(1215), tw(315));
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdHelp->setGeometry(tw(3180), tw(960), tw(1215), tw(312));
  // Scripted actions find the controls by these object names, so a script depends on their
  // spelling.
  const std::pair<QWidget*, const char*> names[] = {{cmbCandela, "cmbCandela"}, {rdoOriginal, "rdoOriginal"},
                                                    {rdoCopy, "rdoCopy"},       {OKButton, "OKButton"},
                                                    {CancelButton, "CancelButton"}, {cmdHelp, "cmdHelp"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));
  platform::StartAtDesignSize(*this, 4470, 2055, true);
  platform::CentreOnScreen(this);

  connect(cmbCandela, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbCandela_Click(); });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  Form_Load();
}

void dlgSettings::Form_Load() {
  EditCore::gsbLoadSettings();
  // The handler is already connected here. Unblocked, the first addItem would make item 0 current,
  // cmbCandela_Click would write 0 into LampMode, and a stored 2 would be lost before
  // setCurrentIndex reads it.
  const QSignalBlocker quiet(cmbCandela);
  cmbCandela->clear();
  // The position in this list is the value of LampMode: 0 rescales the multiplier, 1 the candela
  // values, 2 neither. A new entry belongs at the end, or stored choices change their meaning.
  for (const char* item : {"Scales Candela Multiplier", "Scales Candela Values", "has No Effect"})
    cmbCandela->addItem(QLatin1String(item));
  cmbCandela->setCurrentIndex(EditCore::LampMode);
  // The selection made from the store shows its hints as a chosen one does.
  cmbCandela_Click();
  // 0 means the original and 1 a copy; with another value the buttons stay as they are. The
  // window's own pair is set along with the dialog's, as cmdOk_Click and cmdRefresh_Click read
  // that one.
  if (EditCore::StartWorkOn == 0) rdoOriginal->setChecked(true), form_.rdoOriginal->setChecked(true);
  if (EditCore::StartWorkOn == 1) rdoCopy->setChecked(true), form_.rdoCopy->setChecked(true);
}

void dlgSettings::cmbCandela_Click() {
  const int item = cmbCandela->currentIndex();
  // The rescaling reads the choice at each lamp change, so it holds at once, after Cancel too.
  EditCore::LampMode = item;
  if (item < 0) return;  // no item: the hints stay as they are
  form_.ShowLampHints(item == 0, item == 1);
}

void dlgSettings::OKButton_Click() {
  // Whatever is not a checked Original counts as a copy, also when neither button is set. The
  // assignment has to come before the save, which takes no arguments.
  EditCore::SettingsWorkOnCopy = !rdoOriginal->isChecked();
  EditCore::gsbSaveSettings();
  hide();
  done(QDialog::Accepted);
}

void dlgSettings::CancelButton_Click() {
  hide();
  done(QDialog::Rejected);
}

void dlgSettings::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::EditSettings); }

// A script in use takes the place of the modal loop: it gets the state gathered here, its actions
// are applied to the controls, and exec is not reached.
void dlgSettings::ShowModal() {
  QJsonObject shown{{"form", "dlgSettings"},
                    {"title", windowTitle()},
                    {"selected", cmbCandela->currentText()},
                    {"original", rdoOriginal->isChecked()},
                    {"copy", rdoCopy->isChecked()}};
  if (const auto actions = platform::TakeScriptedActions(platform::MsgBoxScriptVar, platform::MsgBoxLogVar, shown)) {
    // A used-up script, or a press of no button, leaves the dialog hidden as Cancel does.
    platform::ApplyScriptedActions(this, *actions);
    return;
  }
  setWindowModality(Qt::ApplicationModal);
  exec();
}

void dlgSettings::reject() {
  // Esc acts as Cancel: hidden, not unloaded.
  CancelButton_Click();
}

// The base handler calls reject on a visible dialog, so the close box runs the Cancel code too.
// The flag makes frmEdit::Settings build a new dialog next time.
void dlgSettings::closeEvent(QCloseEvent* event) {
  unloaded_ = true;  // the close box unloads; the next opening loads it again
  QDialog::closeEvent(event);
}
