#include "host/frmGlobalSystemSettings.h"

#include <QCloseEvent>
#include <cmath>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "reportkit/frmBanner.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "runtime/MessageHook.h"

using VeldraMain::PathToQString;
using VeldraMain::TwipsRect;

namespace {
constexpr const char* kApp = VeldraMain::SettingsApplication;

// A stored flag that does not read as a boolean counts as its default.
bool readBool(const char* section, const char* key, bool defaultValue) {
  const std::string v = platform::GetSetting(kApp, section, key, defaultValue ? "True" : "False");
  QString t = QString::fromStdString(v).trimmed();
  if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double n = t.toDouble(&ok);
  return ok ? n != 0 : defaultValue;
}

// A stored code that does not read as a 16-bit whole number counts as 0.
int readCode(const char* key) {
  const QString t = QString::fromStdString(platform::GetSetting(kApp, "VeldraDesk", key, "0")).trimmed();
  bool ok = false;
  const double n = t.toDouble(&ok);
  if (!ok || !std::isfinite(n)) return 0;
  const double r = std::nearbyint(n);
  return (r < -32768 || r > 32767) ? 0 : int(r);
}
}  // namespace

frmGlobalSystemSettings::frmGlobalSystemSettings(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Global System Settings"));
  VeldraMain::MakeFixedDialog(this, 4965, 2985);

  fraGeneral = new QGroupBox(QStringLiteral("General"), this);
  fraGeneral->setGeometry(TwipsRect(60, 0, 3375, 780));
  chkOpenSuppressWarnings = new QCheckBox(QStringLiteral("Open Tool - Ignore Warnings"), fraGeneral);
  chkOpenSuppressWarnings->setGeometry(TwipsRect(120, 210, 3135, 240));
  cmdActivateHints = new QPushButton(QStringLiteral("Activate Hints"), fraGeneral);
  cmdActivateHints->setGeometry(TwipsRect(120, 465, 1455, 270));

  fraBanner = new QGroupBox(QStringLiteral("Banner (Click To Change)"), this);
  fraBanner->setGeometry(TwipsRect(60, 810, 3375, 960));
  LEAD1 = new platform::ImageControl(fraBanner);
  LEAD1->move(TwipsRect(120, 240, 0, 0).topLeft());
  LEAD1->SetSizeTwips(3135, 615);
  LEAD1->setCursor(Qt::PointingHandCursor);

  fraUnits = new QGroupBox(QStringLiteral("Units"), this);
  fraUnits->setGeometry(TwipsRect(60, 1800, 3375, 1125));
  lblInput = new QLabel(QStringLiteral("Input"), fraUnits);
  lblInput->setGeometry(TwipsRect(120, 300, 600, 240));
  lblOutput = new QLabel(QStringLiteral("Output"), fraUnits);
  lblOutput->setGeometry(TwipsRect(120, 690, 600, 240));
  // Each pair in a borderless frame of its own, so that the pairs are separate groups.
  fraInput = new QGroupBox(fraUnits);
  fraInput->setFlat(true);
  fraInput->setStyleSheet(QStringLiteral("QGroupBox{border:0;margin:0;padding:0}"));
  fraInput->setGeometry(TwipsRect(780, 240, 2475, 360));
  optFt = new QRadioButton(QStringLiteral("Feet"), fraInput);
  optFt->setGeometry(TwipsRect(0, 60, 1100, 240));
  optMeters = new QRadioButton(QStringLiteral("Meters"), fraInput);
  optMeters->setGeometry(TwipsRect(1200, 60, 1200, 240));
  fraOutput = new QGroupBox(fraUnits);
  fraOutput->setFlat(true);
  fraOutput->setStyleSheet(QStringLiteral("QGroupBox{border:0;margin:0;padding:0}"));
  fraOutput->setGeometry(TwipsRect(780, 630, 2475, 360));
  optFc = new QRadioButton(QStringLiteral("Fc"), fraOutput);
  optFc->setGeometry(TwipsRect(0, 60, 1100, 240));
  optLux = new QRadioButton(QStringLiteral("Lux"), fraOutput);
  optLux->setGeometry(TwipsRect(1200, 60, 1200, 240));
  optFt->setChecked(true);
  optFc->setChecked(true);

  auto button = [this](const char* caption, int top) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setGeometry(TwipsRect(3555, top, 1272, 312));
    b->setAutoDefault(false);
    return b;
  };
  cmdOk = button("Ok", 90);
  cmdCancel = button("Cancel", 510);
  cmdHelp = button("Help", 930);

  connect(cmdOk, &QPushButton::clicked, this, &frmGlobalSystemSettings::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmGlobalSystemSettings::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmGlobalSystemSettings::cmdHelp_Click);
  connect(cmdActivateHints, &QPushButton::clicked, this, &frmGlobalSystemSettings::cmdActivateHints_Click);
  connect(LEAD1, &platform::ImageControl::leftButtonClicked, this, &frmGlobalSystemSettings::LEAD1_Click);
  VeldraMain::FitFixedDialog(this);
  VeldraMain::CentreOnScreen(this);
  msbSetSettings();
}

