#include "platform/Printer.h"

#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/LargeBlocks.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/RecordingTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace platform {

Printer::Printer()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), twips_(*this), dc_(*this) {
  printer_->setResolution(600);
  printer_->setFullPage(false);
  if (const char* pdf = std::getenv("VELDRA_PRINTER_PDF"); pdf && *pdf)
    SetPdfOutput(PathToQString(pdf));
  else if (QPrinterInfo::availablePrinterNames().isEmpty())
    SetDeviceName(PdfPrinterName());  // a system without printers prints into PDF files
  resetSurfaces();
}

Printer::~Printer() { KillDoc(); }

Printer& Printer::Current() {
  static Printer current;
  return current;
}

void Printer::SetPdfOutput(const QString& path) {
  askPdf_ = false;
  printer_->setOutputFormat(path.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
  printer_->setOutputFileName(path);
  pdf_ = path;
  docsEnded_ = 0;
  if (!path.isEmpty()) printer_->setResolution(600);
  resetSurfaces();
}

QString Printer::PdfPrinterName() { return QStringLiteral("PDF file"); }

bool Printer::AskForPdfFile(QWidget* parent, const QString& defaultName) {
  if (!askPdf_ || recorder_) return true;
  CommonDialog dialog;
  dialog.DialogTitle = QStringLiteral("Print to PDF File");
  dialog.Filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
  dialog.DefaultExt = QStringLiteral("pdf");
  dialog.Flags = cdlOFNOverwritePrompt | cdlOFNPathMustExist | cdlOFNHideReadOnly;
  // The documents folder is made when it is missing, so that the dialog opens in it.
  try {
    dialog.InitDir = PathToQString(KnownFolders::DocumentsFolder(true));
  } catch (const std::exception&) {
    dialog.InitDir = PathToQString(KnownFolders::DocumentsFolder());
  }
  // A file name holds no folder separator.
  QString name = defaultName;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  dialog.FileName = name + QStringLiteral(".pdf");
  const DialogResult chosen = dialog.ShowSave(parent);
  if (chosen.cancelled || chosen.fileName().isEmpty()) return false;
  SetPdfOutput(chosen.fileName());
  askPdf_ = true;
  return true;
}

QString Printer::PdfOutput() const { return pdf_; }

QString Printer::PdfDocument(int n) const {
  if (pdf_.isEmpty() || n <= 1) return pdf_;
  const QString stem = pdf_.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? pdf_.chopped(4) : pdf_;
  return stem + QStringLiteral("-%1.pdf").arg(n);
}

void Printer::RecordInto(RecordingTarget* recorder) {
  KillDoc();
  recorder_ = recorder;
}

QString Printer::DeviceName() const { return askPdf_ ? PdfPrinterName() : printer_->printerName(); }

bool Printer::SetDeviceName(const QString& name) {
  if (name.compare(PdfPrinterName(), Qt::CaseInsensitive) == 0) {
    if (!askPdf_) SetPdfOutput({});
    askPdf_ = true;
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setResolution(600);
    resetSurfaces();
    return true;
  }
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    if (info.printerName().compare(name, Qt::CaseInsensitive) == 0) {
      if (askPdf_ || !pdf_.isEmpty()) SetPdfOutput({});
      printer_->setPrinterName(info.printerName());
      resetSurfaces();
      return true;
    }
  }
  return false;
}

