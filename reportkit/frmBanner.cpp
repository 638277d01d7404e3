/*
 * Lets the user import, paste, cut, clear and print one banner picture, and hands its file name
 * back through references the opener supplies. Form_Load measures the empty box first, because
 * later fits and the print scale are worked out from that size. Imported pictures keep their own
 * path, while a pasted one has no file until Ok writes it to PastedBannerPath. The opener's values
 * change only in cmdOk_Click and cmdCancel_Click, so until then the work stays in chosenFileName_,
 * pastedPending_ and the picture control.
 */
#include "reportkit/frmBanner.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QBuffer>
#include <cmath>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/DialogGeometry.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "reportkit/PrintError.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"

using platform::PathFromQString;
using platform::PathToQString;
using platform::TwipsRect;

namespace {
constexpr const char* kLoadFailed = "Unable to load selected image, please select another image.";
constexpr const char* kLoadFailedTitle = "Create Vuvurarar";
constexpr int kWarnSystemModal = rt::vbExclamation + rt::vbSystemModal;
}  // namespace

namespace {
// Stand-by targets that give the default constructor something valid to refer to before
// BindDefaults has run.
std::string unboundBannerFilename;
bool unboundCancelled = false;
std::string* boundBannerFilename = &unboundBannerFilename;
bool* boundCancelled = &unboundCancelled;
}  // namespace

// Keeps only the addresses, so both values must outlive the dialogs opened through the default
// constructor. A dialog takes its references when it is constructed; a later call does not
// redirect it.
void frmBanner::BindDefaults(std::string& bannerFilename, bool& cancelled) {
  boundBannerFilename = &bannerFilename;
  boundCancelled = &cancelled;
}

frmBanner::frmBanner(QWidget* parent) : frmBanner(*boundBannerFilename, *boundCancelled, 6495, 1275, false, HelpTopics::Banner, parent) {}

frmBanner::frmBanner(std::string& bannerFilename, bool& cancelled, double boxWidthTwips, double boxHeightTwips,
                     bool defaultButtons, long helpTopic, QWidget* parent)
    : QDialog(parent),
      bannerFilename_(bannerFilename),
      cancelled_(cancelled),
      helpTopic_(helpTopic),
      designWidth_(boxWidthTwips),
      designHeight_(boxHeightTwips) {
  // The controls must exist before Form_Load, which measures LEAD1 and loads a picture into it.
  build(defaultButtons);
  Form_Load();
}

void frmBanner::build(bool defaultButtons) {
  setWindowTitle(QStringLiteral("Banner"));
  platform::MakeFixedDialog(this, 8295, 2820);
  Frame1 = new QGroupBox(QStringLiteral("Banner Image"), this);
  Frame1->setGeometry(TwipsRect(60, 60, 6732, 1632));
  LEAD1 = new platform::ImageControl(Frame1);
  LEAD1->move(TwipsRect(120, 240, 0, 0).topLeft());
  LEAD1->SetSizeTwips(designWidth_, designHeight_);
  auto button = [this](const char* caption, int top) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setGeometry(TwipsRect(6960, top, 1272, 312));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // whichever one Qt picked.
    b->setAutoDefault(false);
    return b;
  };
  cmdOk = button("Ok", 60);
  cmdCancel = button("Cancel", 480);
  cmdHelp = button("Help", 960);
  cmdImport = button("Import...", 1560);
  cmdPrint = button("Print", 1980);
  cmdClear = button("Clear", 2400);
  // Only the button's look and role are set here; keyPressEvent reads the escCancels property
  // below to decide what Enter and Esc do.
  if (defaultButtons) cmdOk->setDefault(true);
  // Without the default-button role Enter and Esc do nothing here (see keyPressEvent).
  setProperty("escCancels", defaultButtons);

  mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
  const char* items[3] = {"Cu&t", "&Copy", "&Paste"};
  const QKeySequence keys[3] = {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_C),
                                QKeySequence(Qt::CTRL | Qt::Key_V)};
  for (int i = 0; i < 3; ++i) {
    mnuEditItem[i] = mnuEdit->addAction(QString::fromLatin1(items[i]));
    mnuEditItem[i]->setShortcut(keys[i]);
    connect(mnuEditItem[i], &QAction::triggered, this, [this, i] { mnuEditItem_Click(i); });
  }

  connect(cmdOk, &QPushButton::clicked, this, &frmBanner::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmBanner::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmBanner::cmdHelp_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmBanner::cmdImport_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmBanner::cmdPrint_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmBanner::cmdClear_Click);
  connect(LEAD1, &platform::ImageControl::keyPressed, this, [this](int key) {
    LEAD1_KeyDown(key, int(QGuiApplication::keyboardModifiers() & Qt::ControlModifier ? 2 : 0));
  });
  connect(LEAD1, &platform::ImageControl::rightButtonPressed, this,
          [this](QPoint at) { LEAD1_MouseDown(2, 0, float(at.x()), float(at.y())); });
  platform::FitFixedDialog(this);
  platform::CentreOnScreen(this);
}

