/*
 * Keeps one settings dialog for the report banner and the four tumble speeds of the 3D view. The
 * values in force live in Compare's variables: the constructor sets the sliders from them, a mouse
 * release or OK writes them back, and OK also stores the speeds. The banner takes its own path,
 * being stored and redrawn as soon as the picker reports a choice, independently of this dialog's
 * OK.
 */
#include "tools/compare/frmSettings.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/ImageControl.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "reportkit/frmBanner.h"
#include "tools/compare/Compare.h"

using platform::TwipsRect;

namespace {
// A QPointer turns null when the dialog is deleted, also by its owner, so Exists() stays right and
// Instance() builds a new one instead of using a dead pointer.
QPointer<frmSettings> gInstance;
constexpr long kHelpTopic = HelpTopics::CompareSettings;
constexpr long kBannerHelpTopic = HelpTopics::Banner;
// Same order as speeds() and the sliders: one index picks the slider, the variable and the key, so
// a change of order must be made in all of them.
const char* const kSpeedKeys[4] = {"Orient", "Tilt", "Roll", "Spin"};
}  // namespace

// Returns the addresses of the variables themselves, so writing through an entry changes the speed
// in force at once.
std::array<int*, 4> frmSettings::speeds() {
  return {&Compare::TumbleOrient, &Compare::TumbleTilt, &Compare::TumbleRoll, &Compare::TumbleSpin};
}

// The owner counts only for the call that creates the dialog; later calls return the existing one
// and ignore it.
frmSettings& frmSettings::Instance(QWidget* owner) {
  if (!gInstance) gInstance = new frmSettings(owner);
  return *gInstance;
}

bool frmSettings::Exists() { return !gInstance.isNull(); }

void frmSettings::Unload() { delete gInstance.data(); }

frmSettings::frmSettings(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  platform::MakeFixedDialog(this, 8355, 4335);
  Frame1 = new QGroupBox(QStringLiteral("Report Banner"), this);
  Frame1->setGeometry(TwipsRect(120, 60, 6735, 1935));
  Label1 = new QLabel(QStringLiteral("Click banner to select file:"), Frame1);
  Label1->setGeometry(TwipsRect(120, 240, 3000, 255));
  LEAD1 = new platform::ImageControl(Frame1);
  LEAD1->setObjectName(QStringLiteral("LEAD1"));
  LEAD1->move(TwipsRect(120, 540, 0, 0).topLeft());
  LEAD1->SetSizeTwips(BannerWidth, BannerHeight);

  fraTumble = new QGroupBox(QStringLiteral("3D Tumble Speeds"), this);
  fraTumble->setGeometry(TwipsRect(120, 2100, 6735, 2115));
  const char* captions[4] = {"Orient", "Tilt", "Roll", "Spin"};
  const char* names[4] = {"sliOrient", "sliTilt", "sliRoll", "sliSpin"};
  // The addresses of the members let the loop below assign each slider it creates to its own
  // member. The rows step by 360 twips, so the labels stand at 300, 660, 1020 and 1380.
  QSlider** boxes[4] = {&sliOrient, &sliTilt, &sliRoll, &sliSpin};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(QString::fromLatin1(captions[i]), fraTumble);
    label->setGeometry(TwipsRect(120, 300 + 360 * i, 900, 255));
    QSlider* s = new QSlider(Qt::Horizontal, fraTumble);
    s->setObjectName(QString::fromLatin1(names[i]));
    // A slider holds its value within its range: a speed of 15 in force would show as 10, and OK
    // would then store 10.
    s->setRange(0, 10);
    s->setTickPosition(QSlider::TicksBelow);
    s->setGeometry(TwipsRect(1080, 270 + 360 * i, 5400, 315));
    s->installEventFilter(this);
    *boxes[i] = s;
  }
  Label7 = new QLabel(QStringLiteral("0   Slow"), fraTumble);
  Label7->setGeometry(TwipsRect(1080, 1740, 1500, 255));
  Label8 = new QLabel(QStringLiteral("Fast    Dizzy"), fraTumble);
  Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label8->setGeometry(TwipsRect(4980, 1740, 1500, 255));

  auto button = [this](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect(6960, top, 1272, 312));
    return b;
  };
  OKButton = button("OKButton", "OK", 120);
  CancelButton = button("CancelButton", "Cancel", 540);
  Command1 = button("Command1", "Help", 960);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(LEAD1, &platform::ImageControl::leftButtonClicked, this, [this] { LEAD1_Click(); });
  platform::FitFixedDialog(this);
  platform::CentreOnScreen(this);

  // Creation: the sliders at the speeds in force, the stored banner name when there is one.
  for (int i = 0; i < 4; ++i) sliders()[std::size_t(i)]->setValue(*speeds()[std::size_t(i)]);
  // The odd default tells a missing entry from a stored empty name. A missing entry leaves
  // BannerFile as it is, while an empty one replaces it.
  const std::string stored = platform::GetSetting(Compare::AppName, Compare::AppName, "BannerFilename", "\x01");
  if (stored != "\x01") Compare::BannerFile = stored;
  msbLoadBanner();
}

