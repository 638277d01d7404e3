#pragma once
// The printer as report code knows it: positions in twips (1440 to the inch) from the top-left
// corner of the printable area, NewPage, EndDoc and KillDoc, and a device context in printer
// pixels for the drawing that goes through GDI-like calls. A page that gets no output is not
// printed, and a document without output produces nothing at all.
//
// Output goes to the system printer (CUPS) or to a PDF file: SetPdfOutput names the file, and
// the environment variable VELDRA_PRINTER_PDF does the same for every Printer of a process
// (tests and a headless run). Every document a PDF printer ends is kept: the first goes to the
// named file, the second to "<name>-2.pdf", the third to "<name>-3.pdf" and so on, so that the
// copies of a report can be counted. Tests can also record a printer's output instead
// (RecordInto).
//
// A PDF document is written into a new file beside its name and renamed into place only when it
// is written whole, so a failure (a full disk, no right to the folder, a folder of that name)
// leaves no file behind and EndDoc or the document's first output raises error 482 saying what
// failed; no write follows a link (a link of the name is replaced, not its target).
//
// Beside the system's printers there is always the PDF printer (PdfPrinterName), the printer
// of a system that has none: it asks for its file at each print run (AskForPdfFile, with the
// save dialog) and writes the run's documents there. Each further copy of its run that would
// replace a file asks first (No, the default, leaves the file and skips that copy), as does the
// first where the dialog saw no file (a link that leads nowhere).
#include <QImage>
#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/Surface.h"

class QWidget;

namespace platform {
class RecordingTarget;
}

namespace platform {

class Printer : public PaintTarget {
 public:
  Printer();
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The program's current printer.
  static Printer& Current();

  // Where the output goes: a PDF file, or (empty) the printer named by SetDeviceName. Naming the
  // file starts its document count afresh.
  void SetPdfOutput(const QString& path);
  // The name the PDF printer is listed and shown under.
  static QString PdfPrinterName();
  // True for the PDF printer, which asks for its file at each print run.
  bool AsksForPdfFile() const { return askPdf_; }
  // Before a print run: the PDF printer asks for its file with the save dialog, in the user's
  // documents folder under defaultName (".pdf" added), and prints the run there; false when the
  // dialog is cancelled. Any other printer (and a recording one) prints without asking.
  bool AskForPdfFile(QWidget* parent, const QString& defaultName);
  QString PdfOutput() const;
  // The file of the n-th document (from 1) of the PDF output.
  QString PdfDocument(int n) const;
  // Documents ended since the output was named.
  int DocumentsEnded() const { return docsEnded_; }
  // Draws into recorder in place of the printer (null: the printer again), with the printer's
  // page size and resolution; each page after the first starts with a Page call.
  void RecordInto(RecordingTarget* recorder);
  // The printer's name (PdfPrinterName for the PDF printer; empty for a named PDF file).
  QString DeviceName() const;
  // Chooses an installed printer, or the PDF printer, by name (case ignored); false when there is
  // none of that name.
  bool SetDeviceName(const QString& name);
  QPrinter& qprinter() { return *printer_; }

  // The old Printer object's drawing, in twips.
  Surface& surface() { return twips_; }
  // The device context: logical units are printer pixels until a mapping is set.
  Surface& hDC() { return dc_; }

  double TwipsPerPixelX() const { return 1440.0 / DpiX(); }
  double TwipsPerPixelY() const { return 1440.0 / DpiY(); }
  double ScaleWidth() const;   // printable width in twips
  double ScaleHeight() const;  // printable height in twips

  // The orientation of the pages that follow; a page that has output keeps its own, so a report
  // turns the paper between NewPage and the next page's first output. The printable size
  // (ScaleWidth, ScaleHeight) is the new orientation's at once.
  void SetOrientation(QPageLayout::Orientation orientation);
  QPageLayout::Orientation Orientation() const { return printer_->pageLayout().orientation(); }

  // Ends the page when it has output; a page without output stays the current page.
  void NewPage();
  // Ends the document: what was drawn is printed (or written to the PDF file).
  void EndDoc();
  // Abandons the document; nothing of it is printed.
  void KillDoc();
  int Page() const { return page_; }
  bool Printing() const { return started_; }

  // PaintTarget
  QPainter& Painter() override;
  QSizeF PixelSize() const override;
  double DpiX() const override;
  double DpiY() const override;

 private:
  void resetSurfaces();
  // The open PDF document's file: asked about, made beside its name; its end renames it into
  // place or says why not.
  bool mayReplace(const QString& path) const;
  void startPdfFile();
  std::string finishPdfFile();
  void dropPdfFile();
  void renewPrinter();
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  Surface twips_;
  Surface dc_;
  bool pageHasOutput_ = false;
  bool pendingPage_ = false;  // NewPage was asked for; the page starts with its first output
  bool started_ = false;      // the document has output
  int page_ = 1;
  int docsEnded_ = 0;
  QString pdf_;               // the named PDF output
  bool askPdf_ = false;       // the PDF printer: pdf_ is the file of its last run
  QString document_;          // the PDF file of the open document
  QString temporary_;         // the file it is written into until it is whole
  int temporaryFd_ = -1;      // that file as made, to know it is still the one written
  bool skipped_ = false;      // the open document replaces nothing: it is drawn into nothing
  QImage nothing_;
  RecordingTarget* recorder_ = nullptr;
};

}  // namespace platform
