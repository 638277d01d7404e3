// Printer set-up and colour choice.
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/Windows.h"
#include "reportkit/ReportSupport.h"

namespace ReportSupport {

namespace {
PrintSetupDialogFn gPrintSetupDialog;
ColorDialogFn gColorDialog;

// The paper sizes a printer offers; the PDF printer (and a printer that names none) the usual
// office and drawing sizes.
QList<QPageSize> paperSizes(const QString& printerName) {
  QList<QPageSize> sizes;
  if (printerName.compare(platform::Printer::PdfPrinterName(), Qt::CaseInsensitive) != 0)
    sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
  if (sizes.isEmpty())
    for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
                                     QPageSize::AnsiC, QPageSize::A5, QPageSize::A4, QPageSize::A3, QPageSize::A2})
      sizes.append(QPageSize(id));
  return sizes;
}

QList<QPrinter::DuplexMode> duplexModes(const QString& printerName) {
  QList<QPrinter::DuplexMode> modes{QPrinter::DuplexNone};
  if (printerName.compare(platform::Printer::PdfPrinterName(), Qt::CaseInsensitive) == 0) return modes;
  for (QPrinter::DuplexMode m : QPrinterInfo::printerInfo(printerName).supportedDuplexModes())
    if (m == QPrinter::DuplexLongSide || m == QPrinter::DuplexShortSide) modes.append(m);
  return modes;
}

