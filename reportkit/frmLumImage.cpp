/*
 * Lets the user choose the luminaire picture and passes the result through ReportSupport's
 * gLumImageFilename and gDialogCancelled. Form_Load records the full box size and loads the
 * current file; msbLoadImage starts each fit from that size. Import, Clear and the edit menu
 * change only the dialog's own state. The globals are written when it closes: Ok stores the name
 * and 0, while Cancel, Esc and a title bar close store -1.
 */
#include "reportkit/frmLumImage.h"
#include "platform/DialogGeometry.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/QtText.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/frmBanner.h"

namespace {
constexpr double kTwipsPerPixel = 15;
// Fractions of a pixel are cut off, not rounded: 4215 x 2910 twips becomes 281 x 194 pixels, and a
// height of 312 (20.8) becomes 20.
QRect twips(int x, int y, int w, int h) {
  return QRect(int(x / kTwipsPerPixel), int(y / kTwipsPerPixel), int(w / kTwipsPerPixel),
               int(h / kTwipsPerPixel));
}
QString fromBytes(const std::string& s) { return platform::PathToQString(s); }

// Writes the picture as a 24-bit BMP into a file that this call creates itself (never an
// existing file or a link); false when that cannot be done.
bool writeScratchBmp(const QImage& picture, const std::string& path) {
  ::unlink(path.c_str());  // a stale scratch file (or a link in its place) from an earlier run
  // If something appears at the path after the unlink, O_EXCL makes the open fail instead of
  // writing into it. Mode 0600 leaves the file to its owner alone.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  QFile file;
  // AutoCloseHandle hands the descriptor to the QFile, which closes it on return, before the
  // caller reads the path. Only when this open fails is it closed by hand.
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  QImageWriter writer(&file, "bmp");
  return writer.write(picture.convertToFormat(QImage::Format_RGB888));
}
}  // namespace

// Replaceable, so that a caller can take the warnings without a window. It takes the text first
// and the title second, the reverse of QMessageBox::warning. It must not be left empty, since
// calling an empty std::function throws.
std::function<void(const QString&, const QString&)> frmLumImage::Warn = [](const QString& text,
                                                                          const QString& title) {
  QMessageBox::warning(nullptr, title, text);
};

