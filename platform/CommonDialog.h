#pragma once
// The common dialogs (open, save, colour, printer, folder) in the shape of the old dialog
// control: set its properties, call a Show method; a choice updates the properties (FileName,
// FilterIndex, Color ...) and comes back in the result, a cancel sets the result's cancelled
// flag (where the old control raised its cancel error) and changes nothing.
//
// Scriptable like MsgBox: CommonDialogScript::Answer queues answers in this process;
// VELDRA_DIALOG_SCRIPT names a file with one answer a line, VELDRA_DIALOG_LOG a file that gets
// one JSON line per dialog. An answer line is "CANCEL", or fields separated by "|":
//   open/save: one or more paths, and "filter=<n>" for the filter index;
//   colour:    the colour value (decimal or &H hex);
//   printer:   the printer name, or "file=<path>" for printing to a PDF file, and "copies=<n>";
//   folder:    the folder.
// While scripted no dialog is shown; one that finds no answer left is cancelled.
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;
class QWidget;

namespace platform {

// Flag values of the old control.
enum CommonDialogFlags : long {
  cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNNoChangeDir = 0x8,
  cdlOFNAllowMultiselect = 0x200, cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000,
  cdlOFNCreatePrompt = 0x2000, cdlOFNExplorer = 0x80000,
  cdlCCRGBInit = 0x1, cdlCCFullOpen = 0x2, cdlCCPreventFullOpen = 0x4,
  cdlPDNoSelection = 0x4, cdlPDNoPageNums = 0x8, cdlPDPrintToFile = 0x20, cdlPDReturnDC = 0x100,
  cdlPDHidePrintToFile = 0x100000,
};

struct DialogResult {
  bool cancelled = true;
  QStringList files;      // open/save: the chosen files (several with multi-select)
  int filterIndex = 1;    // open/save: 1-based, as in the filter text
  long color = 0;         // colour: &HBBGGRR
  QString printerName;    // printer: the printer chosen (Printer::PdfPrinterName for the PDF
                          // printer, always listed), empty when printing to a named file
  QString printFile;      // printer: the PDF file to print into (a script's "file="), else empty
  int copies = 1;         // printer
  QString folder;         // folder
  QString fileName() const { return files.value(0); }
};

class CommonDialog {
 public:
  QString DialogTitle;
  // "Text (*.txt)|*.txt|All files|*.*": description and patterns (";"-separated) in turns.
  QString Filter;
  int FilterIndex = 1;
  QString InitDir;
  QString FileName;       // the first chosen file
  QStringList FileNames;  // every chosen file
  QString DefaultExt;     // save: added to a name without an extension
  long Flags = 0;
  long Color = 0;
  int Copies = 1;
  QString PrinterName;
  QString PrintFile;

  DialogResult ShowOpen(QWidget* parent = nullptr);
  DialogResult ShowSave(QWidget* parent = nullptr);
  DialogResult ShowColor(QWidget* parent = nullptr);
  DialogResult ShowPrinter(QWidget* parent = nullptr);
  DialogResult ShowFolder(QWidget* parent = nullptr);

  // The old filter text as Qt name filters ("Text (*.txt) (*.txt)", ...).
  static QStringList NameFilters(const QString& filter);
};

// A printer dialog on printer starts on the printer of that name: the PDF printer
// (Printer::PdfPrinterName) is the dialog's "print to file" entry, which is also where a dialog
// without a name starts on a system without printers. PrinterChosenInDialog is the name of the
// printer the dialog was left on.
void SelectPrinterInDialog(QPrinter& printer, const QString& name);
QString PrinterChosenInDialog(const QPrinter& printer);

namespace CommonDialogScript {
struct Shown {
  QString dialog;  // "open", "save", "color", "printer", "folder"
  QString title;
  QString filter;
  int filterIndex = 0;
  QString initDir;
  QString fileName;
  long flags = 0;
  QString answer;  // the answer line taken ("CANCEL" for a cancel), empty for a real dialog
};
// Queues an answer line and turns scripting on in this process.
void Answer(const QString& line);
// Scripting on without queued answers: every dialog is cancelled.
void SetScripted(bool on);
// Every dialog shown in this process, oldest first.
const std::vector<Shown>& Log();
// Forgets queued answers and the log, and turns in-process scripting off.
void Reset();
}  // namespace CommonDialogScript

}  // namespace platform
