#include "platform/CommonDialog.h"

#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/ScriptFiles.h"
#include "platform/Windows.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QHash>
#include <QJsonObject>
#include <cstdio>
#include <deque>
#include <optional>

namespace platform {
namespace {

const char* const kScriptVar = "VELDRA_DIALOG_SCRIPT";
const char* const kLogVar = "VELDRA_DIALOG_LOG";

struct State {
  bool scripted = false;
  std::deque<QString> answers;
  std::vector<CommonDialogScript::Shown> log;
};
State& state() {
  static State s;
  return s;
}

bool scripted() { return state().scripted || detail::HasScript(kScriptVar); }

// The next answer line; "CANCEL" when the script is used up.
QString takeAnswer() {
  State& s = state();
  if (!s.answers.empty()) {
    QString a = s.answers.front();
    s.answers.pop_front();
    return a;
  }
  return detail::TakeScriptLine(kScriptVar).value_or(QStringLiteral("CANCEL"));
}

bool isCancel(const QString& answer) { return answer.trimmed().compare("CANCEL", Qt::CaseInsensitive) == 0; }

// "key=value" fields of an answer line; bare fields land under "".
struct Fields {
  QStringList bare;
  QHash<QString, QString> named;
};
Fields fieldsOf(const QString& answer) {
  Fields f;
  for (const QString& part : answer.split('|')) {
    const QString p = part.trimmed();
    if (p.isEmpty()) continue;
    const int eq = p.indexOf('=');
    const QString key = eq > 0 ? p.left(eq).toLower() : QString();
    if (key == "filter" || key == "file" || key == "copies" || key == "printer")
      f.named.insert(key, p.mid(eq + 1));
    else
      f.bare.append(p);
  }
  return f;
}

long parseColor(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  if (t.startsWith("&H", Qt::CaseInsensitive)) return t.mid(2).toLong(ok, 16);
  return t.toLong(ok);
}

void record(const CommonDialog& d, const char* kind, const QString& answer) {
  CommonDialogScript::Shown s{kind, d.DialogTitle, d.Filter, d.FilterIndex, d.InitDir, d.FileName, d.Flags, answer};
  state().log.push_back(s);
  detail::AppendLog(kLogVar, QJsonObject{{"dialog", s.dialog}, {"title", s.title}, {"filter", s.filter},
                                         {"filterIndex", s.filterIndex}, {"initDir", s.initDir},
                                         {"fileName", s.fileName}, {"flags", double(s.flags)},
                                         {"answer", s.answer}});
}

QString withDefaultExt(const QString& path, const QString& ext) {
  if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + '.' + (ext.startsWith('.') ? ext.mid(1) : ext);
}

}  // namespace

QStringList CommonDialog::NameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    out.append(parts[i].trimmed() + " (" + patterns.join(' ') + ")");
  }
  return out;
}

// A dialog is kept above the window it belongs to (BoxOwner: the caller's, or the one a message
// box would take) and takes the keyboard, as a message box does, also over an embedded window.
static void keepInFront(QDialog& dialog, QWidget* owner) {
  Windows::KeepAboveOwner(dialog, owner);
  BringToFront(dialog);
}

static DialogResult showFile(CommonDialog& d, bool save, QWidget* parent) {
  DialogResult r;
  r.filterIndex = d.FilterIndex;
  const QStringList filters = CommonDialog::NameFilters(d.Filter);
  const char* kind = save ? "save" : "open";
  if (scripted()) {
    const QString answer = takeAnswer();
    record(d, kind, answer);
    if (isCancel(answer)) return r;
    const Fields f = fieldsOf(answer);
    if (f.bare.isEmpty()) return r;
    for (const QString& p : f.bare) r.files.append(save ? withDefaultExt(p, d.DefaultExt) : p);
    if (f.named.contains("filter")) r.filterIndex = f.named.value("filter").toInt();
  } else {
    record(d, kind, QString());
    QWidget* owner = BoxOwner(parent);
    const QFileInfo start(d.FileName);
    const QString startDir = !d.InitDir.isEmpty() ? d.InitDir : start.isAbsolute() ? start.absolutePath() : QString();
    // Made in its folder, so that it does not first list and watch the working folder.
    QFileDialog dlg(Windows::DialogParent(owner), d.DialogTitle, startDir);
    keepInFront(dlg, owner);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
      dlg.setFileMode(QFileDialog::AnyFile);
    else if (d.Flags & cdlOFNAllowMultiselect)
      dlg.setFileMode(QFileDialog::ExistingFiles);
    else
      dlg.setFileMode((d.Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (save && !(d.Flags & cdlOFNOverwritePrompt)) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!d.DefaultExt.isEmpty()) dlg.setDefaultSuffix(d.DefaultExt);
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[d.FilterIndex - 1]);
    }
    if (!startDir.isEmpty()) dlg.setDirectory(startDir);
    if (!d.FileName.isEmpty()) dlg.selectFile(start.fileName());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return r;
    r.files = dlg.selectedFiles();
    for (QString& f : r.files) f = QDir::toNativeSeparators(f);
    r.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (r.filterIndex < 1) r.filterIndex = d.FilterIndex;
  }
  r.cancelled = false;
  d.FileNames = r.files;
  d.FileName = r.files.first();
  d.FilterIndex = r.filterIndex;
  return r;
}