std::string frmBanner::PastedBannerPath() {
  return platform::KnownFolders::UserDataFolder(true) + "/banner.bmp";
}

void frmBanner::Form_Load() {
  // Taken before the first load, because showFitted shrinks LEAD1 to the picture. Fitting against
  // the current size instead would make the box smaller with each import.
  rememberedWidth_ = std::nearbyint(LEAD1->WidthTwips());
  rememberedHeight_ = std::nearbyint(LEAD1->HeightTwips());
  // Scales the full box width to 9360 twips, which is 6.5 inches at 1440 twips an inch. For a box
  // 6495 twips wide the factor is about 1.441.
  printScale_ = float(9360.0 / rememberedWidth_);
  // Set before the load so that the name is known even if loading fails; with no picture shown,
  // cmdOk_Click hands back an empty name anyway.
  chosenFileName_ = bannerFilename_;
  msbLoadImage(chosenFileName_);
}

void frmBanner::showFitted(const QImage& picture) {
  const QSizeF drawn = platform::ImageControl::FitTopLeft(picture.width(), picture.height(),
                                                          rememberedWidth_, rememberedHeight_);
  LEAD1->SetDestinationTwips(QRectF(QPointF(0, 0), drawn), QRectF(QPointF(0, 0), drawn));
  LEAD1->update();
  // The control ends up exactly as large as the drawn picture, and msbPrintImage relies on this
  // when it takes the print size from LEAD1.
  LEAD1->SetSizeTwips(drawn.width(), drawn.height());
}

// A file that cannot be shown leaves the box as it was: the picture, its size and the chosen
// name stay, so that "Ok" never hands back a name whose picture was not loaded.
void frmBanner::msbLoadImage(const std::string& fileName) {
  // An empty name or a missing file is not reported: the box returns to its full size without a
  // picture. chosenFileName_ stays as it was, which does no harm because Ok looks at HasPicture
  // first.
  if (ToolFrame::gfnFileExists(fileName) == 0 || fileName.empty()) {
    LEAD1->SetSizeTwips(rememberedWidth_, rememberedHeight_);
    LEAD1->ClearPicture();
    LEAD1->ClearDestination();
    LEAD1->update();
    pastedPending_ = false;
    return;
  }
  const QString path = PathToQString(fileName);
  QSize size;
  // The size is read first, so an unreadable or zero-sized picture is turned down before Load is
  // tried.
  if (!platform::ImageControl::ReadImageSize(path, size) || size.width() <= 0 || size.height() <= 0 ||
      !LEAD1->Load(path)) {
    platform::MsgBox(QString::fromLatin1(kLoadFailed), kWarnSystemModal, QString::fromLatin1(kLoadFailedTitle), this);
    return;
  }
  // Reached only after a successful load. The picture now has a file of its own, so Ok must not
  // write it out as a pasted one.
  pastedPending_ = false;
  // During Form_Load fileName refers to chosenFileName_ itself, and the self-assignment leaves it
  // unchanged.
  chosenFileName_ = fileName;
  showFitted(LEAD1->Picture());
}

std::string frmBanner::AskPictureFile(QWidget* owner) {
  platform::CommonDialog dlg;
  dlg.DialogTitle = QStringLiteral("Select Image File");
  dlg.Filter = QStringLiteral("Image Files (*.bmp, *.wmf, *.jpg)|*.bmp;*.wmf;*.jpg");
  dlg.Flags = 4100;
  const platform::DialogResult r = dlg.ShowOpen(owner);
  if (r.cancelled || r.fileName().isEmpty()) return {};
  return PathFromQString(r.fileName());
}

void frmBanner::cmdImport_Click() {
  const std::string chosen = AskPictureFile(this);
  // The test matters: msbLoadImage treats an empty name as a request to clear the box, so a
  // cancelled file dialog would otherwise remove the picture.
  if (!chosen.empty()) msbLoadImage(chosen);
}

// chosenFileName_ keeps its value; Ok finds no picture and hands back an empty name.
void frmBanner::cmdClear_Click() {
  LEAD1->ClearPicture();
  pastedPending_ = false;
}

