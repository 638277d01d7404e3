#include "platform/Printer.h"

#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/RecordingTarget.h"

#include <QFile>
#include <QPrinterInfo>
#include <cstdlib>

#include "runtime/RuntimeError.h"

namespace platform {

Printer::Printer()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), twips_(*this), dc_(*this) {
  printer_->setResolution(600);
  printer_->setFullPage(false);
  if (const char* pdf = std::getenv("VELDRA_PRINTER_PDF"); pdf && *pdf)
    SetPdfOutput(QString::fromLocal8Bit(pdf));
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
    dialog.InitDir = QString::fromStdString(KnownFolders::DocumentsFolder(true));
  } catch (const std::exception&) {
    dialog.InitDir = QString::fromStdString(KnownFolders::DocumentsFolder());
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
      document_ = PdfDocument(docsEnded_ + 1);
      if (!document_.isEmpty()) printer_->setOutputFileName(document_);
      painter_ = std::make_unique<QPainter>();
      if (!painter_->begin(printer_.get())) {
        // A printer that cannot start a document (none installed, an unwritable PDF file) is an
        // error of the print run, not a run that silently prints nothing.
        painter_.reset();
        started_ = false;
        rt::raise(482, "Printer error");
      }
    }
  } else if (pendingPage_) {
    if (recorder_)
      recorder_->calls.push_back({RecordingTarget::Call::Page, std::size_t(page_)});
    else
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
  if (started_) ++docsEnded_;
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
  started_ = pageHasOutput_ = pendingPage_ = false;
  page_ = 1;
  resetSurfaces();
}

void Printer::KillDoc() {
  if (painter_) {
    printer_->abort();
    painter_->end();
    painter_.reset();
    if (!document_.isEmpty()) QFile::remove(document_);
  }
  started_ = pageHasOutput_ = pendingPage_ = false;
  page_ = 1;
  resetSurfaces();
}

}  // namespace platform
