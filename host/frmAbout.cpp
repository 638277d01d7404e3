#include "host/frmAbout.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMouseEvent>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "host/VeldraMainDialogs.h"
#include "host/VeldraVersion.h"
#include "reportkit/frmReport.h"
#include "host/frmSysInfo.h"
#include "platform/QtText.h"
#include "platform/RtfText.h"
#include "platform/WebAddress.h"
#include "runtime/Convert.h"

using VeldraMain::PathToQString;
using VeldraMain::TwipsRect;

// ---- About box -----------------------------------------------------------------------------------

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  VeldraMain::MakeFixedDialog(this, 6900, 6195);
  LEAD1 = new platform::ImageControl(this);
  LEAD1->move(TwipsRect(120, 60, 0, 0).topLeft());
  LEAD1->SetSizeTwips(5235, 1095);
  LEAD1->setFocusPolicy(Qt::NoFocus);
  cmdOk = new QPushButton(QStringLiteral("Close"), this);
  cmdOk->setGeometry(TwipsRect(5520, 60, 1272, 312));
  cmdOk->setDefault(true);
  cmdSysInfo = new QPushButton(QStringLiteral("System Info..."), this);
  cmdSysInfo->setGeometry(TwipsRect(5520, 480, 1272, 312));
  cmdSysInfo->setAutoDefault(false);
  auto label = [this](int top, int width, int height) {
    auto* l = new QLabel(this);
    l->setGeometry(TwipsRect(120, top, width, height));
    return l;
  };
  labProductName = label(1260, 6675, 195);
  labVersion = label(1500, 6675, 195);
  labCopyright = label(1740, 6675, 195);
  labOther = label(2040, 6615, 435);
  QFont small(QStringLiteral("Arial"));
  small.setPointSizeF(6.75);
  labOther->setFont(small);
  labOther->setWordWrap(true);
  labOther->setText(QStringLiteral(
      "Portions of this program use software of other makers under their licences; their names and marks "
      "remain the property of their owners."));
  labCreditsLink = label(2580, 6615, 195);
  labCreditsLink->setText(QStringLiteral("View Software Credits (online)"));
  labCreditsLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  labCreditsLink->setCursor(Qt::PointingHandCursor);
  rtfAbout = new QTextEdit(this);
  rtfAbout->hide();
  labLicenseAgreement = label(4980, 6615, 195);
  labLicenseAgreement->setText(QStringLiteral("View the End-user License Agreement"));
  labLicenseAgreement->setStyleSheet(QStringLiteral("text-decoration: underline;"));
  labLicenseAgreement->setCursor(Qt::PointingHandCursor);
  labWarning = label(5280, 6615, 855);
  labWarning->setWordWrap(true);
  QFont warning = labWarning->font();
  warning.setPointSizeF(7.5);
  labWarning->setFont(warning);
  labWarning->setText(QStringLiteral(
      "Warning: this computer program is protected by copyright law and international treaties. Unauthorized "
      "reproduction or distribution of this program, or any portion of it, may result in severe civil and "
      "criminal penalties, and will be prosecuted to the maximum extent possible under the law."));
  labCreditsLink->installEventFilter(this);
  labLicenseAgreement->installEventFilter(this);
  connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
  VeldraMain::FitFixedDialog(this);
  if (parent) {
    const QRect p = parent->frameGeometry();
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(QPoint(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2), size()));
  } else {
    VeldraMain::CentreOnScreen(this);
  }
  Form_Load();
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == labCreditsLink) labCreditsLink_Click();
    else if (watched == labLicenseAgreement) labLicenseAgreement_Click();
  }
  return QDialog::eventFilter(watched, event);
}

QString frmAbout::VersionText(int major, int minor, int revision) {
  return QString::fromStdString("Version: " + rt::Str(major) + "." + rt::CStr(minor) + "  Revision: " + rt::Str(revision));
}

// A splash picture that cannot be shown leaves the box empty, without a message.
void frmAbout::msbLoadBMP() {
  const std::string& file = VeldraMain::gSplashFile;
  if (file.empty() || ToolFrame::gfnFileExists(file) == 0) return;
  QSize size;
  if (!platform::ImageControl::ReadImageSize(PathToQString(file), size)) return;
  const QSizeF drawn = platform::ImageControl::FitTopLeft(size.width(), size.height(), LEAD1->ScaleWidthTwips(),
                                                          LEAD1->ScaleHeightTwips());
  if (drawn.isEmpty() || !LEAD1->Load(PathToQString(file))) return;
  LEAD1->SetDestinationTwips(QRectF(QPointF(0, 0), drawn), QRectF(QPointF(0, 0), drawn));
  LEAD1->update();
}