namespace {

constexpr int kPrinterError = 482;

std::string Text(const QString& s) { return PathFromQString(s); }

[[noreturn]] void PdfFailed(const QString& path, const std::string& why) {
  rt::raise(kPrinterError, "Printer error: the PDF file " + Text(path) + " could not be written (" + why + ").");
}

std::string Reason(int err, const QString& folder) {
  switch (err) {
    case EACCES:
    case EPERM: return "you have no right to write into the folder " + Text(folder);
    case EROFS: return "the folder " + Text(folder) + " is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case ENOENT:
    case ENOTDIR: return "the folder " + Text(folder) + " does not exist";
    case EISDIR: return "a folder has that name";
    default: return std::strerror(err);
  }
}

// A PDF file that was written whole ends with its end-of-file mark.
bool EndsAsPdf(int fd, off_t size) {
  char head[5] = {}, tail[32] = {};
  const off_t from = size > off_t(sizeof tail) ? size - off_t(sizeof tail) : 0;
  if (size < 16 || ::pread(fd, head, sizeof head, 0) != off_t(sizeof head) ||
      ::pread(fd, tail, std::size_t(size - from), from) != size - from)
    return false;
  std::string end(tail, std::size_t(size - from));
  while (!end.empty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' ')) end.pop_back();
  return std::string(head, 5) == "%PDF-" && end.size() >= 5 && end.compare(end.size() - 5, 5, "%%EOF") == 0;
}

}  // namespace

bool Printer::mayReplace(const QString& path) const {
  const std::string name = PathFromQString(path);
  struct stat entry {};
  if (::lstat(name.c_str(), &entry) != 0) return true;
  if (S_ISDIR(entry.st_mode)) PdfFailed(path, Reason(EISDIR, {}));
  // A file named by SetPdfOutput (or VELDRA_PRINTER_PDF) is written without asking; the save
  // dialog asked about the first of a run when it saw a file there.
  struct stat target {};
  if (!askPdf_ || (docsEnded_ == 0 && ::stat(name.c_str(), &target) == 0)) return true;
  return MsgBox(path + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                rt::vbYesNo + rt::vbExclamation + rt::vbDefaultButton2,
                QStringLiteral("Print to PDF File")) == rt::vbYes;
}

void Printer::startPdfFile() {
  // A new file beside the name, made here: the printer writes into no file that was there, and
  // into nothing a link leads to.
  const QFileInfo info(document_);
  const QString folder = info.absolutePath();
  std::string pattern = PathFromQString(folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) PdfFailed(document_, Reason(errno, folder));
  // It gets the rights of the file it replaces, else those of a new file.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(PathFromQString(document_).c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 0777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  temporaryFd_ = fd;
  temporary_ = PathToQString(pattern);
  // The printer writes through the descriptor's own name, which holds every byte of the file's.
  printer_->setOutputFileName(QStringLiteral("/proc/self/fd/") + QString::number(fd));
}

