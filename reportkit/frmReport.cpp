#include "reportkit/frmReport.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <memory>

#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/KnownFolders.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "reportkit/PrintError.h"
#include "reportkit/ReportSupport.h"
#include "runtime/MessageHook.h"
#include "runtime/TextFile.h"

using platform::PathToQString;
using platform::TwipsRect;

frmReport::frmReport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Report"));
  platform::MakeFixedDialog(this, 8730, 5445);
  rtfReport = new QTextEdit(this);
  rtfReport->setGeometry(TwipsRect(60, 60, 7215, 5295));
  rtfReport->setReadOnly(true);
  rtfReport->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  cmdOk = new QPushButton(QStringLiteral("Close"), this);
  cmdOk->setGeometry(TwipsRect(7440, 60, 1212, 312));
  cmdOk->setDefault(true);
  cmdPrint = new QPushButton(QStringLiteral("Print"), this);
  cmdPrint->setGeometry(TwipsRect(7440, 480, 1212, 312));
  cmdPrint->setAutoDefault(false);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdHelp->setGeometry(TwipsRect(7440, 900, 1212, 312));
  cmdHelp->setAutoDefault(false);
  cmdHelp->hide();
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ToolFrame::gsbShowHelp(HelpID); });
  connect(cmdOk, &QPushButton::clicked, this, &frmReport::cmdOk_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmReport::cmdPrint_Click);
  platform::FitFixedDialog(this);
  if (parent) {
    const QRect p = parent->frameGeometry();
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(QPoint(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2), size()));
  } else {
    platform::CentreOnScreen(this);
  }
}

void frmReport::SetHelpTopic(long topic) {
  HelpID = topic;
  cmdHelp->setVisible(topic != 0);
}

std::string frmReport::ReportPath() { return platform::KnownFolders::UserDataFolder(true) + "/report.txt"; }

bool frmReport::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

// From the second character on the paragraphs are indented by 360 twips; nothing stays selected.
void frmReport::Form_Activate() {
  QTextCursor c(rtfReport->document());
  c.setPosition(std::min(1, rtfReport->document()->characterCount() - 1));
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextBlockFormat f;
  f.setLeftMargin(360.0 / 15);
  c.mergeBlockFormat(f);
  c.clearSelection();
  c.setPosition(std::min(1, rtfReport->document()->characterCount() - 1));
  rtfReport->setTextCursor(c);
}

// Saving never follows a link at report.txt and fails silently.
void frmReport::saveReport() {
  if (saved_) return;
  saved_ = true;
  try {
    rt::WriteWhole how;
    how.over = rt::WriteOver::Name;
    how.mode = 0600;  // the user's own
    rt::WriteFileAtomic(ReportPath(), platform::DocumentToRtf(*rtfReport->document()).toStdString(), how);
  } catch (...) {
  }
}

void frmReport::cmdOk_Click() {
  saveReport();
  accept();
}

void frmReport::reject() {
  saveReport();
  QDialog::reject();
}

void frmReport::closeEvent(QCloseEvent* e) {
  saveReport();
  QDialog::closeEvent(e);
}

namespace {

// Prints doc on printer page by page, within half an inch of the printable area's edges, as one
// document; the printer's own file handling (a PDF written beside its name, then renamed) applies.
void printDocument(const QTextDocument& source, platform::Printer& printer) {
  std::unique_ptr<QTextDocument> doc(source.clone());
  QPrinter& device = printer.qprinter();
  doc->documentLayout()->setPaintDevice(&device);
  // The layout takes lengths in screen pixels (96 to the inch) and scales them to the printer.
  QTextFrameFormat frame = doc->rootFrame()->frameFormat();
  frame.setMargin(720.0 / 15);
  doc->rootFrame()->setFrameFormat(frame);
  const QSizeF page = printer.PixelSize();
  doc->setPageSize(page);
  for (int n = 0; n < doc->pageCount(); ++n) {
    if (n > 0) printer.NewPage();
    QPainter& painter = printer.Painter();
    painter.save();
    const QRectF view(0, n * page.height(), page.width(), page.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  printer.EndDoc();
}

}  // namespace

// The printer form (Cancel prints nothing), then, on the PDF printer, the save dialog offering
// "<program> - <caption>.pdf"; the selection prints, or the whole report when nothing is selected.
void frmReport::cmdPrint_Click() {
  if (!ReportSupport::gfnPrintSetup(this, QStringLiteral("Print"))) return;
  platform::Printer& printer = platform::Printer::Current();
  if (!printer.AskForPdfFile(this, platform::ToQString(rt::AppTitle()) + QStringLiteral(" - ") + windowTitle())) return;
  try {
    const QTextCursor c = rtfReport->textCursor();
    if (c.hasSelection()) {
      QTextDocument part;
      part.setDefaultFont(rtfReport->document()->defaultFont());
      QTextCursor(&part).insertFragment(c.selection());
      printDocument(part, printer);
    } else {
      printDocument(*rtfReport->document(), printer);
    }
  } catch (const std::exception& e) {
    printer.KillDoc();
    PrintError::Show(e, this);
  }
}
