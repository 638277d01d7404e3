// Printer set-up and colour choice.
#include <QColorDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/CommonDialog.h"
#include "reportkit/ReportSupport.h"

namespace ReportSupport {

namespace {
PrintSetupDialogFn gPrintSetupDialog;
ColorDialogFn gColorDialog;

bool systemPrintSetup(QWidget* owner, PrinterSetupChoice& choice) {
  QPrinter printer;
  platform::SelectPrinterInDialog(printer, choice.PrinterName);
  printer.setPageOrientation(choice.Orientation);
  if (choice.PaperSize.isValid()) printer.setPageSize(choice.PaperSize);
  printer.setDuplex(choice.Duplex);
  QPrintDialog dialog(&printer, owner);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);  // the PDF printer
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.PrinterName = platform::PrinterChosenInDialog(printer);
  choice.Orientation = printer.pageLayout().orientation();
  choice.PaperSize = printer.pageLayout().pageSize();
  choice.Copies = printer.copyCount();
  choice.Duplex = printer.duplex();
  return true;
}

bool systemColorDialog(QWidget* owner, long initial, long& chosen) {
  // The custom colours start black at every call; nothing is kept from one call to the next.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::black);
  QColorDialog dialog(platform::ColorFromRGB(initial), owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen = platform::RGBFromColor(dialog.selectedColor());
  return true;
}

bool duplexSupported(platform::Printer& printer, QPrinter::DuplexMode mode) {
  if (mode == QPrinter::DuplexNone) return true;
  if (!printer.PdfOutput().isEmpty()) return false;
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer.DeviceName());
  return !info.isNull() && info.supportedDuplexModes().contains(mode);
}
}  // namespace

void SetPrintSetupDialog(PrintSetupDialogFn dialog) { gPrintSetupDialog = std::move(dialog); }
void SetColorDialog(ColorDialogFn dialog) { gColorDialog = std::move(dialog); }

int gfnPrintSetup(QWidget* form) {
  platform::Printer& current = platform::Printer::Current();
  QPrinter& qp = current.qprinter();
  PrinterSetupChoice choice;
  choice.PrinterName = current.DeviceName();
  choice.Orientation = qp.pageLayout().orientation();
  choice.PaperSize = qp.pageLayout().pageSize();
  choice.Copies = qp.copyCount();
  choice.Duplex = qp.duplex();
  try {
    const bool ok = gPrintSetupDialog ? gPrintSetupDialog(form, choice) : systemPrintSetup(form, choice);
    if (!ok) return 0;
  } catch (...) {
    return 0;
  }
  if (!choice.PrinterName.isEmpty() && choice.PrinterName.compare(current.DeviceName(), Qt::CaseInsensitive) != 0)
    current.SetDeviceName(choice.PrinterName);  // no installed printer of that name: unchanged
  // Each setting the printer refuses is skipped.
  qp.setPageOrientation(choice.Orientation);
  if (choice.PaperSize.isValid()) qp.setPageSize(choice.PaperSize);
  if (choice.Copies >= 1) qp.setCopyCount(choice.Copies);
  if (duplexSupported(current, choice.Duplex)) qp.setDuplex(choice.Duplex);
  return -1;
}

void gfnPickColor(QWidget* form, long& colour) {
  const long initial = colour;
  try {
    long chosen = initial;
    const bool ok = gColorDialog ? gColorDialog(form, initial, chosen) : systemColorDialog(form, initial, chosen);
    colour = ok ? chosen : initial;
  } catch (...) {
    colour = initial;
  }
}

}  // namespace ReportSupport