DialogResult CommonDialog::ShowOpen(QWidget* parent) { return showFile(*this, false, parent); }
DialogResult CommonDialog::ShowSave(QWidget* parent) { return showFile(*this, true, parent); }

DialogResult CommonDialog::ShowColor(QWidget* parent) {
  DialogResult r;
  r.color = Color;
  if (scripted()) {
    const QString answer = takeAnswer();
    record(*this, "color", answer);
    if (isCancel(answer)) return r;
    bool ok = false;
    const long c = parseColor(answer, &ok);
    if (!ok || c < 0 || c > 0xFFFFFF) {
      std::fprintf(stderr, "%s: \"%s\" is no colour value; the dialog counts as cancelled\n", kScriptVar,
                   qPrintable(answer));
      return r;
    }
    r.color = c;
  } else {
    record(*this, "color", QString());
    const QColor initial((int)(Color & 0xFF), (int)((Color >> 8) & 0xFF), (int)((Color >> 16) & 0xFF));
    QWidget* owner = BoxOwner(parent);
    QColorDialog dlg(initial, Windows::DialogParent(owner));
    keepInFront(dlg, owner);
    if (!DialogTitle.isEmpty()) dlg.setWindowTitle(DialogTitle);
    if (dlg.exec() != QDialog::Accepted) return r;
    const QColor chosen = dlg.selectedColor();
    if (!chosen.isValid()) return r;
    r.color = long(chosen.red()) | (long(chosen.green()) << 8) | (long(chosen.blue()) << 16);
  }
  r.cancelled = false;
  Color = r.color;
  return r;
}

void SelectPrinterInDialog(QPrinter& printer, const QString& name) {
  if (name.compare(Printer::PdfPrinterName(), Qt::CaseInsensitive) == 0 ||
      (name.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()))
    printer.setOutputFormat(QPrinter::PdfFormat);
  else if (!name.isEmpty())
    printer.setPrinterName(name);
}

QString PrinterChosenInDialog(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat ? Printer::PdfPrinterName() : printer.printerName();
}

DialogResult CommonDialog::ShowPrinter(QWidget* parent) {
  DialogResult r;
  r.copies = Copies;
  if (scripted()) {
    const QString answer = takeAnswer();
    record(*this, "printer", answer);
    if (isCancel(answer)) return r;
    const Fields f = fieldsOf(answer);
    r.printFile = f.named.value("file");
    r.printerName = f.named.value("printer", f.bare.value(0));
    if (f.named.contains("copies")) r.copies = qMax(1, f.named.value("copies").toInt());
    if (r.printFile.isEmpty() && r.printerName.isEmpty()) return r;
  } else {
    record(*this, "printer", QString());
    QPrinter printer;
    // The PDF printer, the dialog's "print to file" entry, is always listed: the flag that hides
    // it is not followed, as a system without printers would offer nothing.
    SelectPrinterInDialog(printer, PrinterName);
    printer.setCopyCount(Copies);
    QWidget* owner = BoxOwner(parent);
    QPrintDialog dlg(&printer, Windows::DialogParent(owner));
    keepInFront(dlg, owner);
    if (!DialogTitle.isEmpty()) dlg.setWindowTitle(DialogTitle);
    QAbstractPrintDialog::PrintDialogOptions opts = dlg.options() | QAbstractPrintDialog::PrintToFile;
    if (Flags & cdlPDNoSelection) opts &= ~QAbstractPrintDialog::PrintSelection;
    if (Flags & cdlPDNoPageNums) opts &= ~QAbstractPrintDialog::PrintPageRange;
    dlg.setOptions(opts);
    if (dlg.exec() != QDialog::Accepted) return r;
    // The PDF printer asks for its file when it prints (Printer::AskForPdfFile).
    r.printerName = PrinterChosenInDialog(printer);
    r.copies = printer.copyCount();
  }
  r.cancelled = false;
  PrinterName = r.printerName;
  PrintFile = r.printFile;
  Copies = r.copies;
  return r;
}

DialogResult CommonDialog::ShowFolder(QWidget* parent) {
  DialogResult r;
  if (scripted()) {
    const QString answer = takeAnswer();
    record(*this, "folder", answer);
    if (isCancel(answer) || answer.trimmed().isEmpty()) return r;
    r.folder = answer.trimmed();
  } else {
    record(*this, "folder", QString());
    QWidget* owner = BoxOwner(parent);
    QFileDialog dlg(Windows::DialogParent(owner), DialogTitle, InitDir);
    keepInFront(dlg, owner);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    if (dlg.exec() != QDialog::Accepted) return r;
    r.folder = dlg.selectedFiles().value(0);
    if (r.folder.isEmpty()) return r;
  }
  r.cancelled = false;
  InitDir = r.folder;
  return r;
}

namespace CommonDialogScript {
void Answer(const QString& line) {
  state().scripted = true;
  state().answers.push_back(line);
}
void SetScripted(bool on) { state().scripted = on; }
const std::vector<Shown>& Log() { return state().log; }
void Reset() { state() = State{}; }
}  // namespace CommonDialogScript

}  // namespace platform