bool frmBanner::savePastedPicture() {
  // Written whole beside banner.bmp and renamed over it: whatever stands at that name (a link
  // included) is replaced, never written through.
  QByteArray bmp;
  // Encoding into memory first means that a failed conversion touches nothing on disk. RGB888 has
  // no alpha channel, so transparency is not kept.
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!LEAD1->Picture().convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return false;
  rt::WriteWhole how;
  how.over = rt::WriteOver::Name;
  how.mode = 0600;  // the user's own
  try {
    return rt::WriteFileAtomic(PastedBannerPath(), std::string_view(bmp.constData(), size_t(bmp.size())), how);
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

void frmBanner::cmdOk_Click() {
  // The pasted picture is saved before anything is handed back. If that fails, the dialog stays
  // open with the opener's name and flag unchanged, and pastedPending_ stays set so that Ok can be
  // tried again.
  if (LEAD1->HasPicture() && pastedPending_) {
    if (!savePastedPicture()) {
      platform::MsgBox(QStringLiteral("Unable to save the pasted image into ") + PathToQString(PastedBannerPath()) +
                           QStringLiteral(", please paste or import it again."),
                       kWarnSystemModal, QStringLiteral("Banner"), this);
      return;
    }
    chosenFileName_ = PastedBannerPath();
    pastedPending_ = false;
  }
  bannerFilename_ = LEAD1->HasPicture() ? chosenFileName_ : std::string();
  // The hook sees the new banner name, but the cancel flag still holds whatever it had before,
  // since it is cleared on the next line.
  if (OkHook) OkHook();
  cancelled_ = false;
  unloading_ = true;
  accept();
}

void frmBanner::cmdCancel_Click() {
  cancelled_ = true;
  unloading_ = true;
  reject();
}

void frmBanner::closeEvent(QCloseEvent* event) {
  // A close that no button started, such as the title bar's, counts as Cancel. unloading_ keeps a
  // close that follows Ok from setting the cancel flag.
  if (!unloading_) cmdCancel_Click();
  event->accept();
}

void frmBanner::keyPressEvent(QKeyEvent* event) {
  // Both keys are consumed here in either mode. Passed on, Esc would make QDialog call reject()
  // without setting cancelled_.
  const bool roles = property("escCancels").toBool();
  if (event->key() == Qt::Key_Escape) {
    if (roles) cmdCancel_Click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (roles) cmdOk_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmBanner::cmdHelp_Click() { ToolFrame::gsbShowHelp(helpTopic_); }

void frmBanner::msbPrintImage(float left, float top) {
  if (!LEAD1->HasPicture()) return;
  platform::Printer& printer = platform::Printer::Current();
  platform::Surface& page = printer.surface();
  page.CurrentX = 0;
  page.CurrentY = 0;
  page.Print(QStringLiteral(" "));
  // One factor for both sides keeps the proportions: a picture filling a box of 6495 x 1275 twips
  // prints at about 9360 x 1837.
  const double w = LEAD1->WidthTwips() * double(printScale_);
  const double h = LEAD1->HeightTwips() * double(printScale_);
  page.PaintPicture(LEAD1->Picture(), left, top, w, h);
}

void frmBanner::cmdPrint_Click() {
  // The PDF printer asks for its file first; a cancel prints nothing.
  platform::Printer& printer = platform::Printer::Current();
  // The file question is skipped when there is no picture, and msbPrintImage then draws nothing.
  if (LEAD1->HasPicture() &&
      !printer.AskForPdfFile(this, platform::ToQString(rt::AppTitle()) + QStringLiteral(" - Banner")))
    return;
  try {
    msbPrintImage(0, 0);
    printer.EndDoc();
  } catch (const std::exception& e) {
    // A print that failed says why, as every print of the suite does, instead of looking done;
    // what was begun of it is abandoned.
    printer.KillDoc();
    PrintError::Show(e, this);
  }
}

void frmBanner::mnuEditItem_Click(int index) {
  switch (index) {
    case 0:  // Cut: the picture goes, the clipboard keeps what it had
      LEAD1->ClearPicture();
      LEAD1->ClearDestination();
      LEAD1->update();
      LEAD1->SetSizeTwips(rememberedWidth_, rememberedHeight_);
      pastedPending_ = false;
      break;
    case 1:
      if (LEAD1->HasPicture()) LEAD1->CopyToClipboard();
      break;
    case 2:
      // LEAD1_KeyDown gets here without passing the menu, so the clipboard is tested again rather
      // than relying on the Paste item being disabled.
      if (!platform::ImageControl::ClipboardHasPicture()) return;
      if (!LEAD1->Paste()) return;
      // Set only once the paste has worked. chosenFileName_ still names the earlier file until Ok
      // saves this picture.
      pastedPending_ = true;
      showFitted(LEAD1->Picture());
      break;
    default:
      break;
  }
}

// The modifier argument is ignored, so C, V and X act with or without Ctrl while the picture
// control reports keys.
void frmBanner::LEAD1_KeyDown(int keyCode, int) {
  if (keyCode == Qt::Key_C) mnuEditItem_Click(1);
  else if (keyCode == Qt::Key_V) mnuEditItem_Click(2);
  else if (keyCode == Qt::Key_X) mnuEditItem_Click(0);
}

void frmBanner::LEAD1_MouseDown(int button, int, float x, float y) {
  if (button != 2) return;
  // Paste is enabled or disabled each time the menu opens, from what the clipboard holds at that
  // moment.
  mnuEditItem[2]->setEnabled(platform::ImageControl::ClipboardHasPicture());
  mnuEdit->popup(LEAD1->mapToGlobal(QPoint(int(x), int(y))));
}