void frmGlobalSystemSettings::msbSetSettings() {
  ignoreWarnings_ = readBool("Unfurlor", "IgnoreWarnings", false);
  chkOpenSuppressWarnings->setChecked(ignoreWarnings_);
  VeldraMain::gBannerFilename = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-Banner.jpg";
  VeldraMain::gBannerFilename = platform::GetSetting(kApp, "VeldraDesk", "BannerFilename", VeldraMain::gBannerFilename);
  inputUnits_ = readCode("InputUnits");
  (inputUnits_ != 0 ? optMeters : optFt)->setChecked(true);
  outputUnits_ = readCode("OutputUnits");
  (outputUnits_ != 0 ? optLux : optFc)->setChecked(true);
  previewWidth_ = std::nearbyint(LEAD1->WidthTwips());
  previewHeight_ = std::nearbyint(LEAD1->HeightTwips());
  msbLoadImage(VeldraMain::gBannerFilename);
}

// The preview keeps its size; the picture sits in its top-left corner.
void frmGlobalSystemSettings::msbLoadImage(const std::string& fileName) {
  LEAD1->SetSizeTwips(previewWidth_, previewHeight_);
  if (ToolFrame::gfnFileExists(fileName) != 0 && !fileName.empty()) {
    const QString path = PathToQString(fileName);
    QSize size;
    if (!platform::ImageControl::ReadImageSize(path, size) || size.width() <= 0 || size.height() <= 0 ||
        !LEAD1->Load(path)) {
      platform::MsgBox(QStringLiteral("Unable to load selected image, please select another image."),
                       rt::vbExclamation + rt::vbSystemModal, QStringLiteral("Create Vuvurarar"), this);
      return;
    }
    const QSizeF drawn = platform::ImageControl::FitTopLeft(size.width(), size.height(), LEAD1->ScaleWidthTwips(),
                                                            LEAD1->ScaleHeightTwips());
    LEAD1->SetDestinationTwips(QRectF(QPointF(0, 0), drawn), QRectF(QPointF(0, 0), drawn));
  } else {
    LEAD1->ClearPicture();
    LEAD1->ClearDestination();
  }
  LEAD1->update();
}

void frmGlobalSystemSettings::LEAD1_Click() {
  frmBanner banner(this);
  banner.exec();
  if (VeldraMain::gDialogCancelled) return;
  previewWidth_ = std::nearbyint(LEAD1->WidthTwips());
  previewHeight_ = std::nearbyint(LEAD1->HeightTwips());
  msbLoadImage(VeldraMain::gBannerFilename);
}

void frmGlobalSystemSettings::cmdActivateHints_Click() {
  for (int hint = 1; hint <= kHintCount; ++hint) platform::SaveSetting(kApp, "Hints", std::to_string(hint), "True");
  platform::MsgBox(QStringLiteral("All hints have been activated."), rt::vbInformation, QStringLiteral("Hints"), this);
}

void frmGlobalSystemSettings::cmdOk_Click() {
  ignoreWarnings_ = chkOpenSuppressWarnings->isChecked();
  inputUnits_ = optFt->isChecked() ? 0 : 2;
  outputUnits_ = optFc->isChecked() ? 0 : 1;
  platform::SaveSetting(kApp, "Unfurlor", "IgnoreWarnings", ignoreWarnings_ ? "True" : "False");
  platform::SaveSetting(kApp, "VeldraDesk", "BannerFilename", VeldraMain::gBannerFilename);
  platform::SaveSetting(kApp, "VeldraDesk", "InputUnits", std::to_string(inputUnits_));
  platform::SaveSetting(kApp, "VeldraDesk", "OutputUnits", std::to_string(outputUnits_));
  VeldraMain::gDialogCancelled = false;
  unloading_ = true;
  accept();
}

void frmGlobalSystemSettings::cmdCancel_Click() {
  VeldraMain::gDialogCancelled = true;
  unloading_ = true;
  QDialog::reject();
}

void frmGlobalSystemSettings::reject() {
  if (!unloading_) cmdCancel_Click();
}

void frmGlobalSystemSettings::closeEvent(QCloseEvent* event) {
  if (!unloading_) cmdCancel_Click();
  event->accept();
}

void frmGlobalSystemSettings::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::GlobalSettings); }
