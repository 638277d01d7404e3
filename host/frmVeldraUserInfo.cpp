#include "host/frmVeldraUserInfo.h"

#include <QStyle>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"

using VeldraMain::TwipsRect;

namespace {
constexpr const char* kApp = VeldraMain::SettingsApplication;
constexpr const char* kSection = "Startup";

QString stored(const char* key) {
  // Line breaks are stored as CR LF; the boxes hold LF.
  return platform::ToQString(platform::GetSetting(kApp, kSection, key, "")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
void store(const char* key, QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\n'), QStringLiteral("\r\n"));
  platform::SaveSetting(kApp, kSection, key, platform::FromQString(text));
}
}  // namespace

frmVeldraUserInfo::frmVeldraUserInfo(QWidget* parent) : QDialog(parent) {
  // A fixed dialog without a window-menu box: no close button, and Esc does not close it.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(TwipsRect(0, 0, 7290, 5565).size());

  imgInfo = new QLabel(this);
  imgInfo->setGeometry(TwipsRect(120, 120, 480, 480));
  imgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  lblImportant = new QLabel(QStringLiteral("This information is important, please be complete and accurate."), this);
  lblImportant->setGeometry(TwipsRect(720, 240, 5000, 255));

  fraUserInfo = new QGroupBox(QStringLiteral("User Information"), this);
  fraUserInfo->setGeometry(TwipsRect(120, 720, 5655, 4725));
  struct Row {
    const char* label;
    int height;
  };
  const Row rows[7] = {{"Name", 300}, {"Company Name", 600}, {"Mailing Address", 900}, {"Voice Number", 300},
                       {"Fax Number", 300}, {"Email Address", 300}, {"MRW User Number", 300}};
  QWidget* boxes[7];
  txtName = new QLineEdit(fraUserInfo);
  txtCompanyName = new QPlainTextEdit(fraUserInfo);
  txtAddress = new QPlainTextEdit(fraUserInfo);
  txtVoiceNumber = new QLineEdit(fraUserInfo);
  txtFaxNumber = new QLineEdit(fraUserInfo);
  txtEmail = new QLineEdit(fraUserInfo);
  txtUserNumber = new QLineEdit(fraUserInfo);
  boxes[0] = txtName;
  boxes[1] = txtCompanyName;
  boxes[2] = txtAddress;
  boxes[3] = txtVoiceNumber;
  boxes[4] = txtFaxNumber;
  boxes[5] = txtEmail;
  boxes[6] = txtUserNumber;
  int top = 300;
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(QString::fromLatin1(rows[i].label), fraUserInfo);
    l->setGeometry(TwipsRect(120, top + 30, 1600, 255));
    boxes[i]->setGeometry(TwipsRect(1800, top, 3735, rows[i].height));
    l->setBuddy(boxes[i]);
    top += rows[i].height + 90;
  }
  txtCompanyName->setTabChangesFocus(true);
  txtAddress->setTabChangesFocus(true);

  auto button = [this](const char* caption, int y) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setGeometry(TwipsRect(5895, y, 1212, 312));
    b->setAutoDefault(false);
    return b;
  };
  cmdOk = button("Ok", 780);
  cmdCancel = button("Cancel", 1200);
  cmdHelp = button("Help", 1620);
  connect(cmdOk, &QPushButton::clicked, this, &frmVeldraUserInfo::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmVeldraUserInfo::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmVeldraUserInfo::cmdHelp_Click);
  VeldraMain::FitFixedDialog(this);
  VeldraMain::CentreOnScreen(this);
  Form_Load();
}

void frmVeldraUserInfo::Form_Load() {
  setWindowTitle(platform::ToQString(VeldraMain::gProductName) + QStringLiteral(" User Information"));
  txtName->setText(stored("UserName"));
  txtCompanyName->setPlainText(stored("UserCompanyName"));
  txtAddress->setPlainText(stored("UserAddress"));
  txtVoiceNumber->setText(stored("UserVoicePhone"));
  txtFaxNumber->setText(stored("UserFaxNumber"));
  txtEmail->setText(stored("UserEmail"));
  txtUserNumber->setText(stored("UserNumber"));
}

void frmVeldraUserInfo::cmdOk_Click() {
  store("UserName", txtName->text());
  store("UserCompanyName", txtCompanyName->toPlainText());
  store("UserAddress", txtAddress->toPlainText());
  store("UserVoicePhone", txtVoiceNumber->text());
  store("UserFaxNumber", txtFaxNumber->text());
  store("UserEmail", txtEmail->text());
  store("UserNumber", txtUserNumber->text());
  accept();
}

void frmVeldraUserInfo::cmdCancel_Click() { reject(); }

void frmVeldraUserInfo::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::UserInfo); }