frmLumImage::frmLumImage(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Luminaire Image"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twips(0, 0, 4215, 2910).size());
  fraImage = new QGroupBox(QStringLiteral("Luminaire Image"), this);
  fraImage->setGeometry(twips(60, 60, 2652, 2772));
  LEAD1 = new platform::ImageControl(fraImage);
  LEAD1->setGeometry(twips(120, 240, 2415, 2415));
  auto button = [this](const char* text, int y) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setGeometry(twips(2880, y, 1272, 312));
    return b;
  };
  cmdOk = button("Ok", 60);
  cmdOk->setDefault(true);
  cmdCancel = button("Cancel", 480);
  cmdHelp = button("Help", 960);
  cmdImport = button("Import...", 1560);
  cmdClear = button("Clear", 1980);
  mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
  mnuEditItem[0] = mnuEdit->addAction(QStringLiteral("Cu&t"));
  mnuEditItem[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
  mnuEditItem[1] = mnuEdit->addAction(QStringLiteral("&Copy"));
  mnuEditItem[1]->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
  mnuEditItem[2] = mnuEdit->addAction(QStringLiteral("&Paste"));
  mnuEditItem[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
  for (int i = 0; i < 3; ++i)
    connect(mnuEditItem[i], &QAction::triggered, this, [this, i] { mnuEditItem_Click(i); });
  connect(cmdOk, &QPushButton::clicked, this, &frmLumImage::cmdOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLumImage::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmLumImage::cmdHelp_Click);
  connect(cmdImport, &QPushButton::clicked, this, &frmLumImage::cmdImport_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmLumImage::cmdClear_Click);
  connect(LEAD1, &platform::ImageControl::rightButtonPressed, this, &frmLumImage::LEAD1_MouseDown);
  connect(LEAD1, &platform::ImageControl::keyPressed, this, &frmLumImage::LEAD1_KeyDown);
  platform::FitFixedDialog(this);
  platform::CentreOnScreen(this);
  // Comes last because it measures LEAD1 and may load a picture, which needs the finished layout.
  Form_Load();
}

void frmLumImage::Form_Load() {
  // Must precede the load, since msbLoadImage begins by resizing LEAD1 to this size.
  initialSize_ = LEAD1->size();
  currentFile_ = ReportSupport::gLumImageFilename;
  msbLoadImage(currentFile_);
}

void frmLumImage::msbLoadImage(const std::string& filename) {
  // Undoes the shrinking of an earlier fit, so that a small or narrow picture does not limit the
  // next one.
  LEAD1->resize(initialSize_);
  const QString path = fromBytes(filename);
  QString error;
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted. A folder, a missing file or an
  // empty name goes to the else branch, which clears the picture without a warning.
  if (!filename.empty() && ::stat(filename.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    QSize size;
    // Refusing an empty size also keeps the divisions below from dividing by zero.
    if (!platform::ImageControl::ReadImageSize(path, size) || size.isEmpty()) {
      Warn(QStringLiteral("Unable to load selected image, please select another image."),
           QStringLiteral("Create Vuvurarar"));
      return;
    }
    const int cw = initialSize_.width(), ch = initialSize_.height();
    int w = cw, h = ch;
    // Compares height to width ratios to find the side that limits the fit. In a box of 161 x 161,
    // an 800 x 600 picture keeps the width and gets int(600 * 161 / 800) = 120 as its height; a
    // 600 x 800 one keeps the height and gets 120 as its width.
    if (double(size.height()) / size.width() > double(ch) / cw)
      w = int(double(size.width()) * ch / size.height());
    else
      h = int(double(size.height()) * cw / size.width());
    if (!LEAD1->Load(path, &error)) {
      Warn(QStringLiteral("Unable to load selected image, please select another image."),
           QStringLiteral("Create Vuvurarar"));
      return;
    }
    LEAD1->resize(w, h);
  } else {
    LEAD1->ClearPicture();
  }
}

void frmLumImage::cmdOk_Click() {
  // With no picture shown the name handed back is empty, whatever currentFile_ still holds.
  ReportSupport::gLumImageFilename = LEAD1->HasPicture() ? currentFile_ : std::string();
  ReportSupport::gDialogCancelled = 0;
  closingByButton_ = true;
  accept();
}

void frmLumImage::cmdCancel_Click() {
  ReportSupport::gDialogCancelled = -1;
  closingByButton_ = true;
  // The base version is named on purpose: a plain reject() would call the override below, which
  // calls this method again without end.
  QDialog::reject();
}

// QDialog calls reject() for Esc, so this override makes that key record a cancel just as the
// button does.
void frmLumImage::reject() { cmdCancel_Click(); }

void frmLumImage::closeEvent(QCloseEvent* event) {
  // The flag is set before accept(), so a close event that follows Ok leaves the stored 0 alone.
  if (!closingByButton_) ReportSupport::gDialogCancelled = -1;
  QDialog::closeEvent(event);
}

void frmLumImage::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::LuminaireImage); }

void frmLumImage::cmdImport_Click() {
  const std::string chosen = frmBanner::AskPictureFile(this);
  // A cancelled file dialog returns an empty path and leaves the current picture and name as they
  // are.
  if (chosen.empty()) return;
  currentFile_ = chosen;
  msbLoadImage(currentFile_);
}

// The box keeps its fitted size here, unlike Cut, which restores the full one; the next load
// resets it in either case.
void frmLumImage::cmdClear_Click() { LEAD1->ClearPicture(); }

void frmLumImage::LEAD1_MouseDown(QPoint at) {
  mnuEditItem[2]->setEnabled(platform::ImageControl::ClipboardHasPicture());
  mnuEdit->popup(LEAD1->mapToGlobal(at));
}

// No modifier is passed in, so the bare letters work as well as the Ctrl combinations.
void frmLumImage::LEAD1_KeyDown(int key) {
  if (key == Qt::Key_C) mnuEditItem_Click(1);
  else if (key == Qt::Key_V) mnuEditItem_Click(2);
  else if (key == Qt::Key_X) mnuEditItem_Click(0);
}

void frmLumImage::mnuEditItem_Click(int index) {
  switch (index) {
    case 0:
      LEAD1->ClearPicture();
      LEAD1->resize(initialSize_);
      break;
    case 1:
      if (LEAD1->HasPicture()) LEAD1->CopyToClipboard();
      break;
    case 2: {
      // The key handler bypasses the menu, so the clipboard is tested here as well as when the
      // menu opens.
      if (!platform::ImageControl::ClipboardHasPicture()) break;
      if (!LEAD1->Paste()) break;
      // The pasted picture goes through a scratch file in the per-user data folder to be fitted.
      const std::string scratch = ReportSupport::ScratchFolder() + "/banner.bmp";
      // If the scratch file cannot be written, the fitting is skipped and the pasted picture stays
      // in the box at its current size. The file is removed afterwards in both cases, once
      // msbLoadImage has returned.
      if (writeScratchBmp(LEAD1->Picture(), scratch)) msbLoadImage(scratch);
      ::unlink(scratch.c_str());
      break;
    }
    default:
      break;
  }
}