// Has three outcomes: a readable picture is fitted and shown, a missing file empties the box, and
// a file that exists but cannot be read leaves the previous picture standing.
void frmSettings::msbLoadBanner() {
  try {
    if (ToolFrame::gfnFileExists(Compare::BannerFile)) {
      const QString path = platform::PathToQString(Compare::BannerFile);
      QSize size;
      // The size is checked before loading, so an unreadable or empty picture returns before the
      // box has been touched.
      if (!platform::ImageControl::ReadImageSize(path, size) || size.isEmpty()) return;
      const QSizeF fitted =
          platform::ImageControl::FitTopLeft(size.width(), size.height(), LEAD1->WidthTwips(), LEAD1->HeightTwips());
      if (!LEAD1->Load(path)) return;
      // This format has no alpha channel, so the picture held from here on carries no
      // transparency.
      LEAD1->SetPicture(LEAD1->Picture().convertToFormat(QImage::Format_RGB888));
      LEAD1->SetDestinationTwips(QRectF(QPointF(0, 0), fitted), QRectF(QPointF(0, 0), fitted));
    } else {
      LEAD1->ClearPicture();
      LEAD1->ClearDestination();
    }
    LEAD1->update();
  } catch (...) {
    // The box keeps what it holds; the report prints that picture or none.
  }
}

// Only the variable changes here; the stored setting waits for OKButton_Click. The event is passed
// on, as the slider needs the release to end its drag.
bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
  // A slider moved with the mouse sets its speed at once; one moved by the keys only at OK.
  if (event->type() == QEvent::MouseButtonRelease)
    for (int i = 0; i < 4; ++i)
      if (watched == sliders()[std::size_t(i)]) *speeds()[std::size_t(i)] = sliders()[std::size_t(i)]->value();
  return QDialog::eventFilter(watched, event);
}

bool frmSettings::ShowBannerPicker(QWidget* owner) {
  frmBanner picker(Compare::BannerFile, Compare::gDialogCancelled, BannerWidth, BannerHeight, false, kBannerHelpTopic,
                   owner);
  picker.OkHook = [] {
    Instance().msbLoadBanner();
    platform::SaveSetting(Compare::AppName, Compare::AppName, "BannerFilename", Compare::BannerFile);
  };
  // Starts out as cancelled, so a picker that closes without clearing the flag counts as a cancel
  // and the method returns false.
  Compare::gDialogCancelled = true;
  platform::ExecOrScripted(picker, QStringLiteral("frmBanner"), [&picker] { picker.cmdCancel_Click(); });
  return !Compare::gDialogCancelled;
}

void frmSettings::LEAD1_Click() {
  // After a cancel neither the stored name nor the picture is touched.
  if (!ShowBannerPicker(this)) return;
  platform::SaveSetting(Compare::AppName, Compare::AppName, "BannerFilename", Compare::BannerFile);
  msbLoadBanner();
}

void frmSettings::OKButton_Click() {
  for (int i = 0; i < 4; ++i) {
    *speeds()[std::size_t(i)] = sliders()[std::size_t(i)]->value();
    // Writes the slider's value, just copied into the variable, as decimal text. The speeds are
    // kept under the tool's name, whereas the banner's file name is kept under the application's
    // name alone.
    platform::SaveSetting(Compare::AppName, Compare::ToolName, kSpeedKeys[i], std::to_string(*speeds()[std::size_t(i)]));
  }
  hide();
  done(QDialog::Accepted);
}

void frmSettings::CancelButton_Click() {
  // Not reportkit's SettingsDialog: the speeds change only at OK, so Cancel has nothing to put back.
  hide();
  done(QDialog::Rejected);
}

void frmSettings::Command1_Click() { ToolFrame::gsbShowHelp(kHelpTopic); }

// The close box counts as Cancel: the event is refused and CancelButton_Click hides the dialog, so
// the single instance is still there for the next opening.
void frmSettings::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelButton_Click();
}

void frmSettings::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  platform::ExecOrScripted(*this, QStringLiteral("frmSettings"), [this] { CancelButton_Click(); });
}
