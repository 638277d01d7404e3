#include "host/frmHint.h"

#include <QCloseEvent>
#include <algorithm>
#include <QPalette>

#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "host/VeldraMainDialogs.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"

using VeldraMain::TwipsRect;

namespace {
constexpr const char* kApp = VeldraMain::SettingsApplication;
constexpr int kWidth = 7815, kHeight = 5445;  // twips
}  // namespace

frmHint::frmHint(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmHint"));
  setWindowTitle(QStringLiteral("Hint"));
  // A fixed tool window: no minimise or maximise button, no task-bar button.
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
  setModal(false);

  fraHint = new QGroupBox(this);
  fraHint->setGeometry(TwipsRect(60, 0, 7695, 4815));
  txtHint = new QPlainTextEdit(fraHint);
  txtHint->setGeometry(TwipsRect(120, 180, 7455, 4575));
  txtHint->setReadOnly(true);
  txtHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtHint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette p = txtHint->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Button));
  txtHint->setPalette(p);

  chkHint = new QCheckBox(QStringLiteral("Ok, I understand completely, please don't show this message any more"), this);
  chkHint->setGeometry(TwipsRect(120, 4935, 6360, 255));
  cmdOk = new QPushButton(QStringLiteral("Close"), this);
  cmdOk->setGeometry(TwipsRect(6540, 4890, 1215, 375));
  cmdOk->setAutoDefault(false);
  connect(cmdOk, &QPushButton::clicked, this, &frmHint::cmdOk_Click);
  // The check box's sentence reads whole in this desktop's font: the box takes the width it
  // needs, "Close" moves beside it and the window, its frame and the text box widen with them.
  const int gap = platform::TwipsToPixels(60);
  chkHint->resize(std::max(chkHint->width(), chkHint->sizeHint().width()), chkHint->height());
  cmdOk->move(std::max(cmdOk->x(), chkHint->geometry().right() + 1 + gap), cmdOk->y());
  const int wide = std::max(width(), cmdOk->geometry().right() + 1 + gap);
  if (wide > width()) {
    setFixedWidth(wide);
    fraHint->resize(wide - 2 * fraHint->x(), fraHint->height());
    txtHint->resize(fraHint->width() - 2 * txtHint->x(), txtHint->height());
  }
  VeldraMain::FitFixedDialog(this);
  Form_Load();
}

void frmHint::SetHintText(const std::string& text) {
  QString t = platform::ToQString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txtHint->setPlainText(t);
}

// Always on top, centred on the main window by the outer sizes of both.
void frmHint::Form_Load() {
  platform::Windows::SetTopmost(this, true);
  QWidget* main = VeldraMain::gfnMainWindow();
  if (!main) return;
  const QRect m = main->frameGeometry();
  const QRect h = frameGeometry();
  // Kept on the screen when the window it is centred over is smaller or lies near an edge.
  move(platform::OnScreen(QPoint(m.width() / 2 - h.width() / 2 + m.x(), m.height() / 2 - h.height() / 2 + m.y()), h.size()));
}

void frmHint::msbStoreChoice() {
  if (!chkHint->isChecked()) return;
  platform::SaveSetting(kApp, "Hints", std::to_string(VeldraMain::gHintNumber), "False");
  // The reminder is due unless it has been given.
  if (rt::UCase(rt::Trim(platform::GetSetting(kApp, "Hints", "ShowReactivateMsg", "True"))) != "FALSE") {
    platform::MsgBox(QStringLiteral("You have selected to deactivate this hint. Hints can be activated using "
                                    "Tool-Global System Settings. This is your only reminder!"),
                     rt::vbInformation, QString(), this);
    platform::SaveSetting(kApp, "Hints", "ShowReactivateMsg", "False");
  }
}

void frmHint::cmdOk_Click() {
  if (unloading_) return;
  unloading_ = true;
  msbStoreChoice();
  close();
}

void frmHint::reject() { cmdOk_Click(); }

// The close box: the same as "Close"; "Close" itself does not come through here a second time.
void frmHint::closeEvent(QCloseEvent* event) {
  if (!unloading_) {
    unloading_ = true;
    msbStoreChoice();
  }
  event->accept();
}