std::string Printer::finishPdfFile() {
  const std::string temp = PathFromQString(temporary_), name = PathFromQString(document_);
  struct stat held {}, named {};
  const bool same = ::fstat(temporaryFd_, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
                    S_ISREG(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
  const bool whole = same && EndsAsPdf(temporaryFd_, held.st_size);
  const int synced = ::fsync(temporaryFd_) == 0 ? 0 : errno;
  ::close(temporaryFd_);
  temporaryFd_ = -1;
  std::string why;
  if (!same) {
    why = "the file being written was replaced by another";
  } else if (!whole || synced != 0) {
    struct statvfs disk {};
    const QString folder = QFileInfo(document_).absolutePath();
    if (synced == ENOSPC || synced == EDQUOT ||
        (::statvfs(PathFromQString(folder).c_str(), &disk) == 0 && disk.f_bavail == 0))
      why = "the disk is full";
    else
      why = synced != 0 ? std::strerror(synced) : "it was not written whole";
  } else if (::rename(temp.c_str(), name.c_str()) != 0) {
    why = Reason(errno, QFileInfo(document_).absolutePath());
  }
  if (!why.empty()) {
    ::unlink(temp.c_str());
    renewPrinter();
  }
  temporary_.clear();
  return why;
}

void Printer::dropPdfFile() {
  if (temporaryFd_ >= 0) ::close(temporaryFd_);
  temporaryFd_ = -1;
  if (!temporary_.isEmpty()) {
    ::unlink(PathFromQString(temporary_).c_str());
    renewPrinter();
  }
  temporary_.clear();
}

void Printer::renewPrinter() {
  // Qt's PDF engine keeps a failed write's state for every later document it writes, so that none
  // of them would be written whole, whatever room the disk has then: the next document gets a
  // printer of its own, with this one's settings.
  auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
  fresh->setOutputFormat(printer_->outputFormat());
  if (printer_->outputFormat() == QPrinter::NativeFormat) fresh->setPrinterName(printer_->printerName());
  fresh->setResolution(printer_->resolution());
  fresh->setFullPage(printer_->fullPage());
  fresh->setPageLayout(printer_->pageLayout());
  fresh->setCopyCount(printer_->copyCount());
  fresh->setDuplex(printer_->duplex());
  fresh->setColorMode(printer_->colorMode());
  fresh->setDocName(printer_->docName());
  fresh->setCreator(printer_->creator());
  fresh->setOutputFileName(printer_->outputFileName());
  printer_ = std::move(fresh);
}

void Printer::resetSurfaces() {
  const QSizeF px = PixelSize();
  twips_.Scale(0, 0, px.width() * TwipsPerPixelX(), px.height() * TwipsPerPixelY());
  dc_.ResetMapping();
}

double Printer::ScaleWidth() const { return PixelSize().width() * TwipsPerPixelX(); }
double Printer::ScaleHeight() const { return PixelSize().height() * TwipsPerPixelY(); }

QPainter& Printer::Painter() {
  if (!started_) {
    started_ = true;
    if (!recorder_) {
      // Each page's content is built up in memory and handed on at the next page.
      KeepLargeBlocks();
      document_ = PdfDocument(docsEnded_ + 1);
      skipped_ = false;
      try {
        if (!document_.isEmpty()) {
          skipped_ = !mayReplace(document_);
          if (!skipped_) startPdfFile();
        }
      } catch (...) {
        started_ = false;
        throw;
      }
      painter_ = std::make_unique<QPainter>();
      if (skipped_) {
        nothing_ = QImage(1, 1, QImage::Format_RGB32);
        painter_->begin(&nothing_);
      } else if (!painter_->begin(printer_.get())) {
        // A printer that cannot start a document (none installed, an unwritable PDF file) is an
        // error of the print run, not a run that silently prints nothing.
        painter_.reset();
        started_ = false;
        dropPdfFile();
        rt::raise(kPrinterError, "Printer error");
      }
    }
  } else if (pendingPage_) {
    if (recorder_)
      recorder_->calls.push_back({RecordingTarget::Call::Page, std::size_t(page_)});
    else if (!skipped_)
      printer_->newPage();
  }
  pendingPage_ = false;
  pageHasOutput_ = true;
  return recorder_ ? recorder_->Painter() : *painter_;
}

QSizeF Printer::PixelSize() const { return printer_->pageRect(QPrinter::DevicePixel).size(); }
double Printer::DpiX() const { return printer_->resolution(); }
double Printer::DpiY() const { return printer_->resolution(); }

void Printer::SetOrientation(QPageLayout::Orientation orientation) {
  if (Orientation() == orientation) return;
  printer_->setPageOrientation(orientation);
  resetSurfaces();
}

void Printer::NewPage() {
  // The next page is started by its first output, so that a page that gets none is never printed.
  if (!started_ || !pageHasOutput_) return;
  pendingPage_ = true;
  pageHasOutput_ = false;
  ++page_;
  twips_.CurrentX = twips_.CurrentY = 0;
}

void Printer::EndDoc() {
  std::string failed;
  if (painter_) {
    painter_->end();
    painter_.reset();
    if (!temporary_.isEmpty()) failed = finishPdfFile();
  }
  // A skipped copy keeps its number: the next copy does not ask about the same file again.
  if (started_ && failed.empty()) ++docsEnded_;
  started_ = pageHasOutput_ = pendingPage_ = skipped_ = false;
  page_ = 1;
  resetSurfaces();
  if (!failed.empty()) PdfFailed(document_, failed);
}

void Printer::KillDoc() {
  if (painter_) {
    if (!skipped_) printer_->abort();
    painter_->end();
    painter_.reset();
  }
  dropPdfFile();
  started_ = pageHasOutput_ = pendingPage_ = skipped_ = false;
  page_ = 1;
  resetSurfaces();
}

}  // namespace platform