// The print-setup form: the printer, its paper, orientation, copies and two-sided printing,
// confirmed with OK. It prints nothing itself, and asks for no file: the PDF printer asks for its
// file when a report is printed.
bool systemPrintSetup(QWidget* owner, const QString& caption, PrinterSetupChoice& choice) {
  QDialog dialog(platform::Windows::DialogParent(platform::BoxOwner(owner)));
  dialog.setObjectName(QStringLiteral("frmPrintSetup"));
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  auto* cbxPrinter = new QComboBox;
  cbxPrinter->setObjectName(QStringLiteral("cbxPrinter"));
  QStringList printers = QPrinterInfo::availablePrinterNames();
  printers.append(platform::Printer::PdfPrinterName());
  cbxPrinter->addItems(printers);
  auto* cbxPaper = new QComboBox;
  cbxPaper->setObjectName(QStringLiteral("cbxPaper"));
  auto* optPortrait = new QRadioButton(QStringLiteral("Portrait"));
  optPortrait->setObjectName(QStringLiteral("optPortrait"));
  auto* optLandscape = new QRadioButton(QStringLiteral("Landscape"));
  optLandscape->setObjectName(QStringLiteral("optLandscape"));
  (choice.Orientation == QPageLayout::Landscape ? optLandscape : optPortrait)->setChecked(true);
  auto* spnCopies = new QSpinBox;
  spnCopies->setObjectName(QStringLiteral("spnCopies"));
  spnCopies->setRange(1, 999);
  spnCopies->setValue(std::max(1, choice.Copies));
  auto* cbxDuplex = new QComboBox;
  cbxDuplex->setObjectName(QStringLiteral("cbxDuplex"));

  auto* printerFrame = new QGroupBox(QStringLiteral("Printer"));
  auto* pf = new QFormLayout(printerFrame);
  pf->addRow(QStringLiteral("&Name:"), cbxPrinter);
  pf->addRow(QStringLiteral("&Copies:"), spnCopies);
  pf->addRow(QStringLiteral("T&wo-sided:"), cbxDuplex);
  auto* paperFrame = new QGroupBox(QStringLiteral("Paper"));
  auto* paf = new QFormLayout(paperFrame);
  paf->addRow(QStringLiteral("&Size:"), cbxPaper);
  auto* orientationFrame = new QGroupBox(QStringLiteral("Orientation"));
  auto* of = new QVBoxLayout(orientationFrame);
  of->addWidget(optPortrait);
  of->addWidget(optLandscape);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOk"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* grid = new QGridLayout(&dialog);
  grid->addWidget(printerFrame, 0, 0, 1, 2);
  grid->addWidget(paperFrame, 1, 0);
  grid->addWidget(orientationFrame, 1, 1);
  grid->addWidget(buttons, 2, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // The paper and two-sided lists follow the chosen printer; a size or mode it lacks falls back
  // to the first it has.
  QList<QPageSize> sizes;
  QList<QPrinter::DuplexMode> modes;
  QPageSize wantedSize = choice.PaperSize;
  QPrinter::DuplexMode wantedDuplex = choice.Duplex;
  auto fill = [&] {
    const QString name = cbxPrinter->currentText();
    sizes = paperSizes(name);
    cbxPaper->clear();
    int at = 0;
    for (int i = 0; i < sizes.size(); ++i) {
      cbxPaper->addItem(sizes[i].name());
      if (wantedSize.isValid() && sizes[i].isEquivalentTo(wantedSize)) at = i;
    }
    cbxPaper->setCurrentIndex(at);
    modes = duplexModes(name);
    cbxDuplex->clear();
    int mode = 0;
    for (int i = 0; i < modes.size(); ++i) {
      cbxDuplex->addItem(modes[i] == QPrinter::DuplexNone        ? QStringLiteral("None")
                         : modes[i] == QPrinter::DuplexLongSide ? QStringLiteral("Long Edge")
                                                                : QStringLiteral("Short Edge"));
      if (modes[i] == wantedDuplex) mode = i;
    }
    cbxDuplex->setCurrentIndex(mode);
    cbxDuplex->setEnabled(modes.size() > 1);
  };
  // The current printer is shown chosen; output named as a PDF file (a test's, a headless run's)
  // is shown as the PDF printer and stays as it is unless another printer is chosen.
  const QString current = choice.PrinterName.isEmpty() ? platform::Printer::PdfPrinterName() : choice.PrinterName;
  int printerAt = int(printers.indexOf(current));
  if (printerAt < 0) printerAt = std::max(0, int(printers.indexOf(QPrinterInfo::defaultPrinterName())));
  cbxPrinter->setCurrentIndex(printerAt);
  fill();
  QObject::connect(cbxPrinter, &QComboBox::currentIndexChanged, &dialog, [&] {
    if (cbxPaper->currentIndex() >= 0 && cbxPaper->currentIndex() < sizes.size())
      wantedSize = sizes[cbxPaper->currentIndex()];
    if (cbxDuplex->currentIndex() >= 0 && cbxDuplex->currentIndex() < modes.size())
      wantedDuplex = modes[cbxDuplex->currentIndex()];
    fill();
  });
  platform::Windows::KeepAboveOwner(dialog, platform::BoxOwner(owner));
  platform::BringToFront(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (cbxPrinter->currentText() != current || !choice.PrinterName.isEmpty()) choice.PrinterName = cbxPrinter->currentText();
  choice.Orientation = optLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (cbxPaper->currentIndex() >= 0 && cbxPaper->currentIndex() < sizes.size())
    choice.PaperSize = sizes[cbxPaper->currentIndex()];
  choice.Copies = spnCopies->value();
  choice.Duplex = cbxDuplex->currentIndex() >= 0 && cbxDuplex->currentIndex() < modes.size()
                      ? modes[cbxDuplex->currentIndex()]
                      : QPrinter::DuplexNone;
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

int gfnPrintSetup(QWidget* form, const QString& caption) {
  platform::Printer& current = platform::Printer::Current();
  QPrinter& qp = current.qprinter();
  PrinterSetupChoice choice;
  choice.PrinterName = current.DeviceName();
  choice.Orientation = qp.pageLayout().orientation();
  choice.PaperSize = qp.pageLayout().pageSize();
  choice.Copies = qp.copyCount();
  choice.Duplex = qp.duplex();
  try {
    const bool ok = gPrintSetupDialog ? gPrintSetupDialog(form, choice) : systemPrintSetup(form, caption, choice);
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