void frmAbout::Form_Load() {
  msbLoadBMP();
  // A missing or unreadable agreement says so in its place; the box is still shown.
  QFile licence(PathToQString(VeldraMain::gLicenseAgreementFile));
  if (!VeldraMain::gLicenseAgreementFile.empty() && licence.open(QIODevice::ReadOnly))
    platform::RtfToDocument(licence.read(16 * 1024 * 1024), *rtfAbout->document());
  else
    rtfAbout->setPlainText(QStringLiteral("The licence agreement ") + licence.fileName() +
                           QStringLiteral(" is missing."));
  setWindowTitle(QStringLiteral("About "));
  labProductName->setText(platform::ToQString(VeldraMain::gProductName));
  labVersion->setText(VersionText(VeldraMain::kVersionMajor, VeldraMain::kVersionMinor, VeldraMain::kVersionRevision));
  labCopyright->setText(QString::fromLatin1(VeldraMain::kLegalCopyright));
}

void frmAbout::cmdOk_Click() { accept(); }

void frmAbout::cmdSysInfo_Click() {
  frmSysInfo info(this);
  info.exec();
}

QString frmAbout::CreditsAddress() {
  QUrl site = platform::CheckedWebAddress(QString::fromStdString(VeldraMain::gHomePageURL));
  if (!site.isValid()) return {};
  site.setPath(QStringLiteral("/index.php"));
  site.setQuery(QStringLiteral("id=125"));
  site.setFragment({});
  return site.toString();
}

void frmAbout::labCreditsLink_Click() { platform::OpenWebAddress(CreditsAddress()); }

void frmAbout::labLicenseAgreement_Click() {
  frmReport report(this);
  report.setWindowTitle(QStringLiteral("End-User License Agreement"));
  report.rtfReport->setDocument(rtfAbout->document()->clone(report.rtfReport));
  report.exec();
}

// ---- File information ----------------------------------------------------------------------------

frmFileInfo::frmFileInfo(const std::vector<int>& selectedRows, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("File Information"));
  VeldraMain::MakeFixedDialog(this, 9630, 1965);
  fraTool = new QGroupBox(QStringLiteral("File Information"), this);
  fraTool->setGeometry(TwipsRect(60, 0, 8100, 1860));
  txtFileInfo = new QPlainTextEdit(fraTool);
  txtFileInfo->setGeometry(TwipsRect(120, 240, 7812, 1512));
  txtFileInfo->setReadOnly(true);
  txtFileInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFileInfo->setBackgroundRole(QPalette::Button);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setGeometry(TwipsRect(8280, 120, 1212, 312));
  connect(cmdClose, &QPushButton::clicked, this, &frmFileInfo::cmdClose_Click);
  VeldraMain::FitFixedDialog(this);
  VeldraMain::CentreOnScreen(this);
  msbFileInfo(selectedRows);
}

void frmFileInfo::msbFileInfo(const std::vector<int>& selectedRows) {
  using VeldraMain::LoadedRecords;
  using VeldraMain::ScratchRecords;
  ScratchRecords.ReDim(0);
  int index = 0;
  for (int row : selectedRows)
    if (row + 1 >= 1 && row + 1 <= LoadedRecords.UBound() && (index == 0 || row + 1 < index)) index = row + 1;
  if (index == 0) {
    txtFileInfo->clear();
    return;
  }
  // The copy mirrors what the other windows read; the text needs only the name and saved mark.
  try {
    ToolFrame::gsbCopyRecord(LoadedRecords, index, ScratchRecords, 1, 0);
  } catch (...) {
    ScratchRecords.ReDim(0);
  }
  const PhotometricRecord& r = LoadedRecords(index);
  QString text;
  const QFileInfo info(PathToQString(r.Filename));
  if (ToolFrame::gfnFileExists(r.Filename) != 0 && info.isFile()) {
    text = QStringLiteral("Filename: ") + PathToQString(r.Filename) + QStringLiteral("\r\n") +
           QStringLiteral("Last Modified: ") + QLocale::system().toString(info.lastModified(), QLocale::ShortFormat) +
           QStringLiteral("\r\n") + QStringLiteral("File Size: ") +
           QString::fromStdString(rt::Str(static_cast<long long>(info.size()))) + QStringLiteral(" bytes");
    if (r.Saved == 0)
      text += QStringLiteral("\r\nNote: This file has been modified and has not been saved.\r\n"
                             "Displayed File Information is for the saved version of the file.");
  } else {
    text = QStringLiteral("No file information available - Data has not been saved.");
  }
  txtFileInfo->setPlainText(text);
}

void frmFileInfo::cmdClose_Click() { accept(); }

// ---- Closing notice ------------------------------------------------------------------------------

frmShutDown::frmShutDown(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setFixedSize(TwipsRect(0, 0, 7380, 675).size());
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
  setPalette(pal);
  Label1 = new QLabel(QStringLiteral("Program is closing, please wait..."), this);
  Label1->setGeometry(TwipsRect(360, 120, 6615, 435));
  Label1->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSize(18);
  f.setBold(true);
  Label1->setFont(f);
  VeldraMain::FitFixedDialog(this);
  Form_Load(owner);
}

void frmShutDown::Form_Load(QWidget* owner) {
  if (!owner) return;
  const QWidget* pane = owner->findChild<QWidget*>(QStringLiteral("picDisplay"));
  const double offset = pane ? std::nearbyint(double(pane->width()) * 15) : 0;
  VeldraMain::gsbCentreForm(this, owner, int(offset));
}
